// The ReelPair tape deck editor's form: a record and a reproduce section, each restyled by its
// machine type (background frame, knob category, text colour), the meters following the record
// section's machine (the reproduce section's while the record switch is on), the record switch
// regrouping meters and sections, a VU adjust mode (the editor's own, kept for the effect unit in
// the session and never sent), and reels that play the tape kind at the tape speed. The machine
// types are applied also once the editor is bound, through two notifiers that report the stored
// types at the binding.
#pragma once

#include "AddOnEffectForm.h"
#include "Ui_ReelPair.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <initializer_list>

class CSimpleNotifier;
class EditorOnlySettings;

namespace NS_ReelPair {
// Machine types 0 and 1 write in red, the others in white.
QColor textColour(int machine);
// The image tables, by machine index (clamped to the table) or by record view.
QString vuMeter1Image(int machine);
QString vuMeter2Image(int machine);
QString leftSectionImage(int recordView);
QString rightSectionImage(int recordView);
} // namespace NS_ReelPair

class ReelPair : public AddOnEffectForm {
    Q_OBJECT
public:
    ReelPair(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    const Ui_ReelPair& form() const { return m_ui; }
    int leftMachine() const { return m_leftMachine; }
    int rightMachine() const { return m_rightMachine; }
    int recordView() const { return m_recordView; }
    bool vuAdjustMode() const { return m_vuAdjust; }
    CSimpleNotifier* leftMachineNotifier() const { return m_leftType; }
    CSimpleNotifier* rightMachineNotifier() const { return m_rightType; }

    virtual bool playbackSpeed() const;

public slots:
    virtual int setCurrentImage(int id);
    virtual void setLeftImage(int id);
    virtual void setRightImage(int id);
    virtual void handleRecord(bool enabled);
    virtual void doVUChange();
    virtual void updateVUControls();
    virtual void setLeftFontColor(int id);
    virtual void setRightFontColor(int id);
    virtual void meterModeChange(int mode);
    virtual void setPlaybackSpeed(bool status);
    void postInitialize(IMemAPI* memAPI) override;
    // The notifiers' reports: the section's machine, and (record machine) the switches' state
    // that the binding gave without a signal: record view and reels.
    void leftMachineReported(int id);
    void rightMachineReported(int id);

signals:
    void updateLeftView(int);
    void updateRightView(int);

protected:
    virtual void init();

private:
    void colourLabels(std::initializer_list<CLabelDisplay*> labels, int id);
    // The effect unit the editor is bound to; -1 before the binding.
    int effectUnit() const;
    // Shows the VU adjust mode the session keeps for the unit.
    void showKeptVUAdjust();

    Ui_ReelPair m_ui;
    int m_leftMachine = 1;
    int m_rightMachine = 1;
    bool m_vuAdjust = false;
    int m_recordView = 0;
    CSimpleNotifier* m_leftType = nullptr;
    CSimpleNotifier* m_rightType = nullptr;
    QPointer<EditorOnlySettings> m_kept;
};
