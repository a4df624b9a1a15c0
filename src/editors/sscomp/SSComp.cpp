/*
 * Connects eight mode buttons, four per half, to the slots that switch the two meter positions. GR
 * and off change only which meter is visible, while the two VU modes go through showVU, which also
 * re-addresses the VU meter and binds it again. The constructor builds the controls before
 * connecting them, and init then groups the buttons and starts both halves in GR.
 */
#include "SSComp.h"

#include "CLabelDisplay.h"
#include "CPixmapMeter.h"
#include "CRadioButton.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"

#include <QButtonGroup>
#include <QLabel>

namespace {

// Runs `slot` when the button turns on: the operation of the mode being left runs first, on its
// change to unchecked, and does nothing; the chosen mode's runs last.
template <class Form> void onChecked(CRadioButton* button, Form* form, void (Form::*slot)()) {
    // The form is the context object, so Qt drops the connection when the form is destroyed.
    QObject::connect(button, &QAbstractButton::toggled, form, [form, slot](bool on) {
        if (on)
            (form->*slot)();
    });
}

} // namespace

SSComp::SSComp(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    m_ui.setupUi(this);
    onChecked(m_ui.half[0].grRadio, this, &SSComp::VUGRMeter1Changed);
    onChecked(m_ui.half[0].push10Radio, this, &SSComp::VU10Meter1Changed);
    onChecked(m_ui.half[0].push20Radio, this, &SSComp::VU20Meter1Changed);
    onChecked(m_ui.half[0].offRadio, this, &SSComp::VUMeter1Off);
    onChecked(m_ui.half[1].grRadio, this, &SSComp::VUGRMeter2Changed);
    onChecked(m_ui.half[1].push10Radio, this, &SSComp::VU10Meter2Changed);
    onChecked(m_ui.half[1].push20Radio, this, &SSComp::VU20Meter2Changed);
    onChecked(m_ui.half[1].offRadio, this, &SSComp::VUMeter2Off);
    takeName(name, attribute);
    // During construction this virtual call reaches SSComp's own init, not an override in a
    // derived class.
    init();
}

void SSComp::init() {
    const QPixmap back = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_sscs_SSCompback_mono.png"));
    for (Ui_Knee41Half& h : m_ui.half) {
        h.background->setPixmap(back);
        h.background->setScaledContents(true);
    }
    for (int c = 0; c < 2; ++c) {
        Ui_Knee41Half& h = m_ui.half[c];
        // One exclusive group per half, so a choice in one half leaves the other half's mode
        // alone.
        m_groups[c] = new QButtonGroup(this);
        m_groups[c]->setExclusive(true);
        for (CRadioButton* b : {h.grRadio, h.push10Radio, h.push20Radio, h.offRadio})
            m_groups[c]->addButton(b);
    }
    setUnit(0);
    setFixedSize(size());
    for (Knee41MeterPosition& p : m_ui.meters) {
        p.vu->setDisableAutoHide(true);
        p.gr->setDisableAutoHide(true);
    }
    m_ui.half[0].grRadio->setChecked(true);
    m_ui.half[1].grRadio->setChecked(true);
    // Called directly as well, because setChecked emits no toggle for a button that is already on.
    VUGRMeter1Changed();
    VUGRMeter2Changed();
}

void SSComp::showVU(int position, bool vu20) {
    Knee41MeterPosition& p = m_ui.meters[position];
    p.showVU();
    // Must come before readdress, which drops the binding. For a meter never bound the result is
    // negative, and bindAgain then leaves just the new address in place.
    const int channel = Knee41MeterPosition::boundChannel(p.vu);
    Knee41MeterPosition::readdress(p.vu, NS_Knee41::vuAddress(vu20, position));
    Knee41MeterPosition::bindAgain(p.vu, memapi(), channel);
}

void SSComp::VU10Meter1Changed() {
    showVU(0, false);
}

void SSComp::VU10Meter2Changed() {
    showVU(1, false);
}

void SSComp::VU20Meter1Changed() {
    showVU(0, true);
}

void SSComp::VU20Meter2Changed() {
    showVU(1, true);
}

void SSComp::VUGRMeter1Changed() {
    m_ui.meters[0].showGR();
}

void SSComp::VUGRMeter2Changed() {
    m_ui.meters[1].showGR();
}

void SSComp::VUMeter1Off() {
    m_ui.meters[0].showOff();
}

void SSComp::VUMeter2Off() {
    m_ui.meters[1].showOff();
}
