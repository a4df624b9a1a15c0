#include "flex15GEQ.h"

#include "CFader.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "GEQQuestionCloser.h"
#include "GEQWorkspaceFit.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "PlatformUi.h"
#include "RackPatchConfirmations.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"

#include <QBuffer>
#include <QDataStream>
#include <QFrame>
#include <QPointer>
#include <QTimer>

namespace {

const QColor kF15White(255, 255, 255);
const QColor kF15Black(0, 0, 0);
const QColor kF15Amber(255, 204, 0);
const QSize kF15PatchCell(55, 11);
const QSize kF15MeterSize(6, 103);
constexpr int kF15Width = 836;
constexpr int kF15Height = 468;
constexpr int kF15PatchColumns = 8;
constexpr int kF15RackSourceTable = 16;
constexpr int kF15RackDestinationTable = 151;
constexpr int kF15FaderTable = -7;
constexpr int kF15FaderFrames = 3;
constexpr int kF15MeterSelector = 6;
constexpr int kF15NameWords = 2;
constexpr int kF15UndoStreamVersion = 6;
constexpr int kF15SelectValues = 16;
// How far side B's controls sit below side A's.
constexpr int kF15SideOffset = 152;

QString f15Image(const char* name) {
    return QStringLiteral(":/img/k9rx_f15_%1.png").arg(QLatin1String(name));
}

QFrame* f15Frame(QWidget* parent, const QString& name, const QRect& place, const char* image) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(place);
    f->setFrameShape(QFrame::NoFrame);
    if (image) {
        QPalette p = f->palette();
        p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(f15Image(image))));
        f->setPalette(p);
        f->setAutoFillBackground(true);
    }
    return f;
}

COnOffButton* f15Switch(QWidget* parent, const QString& name, const QRect& place, const char* image,
                        int frames, bool checkable) {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setCheckable(checkable);
    b->setCombinedImage(NS_Utilities::loadPixmap(f15Image(image)));
    b->setnSubImages(frames);
    b->setImagesSwapped(false);
    return b;
}

CPopup* f15Popup(QWidget* parent, const QString& name, const QPoint& at, int table) {
    auto* p = new CPopup(parent, nullptr);
    p->setObjectName(name);
    p->setGeometry(QRect(at, kF15PatchCell));
    p->setFixedSize(kF15PatchCell);
    p->setTableId(table);
    p->setColumnsCount(kF15PatchColumns);
    p->setLabelSize(kF15PatchCell);
    p->setButtonTextColor(kF15White);
    p->setBackgroundColor(kF15Black);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return p;
}

CNameEditor* f15NameEditor(QWidget* parent, const QString& name, const QRect& place) {
    auto* e = new CNameEditor(parent, nullptr);
    e->setObjectName(name);
    e->setGeometry(place);
    e->setMaxLength(8);
    e->setFrame(false);
    e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette p = e->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, kF15White);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        p.setColor(role, kF15Black);
    e->setPalette(p);
    e->setAutoFillBackground(true);
    e->hide();
    return e;
}

CMeter* f15Meter(QWidget* parent, const QString& name, const QPoint& at, const char* address) {
    auto* m = new CMeter(parent, nullptr);
    m->setObjectName(name);
    m->setGeometry(QRect(at, kF15MeterSize));
    m->setMeterImage(NS_Utilities::loadPixmap(f15Image("lmt_on")));
    m->setMeterBgndImage(NS_Utilities::loadPixmap(f15Image("lmt_off")));
    m->setMeterSelector(static_cast<CMeter::EMeterSelector>(kF15MeterSelector));
    m->setNamedAddress(QString::fromLatin1(address));
    return m;
}

void f15TextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

int f15SourceChannel(int v) {
    if (v >= 1 && v <= 27)
        return v + 55;
    if (v >= 79 && v <= 126)
        return v - 79;
    if (v > 126 && v <= 153)
        return v - 71;
    return -1;
}

int f15DestinationChannel(int v) {
    if (v >= 1 && v <= 56)
        return v - 1;
    if (v > 56 && v <= 104)
        return v - 57;
    if (v > 104 && v <= 131)
        return v - 49;
    return -1;
}

bool f15RackValid(int rack) {
    return rack >= 0 && rack < flex15GEQ::kRacks;
}

} // namespace

flex15GEQ::flex15GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setObjectName(QStringLiteral("flex15GEQ"));
    setupForm();
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setFixedSize(kF15Width, kF15Height);
    connect(m_sides[0].eqflat, &QAbstractButton::clicked, this, [this] { doEQFlatADialog(); });
    connect(m_sides[1].eqflat, &QAbstractButton::clicked, this, [this] { doEQFlatBDialog(); });
}

flex15GEQ::~flex15GEQ() {
    // The pop-ups keep bare pointers to the confirmations, which are children of the window.
    for (Side& s : m_sides) {
        s.inputMenu->setUserConfirmAction(nullptr);
        s.outputMenu->setUserConfirmAction(nullptr);
    }
}

void flex15GEQ::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    NSGEQWorkspaceFit::keepInsideWhenPlaced(this);
}

void flex15GEQ::setupForm() {
    setWindowTitle(QStringLiteral("Flex15GEQ Editor"));
    setFont(QFont(QStringLiteral("Dewarden Dot Font 1")));
    resize(kF15Width, kF15Height);
    m_main = f15Frame(this, QStringLiteral("main_frame"), QRect(0, 0, kF15Width, kF15Height), "bak");
    m_linkButton =
        f15Switch(m_main, QStringLiteral("link_button"), QRect(760, 114, 49, 11), "btn_link", 3, true);
    m_linkButton->setFocusPolicy(Qt::NoFocus);
    m_library = f15Switch(m_main, QStringLiteral("library"), QRect(143, 70, 49, 11), "btn_library", 2, false);
    m_library->setFocusPolicy(Qt::NoFocus);
    m_inputFrame = f15Frame(m_main, QStringLiteral("input_Meter"), QRect(10, 128, 60, 300), nullptr);
    m_outputFrame = f15Frame(m_main, QStringLiteral("output_Meter"), QRect(76, 128, 60, 300), nullptr);
    buildSide(0);
    buildSide(1);
}

void flex15GEQ::buildSide(int s) {
    Side& side = m_sides[s];
    const QString tag = s == 0 ? QStringLiteral("A") : QStringLiteral("B");
    const int dy = s * kF15SideOffset;
    side.frame = f15Frame(m_main, QStringLiteral("frame_") + tag, QRect(146, 128 + dy, 671, 148), nullptr);
    side.faderPanel = new StateDisplayWidget(side.frame, nullptr);
    side.faderPanel->setObjectName(QStringLiteral("fader_scale_bgnd_") + tag);
    side.faderPanel->setGeometry(9, 27, 616, 87);
    side.faderPanel->setCombinedImage(NS_Utilities::loadPixmap(f15Image("bak_fader")));
    side.faderPanel->setnSubImages(1);
    side.onoff = f15Switch(side.frame, QStringLiteral("geq%1_onoff_btn").arg(tag), QRect(24, 8, 24, 11),
                           "btn_on", 3, true);
    side.onoff->setNamedAddress(s == 0 ? QStringLiteral("FEkGEQ/kGEQOnL") : QStringLiteral("FEkGEQ/kGEQOnR"));
    side.eqflat =
        f15Switch(side.frame, QStringLiteral("eqflat_") + tag, QRect(56, 8, 49, 11), "btn_eq_flat", 2, true);
    side.eqflat->setFocusPolicy(Qt::NoFocus);
    side.availableFaders = new CLabelDisplay(side.frame, nullptr);
    side.availableFaders->setObjectName(QStringLiteral("available_faders_") + tag);
    side.availableFaders->setGeometry(631, 32, 33, 24);
    side.availableFaders->setFont(QFont(QStringLiteral("Dewarden Big Font")));
    side.availableFaders->setAlignment(Qt::AlignCenter);
    f15TextColour(side.availableFaders, kF15White);

    const QPixmap thumb = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_31b_fdr_geq.png"));
    QFont fieldFont = font();
    fieldFont.setPixelSize(9);
    const char side_letter = s == 0 ? 'L' : 'R';
    for (int k = 0; k < kBands; ++k) {
        auto* f = new CFader(side.faderPanel, nullptr);
        f->setObjectName(QStringLiteral("fader_%1_%2").arg(tag).arg(k + 1));
        f->setGeometry(18 + 19 * k, 5, 10, 77);
        f->setFixedSize(10, 77);
        f->setnSubImages(kF15FaderFrames);
        f->setThumbImage(thumb);
        f->setFlipValues(true);
        f->setTableId(kF15FaderTable);
        f->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGain%1%2").arg(QLatin1Char(side_letter)).arg(k + 1));
        f->setFocusPolicy(Qt::ClickFocus);
        auto* field = new CLabelDisplay(side.frame, nullptr);
        field->setObjectName(QStringLiteral("value_%1_%2").arg(tag).arg(k + 1));
        field->setGeometry(15 + 19 * k, k % 2 == 0 ? 114 : 130, 33, 11);
        field->setFixedSize(33, 11);
        field->setFont(fieldFont);
        QPalette p = field->palette();
        p.setColor(QPalette::WindowText, kF15White);
        p.setColor(QPalette::Window, kF15Black);
        field->setPalette(p);
        field->setAutoFillBackground(true);
        field->setAlignment(Qt::AlignCenter);
        field->setEditable(true);
        connect(f, &CFader::textualValueChange, field, &CLabelDisplay::setText);
        connect(field, &CLabelDisplay::valueChanged, f, &CFader::acceptNum);
        side.faders.append(f);
        side.fields.append(field);
    }

    side.inputMenu =
        f15Popup(m_inputFrame, QStringLiteral("input%1_Menu").arg(tag), QPoint(0, dy), kF15RackSourceTable);
    side.inputMenu->setNamedAddress(s == 0 ? QStringLiteral("FEkPatchOutRackSrc/kRackIn1")
                                           : QStringLiteral("FEkPatchOutRackSrc/kRackIn2"));
    side.inputName =
        f15NameEditor(m_inputFrame, QStringLiteral("input%1_Name").arg(tag), QRect(0, dy + 14, 60, 11));
    side.inputMeter = f15Meter(m_inputFrame, QStringLiteral("input%1_Meter").arg(tag), QPoint(27, dy + 30),
                               s == 0 ? "FEkMeterRack/kMeterRackSendL" : "FEkMeterRack/kMeterRackSendR");
    side.outputMenu = f15Popup(m_outputFrame, QStringLiteral("output%1_Menu").arg(tag), QPoint(0, dy),
                               kF15RackDestinationTable);
    side.outputName =
        f15NameEditor(m_outputFrame, QStringLiteral("output%1_Name").arg(tag), QRect(0, dy + 14, 60, 11));
    side.outputMeter = f15Meter(m_outputFrame, QStringLiteral("output%1_Meter").arg(tag), QPoint(27, dy + 30),
                                s == 0 ? "FEkMeterRack/kMeterRackReturnL" : "FEkMeterRack/kMeterRackReturnR");
    QFont popupFont = font();
    popupFont.setPointSize(8);
    side.inputMenu->setFont(popupFont);
    side.outputMenu->setFont(popupFont);
    side.inputMenu->setGroupOverride(QStringLiteral("1;16;8;3;48;16;8;3"));
    side.outputMenu->setGroupOverride(QStringLiteral("1;48;8;48;16;8;3"));

    side.outputSearch = new CSearchablePopup(this);
    side.outputSearch->setPopup(side.outputMenu, true);
    struct Rule {
        int element;
        int channels;
        const char* address;
    };
    const Rule rules[] = {{elem::kPatchInInput, 56, "kPatchInInput/kPatchIn"},
                          {elem::kPatchInInsertInput, 48, "kPatchInInsertInput/kPatchIn"},
                          {elem::kPatchInInsertMix, 16, "kPatchInInsertMix/kPatchIn"},
                          {elem::kPatchInInsertMatrix, 8, "kPatchInInsertMatrix/kPatchIn"},
                          {elem::kPatchInInsertStereo, 3, "kPatchInInsertStereo/kPatchIn"}};
    constexpr int kRackValueBase = 105;
    for (const Rule& r : rules)
        side.outputSearch->appendSearchRule(r.element, 0, 1, r.channels, QString::fromLatin1(r.address),
                                            kRackValueBase, 0, 0);
}

int flex15GEQ::rack() const {
    return m_rackHolder ? m_rackHolder->getValue() : kNoRack;
}

int flex15GEQ::pendingRefreshes() const {
    int n = 0;
    for (const Side& s : m_sides)
        n += s.gainRefreshCounter + s.availableRefreshCounter;
    return n;
}

// ---- Binding ------------------------------------------------------------------------------------

void flex15GEQ::postInitialize(int) {
    IMemAPI* api = memapi();
    if (m_rackHolder || !api) {
        m_unitChangeCounter = 0;
        return;
    }
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQOnL"), -1, SLOT(updateGainFadersA(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQOnR"), -1, SLOT(updateGainFadersB(int)));
    auto* holder = new CValueRangeProxy(this);
    holder->disableActiveMode();
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                            SLOT(updateUnitChange(int)), holder);
    m_rackHolder = holder;
    if (isLocked()) {
        m_library->setEnabled(false);
    } else {
        m_library->setEnabled(true);
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                SLOT(handle_selGEQChange(int)));
    }
    setupNameEdit();
    m_sides[0].flat = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQFlatL"), -1,
                                              SLOT(updateGainFadersA(int)));
    m_sides[1].flat = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQFlatR"), -1,
                                              SLOT(updateGainFadersB(int)));
    m_sides[0].available = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kAvailableBandsL"), -1,
                                                   SLOT(updateAvailableFadersA(int)));
    m_sides[1].available = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kAvailableBandsR"), -1,
                                                   SLOT(updateAvailableFadersB(int)));
    for (int i = 1; i <= kBands; ++i) {
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQGainL%1").arg(i), -1,
                                SLOT(updateAvailableFadersA(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQGainR%1").arg(i), -1,
                                SLOT(updateAvailableFadersB(int)));
    }
    connect(this, &flex15GEQ::rackNoChanged, this, &flex15GEQ::closePatchConfirmDialog);
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkRackMount/kRackMountType"), -1,
                            SIGNAL(closePatchConfirmDialog()));

    using InConfirm = NSPatchCommon::Flex15GEQPatchInsertInputConfirmUserAction;
    using OutConfirm = NSPatchCommon::Flex15GEQPatchInsertOutConfirmUserAction;
    for (int s = 0; s < 2; ++s) {
        Side& side = m_sides[s];
        side.inputMenu->setUserConfirmAction(new InConfirm(api, this, side.inputMenu));
        side.outputMenu->setUserConfirmAction(new OutConfirm(api, this, side.outputSearch));
    }
    setInsertSelectionInA(0);
    setInsertSelectionOutA(0);
    setInsertSelectionInB(0);
    setInsertSelectionOutB(0);
    connect(m_sides[0].inputMenu, &CPopup::rawSelectionChanged, this, &flex15GEQ::setInsertSelectionInA);
    connect(m_sides[0].outputMenu, &CPopup::rawSelectionChanged, this, &flex15GEQ::setInsertSelectionOutA);
    connect(m_sides[1].inputMenu, &CPopup::rawSelectionChanged, this, &flex15GEQ::setInsertSelectionInB);
    connect(m_sides[1].outputMenu, &CPopup::rawSelectionChanged, this, &flex15GEQ::setInsertSelectionOutB);
    for (Side& side : m_sides)
        side.outputSearch->connectMemAPI(api);
    m_unitChangeCounter = 0;
}

void flex15GEQ::updateUnitChange(int) {
    if (m_unitChangeCounter++ == 0)
        // The first one runs as soon as the turn that opened the window is over, so that the
        // window never shows unbound; later ones gather a burst for 100 ms.
        QTimer::singleShot(m_rebinds == 0 ? 0 : kCoalesceMs, this, &flex15GEQ::performUnitChange);
}

void flex15GEQ::handle_selGEQChange(int sel) {
    if (!m_rackHolder)
        return;
    if (sel > 0 && sel <= kF15SelectValues) {
        const int r = (sel - 1) / 2;
        if (r == m_rackHolder->getValue())
            return;
        m_rackHolder->setValue(r);
    }
    emit rackNoChanged();
}

void flex15GEQ::performUnitChange() {
    IMemAPI* api = memapi();
    const int r = rack();
    if (!api || !f15RackValid(r)) {
        m_unitChangeCounter = 0;
        return;
    }
    ++m_rebinds;
    for (QObject* child : children())
        if (child != m_sides[0].outputSearch && child != m_sides[1].outputSearch)
            api->MAPI_assignServer(child, r);
    trimPatchPopups(*api);
    for (int s = 0; s < 2; ++s) {
        m_sides[s].outputSearch->setChannel(2 * r + s);
        m_sides[s].outputSearch->syncPopup(2 * r + s);
    }
    setInsertSelectionInA(m_sides[0].inputMenu->currentRawSelection());
    setInsertSelectionOutA(m_sides[0].outputMenu->currentRawSelection());
    setInsertSelectionInB(m_sides[1].inputMenu->currentRawSelection());
    setInsertSelectionOutB(m_sides[1].outputMenu->currentRawSelection());
    m_unitChangeCounter = 0;
    updateGainFadersA(-1);
    updateGainFadersB(-1);
}

void flex15GEQ::trimPatchPopups(IMemAPI& api) {
    IMemAPIxtnd* x = api.MAPI_xtndInterface(nullptr);
    const bool model48 = !x || x->MAPI_is48Model(nullptr);
    const QString groups = model48 ? QStringLiteral("1;48;16;8;3") : QStringLiteral("1;32;16;8;3");
    for (Side& side : m_sides) {
        side.inputMenu->setGroupOverride(groups);
        side.outputMenu->setGroupOverride(groups);
        side.inputMenu->setTableId(kF15RackSourceTable);
        side.inputMenu->createDynamicStringList();
        side.inputMenu->removeMenuRange(154, 182);
        if (!model48)
            side.inputMenu->removeMenuRange(111, 126);
        side.inputMenu->removeMenuRange(1, 78);
        side.outputMenu->setTableId(kF15RackDestinationTable);
        side.outputMenu->createDynamicStringList();
        if (!model48)
            side.outputMenu->removeMenuRange(89, 104);
        side.outputMenu->removeMenuRange(1, 56);
    }
}

// ---- Names of the patches -------------------------------------------------------------------------

void flex15GEQ::setupNameEdit() {
    if (!memapi())
        return;
    for (Side& side : m_sides) {
        delete side.inputObserver;
        delete side.outputObserver;
        side.inputObserver =
            TNameObserver::CreateAndConnect(side.inputName, QString(), true, kF15NameWords, true);
        side.outputObserver =
            TNameObserver::CreateAndConnect(side.outputName, QString(), true, kF15NameWords, true);
    }
}

void flex15GEQ::pointNameAt(CNameEditor* editor, TNameObserver* observer, int channel) {
    IMemAPI* api = memapi();
    if (!api || !observer)
        return;
    if (channel < 0 || channel > 82) {
        editor->hide();
        return;
    }
    const char* address = "kNameInputChannel/kNameShort1";
    int local = channel;
    if (channel >= 80) {
        address = "kNameStereoOutModule/kNameShort1";
        local = channel - 80;
    } else if (channel >= 72) {
        address = "kNameMatrixModule/kNameShort1";
        local = channel - 72;
    } else if (channel >= 56) {
        address = "kNameMixModule/kNameShort1";
        local = channel - 56;
    }
    observer->setNamedAddress(QStringLiteral("%1").arg(local, 2, 16, QLatin1Char('0')).toUpper() +
                              QString::fromLatin1(address));
    api->MAPI_assignServerChannel(observer, local);
    editor->show();
}

void flex15GEQ::setInsertSelectionInA(int v) {
    pointNameAt(m_sides[0].inputName, m_sides[0].inputObserver, f15SourceChannel(v));
}
void flex15GEQ::setInsertSelectionInB(int v) {
    pointNameAt(m_sides[1].inputName, m_sides[1].inputObserver, f15SourceChannel(v));
}
void flex15GEQ::setInsertSelectionOutA(int v) {
    pointNameAt(m_sides[0].outputName, m_sides[0].outputObserver, f15DestinationChannel(v));
}
void flex15GEQ::setInsertSelectionOutB(int v) {
    pointNameAt(m_sides[1].outputName, m_sides[1].outputObserver, f15DestinationChannel(v));
}

// ---- Refresh --------------------------------------------------------------------------------------

void flex15GEQ::countChange(int& counter, void (flex15GEQ::*slot)()) {
    if (counter++ == 0)
        QTimer::singleShot(kCoalesceMs, this, slot);
}

void flex15GEQ::updateGainFadersA(int) {
    countChange(m_sides[0].gainRefreshCounter, &flex15GEQ::doUpdateGainFadersA);
}
void flex15GEQ::updateGainFadersB(int) {
    countChange(m_sides[1].gainRefreshCounter, &flex15GEQ::doUpdateGainFadersB);
}
void flex15GEQ::updateAvailableFadersA(int) {
    countChange(m_sides[0].availableRefreshCounter, &flex15GEQ::doUpdateAvailableFadersA);
}
void flex15GEQ::updateAvailableFadersB(int) {
    countChange(m_sides[1].availableRefreshCounter, &flex15GEQ::doUpdateAvailableFadersB);
}

void flex15GEQ::doUpdateGainFadersA() {
    UpdateFadersA();
    m_sides[0].gainRefreshCounter = 0;
}
void flex15GEQ::doUpdateGainFadersB() {
    UpdateFadersB();
    m_sides[1].gainRefreshCounter = 0;
}
void flex15GEQ::doUpdateAvailableFadersA() {
    UpdateFadersA();
    m_sides[0].availableRefreshCounter = 0;
}
void flex15GEQ::doUpdateAvailableFadersB() {
    UpdateFadersB();
    m_sides[1].availableRefreshCounter = 0;
}

void flex15GEQ::UpdateFadersA() {
    updateFaders(0);
}
void flex15GEQ::UpdateFadersB() {
    updateFaders(1);
}

void flex15GEQ::updateFaders(int s) {
    Side& side = m_sides[s];
    ++side.refreshes;
    IMemAPI* api = memapi();
    if (!api || !side.available)
        return;
    const int n = side.available->getValue();
    f15TextColour(side.availableFaders, n < kFewBands ? kF15Amber : kF15White);
    side.availableFaders->setText(QStringLiteral(" %1 ").arg(n));
    COnOffButton* on = side.onoff;
    const bool isOn = api->MAPI_getIndParam(on->element, on->param, on->channel, false, nullptr) != 0;
    for (CFader* f : side.faderPanel->findChildren<CFader*>()) {
        const int g = api->MAPI_getIndParam(f->element, f->param, f->channel, false, nullptr);
        // With no band left, a band at 0 dB cannot move: it shows grey.
        f->useDisabledImage(!isOn || (g == 0 && n == 0));
        f->process(nullptr, 0, 0);
        f->updateErasePixmap();
        f->repaint();
    }
}

// ---- Flat and undo --------------------------------------------------------------------------------

void flex15GEQ::doEQFlatADialog() {
    flatDialog(0);
}

void flex15GEQ::doEQFlatBDialog() {
    flatDialog(1);
}

void flex15GEQ::flatDialog(int s) {
    IMemAPI* api = memapi();
    const int r = f15RackValid(rack()) ? rack() : 0;
    QPointer<flex15GEQ> alive(this);
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (api) {
        GEQQuestionCloser closer(*api, r);
        connect(this, &flex15GEQ::rackNoChanged, &closer, &GEQQuestionCloser::closeQuestion);
        const PlatformUi::ClosableAnswer asked = PlatformUi::current().questionWithCloser(
            QMessageBox::Question, parentWidget(), tr("Confirmation"), tr("Reset flex15GEQ Gains?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No, &closer,
            SIGNAL(closeQuestion()));
        answer = asked.closed ? QMessageBox::No : asked.button;
    }
    if (!alive)
        return;
    if (answer == QMessageBox::Yes && memapi()) {
        undoGEQFlat(m_sides[s].frame);
        // Written every time: flat is an action, not a state the notifier could skip as unchanged.
        IMemAPI* now = memapi();
        now->MAPI_setIndParam(elem::kGEQ, s == 0 ? param::kGEQ::kGEQFlatL : param::kGEQ::kGEQFlatR,
                              static_cast<short>(r), 1, now->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }
    m_sides[s].eqflat->setChecked(false);
}

void flex15GEQ::undoGEQFlat(QFrame* parent) {
    IMemAPI* api = memapi();
    if (!api || !parent)
        return;
    QBuffer* buffer = api->MAPI_createUndoObject();
    if (!buffer)
        return;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        stream.setVersion(kF15UndoStreamVersion);
        for (CFader* f : parent->findChildren<CFader*>())
            f->copyParameters(stream, 0);
    }
    buffer->close();
    api->MAPI_pushUndoObject(buffer);
}
