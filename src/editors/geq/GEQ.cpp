#include "GEQ.h"

#include "CFader.h"
#include "CGEQCurve.h"
#include "CLabelDisplay.h"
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
#include <QTimer>

namespace {

const QColor kGeqFieldWhite(255, 255, 255);
const QColor kGeqFieldBlack(0, 0, 0);
constexpr int kGeqNameWords = 2; // eight characters
constexpr int kGeqPopupPoints = 8;
constexpr int kGeqUndoStreamVersion = 6;
constexpr int kGeqMountType31Band = 1;
constexpr int kGeqSelectValues = 16;

// Rack sources (input pop-up) that name a channel.
constexpr int kGeqLastOutputSource = 27;
constexpr int kGeqFirstInsertSource = 79;
constexpr int kGeqLastChannelInsert = 126;
constexpr int kGeqLastInsertSource = 153;
constexpr int kGeqFirstCascadeSource = 154;
constexpr int kGeqLastCascadeSource = 182;
// Rack destinations (output pop-up).
constexpr int kGeqLastInputDestination = 56;
constexpr int kGeqLastChannelInsertDest = 104;
constexpr int kGeqLastDestination = 131;

// The selected-channel numbering of the names.
constexpr int kGeqLastInputName = 55;
constexpr int kGeqFirstMixName = 56;
constexpr int kGeqFirstMatrixName = 72;
constexpr int kGeqFirstStereoName = 80;
constexpr int kGeqLastStereoName = 82;

int geqSourceChannel(int v) {
    if (v >= 1 && v <= kGeqLastOutputSource)
        return v + 55;
    if (v >= kGeqFirstInsertSource && v <= kGeqLastChannelInsert)
        return v - 79;
    if (v > kGeqLastChannelInsert && v <= kGeqLastInsertSource)
        return v - 71;
    return -1;
}

int geqDestinationChannel(int v) {
    if (v >= 1 && v <= kGeqLastInputDestination)
        return v - 1;
    if (v > kGeqLastInputDestination && v <= kGeqLastChannelInsertDest)
        return v - 57;
    if (v > kGeqLastChannelInsertDest && v <= kGeqLastDestination)
        return v - 49;
    return -1;
}

bool geqRackValid(int rack) {
    return rack >= 0 && rack < GEQ::kRacks;
}

} // namespace

GEQ::GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    m_ui.setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    init();
}

GEQ::~GEQ() {
    // The pop-ups keep bare pointers to the confirmations, which are children of the window.
    m_ui.inputMenu->setUserConfirmAction(nullptr);
    m_ui.outputMenu->setUserConfirmAction(nullptr);
}

void GEQ::init() {
    setFixedSize(NSGEQForm::kWidth, NSGEQForm::kHeight);
    addFaders();
    connect(m_ui.eqflat, &QAbstractButton::clicked, this, [this] { doEQFlatDialog(); });

    QFont popupFont = font();
    popupFont.setPointSize(kGeqPopupPoints);
    m_ui.inputMenu->setFont(popupFont);
    m_ui.outputMenu->setFont(popupFont);
    m_ui.inputMenu->setGroupOverride(QStringLiteral("1;16;8;3;48;16;8;3"));
    m_ui.outputMenu->setGroupOverride(QStringLiteral("1;48;8;48;16;8;3"));

    m_outputSearch = new CSearchablePopup(this);
    m_outputSearch->setPopup(m_ui.outputMenu, true);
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
        m_outputSearch->appendSearchRule(r.element, 0, 1, r.channels, QString::fromLatin1(r.address),
                                         kRackValueBase, 0, 0);
    m_ui.inputName->hide();
    m_ui.outputName->hide();
}

void GEQ::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    NSGEQWorkspaceFit::keepInsideWhenPlaced(this);
}

void GEQ::addFaders() {
    using namespace NSGEQForm;
    const QPixmap thumb = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_31b_fdr_geq.png"));
    QFont fieldFont = font();
    fieldFont.setPixelSize(9);
    for (int k = 0; k < kBands; ++k) {
        auto* f = new CFader(m_ui.fader_scale_bgnd, nullptr);
        f->setObjectName(faderName(k + 1));
        f->setGeometry(18 + 19 * k, 5, 10, 77);
        f->setFixedSize(10, 77);
        f->setnSubImages(kFaderFrames);
        f->setThumbImage(thumb);
        f->setFlipValues(true);
        f->setTableId(kFaderTable);
        f->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL%1").arg(k + 1));
        f->setFocusPolicy(Qt::ClickFocus);

        auto* field = new CLabelDisplay(m_ui.main_frame, nullptr);
        field->setObjectName(fieldName(k + 1));
        field->setGeometry(161 + 19 * k, k % 2 == 0 ? 365 : 381, 33, 11);
        field->setFixedSize(33, 11);
        field->setFont(fieldFont);
        QPalette p = field->palette();
        p.setColor(QPalette::WindowText, kGeqFieldWhite);
        p.setColor(QPalette::Window, kGeqFieldBlack);
        field->setPalette(p);
        field->setAutoFillBackground(true);
        field->setAlignment(Qt::AlignCenter);
        field->setEditable(true);
        connect(f, &CFader::textualValueChange, field, &CLabelDisplay::setText);
        connect(field, &CLabelDisplay::valueChanged, f, &CFader::acceptNum);
        m_faders.append(f);
        m_fields.append(field);
    }
}

int GEQ::rack() const {
    return m_rackHolder ? m_rackHolder->getValue() : kNoRack;
}

// ---- Binding ------------------------------------------------------------------------------------

void GEQ::postInitialize(int ch) {
    IMemAPI* api = memapi();
    if (m_rackHolder || !api) {
        m_unitChangeCounter = 0;
        return;
    }
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQOnL"), -1, SLOT(updateGainFaders(int)));
    auto* holder = new CValueRangeProxy(this);
    holder->disableActiveMode();
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                            SLOT(updateUnitChange(int)), holder);
    m_rackHolder = holder;
    if (isLocked()) {
        m_ui.library->setEnabled(false);
    } else {
        m_ui.library->setEnabled(true);
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                SLOT(handle_selGEQChange(int)));
    }
    setupNameEdit();
    m_flatNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQFlatL"), -1,
                                             SLOT(updateGainFaders(int)));
    connect(this, &GEQ::rackNoChanged, this, &GEQ::closePatchConfirmDialog);
    m_mountWatch = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkRackMount/kRackMountType"), -1,
                                           SIGNAL(closePatchConfirmDialog()));

    m_inConfirm = new NSPatchCommon::GEQPatchInsInConfirmUserAction(api, this, m_ui.inputMenu);
    m_ui.inputMenu->setUserConfirmAction(m_inConfirm);
    m_outConfirm = new NSPatchCommon::GEQPatchIConfirmUserAction(api, this, m_outputSearch);
    m_ui.outputMenu->setUserConfirmAction(m_outConfirm);

    setInsertInSelection(0);
    setInsertOutSelection(0);
    connect(m_ui.inputMenu, &CPopup::rawSelectionChanged, this, &GEQ::setInsertInSelection);
    connect(m_ui.outputMenu, &CPopup::rawSelectionChanged, this, &GEQ::setInsertOutSelection);
    m_outputSearch->connectMemAPI(api);

    for (int r = 0; r < kRacks; ++r) {
        if (r == ch)
            continue;
        // The address names the rack: bound at 0, as every fixed address.
        const QString address = QStringLiteral("%1kRackMount/kRackMountType").arg(r, 2, 16, QLatin1Char('0'));
        CSimpleNotifier::Create(*api, this, address, 0, SLOT(handle_mountType(int)));
    }
    m_unitChangeCounter = 0;
}

void GEQ::updateUnitChange(int) {
    if (m_unitChangeCounter++ == 0)
        // The first one runs as soon as the turn that opened the window is over, so that the
        // window never shows unbound; later ones gather a burst for 100 ms.
        QTimer::singleShot(m_rebinds == 0 ? 0 : kCoalesceMs, this, &GEQ::performUnitChange);
}

void GEQ::handle_selGEQChange(int sel) {
    if (!m_rackHolder)
        return;
    if (sel > 0 && sel <= kGeqSelectValues) {
        const int r = (sel - 1) / 2;
        if (r == m_rackHolder->getValue())
            return;
        m_rackHolder->setValue(r);
    }
    emit rackNoChanged();
}

void GEQ::performUnitChange() {
    IMemAPI* api = memapi();
    const int r = rack();
    if (!api || !geqRackValid(r)) {
        m_unitChangeCounter = 0;
        return;
    }
    ++m_rebinds;
    // The search pop-up watches every input patch at fixed addresses: binding it again for a rack
    // would only re-register its notifiers.
    for (QObject* child : children())
        if (child != m_outputSearch)
            api->MAPI_assignServer(child, r);
    trimPatchPopups(*api, r);
    m_outputSearch->setChannel(2 * r);
    m_outputSearch->syncPopup(2 * r);
    setInsertInSelection(m_ui.inputMenu->currentRawSelection());
    setInsertOutSelection(m_ui.outputMenu->currentRawSelection());
    handle_mountType(0);
    m_unitChangeCounter = 0;
    updateGainFaders(-1);
}

void GEQ::trimPatchPopups(IMemAPI& api, int) {
    IMemAPIxtnd* x = api.MAPI_xtndInterface(nullptr);
    const bool model48 = !x || x->MAPI_is48Model(nullptr);
    const QString groups = model48 ? QStringLiteral("1;48;16;8;3") : QStringLiteral("1;32;16;8;3");
    m_ui.inputMenu->setGroupOverride(groups);
    m_ui.outputMenu->setGroupOverride(groups);
    // From the full tables each time, the highest range first, so that the lower ones keep their
    // places: the equaliser goes into a channel's insert only.
    m_ui.inputMenu->setTableId(NSGEQForm::kRackSourceTable);
    m_ui.inputMenu->createDynamicStringList();
    m_ui.inputMenu->removeMenuRange(kGeqFirstCascadeSource, kGeqLastCascadeSource);
    if (!model48)
        m_ui.inputMenu->removeMenuRange(111, kGeqLastChannelInsert);
    m_ui.inputMenu->removeMenuRange(1, kGeqFirstInsertSource - 1);
    m_ui.outputMenu->setTableId(NSGEQForm::kRackDestinationTable);
    m_ui.outputMenu->createDynamicStringList();
    if (!model48)
        m_ui.outputMenu->removeMenuRange(89, kGeqLastChannelInsertDest);
    m_ui.outputMenu->removeMenuRange(1, kGeqLastInputDestination);
}

void GEQ::handle_mountType(int) {
    IMemAPI* api = memapi();
    const int r = geqRackValid(rack()) ? rack() : 0;
    const int partner = r % 2 == 0 ? r + 1 : r - 1;
    const bool linked31 =
        api && api->MAPI_getIndParam(elem::kRackMount, param::kRackMount::kRackMountType,
                                     static_cast<short>(partner), false, nullptr) == kGeqMountType31Band;
    m_ui.linkBtnFrame->setVisible(linked31);
}

// ---- Names of the patches -------------------------------------------------------------------------

void GEQ::setupNameEdit() {
    if (!memapi())
        return;
    delete m_inputNameObserver;
    delete m_outputNameObserver;
    m_inputNameObserver =
        TNameObserver::CreateAndConnect(m_ui.inputName, QString(), true, kGeqNameWords, true);
    m_outputNameObserver =
        TNameObserver::CreateAndConnect(m_ui.outputName, QString(), true, kGeqNameWords, true);
}

void GEQ::pointNameAt(CNameEditor* editor, TNameObserver* observer, int channel) {
    IMemAPI* api = memapi();
    if (!api || !observer)
        return;
    if (channel < 0 || channel > kGeqLastStereoName) {
        editor->hide();
        return;
    }
    const char* address = "kNameInputChannel/kNameShort1";
    int local = channel;
    if (channel >= kGeqFirstStereoName) {
        address = "kNameStereoOutModule/kNameShort1";
        local = channel - kGeqFirstStereoName;
    } else if (channel >= kGeqFirstMatrixName) {
        address = "kNameMatrixModule/kNameShort1";
        local = channel - kGeqFirstMatrixName;
    } else if (channel > kGeqLastInputName) {
        address = "kNameMixModule/kNameShort1";
        local = channel - kGeqFirstMixName;
    }
    observer->setNamedAddress(QStringLiteral("%1").arg(local, 2, 16, QLatin1Char('0')).toUpper() +
                              QString::fromLatin1(address));
    api->MAPI_assignServerChannel(observer, local);
    editor->show();
}

void GEQ::setInsertInSelection(int v) {
    pointNameAt(m_ui.inputName, m_inputNameObserver, geqSourceChannel(v));
}

void GEQ::setInsertOutSelection(int v) {
    pointNameAt(m_ui.outputName, m_outputNameObserver, geqDestinationChannel(v));
}

// ---- Flat and undo --------------------------------------------------------------------------------

void GEQ::doEQFlatDialog() {
    IMemAPI* api = memapi();
    const int r = geqRackValid(rack()) ? rack() : 0;
    QPointer<GEQ> alive(this);
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (api) {
        // Owned by the question: a rack or mount change while it is open counts as No.
        GEQQuestionCloser closer(*api, r);
        connect(this, &GEQ::rackNoChanged, &closer, &GEQQuestionCloser::closeQuestion);
        const PlatformUi::ClosableAnswer asked = PlatformUi::current().questionWithCloser(
            QMessageBox::Question, parentWidget(), tr("Confirmation"), tr("Reset GEQ Gains?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No, &closer,
            SIGNAL(closeQuestion()));
        answer = asked.closed ? QMessageBox::No : asked.button;
    }
    if (!alive)
        return;
    if (answer == QMessageBox::Yes && memapi()) {
        undoGEQFlat();
        // Written every time: flat is an action, not a state the notifier could skip as unchanged.
        IMemAPI* now = memapi();
        now->MAPI_setIndParam(elem::kGEQ, param::kGEQ::kGEQFlatL, static_cast<short>(r), 1,
                              now->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    }
    m_ui.eqflat->setChecked(false);
}

void GEQ::undoGEQFlat() {
    IMemAPI* api = memapi();
    if (!api)
        return;
    QBuffer* buffer = api->MAPI_createUndoObject();
    if (!buffer)
        return;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        stream.setVersion(kGeqUndoStreamVersion);
        for (CFader* f : m_ui.fader_scale_bgnd->findChildren<CFader*>())
            f->copyParameters(stream, 0);
    }
    buffer->close();
    api->MAPI_pushUndoObject(buffer);
}

// ---- Fader refresh --------------------------------------------------------------------------------

void GEQ::updateGainFaders(int) {
    if (m_faderRefreshCounter++ == 0)
        QTimer::singleShot(kCoalesceMs, this, &GEQ::doUpdateGainFaders);
}

void GEQ::doUpdateGainFaders() {
    m_faderRefreshCounter = 0;
    ++m_faderRefreshes;
    IMemAPI* api = memapi();
    if (!api)
        return;
    m_ui.eqflat->setChecked(m_flatNotifier && m_flatNotifier->getValue() != 0 &&
                            m_flatNotifier->getValue() != CSimpleNotifier::kUnsetValue);
    COnOffButton* on = m_ui.geq_on_off_switch;
    const bool isOn = api->MAPI_getIndParam(on->element, on->param, on->channel, false, nullptr) != 0;
    for (CFader* f : m_ui.fader_scale_bgnd->findChildren<CFader*>()) {
        f->useDisabledImage(!isOn);
        f->process(nullptr, 0, 0);
        f->updateErasePixmap();
        f->repaint();
    }
}
