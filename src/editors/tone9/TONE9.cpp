#include "TONE9.h"

#include "CDial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "CVEQGraph.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"

#include <QFrame>
#include <QSignalBlocker>
#include <QTimer>

using namespace NS_Tone9;

namespace {

QString tone9TypeAddress(int parameter) {
    return QStringLiteral("FEkEffect/kEffectParam%1").arg(parameter);
}

} // namespace

TONE9::TONE9(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    m_ui.setupUi(this);
    connect(m_ui.volumeDialLC, &QAbstractSlider::valueChanged, this,
            [this](int t) { handleChageLowFilterType(t); });
    connect(m_ui.volumeDialHC, &QAbstractSlider::valueChanged, this,
            [this](int t) { handleChangeHighFilterType(t); });
    connect(m_ui.closeBarLabel, &CHotspotLabel::hotspotClicked, this, [this] { handleCloseBar(); });
    connect(m_ui.flatToggle, &QAbstractButton::pressed, this, [this] { startFlatSeq(); });
    connect(m_ui.flatToggle, &QAbstractButton::clicked, this, [this] { resetFlatTimer(); });
    // A release away from the button makes no click: it must stop the resets all the same.
    connect(m_ui.flatToggle, &QAbstractButton::released, this, [this] { resetFlatTimer(); });
    connect(m_ui.typeToggle, &QAbstractButton::clicked, this, [this] { typeButtonPushed(); });
    takeName(name, attribute);
    init();
}

TONE9::~TONE9() {
    if (m_flatTimer)
        m_flatTimer->stop();
}

void TONE9::init() {
    setUnit(0);
    m_flatTimer = new QTimer(this);
    m_flatTimer->setInterval(kFlatTimerMs);
    m_flatTimer->setSingleShot(false);
    // Resets only while the button is held: a release the button never saw ends them too.
    connect(m_flatTimer, &QTimer::timeout, this, [this] {
        if (!m_ui.flatToggle->isDown()) {
            resetFlatTimer();
            return;
        }
        m_ui.VEQGraphBG->doDefault();
    });
    m_applied = true;
    m_openHeight = height();
    m_closedHeight = m_openHeight - kFold;
    m_currentHeight = m_openHeight;
    m_closed = false;
    updateSize();
    QPalette back = m_ui.backGround->palette();
    back.setBrush(QPalette::All, m_ui.backGround->backgroundRole(),
                  QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_tone9_VEQBack.png"))));
    m_ui.backGround->setPalette(back);
    m_ui.backGround->setAutoFillBackground(true);
    for (CLabelDisplay* l : findChildren<CLabelDisplay*>()) {
        QPalette p = l->palette();
        p.setColor(QPalette::All, QPalette::WindowText, QColor(236, 236, 236));
        p.setColor(QPalette::All, QPalette::Window, QColor(59, 80, 94));
        l->setPalette(p);
    }
}

void TONE9::postInitialize(IMemAPI* memAPI) {
    if (!memAPI || m_lowType)
        return;
    // The binding gives the type knobs their values with their signals blocked: these report
    // the types once it is done, and on every later change.
    m_lowType = CSimpleNotifier::Create(*memAPI, this, tone9TypeAddress(kLowTypeParameter), -1,
                                        SLOT(handleChageLowFilterType(int)));
    m_highType = CSimpleNotifier::Create(*memAPI, this, tone9TypeAddress(kHighTypeParameter), -1,
                                         SLOT(handleChangeHighFilterType(int)));
}

void TONE9::updateSize() {
    m_currentHeight = m_closed ? m_closedHeight : m_openHeight;
    setFixedSize(width(), m_currentHeight);
}

void TONE9::handleCloseBar() {
    m_closed = !m_closed;
    m_applied = false;
    translateControls();
    updateSize();
}

void TONE9::translateControls() {
    const bool open = !m_closed;
    if (!m_applied) {
        const int shift = open ? kFold : -kFold;
        m_ui.closeBarLabel->move(m_ui.closeBarLabel->x(), m_ui.closeBarLabel->y() + shift);
        m_ui.backGround->setFixedHeight(m_ui.backGround->height() + shift);
    }
    m_ui.VEQGraphBG->setVisible(open);
    m_ui.zoomInButton->setVisible(open);
    m_ui.zoomOutButton->setVisible(open);
    m_applied = true;
}

void TONE9::setFlatTimer() {
    if (m_flatTimer && !m_flatTimer->isActive())
        m_flatTimer->start(kFlatTimerMs);
}

void TONE9::resetFlatTimer() {
    if (m_flatTimer)
        m_flatTimer->stop();
    m_flatEdit.reset();
}

void TONE9::applyFilterType(int type, CDial* gain, CLabelDisplay* label) {
    const bool carriesGain = type > 1;
    gain->setEnabled(carriesGain);
    label->setEnabled(carriesGain);
    label->setVisible(carriesGain);
}

void TONE9::handleChageLowFilterType(int type) {
    m_ui.VEQGraphBG->setG1Status(type);
    applyFilterType(type, m_ui.volumeDialG[0], m_ui.GLabel[0]);
}

void TONE9::handleChangeHighFilterType(int type) {
    m_ui.VEQGraphBG->setG6Status(type);
    applyFilterType(type, m_ui.volumeDialG[kBands - 1], m_ui.GLabel[kBands - 1]);
    // A shelf holds the high frequency at 1 kHz or above: the knob's range follows the type.
    if (CDial* frequency = m_ui.volumeDialF[kBands - 1]; frequency && frequency->memAPIReady())
        frequency->process(nullptr, TBoundValue::kRefresh, 0);
}

void TONE9::startFlatSeq() {
    // The flat, the resets while the button is held and what their rules write beside them are one
    // undo step, open until the button is let go.
    m_flatEdit.reset();
    m_flatEdit.emplace(memapi());
    m_ui.VEQGraphBG->doFlat();
    setFlatTimer();
}

void TONE9::typeButtonPushed() {
    m_ui.driveCleanToggle->handleStateChanged(!m_ui.driveCleanToggle->isChecked());
    // The click toggled the switch itself; it shows what the lamp shows (unbound: unchanged).
    const QSignalBlocker quiet(m_ui.typeToggle);
    m_ui.typeToggle->setChecked(m_ui.driveCleanToggle->isChecked());
}

void TONE9::hideEvent(QHideEvent* event) {
    resetFlatTimer();
    AddOnEffectForm::hideEvent(event);
}
