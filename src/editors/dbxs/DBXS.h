// The KNEE43 stereo editor's form: one compressor row with a knee button that steps the knee 0,
// 1, 2 through its indicator, a gain-reduction meter and a left and a right level meter.
#pragma once

#include "AddOnEffectForm.h"
#include "Ui_DBX.h"

class DBXS : public AddOnEffectForm {
    Q_OBJECT
public:
    DBXS(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    const Ui_DBXS& form() const { return m_ui; }

public slots:
    virtual void kneeButtonPushed();
    virtual void updateKneeDisplay(int newState);

private:
    void init();

    Ui_DBXS m_ui;
};
