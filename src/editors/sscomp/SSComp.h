// The KNEE41 two-channel editor's form: two compressor halves, each with a meter position whose
// mode (gain reduction, VU at -10 or -20, off) four exclusive buttons choose. The mode lives only
// in the buttons: every new window starts in GR.
#pragma once

#include "AddOnEffectForm.h"
#include "Ui_SSComp.h"

class QButtonGroup;

class SSComp : public AddOnEffectForm {
    Q_OBJECT
public:
    SSComp(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    const Ui_SSComp& form() const { return m_ui; }

public slots:
    virtual void VU10Meter1Changed();
    virtual void VU10Meter2Changed();
    virtual void VU20Meter1Changed();
    virtual void VU20Meter2Changed();
    virtual void VUGRMeter1Changed();
    virtual void VUGRMeter2Changed();
    virtual void VUMeter1Off();
    virtual void VUMeter2Off();

protected:
    virtual void init();

private:
    void showVU(int position, bool vu20);

    Ui_SSComp m_ui;
    QButtonGroup* m_groups[2] = {nullptr, nullptr};
};
