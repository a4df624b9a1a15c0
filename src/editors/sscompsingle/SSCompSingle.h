// The KNEE41 stereo editor's form: one compressor and a left and a right meter position that one
// column of four exclusive mode buttons drives together. Every new window starts in GR. The form
// is abstract: the editor template supplies the memory interface the VU modes bind with.
#pragma once

#include "AddOnEffectForm.h"
#include "Ui_SSComp.h"

class SSCompSingle : public AddOnEffectForm {
    Q_OBJECT
public:
    SSCompSingle(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    IMemAPIxtnd* memapi() const override = 0;

    const Ui_SSCompSingle& form() const { return m_ui; }

public slots:
    virtual void VU10MeterChanged();
    virtual void VU20MeterChanged();
    virtual void VUGRMeterChanged();
    virtual void VUMeterOff();

private:
    void init();
    void showVU(bool vu20);

    Ui_SSCompSingle m_ui;
};
