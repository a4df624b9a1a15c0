// The Stage Box Data Conversion dialog: offers the four conversions between head-amp
// arrangements and reports the one chosen; the System Setup dialog converts the memory.
#pragma once

#include "Ui_StageBoxDataConv.h"

#include <QDialog>

class QButtonGroup;

class StageBoxDataConv : public QDialog, public Ui_StageBoxDataConv {
public:
    // The conversions, as the ids of the choice group.
    enum Choice { kExtToES = 0, kExtToInt = 1, kIntToExt = 2, kESToExt = 3 };

    StageBoxDataConv(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                     Qt::WindowFlags flags = {});

    // The checked choice, 0 to 3; -1 when none is checked.
    int getConvType() const;
    // The conversion's direction: true between slot head amps and the stage boxes, false between
    // slot and internal head amps.
    static bool towardsStageBox(int choice);
    QButtonGroup* choiceGroup() const { return m_choices; }
    // What a finished conversion of the checked choice did, for the notice after Convert; empty
    // when none is checked.
    QString doneText() const;

private:
    void init();

    QButtonGroup* m_choices = nullptr;
};
