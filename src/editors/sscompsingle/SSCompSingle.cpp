/*
 * Drives the left and right meter positions together from four mode buttons. A button that turns
 * on runs one slot, which shows the same kind of meter on both sides; the VU modes also give both
 * VU meters a new address and bind them again. The constructor builds and connects the controls
 * before init sets the background and starts in GR.
 */
#include "SSCompSingle.h"

#include "CLabelDisplay.h"
#include "CPixmapMeter.h"
#include "CRadioButton.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"

#include <QLabel>

namespace {

// The mode being left runs on its change to unchecked and does nothing; the chosen one runs last.
void onModeChecked(CRadioButton* button, SSCompSingle* form, void (SSCompSingle::*slot)()) {
    QObject::connect(button, &QAbstractButton::toggled, form, [form, slot](bool on) {
        if (on)
            (form->*slot)();
    });
}

} // namespace

// The function stays pure virtual despite this body, so a concrete form still has to override it.
IMemAPIxtnd* SSCompSingle::memapi() const {
    return nullptr;
}

SSCompSingle::SSCompSingle(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    m_ui.setupUi(this);
    onModeChecked(m_ui.half.grRadio, this, &SSCompSingle::VUGRMeterChanged);
    onModeChecked(m_ui.half.push10Radio, this, &SSCompSingle::VU10MeterChanged);
    onModeChecked(m_ui.half.push20Radio, this, &SSCompSingle::VU20MeterChanged);
    onModeChecked(m_ui.half.offRadio, this, &SSCompSingle::VUMeterOff);
    takeName(name, attribute);
    init();
}

void SSCompSingle::init() {
    m_ui.half.background->setPixmap(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_sscs_SSCompback_stereo.png")));
    m_ui.half.background->setScaledContents(true);
    setUnit(0);
    setFixedSize(size());
    for (Knee41MeterPosition* p : {&m_ui.left, &m_ui.right}) {
        p->vu->setDisableAutoHide(true);
        p->gr->setDisableAutoHide(true);
    }
    // One parent: the four buttons are exclusive as radio buttons.
    m_ui.half.grRadio->setChecked(true);
    // Called directly too, since setChecked emits no toggle if the button is already on.
    VUGRMeterChanged();
}

void SSCompSingle::showVU(bool vu20) {
    m_ui.left.off->hide();
    m_ui.right.off->hide();
    m_ui.left.gr->hide();
    m_ui.right.gr->hide();
    m_ui.left.vu->show();
    m_ui.right.vu->show();
    // Each channel is read before its own meter is re-addressed, because the new address drops the
    // binding. For VU20 the left meter moves to meter 3 and the right one to meter 4.
    const int leftChannel = Knee41MeterPosition::boundChannel(m_ui.left.vu);
    Knee41MeterPosition::readdress(m_ui.left.vu, NS_Knee41::vuAddress(vu20, 0));
    const int rightChannel = Knee41MeterPosition::boundChannel(m_ui.right.vu);
    Knee41MeterPosition::readdress(m_ui.right.vu, NS_Knee41::vuAddress(vu20, 1));
    // Without an interface, or with a negative channel, bindAgain does nothing and the meter just
    // keeps its new address.
    Knee41MeterPosition::bindAgain(m_ui.left.vu, memapi(), leftChannel);
    Knee41MeterPosition::bindAgain(m_ui.right.vu, memapi(), rightChannel);
}

void SSCompSingle::VU10MeterChanged() {
    showVU(false);
}

void SSCompSingle::VU20MeterChanged() {
    showVU(true);
}

void SSCompSingle::VUGRMeterChanged() {
    m_ui.left.showGR();
    m_ui.right.showGR();
}

void SSCompSingle::VUMeterOff() {
    m_ui.left.showOff();
    m_ui.right.showOff();
}
