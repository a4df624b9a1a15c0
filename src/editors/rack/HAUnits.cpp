/*
 * Builds the two external HA rack strips and binds their knobs and switches to memory addresses.
 * The base constructor lays out one or two rows of eight channels, and each derived constructor
 * adds its own parts and ends with finishConstruction. setNo then chooses between two families of
 * addresses by the console model, registers notifiers and draws the strip. From then on the
 * notifiers call updateWidgets, which works out the device index again and lets showDevice read
 * and show that device. setNo and updateWidgets must compute the same index, or the strip would
 * watch one device and show another.
 */
#include "HAUnits.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "FittedFont.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"

#include <QFrame>
#include <QLabel>

namespace {

const char* const kHAFont = "Dewarden Dot Font 1";
constexpr int kHAPoints = 8;
// The model type for which the channels are bound to kInputHA addresses instead of kWK370 ones.
constexpr int kESModel = 2;
// Added to the device index on the ES route, so a KV6TB strip with number 1 reads entry 7 there
// and entry 1 otherwise.
constexpr int kESIndexOffset = 6;
constexpr int kHAGainTable = -3;
// The horizontal step from one channel to the next, in pixels: channel 8 sits 7 * 37 = 259 to the
// right of channel 1.
constexpr int kRowPitch = 37;
// The vertical step to the second row of eight; a switch at y 7 in the upper row is at 96 in the
// lower.
constexpr int kLowerRowOffset = 89;
constexpr int kSlotTable = 14;
const QColor kUnitBackground(51, 51, 51);
const QColor kEsText(204, 204, 204);
const QColor kEsBackground(102, 102, 102);

QPixmap haImage(const char* name) {
    return NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rack_%1.png").arg(QLatin1String(name)));
}

CPixmapSwitcher* haSwitcher(QWidget* parent, const char* name, const QRect& place, const char* image,
                            int frames) {
    auto* s = new CPixmapSwitcher(parent, nullptr);
    s->setObjectName(QString::fromLatin1(name));
    s->setGeometry(place);
    s->setFixedSize(place.size());
    s->setCombinedImage(haImage(image));
    s->setnSubImages(frames);
    return s;
}

// Unlike a switch that refuses focus, this one takes it on a click, but the Tab key passes it by.
COnOffButton* haSwitch(QWidget* parent, const QString& name, int x, int y, const char* image) {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(name);
    b->setGeometry(x, y, 24, 11);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setCombinedImage(haImage(image));
    b->setnSubImages(3);
    return b;
}

// Whatever the text, the font is fitted to "33-48", the widest range a strip shows, so a later
// change of range needs no new fit.
QLabel* haText(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    l->setWordWrap(false);
    l->setTextFormat(Qt::PlainText);
    l->setFont(FittedFont::fit(QFont(QString::fromLatin1(kHAFont), kHAPoints), QStringLiteral("33-48"),
                               place.size()));
    l->setText(text);
    return l;
}

// The format must hold exactly one conversion for an int. The callers use %02x, so channel 10
// becomes the prefix "0a", not "10".
QString hexAddress(const char* format, int channel) {
    return QString::asprintf(format, channel);
}

} // namespace

// Channels are appended row by row, so entries 0 to 7 are the upper row and 8 to 15 the lower;
// both setNo methods rely on that order. The strip is tiled from left to right: the module spans
// 71 to 437, the arrow 437 to 446 and the slot frame 446 to 500.
HAUnitBase::HAUnitBase(QWidget* parent, const char* formName, int height, int rows, const char* moduleImage,
                       const char* numberImage, const QRect& typePlace, const char* typeImage, int esFrameY)
    : QWidget(parent) {
    // Only a first name: finishConstruction replaces it with the caller's, while the window title
    // keeps the form name.
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(QString::fromLatin1(formName));
    setFixedSize(500, height);
    setFont(QFont(QString::fromLatin1(kHAFont), kHAPoints));

    pixmapLabel1 = new QLabel(this);
    pixmapLabel1->setObjectName(QStringLiteral("pixmapLabel1"));
    pixmapLabel1->setGeometry(437, height / 2 - 6, 9, 12);
    pixmapLabel1->setPixmap(haImage("bak_arrow_ha"));
    pixmapLabel1->setScaledContents(false);
    pixmapLabel1->setWordWrap(false);

    frameEsSlot = new QFrame(this);
    frameEsSlot->setObjectName(QStringLiteral("frameEsSlot"));
    frameEsSlot->setGeometry(446, esFrameY, 54, 79);
    frameEsSlot->setFrameShape(QFrame::Box);
    frameEsSlot->setFrameShadow(QFrame::Raised);
    labelEs = haText(frameEsSlot, "labelEs", QRect(7, 28, 32, 8), QStringLiteral("ES"));
    labelSlotNo = haText(frameEsSlot, "labelSlotNo", QRect(7, 43, 32, 8), QStringLiteral("1-8"));

    // Frame 0 is shown for a device that is present and frame 1 for one that is not; see
    // showDevice.
    pixmapSwitcherModule =
        haSwitcher(this, "pixmapSwitcherModule", QRect(71, 0, 366, height), moduleImage, 2);
    for (int row = 0; row < rows; ++row) {
        const int dy = row * kLowerRowOffset;
        // Keeps object names distinct between the rows: the third knob is "knobGain3" above and
        // "knobGain3_2" below.
        const QString suffix = row == 0 ? QString() : QStringLiteral("_2");
        for (int i = 1; i <= 8; ++i) {
            const int x = kRowPitch * (i - 1);
            HAChannelWidgets channel;
            channel.onOffPhantom =
                haSwitch(pixmapSwitcherModule, QStringLiteral("onOffPhantom%1").arg(i) + suffix, 28 + x,
                         7 + dy, "btn_+48_ha");
            auto* knob = new CDial(pixmapSwitcherModule, nullptr);
            knob->setObjectName(QStringLiteral("knobGain%1").arg(i) + suffix);
            knob->setGeometry(29 + x, 24 + dy, 21, 21);
            knob->setCombinedImage(haImage("knob_ha_61"));
            knob->setnSubImages(61);
            knob->setTableId(kHAGainTable);
            knob->setFocusPolicy(Qt::ClickFocus);
            channel.knobGain = knob;
            auto* display = new CLabelDisplay(pixmapSwitcherModule, nullptr);
            display->setObjectName(QStringLiteral("labelDisplayGain%1").arg(i) + suffix);
            display->setGeometry(24 + x, 48 + dy, 31, 9);
            display->setEditable(true);
            display->setEditFormat(QStringLiteral("%.0f"));
            // "-62" is only a first guess at the widest text; postInitialize fits the font again
            // with the unit included.
            display->setFont(FittedFont::fit(QFont(QString::fromLatin1(kHAFont), kHAPoints),
                                             QStringLiteral("-62"), QSize(31, 9)));
            QPalette p = display->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            p.setColor(QPalette::Text, Qt::white);
            display->setPalette(p);
            channel.labelDisplayGain = display;
            // The display gets no address of its own in setNo. It shows the text the knob sends,
            // and a value typed into it goes back through the knob, so the knob alone is bound to
            // memory.
            connect(knob, &CDial::textualValueChange, display, &CLabelDisplay::setText);
            connect(display, &CLabelDisplay::valueChanged, knob, &CDial::acceptNum);
            channel.onOffHPF = haSwitch(pixmapSwitcherModule, QStringLiteral("onOffHPF%1").arg(i) + suffix,
                                        28 + x, 60 + dy, "btn_hpf_ha");
            auto* number = new QLabel(pixmapSwitcherModule);
            number->setObjectName(QStringLiteral("labelNo%1").arg(i) + suffix);
            number->setGeometry(20 + x, 20 + dy, 9, 7);
            number->setWordWrap(false);
            number->setFont(FittedFont::fit(QFont(QString::fromLatin1(kHAFont), kHAPoints),
                                            QStringLiteral("00"), QSize(9, 7)));
            // Holds the place until setNo writes the real channel number.
            number->setText(QStringLiteral("00"));
            QPalette np = number->palette();
            np.setColor(QPalette::WindowText, Qt::white);
            number->setPalette(np);
            channel.labelNo = number;
            m_channels.append(channel);
        }
    }
    pixmapSwitcherPhantomMaster = haSwitcher(pixmapSwitcherModule, "pixmapSwitcherPhantomMaster",
                                             QRect(342, 47, 9, 9), "led_master_ha", 2);
    // Six frames, so strip numbers run from 0 to 5. The type picture on top of it has three, for
    // device types 0 to 2.
    pixmapSwitcherRackNo = haSwitcher(this, "pixmapSwitcherRackNo", QRect(0, 0, 54, height), numberImage, 6);
    pixmapSwitcherType = haSwitcher(pixmapSwitcherRackNo, "pixmapSwitcherType", typePlace, typeImage, 3);
}

// Called last by each derived constructor, because it works on frameEsSlot, which the base
// constructor has to have made. A null name becomes an empty object name.
void HAUnitBase::finishConstruction(const char* name, Qt::WidgetAttribute attribute) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    QPalette p = palette();
    p.setColor(QPalette::Window, kUnitBackground);
    setPalette(p);
    // Needed for the Window colour to be painted, as a child widget does not fill its own
    // background by default; the slot frame below needs the same.
    setAutoFillBackground(true);
    QPalette es = frameEsSlot->palette();
    es.setColor(QPalette::WindowText, kEsText);
    es.setColor(QPalette::Window, kEsBackground);
    frameEsSlot->setPalette(es);
    frameEsSlot->setAutoFillBackground(true);
}

// Fits the texts again, starting from the fonts the widgets have by now. 48 is the highest channel
// number a strip writes: 16 * 2 + 16 for the third NV27ES.
void HAUnitBase::postInitialize() {
    for (QLabel* label : {labelEs, labelSlotNo})
        label->setFont(FittedFont::fit(label->font(), QStringLiteral("33-48"), label->size()));
    for (const HAChannelWidgets& channel : qAsConst(m_channels)) {
        channel.labelNo->setFont(
            FittedFont::fit(channel.labelNo->font(), QStringLiteral("48"), channel.labelNo->size()));
        // The widest gain texts, with room for the display's margins.
        QFont gainFont = channel.labelDisplayGain->font();
        // Each pass starts from the font the one before returned, so both the widest positive and
        // the widest negative text have been taken into account.
        for (const char* text : {"+10dB", "-62dB"})
            gainFont = FittedFont::fit(gainFont, QString::fromLatin1(text),
                                       channel.labelDisplayGain->size() - QSize(2, 0));
        channel.labelDisplayGain->setFont(gainFont);
    }
}

// Without a memory interface this gives 0, which showDevice takes as no device present.
int HAUnitBase::read(short element, short param, short channel) const {
    IMemAPI* api = memapi();
    return api ? api->MAPI_getIndParam(element, param, channel, false, nullptr) : 0;
}

// Falls back to 0 when either interface is missing. That differs from kESModel, so the strips then
// take the kWK370 addresses.
int HAUnitBase::modelType() const {
    IMemAPI* api = memapi();
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    return xtnd ? xtnd->MAPI_getModelType(nullptr) : 0;
}

// Both values decide what showDevice draws, so a change in either one redraws the strip. The index
// must be the one updateWidgets will pass to showDevice. The slot is named as text, so renaming
// updateWidgets is not caught by the compiler.
void HAUnitBase::watchDevice(int index) {
    IMemAPI* api = memapi();
    if (!api)
        return;
    CSimpleNotifier::Create(*api, this, hexAddress("%02xkSetupWK370Type/kWK370Type", index), -1,
                            SLOT(updateWidgets()));
    CSimpleNotifier::Create(*api, this, hexAddress("%02xkBackupPhantomMaster/kPhantomMaster", index), -1,
                            SLOT(updateWidgets()));
}

// Type 0 means that no device is there: the module gets its other picture, and the channel
// controls and the master lamp are hidden. Any other type shows them.
void HAUnitBase::showDevice(int index) {
    const int type =
        read(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, static_cast<short>(index));
    // The type serves directly as the frame number, so the pictures must stay in the order of the
    // type values.
    pixmapSwitcherType->setCurrentImage(type);
    const bool present = type != 0;
    pixmapSwitcherModule->setCurrentImage(present ? 0 : 1);
    for (const HAChannelWidgets& channel : qAsConst(m_channels))
        for (QWidget* w :
             {static_cast<QWidget*>(channel.knobGain), static_cast<QWidget*>(channel.labelDisplayGain),
              static_cast<QWidget*>(channel.onOffPhantom), static_cast<QWidget*>(channel.onOffHPF),
              static_cast<QWidget*>(channel.labelNo)})
            w->setVisible(present);
    if (present) {
        const int master = read(elem::kBackupPhantomMaster, param::kBackupPhantomMaster::kPhantomMaster,
                                static_cast<short>(index));
        // The frames are in reverse order to the value: master 0 shows frame 1, anything else
        // frame 0.
        pixmapSwitcherPhantomMaster->setCurrentImage(master == 0 ? 1 : 0);
    }
    pixmapSwitcherPhantomMaster->setVisible(present);
}

// One row of eight, with the slot frame at the top. The slot pop-up made here covers exactly the
// same place as that frame, so updateWidgets has to show just one of the two.
ExternalHARack_KV6TB::ExternalHARack_KV6TB(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : HAUnitBase(parent, "ExternalHARack_KV6TB", kHeight, 1, "bak_kv6tb_ha", "bak_box_1_6",
                 QRect(9, 35, 33, 7), "txt_kv6tb_370", 0) {
    popupSlot = new CPopup(this, nullptr);
    popupSlot->setObjectName(QStringLiteral("popupSlot"));
    popupSlot->setGeometry(446, 0, 54, 79);
    popupSlot->setFont(QFont(QString::fromLatin1(kHAFont), kHAPoints));
    popupSlot->setCombinedImage(haImage("bak_textbox_right_ha"));
    popupSlot->setnSubImages(1);
    popupSlot->setnImageCategories(7);
    popupSlot->setLabelSize(QSize(64, 16));
    popupSlot->setTableId(kSlotTable);
    popupSlot->setButtonTextColor(Qt::black);
    // Seven groups of one entry each, matching the seven image categories set above.
    popupSlot->setGroupOverride(QStringLiteral("1;1;1;1;1;1;1"));
    // The face is the picture of the chosen port.
    connect(popupSlot, &CPopup::rawSelectionChanged, popupSlot, &CPopup::setCurrentImage);
    finishConstruction(name, attribute);
}

// The model alone does not decide: a strip for which portRoute() holds keeps the port pop-up and
// the kWK370 addresses even on the ES model.
bool ExternalHARack_KV6TB::esRoute() const {
    return modelType() == kESModel && !portRoute();
}

// On the ES route the channels of all strips are counted through, so strip 1, entry 2 is channel 8
// * 1 + 2 = 10, "0akInputHA/kHAGain". Otherwise the strip number is the prefix and the channel the
// suffix: "01kWK370/kWK370Gain3".
void ExternalHARack_KV6TB::setNo(int n) {
    m_no = n;
    const bool es = esRoute();
    for (int i = 0; i < m_channels.size(); ++i) {
        const HAChannelWidgets& channel = m_channels.at(i);
        if (es) {
            const int ch = 8 * n + i;
            channel.onOffPhantom->setNamedAddress(hexAddress("%02xkInputHA/kHAPhantom", ch));
            channel.knobGain->setNamedAddress(hexAddress("%02xkInputHA/kHAGain", ch));
            channel.onOffHPF->setNamedAddress(hexAddress("%02xkInputHA/kESHPF", ch));
        } else {
            channel.onOffPhantom->setNamedAddress(hexAddress("%02xkWK370/kWK370Phantom", n) +
                                                  QString::number(i + 1));
            channel.knobGain->setNamedAddress(hexAddress("%02xkWK370/kWK370Gain", n) +
                                              QString::number(i + 1));
            channel.onOffHPF->setNamedAddress(hexAddress("%02xkWK370/kWK370HPF", n) + QString::number(i + 1));
        }
        // Numbered 1 to 8 in every strip, whatever its number; the ES slot label shows the running
        // range instead.
        channel.labelNo->setText(QString::number(i + 1));
    }
    IMemAPI* api = memapi();
    // Only this route has a port to choose, so the ES route neither binds the pop-up nor watches
    // the port.
    if (!es) {
        popupSlot->setNamedAddress(hexAddress("%02xkSetupWK370/kWK370Port", n));
        if (api)
            CSimpleNotifier::Create(*api, this, hexAddress("%02xkSetupWK370/kWK370Port", n), -1,
                                    SLOT(updateWidgets()));
    }
    watchDevice(es ? n + kESIndexOffset : n);
    if (api)
        api->MAPI_assignServer(this, 0);
    pixmapSwitcherRackNo->setCurrentImage(n);
    // Comes last, as it reads m_no and expects the channels to be bound already.
    updateWidgets();
}

// Works out the route and index afresh on every notification but binds nothing; addresses and
// notifiers change only in setNo, which has to run again if the route changes.
void ExternalHARack_KV6TB::updateWidgets() {
    const bool es = esRoute();
    const int index = es ? m_no + kESIndexOffset : m_no;
    if (es) {
        // Strip 0 shows "1-8" and strip 1 shows "9-16".
        labelSlotNo->setText(QStringLiteral("%1-%2").arg(8 * m_no + 1).arg(8 * m_no + 8));
        frameEsSlot->show();
        popupSlot->hide();
    } else {
        popupSlot->show();
        frameEsSlot->hide();
    }
    showDevice(index);
}

// Two rows of eight, and a slot frame that starts 40 pixels down instead of at the top.
ExternalHARack_NV27ES::ExternalHARack_NV27ES(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : HAUnitBase(parent, "ExternalHARack_NV27ES", kHeight, 2, "bak_nv27L_ha", "bak_box_1_6_nv27es",
                 QRect(2, 35, 47, 7), "txt_nv27es_370", 40) {
    // Replaces the place the base chose from the height: the arrow's middle, 74 + 6 = 80, now
    // lines up with that of the slot frame, which spans 40 to 119.
    pixmapLabel1->setGeometry(437, 74, 9, 12);
    finishConstruction(name, attribute);
}

// Each strip covers sixteen channels and, off the ES model, two devices of eight. Strip 1, entry
// 10 is channel 16 + 10 = 26 on the ES model, "1akInputHA/kHAGain"; otherwise it is device 2 + 10
// / 8 = 3 and channel 10 % 8 + 1 = 3, "03kWK370/kWK370Gain3".
void ExternalHARack_NV27ES::setNo(int n) {
    m_no = n;
    const bool es = modelType() == kESModel;
    for (int e = 0; e < m_channels.size(); ++e) {
        const HAChannelWidgets& channel = m_channels.at(e);
        if (es) {
            const int ch = 16 * n + e;
            channel.onOffPhantom->setNamedAddress(hexAddress("%02xkInputHA/kHAPhantom", ch));
            channel.knobGain->setNamedAddress(hexAddress("%02xkInputHA/kHAGain", ch));
            channel.onOffHPF->setNamedAddress(hexAddress("%02xkInputHA/kESHPF", ch));
        } else {
            const int ch = 2 * n + e / 8;
            const QString p = QString::number(e % 8 + 1);
            channel.onOffPhantom->setNamedAddress(hexAddress("%02xkWK370/kWK370Phantom", ch) + p);
            channel.knobGain->setNamedAddress(hexAddress("%02xkWK370/kWK370Gain", ch) + p);
            channel.onOffHPF->setNamedAddress(hexAddress("%02xkWK370/kWK370HPF", ch) + p);
        }
        // Counts on across the strips: strip 1 runs from 17 to 32, so its entry 10 reads 27.
        channel.labelNo->setText(QString::number(16 * n + 1 + e));
    }
    // Device type and phantom master are watched and shown for the first device of the pair only:
    // index 2 for strip 1, or 8 on the ES model.
    watchDevice(2 * n + (es ? kESIndexOffset : 0));
    if (IMemAPI* api = memapi())
        api->MAPI_assignServer(this, 0);
    pixmapSwitcherRackNo->setCurrentImage(n);
    updateWidgets();
}

// There is no slot pop-up in this strip, so the frame with the channel range is shown on either
// model; only the device index differs.
void ExternalHARack_NV27ES::updateWidgets() {
    const bool es = modelType() == kESModel;
    labelSlotNo->setText(QStringLiteral("%1-%2").arg(16 * m_no + 1).arg(16 * m_no + 16));
    frameEsSlot->show();
    showDevice(2 * m_no + (es ? kESIndexOffset : 0));
}
