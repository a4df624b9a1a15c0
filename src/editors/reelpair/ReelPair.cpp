/*
 * Drives the look of the ReelPair form and keeps its sections, meters and reels in step with the
 * chosen machines and switches. A menu choice or a notifier's report enters setLeftImage() or
 * setRightImage(), which emits the section's view signal to the switcher, menu and dials, then has
 * updateVUControls() restyle the meters from the frames now shown. handleRecord() and doVUChange()
 * change the record view and the VU adjust mode that these methods share. postInitialize() must
 * run before the VU adjust mode can be loaded from or written to the session.
 */
#include "ReelPair.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "CMovieWidget.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "CSimpleNotifier.h"
#include "EditorOnlySettings.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"
#include "ToralIMemAPI.h"

#include <QFrame>
#include <QPalette>

#include <algorithm>
#include <array>

using namespace NS_ReelPair;

namespace NS_ReelPair {

namespace {

// Built on first use, released at exit.
const std::array<QString, kMachines>& vuMeter1Table() {
    static const std::array<QString, kMachines> table{QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_1.png"),
                                                      QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_2.png"),
                                                      QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_3.png"),
                                                      QStringLiteral(":/img/k9rx_rlpr_RPVuMeter1_4.png")};
    return table;
}

const std::array<QString, kMachines>& vuMeter2Table() {
    static const std::array<QString, kMachines> table{QStringLiteral(":/img/k9rx_rlpr_RPVuMeter2_1.png"),
                                                      QStringLiteral(":/img/k9rx_rlpr_RPVuMeter2_2.png"),
                                                      QStringLiteral(":/img/k9rx_rlpr_RPVuMeter2_3.png"),
                                                      QStringLiteral(":/img/k9rx_rlpr_RPVuMeter2_4.png")};
    return table;
}

const std::array<QString, 2>& leftSectionTable() {
    static const std::array<QString, 2> table{QStringLiteral(":/img/k9rx_rlpr_RPswiss70_nr_left.png"),
                                              QStringLiteral(":/img/k9rx_rlpr_RPcomb_r_left.png")};
    return table;
}

const std::array<QString, 2>& rightSectionTable() {
    static const std::array<QString, 2> table{QStringLiteral(":/img/k9rx_rlpr_RPswiss70_nr_right.png"),
                                              QStringLiteral(":/img/k9rx_rlpr_RPcomb_r_right.png")};
    return table;
}

// A frame index from a switcher or a parameter stays inside a table.
template <size_t N> const QString& entry(const std::array<QString, N>& table, int index) {
    // An index of 7 in a table of four gives entry 3, and -2 gives entry 0.
    return table[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

} // namespace

QColor textColour(int machine) {
    return machine == 0 || machine == 1 ? QColor(255, 0, 0) : QColor(255, 255, 255);
}

QString vuMeter1Image(int machine) {
    return entry(vuMeter1Table(), machine);
}

QString vuMeter2Image(int machine) {
    return entry(vuMeter2Table(), machine);
}

QString leftSectionImage(int recordView) {
    return entry(leftSectionTable(), recordView);
}

QString rightSectionImage(int recordView) {
    return entry(rightSectionTable(), recordView);
}

} // namespace NS_ReelPair

namespace {

// The window channel a meter is bound for; negative for a meter not bound.
int reelMeterChannel(const CPixmapMeter* meter) {
    if (meter->channel < 0)
        return -1;
    // Without parsed entries the offset is 0; with a meter channel of 2 and a first entry whose
    // first is 1 the result is 3.
    const int first =
        meter->mParsed.count > 0 && meter->mParsed.entries ? meter->mParsed.entries[0].first : 0;
    return meter->channel + first;
}

// A section background takes another strip and sizes itself to one frame of it.
void showSection(CPixmapSwitcher* section, const QString& image) {
    // Read before the strip is replaced and set again afterwards, so the section goes on showing
    // the same machine.
    const int frame = section->getCurrentImageID();
    section->setCombinedImage(NS_Utilities::loadPixmap(image));
    section->updateDimensions();
    section->setCurrentImage(frame);
    section->update();
}

} // namespace

ReelPair::ReelPair(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    m_ui.setupUi(this);
    const Ui_ReelPair& u = m_ui;
    connect(this, &ReelPair::updateLeftView, u.leftPixmapSwitcher, &CPixmapSwitcher::setCurrentImage);
    connect(this, &ReelPair::updateLeftView, u.leftPullDownMenu, &CPullDownMenu::indexChanged);
    // The VU adjust dial listens here too, but updateVUControls(), run after the emit, gives it
    // the machine of the section in charge of the meters.
    for (CDial* d : {u.bottomLeftDial, u.farLeftDial, u.leftTopDial, u.vuAdjustDial})
        connect(this, &ReelPair::updateLeftView, d, &CDial::setCurrentImage);
    connect(this, &ReelPair::updateRightView, u.rightPixmapSwitcher, &CPixmapSwitcher::setCurrentImage);
    connect(this, &ReelPair::updateRightView, u.rightPullDownMenu, &CPullDownMenu::indexChanged);
    for (CDial* d : {u.farRightDial, u.rightTopDial, u.lowDial})
        connect(this, &ReelPair::updateRightView, d, &CDial::setCurrentImage);
    connect(u.leftPullDownMenu, &CPullDownMenu::valueChanged, this, [this](int id) { setLeftImage(id); });
    connect(u.rightPullDownMenu, &CPullDownMenu::valueChanged, this, [this](int id) { setRightImage(id); });
    connect(u.recordToggleControl, &QAbstractButton::toggled, this, [this](bool on) { handleRecord(on); });
    // Uses clicked and not toggled: showKeptVUAdjust() calls setChecked(), which emits toggled but
    // not clicked, and so does not flip the mode back.
    connect(u.vuAdjustToggle, &QAbstractButton::clicked, this, [this] { doVUChange(); });
    takeName(name, attribute);
    // Comes after the connections, since its setCurrentImage(1) reaches the widgets through them.
    init();
}

void ReelPair::init() {
    setUnit(0);
    setFixedSize(size());
    m_vuAdjust = false;
    setCurrentImage(1);
    m_ui.recordToggleControl->setChecked(false);
    m_ui.oldNewToggleControl->setChecked(false);
    m_ui.speedToggleControl->setChecked(false);
    // updateVUControls() shows and hides these three itself, by the VU adjust mode.
    m_ui.vuAdjustDial->setDisableAutoHide(true);
    m_ui.VuMeter2->setDisableAutoHide(true);
    m_ui.LevelMeter2->setDisableAutoHide(true);
    m_recordView = 0;
    m_rightMachine = 1;
    m_leftMachine = 1;
    QPalette p = m_ui.container->palette();
    p.setBrush(QPalette::All, m_ui.container->backgroundRole(),
               QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rlpr_RPBack.png"))));
    m_ui.container->setPalette(p);
    // Without this Qt would not paint the palette brush set above as the container's background.
    m_ui.container->setAutoFillBackground(true);
}

bool ReelPair::playbackSpeed() const {
    return m_ui.speedToggleControl->isChecked();
}

void ReelPair::setPlaybackSpeed(bool status) {
    m_ui.speedToggleControl->setChecked(status);
    m_ui.tapeMovie->playBackSpeed(status);
}

void ReelPair::postInitialize(IMemAPI* memAPI) {
    m_ui.tapeMovie->playBackSpeed(m_ui.speedToggleControl->isChecked());
    m_ui.tapeMovie->toggleMovie(m_ui.oldNewToggleControl->isChecked());
    // An existing notifier means the editor is bound already; going on would make a second pair of
    // notifiers and connections.
    if (!memAPI || m_leftType)
        return;
    // The VU adjust mode lives in the session, not in this editor: it comes back in an editor
    // built again and follows another window's change of it.
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(memAPI)) {
        // A guarded pointer: it turns null if the settings object is destroyed, and later uses
        // test it.
        m_kept = &toral->editorOnlySettings();
        connect(m_kept, &EditorOnlySettings::changed, this, [this](int setting, int channel) {
            if (setting == EditorOnlySettings::kReelPairVUAdjust && channel == effectUnit())
                showKeptVUAdjust();
        });
    }
    // The binding gives the menus and switches their values with their signals blocked: these
    // report the stored machines once it is done, and every later change.
    m_leftType = CSimpleNotifier::Create(*memAPI, this, QStringLiteral("FEkEffect/kEffectParam1"), -1,
                                         SLOT(leftMachineReported(int)));
    m_rightType = CSimpleNotifier::Create(*memAPI, this, QStringLiteral("FEkEffect/kEffectParam5"), -1,
                                          SLOT(rightMachineReported(int)));
}

void ReelPair::leftMachineReported(int id) {
    showKeptVUAdjust();
    // The record switch may have been set without a signal, so its state is compared with the view
    // last applied; handling it first also lets setLeftImage() below colour the labels for the
    // right view.
    if (m_ui.recordToggleControl->isChecked() != (m_recordView != 0))
        handleRecord(m_ui.recordToggleControl->isChecked());
    m_ui.tapeMovie->playBackSpeed(m_ui.speedToggleControl->isChecked());
    m_ui.tapeMovie->toggleMovie(m_ui.oldNewToggleControl->isChecked());
    // An id outside 0 to 3 leaves the section as it is, though the switches and reels have been
    // brought up to date.
    if (id >= 0 && id < kMachines)
        setLeftImage(id);
}

void ReelPair::rightMachineReported(int id) {
    if (id >= 0 && id < kMachines)
        setRightImage(id);
}

int ReelPair::setCurrentImage(int id) {
    emit updateLeftView(id);
    emit updateRightView(id);
    updateVUControls();
    return 1;
}

void ReelPair::setLeftImage(int id) {
    emit updateLeftView(id);
    // Needs the emit above first, as it reads the machine from the switcher's current frame and
    // not from m_leftMachine.
    updateVUControls();
    m_leftMachine = id;
    setLeftFontColor(id);
}

void ReelPair::setRightImage(int id) {
    emit updateRightView(id);
    updateVUControls();
    m_rightMachine = id;
    setRightFontColor(id);
}

void ReelPair::colourLabels(std::initializer_list<CLabelDisplay*> labels, int id) {
    const QColor colour = textColour(id);
    for (CLabelDisplay* l : labels) {
        QPalette p = l->palette();
        p.setBrush(QPalette::All, QPalette::WindowText, colour);
        l->setPalette(p);
    }
}

void ReelPair::setLeftFontColor(int id) {
    colourLabels({m_ui.lHighDisplay, m_ui.lHighDisplay_2, m_ui.lHighDisplay_2_2}, id);
    // The VU adjust label belongs to the section that drives the meters. With left machine 1 and
    // right machine 3 it is red in view 0 and white in view 1.
    if (m_recordView == 0)
        colourLabels({m_ui.lHighDisplay_2_2_2}, id);
}

void ReelPair::setRightFontColor(int id) {
    colourLabels({m_ui.lHighDisplay_2_2_2_2, m_ui.lHighDisplay_2_2_2_2_2, m_ui.lHighDisplay_2_2_2_2_2_2}, id);
    if (m_recordView == 1)
        colourLabels({m_ui.lHighDisplay_2_2_2}, id);
}

void ReelPair::updateVUControls() {
    const Ui_ReelPair& u = m_ui;
    // The switch itself decides, not m_recordView; handleRecord() and the reports bring the two
    // together.
    const int m = u.recordToggleControl->isChecked() ? u.rightPixmapSwitcher->getCurrentImageID()
                                                     : u.leftPixmapSwitcher->getCurrentImageID();
    u.vuAdjustDial->setCurrentImage(m);
    u.LevelMeter1->setCurrentImage(m);
    u.LevelMeter2->setCurrentImage(m);
    u.MakeUpToggle->setCurrentImage(u.leftPixmapSwitcher->getCurrentImageID());
    // The VU meters have one strip per machine, so the image is exchanged, while the level meters
    // just change category.
    u.VuMeter1->setCombinedImage(NS_Utilities::loadPixmap(vuMeter1Image(m)));
    u.VuMeter2->setCombinedImage(NS_Utilities::loadPixmap(vuMeter2Image(m)));
    u.VuMeter1->update();
    u.VuMeter2->update();
    // The dial and its label take the place of the second pair of meters, so one of the two groups
    // is shown and the other hidden.
    u.vuAdjustDial->setEnabled(m_vuAdjust);
    u.vuAdjustDial->setVisible(m_vuAdjust);
    u.lHighDisplay_2_2_2->setVisible(m_vuAdjust);
    u.LevelMeter2->setVisible(!m_vuAdjust);
    u.VuMeter2->setVisible(!m_vuAdjust);
}

void ReelPair::doVUChange() {
    m_vuAdjust = !m_vuAdjust;
    updateVUControls();
    // The mode is already flipped, so a change report coming back from the settings finds it equal
    // in showKeptVUAdjust() and stops there.
    if (m_kept)
        m_kept->change(EditorOnlySettings::kReelPairVUAdjust, effectUnit(), m_vuAdjust ? 1 : 0);
}

int ReelPair::effectUnit() const {
    return m_leftType ? m_leftType->channel : -1;
}

void ReelPair::showKeptVUAdjust() {
    const int unit = effectUnit();
    if (!m_kept || unit < 0)
        return;
    const bool on = m_kept->value(EditorOnlySettings::kReelPairVUAdjust, unit) != 0;
    // Done even if the mode is unchanged, so the button cannot differ from it.
    m_ui.vuAdjustToggle->setChecked(on);
    if (on == m_vuAdjust)
        return;
    m_vuAdjust = on;
    updateVUControls();
}

void ReelPair::handleRecord(bool enabled) {
    // Set before the colours, because both colour setters read it to decide who owns the VU adjust
    // label.
    m_recordView = enabled ? 1 : 0;
    setLeftFontColor(m_leftMachine);
    setRightFontColor(m_rightMachine);
    meterModeChange(m_recordView);
    updateVUControls();
    CPixmapSwitcher* left = m_ui.leftPixmapSwitcher;
    CPixmapSwitcher* right = m_ui.rightPixmapSwitcher;
    right->setUpdatesEnabled(false);
    showSection(left, leftSectionImage(m_recordView));
    showSection(right, rightSectionImage(m_recordView));
    // QRect::right() is the last column inside the rectangle: with x 25 and width 318 it is 342,
    // so the right section starts at 343 and the two touch.
    right->move(left->geometry().right() + 1, left->y());
    right->setUpdatesEnabled(true);
    right->repaint();
}

void ReelPair::meterModeChange(int mode) {
    // Before the editor has a memory interface the meters keep their addresses.
    IMemAPIxtnd* x = memapi();
    if (!x)
        return;
    const bool record = mode == 1;
    const QString first =
        record ? QStringLiteral("FEkMeterEffect/kMeterVU5") : QStringLiteral("FEkMeterEffect/kMeterVU3");
    const QString second =
        record ? QStringLiteral("FEkMeterEffect/kMeterVU6") : QStringLiteral("FEkMeterEffect/kMeterVU4");
    for (auto [meter, address] : {std::pair<CPixmapMeter*, QString>{m_ui.LevelMeter1, first},
                                  std::pair<CPixmapMeter*, QString>{m_ui.LevelMeter2, second}}) {
        // Taken before the address changes, since it is worked out from the meter's present
        // channel and parsed entries.
        const int channel = reelMeterChannel(meter);
        meter->setNamedAddress(address);
        if (channel >= 0)
            x->MAPI_assignServer(meter, channel);
    }
}
