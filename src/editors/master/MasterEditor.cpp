/*
 * Runs a small control window on top of a shared memory interface. The constructor builds the form
 * and connects the buttons; postInitialize comes later, once memapi() returns an interface, and
 * adds the notifiers and the two range proxies for channel and scene. Channel changes are counted
 * under the interface's lock and merged into one posted refresh of caption, name, colour, icon and
 * grid. Scene stepping makes the label blink and remembers where it began, until a return, recall
 * or store ends it. Other windows are opened by class id through the client services.
 */
#include "MasterEditor.h"

#include "AddOnClassId.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "ConsoleSilentMessage.h"
#include "DisplayTables.h"
#include "FittedFont.h"
#include "IClientServices.h"
#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "MasterAddOn.h"
#include "MasterChannelNumbers.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "StateDisplayWidget.h"
#include "TMarshallEvent.h"
#include "TNameObserver.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVariant>

namespace {

const char kSelectedChannel[] = "00kBackupKeySelect/kKeySelectSelCh";
const char kChannelName[] = "FEkNameInputChannel/kNameShort1;10FEkNameMixModule/kNameShort1;"
                            "08FEkNameMatrixModule/kNameShort1;03FEkNameStereoOutModule/kNameShort1";
const char kCurrentScene[] = "00kBackupLibrary/kLibLast";
const char kFaderFlip[] = "00kBackupKeySelect/kKeySelectFaderFlip";
// These addresses and kEditFlagChannels name the same four channels, 0B being 11 in hexadecimal.
// The addresses are watched and the channels are read, so a channel added to one list must be
// added to the other.
const char* const kEditFlags[] = {"00kBackupLibrary/kLibEditFlag", "01kBackupLibrary/kLibEditFlag",
                                  "02kBackupLibrary/kLibEditFlag", "0BkBackupLibrary/kLibEditFlag"};
const short kEditFlagChannels[] = {0, 1, 2, 11};

constexpr int kSceneLibrary = 0;
constexpr int kChannelLabelTable = NS_DisplayTables::kChannelTable;
constexpr int kNameWords = 2;
constexpr int kFirst48Channel = 32;
constexpr int kLast48Channel = 47;
const QColor kInputNameBackground(20, 64, 112);
const QColor kOutputNameBackground(178, 86, 3);

// Scene 7 becomes " 007 "; a number outside 0 to 300 becomes " Ud ".
QString sceneText(int number) {
    if (number >= 0 && number < MasterEditor::kSceneCount)
        return QString::asprintf(" %03d ", number);
    return QStringLiteral(" %1 ").arg(QStringLiteral("Ud"));
}

} // namespace

MasterEditor::MasterEditor(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    m_ui.setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // A virtual call from a constructor reaches this class's own init, not an override in a
    // derived class. The same holds for memapi(), so work that needs the interface waits for
    // postInitialize.
    init();
}

MasterEditor::~MasterEditor() = default;

void MasterEditor::init() {
    setWindowTitle(tr("Master"));
    // Freezes the size that setupUi gave the window, so it has to come after it.
    setFixedSize(size());
    m_pendingRefreshes = 0;
    m_channelProxy = nullptr;
    m_sceneProxy = nullptr;
    m_ui.ch_name->hide();
    // Names padded with spaces to their full length are shown without the padding.
    m_ui.ch_name->setTrancateMode(CNameEditor::TruncateTrailing);
    // The filter sees a mouse press before the button does, which lets it note the scene shown
    // before the first step, or swallow the press.
    m_ui.scene_next_btn->installEventFilter(this);
    m_ui.scene_prev_btn->installEventFilter(this);
    m_ui.scene_label->setUpdateInterval(kBlinkIntervalMs);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window,
                     QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_mstr_bak_48.png"))));
    setPalette(palette);
    setAutoFillBackground(true);

    // The name label and the name editor lie on the same rectangle. These connections swap them:
    // the pop-up hides the label and gives the editor the focus, and the editor hands back its
    // text and shows the label again.
    connect(m_ui.ch_name, &CNameEditor::hideEdit, m_ui.NameEditLabel, &QWidget::show);
    connect(m_ui.ch_name, &CNameEditor::setLabel, m_ui.NameEditLabel, &QLabel::setText);
    connect(m_ui.ch_icon_popup, QOverload<int>::of(&CPopup::selectionChanged), this,
            &MasterEditor::updateIcon);
    connect(m_ui.ch_icon_popup, &CPopup::labelEdit, m_ui.ch_name, &CNameEditor::focusIn);
    connect(m_ui.ch_icon_popup, &CPopup::hideLabel, m_ui.NameEditLabel, &QWidget::hide);
    connect(m_ui.resync_btn, &QAbstractButton::clicked, this, &MasterEditor::doReSync);
    // The grey button takes no click, but says why.
    m_ui.resync_btn->installEventFilter(this);
    m_ui.apart_label->installEventFilter(this);
    connect(m_ui.online_offline_btn, &QAbstractButton::clicked, this, &MasterEditor::doOnline);
    connect(m_ui.scene_store_btn, &QAbstractButton::clicked, this, &MasterEditor::doStoreScene);
    connect(m_ui.scene_recall_btn, &QAbstractButton::clicked, this, &MasterEditor::doRecallScene);
    connect(m_ui.ch1_16_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerMain1);
    connect(m_ui.ch17_32_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerMain2);
    connect(m_ui.ch33_48_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerMain3);
    connect(m_ui.stin_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerStin);
    connect(m_ui.stereo_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerStereo);
    connect(m_ui.mix_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerMix);
    connect(m_ui.mtrix_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerMatrix);
    connect(m_ui.dca_btn, &QAbstractButton::clicked, this, &MasterEditor::openLayerDca);
}

bool MasterEditor::getEachCh(int& element, int& channel) {
    const int number = m_channelProxy ? m_channelProxy->getValue() : -1;
    return NS_MasterChannelNumbers::nameAddress(number, element, channel);
}

unsigned MasterEditor::setMask(unsigned number) {
    return NS_MasterChannelNumbers::classBit(number);
}

bool MasterEditor::is48Model() const {
    IMemAPI* api = memapi();
    // A missing interface counts as the smaller model, so the window then takes the 32-channel
    // layout.
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    return xtnd && xtnd->MAPI_is48Model(nullptr);
}

void MasterEditor::postInitialize(int) {
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The cast relies on Create handing back the proxy passed as its last argument.
    m_channelProxy = static_cast<CValueRangeProxy*>(
        CSimpleNotifier::Create(*api, this, QString::fromLatin1(kSelectedChannel), 0,
                                SLOT(handle_channelChanged(int)), new CValueRangeProxy(this)));
    // kChannelNumbers is 83, one more than the last valid number, 82.
    m_channelProxy->setRange(0, kChannelNumbers);
    m_channelProxy->setLoop(true);
    // Connected to pressed, not clicked: the arrow buttons repeat automatically, and each repeat
    // emits pressed again, so holding one keeps stepping.
    connect(m_ui.ch_prev_btn, &QAbstractButton::pressed, m_channelProxy, &CValueRangeProxy::decValue);
    connect(m_ui.ch_next_btn, &QAbstractButton::pressed, m_channelProxy, &CValueRangeProxy::incValue);
    // The grid and the proxy follow each other: a choice in the grid sets the proxy, and a change
    // from elsewhere moves the mark in the grid.
    connect(m_ui.channelSelectPopup, &CPopup::rawSelectionChanged, m_channelProxy,
            &CSimpleNotifier::setValue);
    connect(m_channelProxy, &CSimpleNotifier::valueChanged, m_ui.channelSelectPopup,
            &CPopup::setRawSelection);

    TNameObserver::CreateAndConnect(m_ui.ch_name, QString::fromLatin1(kChannelName), true, kNameWords, false);

    // Two notifiers use the current-scene address. This proxy holds the scene being stepped
    // through, while the plain one further down calls handle_sceneChanged, which brings the proxy
    // back to the current scene.
    m_sceneProxy = static_cast<CValueRangeProxy*>(CSimpleNotifier::Create(
        *api, this, QString::fromLatin1(kCurrentScene), 0, nullptr, new CValueRangeProxy(this)));
    m_sceneProxy->disableActiveMode();
    m_sceneProxy->setRange(0, kSceneCount);
    m_sceneProxy->setLoop(true);
    connect(m_sceneProxy, &CSimpleNotifier::valueChanged, this, &MasterEditor::handle_sceneSelected);
    // Qt calls slots in the order they were connected, so the label already blinks when the proxy
    // changes. handle_sceneSelected needs that to stop the blinking when a step lands back on the
    // remembered scene.
    connect(m_ui.scene_prev_btn, &QAbstractButton::pressed, m_ui.scene_label, &CLabelDisplay::timerStart);
    connect(m_ui.scene_prev_btn, &QAbstractButton::pressed, m_sceneProxy, &CValueRangeProxy::decValue);
    connect(m_ui.scene_next_btn, &QAbstractButton::pressed, m_ui.scene_label, &CLabelDisplay::timerStart);
    connect(m_ui.scene_next_btn, &QAbstractButton::pressed, m_sceneProxy, &CValueRangeProxy::incValue);

    CSimpleNotifier::Create(*api, this, QString::fromLatin1(kFaderFlip), -1,
                            SLOT(handle_sendsOnFaderChanged(int)));
    CSimpleNotifier::Create(*api, this, QString::fromLatin1(kCurrentScene), -1,
                            SLOT(handle_sceneChanged(int)));
    for (const char* flag : kEditFlags)
        CSimpleNotifier::Create(*api, this, QString::fromLatin1(flag), -1, SLOT(handle_editFlag()));

    // The leading 2 and 1 are what Qt's SIGNAL and SLOT macros put before a signature. The names
    // are matched at run time, so renaming one of these slots compiles but breaks its connection.
    api->MAPI_signalSlot("2onlineChanged(bool)", this, "1handle_onlineChanged(bool)", true);
    api->MAPI_signalSlot("2apartChanged(bool)", this, "1handle_apartChanged(bool)", true);
    // The signal reports later changes only, so the present state is read once from the property.
    if (QObject* qself = api->MAPI_qself())
        handle_apartChanged(qself->property("apart").toBool());
    api->MAPI_signalSlot("2libAttrChanged(int,int,int)", this, "1handle_libAttrChanged(int,int,int)", true);
    m_ui.resync_btn->setEnabled(IMemAPI::onlineBothWays(api->MAPI_online()));
    // Fills the scene label, name and buttons at once instead of waiting for the first change.
    handle_sceneSelected(
        api->MAPI_getIndParam(elem::kBackupLibrary, param::kBackupLibrary::kLibLast, 0, false, nullptr));
}

// ---- the selected channel ----

void MasterEditor::handle_channelChanged(int) {
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The count and the posting share the lock with perform_channelChange. Three changes before
    // the event runs raise the count to 3 but post one event; the refresh reads the proxy's latest
    // value and sets the count back to 0.
    api->MAPI_lock(true);
    const bool first = m_pendingRefreshes++ == 0;
    const bool posted =
        first && TMarshallEvent::post(new TMarshallEvent(this, &MasterEditor::channelChangeBridge));
    api->MAPI_lock(false);
    // Without a dispatcher nothing would ever clear the count: refresh at once instead.
    if (first && !posted)
        perform_channelChange();
}

void MasterEditor::channelChangeBridge(QObject* target) {
    // The event carries a plain QObject and a static function, so the type is checked here and any
    // other target is ignored.
    if (auto* editor = qobject_cast<MasterEditor*>(target))
        editor->perform_channelChange();
}

void MasterEditor::perform_channelChange() {
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The lock is held for the whole refresh, so each way out below has to release it.
    api->MAPI_lock(true);
    // The count is cleared even when there is nothing to show yet: a refresh that arrives while
    // the proxy is being made must not leave it set, or no later change would refresh the area.
    m_pendingRefreshes = 0;
    if (!m_channelProxy) {
        api->MAPI_lock(false);
        return;
    }
    ++m_channelRefreshes;
    const int number = m_channelProxy->getValue();
    // An open pop-up would still belong to the channel shown before.
    cancelPopups();
    QPalette palette = m_ui.ch_name->palette();
    // Number 55, the last input, takes the blue background and 56, the first mix, the orange one.
    palette.setColor(QPalette::Base, number < NS_MasterChannelNumbers::kFirstOutputNumber
                                         ? kInputNameBackground
                                         : kOutputNameBackground);
    m_ui.ch_name->setPalette(palette);
    m_ui.ch_name->setAutoFillBackground(true);
    api->MAPI_assignServer(m_ui.chselFrame, number);
    QString label;
    api->MAPI_getDisplayStringForValue(0, kChannelLabelTable, &label, nullptr, number, 0, 0, 0);
    // The widest captions must fit whole ("MONO(C)", not "MONO(C"), in the font the window shows
    // once the window server has sized its fonts; fitted in pixels, it keeps that size.
    QFont captionFont = m_ui.ch_label->font();
    // Each pass starts from the font the previous one returned, so a single font is carried
    // through all three captions and does not depend on the caption now shown.
    for (const char* caption : {"MONO(C)", "MATRIX8", "STIN4R"})
        captionFont = FittedFont::fit(captionFont, QString::fromLatin1(caption), m_ui.ch_label->size());
    m_ui.ch_label->setFont(captionFont);
    m_ui.ch_label->setText(label);
    int element = -1;
    int channel = -1;
    // Number 60 gives the mix name element and channel 4, whose two words are joined in order. A
    // number without a name leaves the label's earlier text in place.
    if (getEachCh(element, channel)) {
        // Names are 8-bit characters read as Latin-1, as the name editor writes them.
        QString name;
        for (int part = 0; part < kNameWords; ++part)
            name += TNameObserver::unpackWord(
                api->MAPI_getIndParam(static_cast<short>(element), static_cast<short>(part),
                                      static_cast<short>(channel), false, nullptr));
        // Shown as the name field tidies it, so factory names padded with spaces sit centred too.
        m_ui.NameEditLabel->setText(CNameEditor::truncated(name, m_ui.ch_name->trancateMode()));
    }
    updateIcon(0);
    createChScreen();
    api->MAPI_lock(false);
}

void MasterEditor::updateIcon(int) {
    const int selection = m_ui.ch_icon_popup->currentSelection();
    const int number = m_channelProxy ? m_channelProxy->getValue() : 0;
    // The strip holds an input and an output picture for each choice, side by side. Choice 3 gives
    // image 6 on channel number 10 and image 7 on number 60.
    m_iconIndex = selection * 2 + (number >= NS_MasterChannelNumbers::kFirstOutputNumber ? 1 : 0);
    m_ui.ch_icon_popup->setCurrentImage(m_iconIndex);
    m_ui.ch_icon_popup->repaint();
    m_ui.ch_label->repaint();
    m_ui.NameEditLabel->repaint();
}

void MasterEditor::createChScreen() {
    const bool wide = is48Model();
    m_ui.ch33_48_btn->setVisible(wide);
    QPalette palette = m_ui.nvkeyFrame->palette();
    palette.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(
                                           wide ? QStringLiteral(":/img/k9rx_mstr_control_bak.png")
                                                : QStringLiteral(":/img/k9rx_mstr_control_bak_32.png"))));
    m_ui.nvkeyFrame->setPalette(palette);
    // The model does not change while the window is open; the entries go once, not at every refresh,
    // which would take further entries each time.
    if (!wide && !m_gridTrimmed) {
        // Entries 32 to 47 are channels 33 to 48, which the smaller model does not have.
        m_ui.channelSelectPopup->removeMenuRange(kFirst48Channel, kLast48Channel);
        m_gridTrimmed = true;
    }
    // The group sizes must add up to the entries left in the grid: 48+8+16+8+3 is 83, and
    // 32+8+16+8+3 is 67, the 83 less the 16 removed.
    m_channelGroups = wide ? tr("48;8;16;8;3") : tr("32;8;16;8;3");
    m_ui.channelSelectPopup->setGroupOverride(m_channelGroups);
}

void MasterEditor::cancelPopups() {
    // findChildren searches nested widgets too, so it reaches the icon and channel pop-ups inside
    // their frame.
    for (CPopup* popup : findChildren<CPopup*>())
        popup->cancel();
}

// ---- online switch and re-synchronisation ----

void MasterEditor::handle_onlineChanged(bool b) {
    IMemAPI* api = memapi();
    // The signal's value alone is not enough: the button shows online only if the interface's own
    // bits agree. Without an interface both buttons go to their offline state.
    const bool online = b && api && IMemAPI::onlineBothWays(api->MAPI_online());
    m_ui.online_offline_btn->setChecked(online);
    m_ui.resync_btn->setEnabled(online);
}

QString MasterEditor::apartTip() const {
    IMemAPI* api = memapi();
    QObject* qself = api ? api->MAPI_qself() : nullptr;
    const QString places = qself ? qself->property("apartPlaces").toString() : QString();
    // The places are slotted in before the colon, as " at " and the list; with none known the
    // sentence closes up without a gap.
    return QStringLiteral("The editor and the console may differ%1: Re-Synchronize brings them together.")
        .arg(places.isEmpty() ? QString() : QStringLiteral(" at ") + places);
}

void MasterEditor::handle_apartChanged(bool apart) {
    m_ui.apart_label->setVisible(apart);
    m_ui.online_offline_btn->setToolTip(
        apart ? QStringLiteral("The editor and the console may differ until a whole Re-Synchronize succeeds.")
              : QString());
}

void MasterEditor::doOnline() {
    IMemAPI* api = memapi();
    if (!api) {
        m_ui.online_offline_btn->setChecked(false);
        return;
    }
    if (api->MAPI_online() & IMemAPI::kOnlineConsole) {
        m_ui.resync_btn->setEnabled(true);
        // The button is checkable and has already flipped when clicked arrives, so isChecked() is
        // the state the user wants. The console bit is kept and only the user bit is added or left
        // out.
        api->MAPI_setOnline(IMemAPI::kOnlineConsole |
                            (m_ui.online_offline_btn->isChecked() ? IMemAPI::kOnlineUser : 0u));
        return;
    }
    // Nobody answers: the switch cannot go online, and the person is told why.
    m_ui.online_offline_btn->setChecked(false);
    m_ui.resync_btn->setEnabled(false);
    NS_MasterMessages::consoleDoesNotRespond(this, api->MAPI_prefs());
}

void MasterEditor::doReSync() {
    IMemAPI* api = memapi();
    // Checked before opening, because the dialog exists only while the editor is online.
    if (api && !IMemAPI::onlineBothWays(api->MAPI_online())) {
        // The console fell silent since the button was last enabled: no run, and the person is told.
        m_ui.resync_btn->setEnabled(false);
        NS_MasterMessages::consoleDoesNotRespond(this, api->MAPI_prefs());
        return;
    }
    IClientServices* services = addOnServices();
    QWidget* dialog = nullptr;
    // Success needs both a result of 0 and a window, since the pointer starts out null and is
    // tested on its own.
    if (!services ||
        services->CS_openEditor(MasterAddOn::classId(), MasterAddOn::kReSynchronize, &dialog, nullptr,
                                true) != 0 ||
        !dialog)
        return;
    // A cast across to a separate interface: a dialog that does not implement it is opened but not
    // started.
    if (auto* extension = dynamic_cast<IEditorExtensions*>(dialog))
        extension->EX_execute();
}

// ---- scene memory ----

QObject* MasterEditor::sceneEntry(int number) const {
    IMemAPI* api = memapi();
    QObject* entry = nullptr;
    // The range is checked before the number is narrowed to short. Any failure gives null, which
    // the callers test; they only read and set properties on the entry and do not delete it.
    if (!api || number < 0 || number >= kSceneCount ||
        api->MAPI_getLibInfo(kSceneLibrary, static_cast<short>(number), &entry, nullptr, false, 0) != 0)
        return nullptr;
    return entry;
}

void MasterEditor::handle_sceneSelected(int sceneNum) {
    // Set first, because sceneContents_change looks up the entry by this member. The blinking ends
    // when stepping has come back to where it began: from 5 to 6 and back to 5, say.
    m_selectedScene = sceneNum;
    if (sceneNum == m_rememberedScene && m_ui.scene_label->isBlinking())
        m_ui.scene_label->timerStop();
    m_ui.scene_label->setText(sceneText(sceneNum));
    sceneContents_change();
}

void MasterEditor::handle_sceneChanged(int) {
    IMemAPI* api = memapi();
    if (!api || !m_sceneProxy)
        return;
    const int current =
        api->MAPI_getIndParam(elem::kBackupLibrary, param::kBackupLibrary::kLibLast, 0, false, nullptr);
    m_sceneProxy->setValue(current);
    // Called directly as well, so the label and contents are refreshed even if setValue changed
    // nothing.
    handle_sceneSelected(current);
    // The label now shows the current scene, so stepping is over wherever it had begun.
    if (m_ui.scene_label->isBlinking())
        m_ui.scene_label->timerStop();
}

bool MasterEditor::eventFilter(QObject* watched, QEvent* event) {
    // Named as it is shown: the places are kept as they come, and change without a signal.
    if (watched == m_ui.apart_label && event->type() == QEvent::ToolTip)
        m_ui.apart_label->setToolTip(apartTip());
    // A disabled button drops mouse events itself, but an event filter is asked first, so the
    // click can still be answered here.
    if (watched == m_ui.resync_btn && !m_ui.resync_btn->isEnabled() &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        IMemAPI* api = memapi();
        NS_MasterMessages::reSyncNeedsOnline(this, api ? api->MAPI_online() : 0u);
        return true;
    }
    if ((watched == m_ui.scene_prev_btn || watched == m_ui.scene_next_btn) &&
        event->type() == QEvent::MouseButtonPress && m_sceneProxy) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Control with the left button cancels stepping: after going from 5 to 8 it returns to 5.
        // The press is swallowed even when nothing blinks, so the button never emits pressed and
        // no step follows.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            // Back to the scene shown before the stepping began.
            if (m_ui.scene_label->isBlinking()) {
                m_ui.scene_label->timerStop();
                m_ui.scene_label->setText(sceneText(m_rememberedScene));
                m_sceneProxy->setValue(m_rememberedScene);
            }
            return true;
        }
        // Only the first press of a run is noted, as later ones find the label blinking. Going
        // from 5 to 6 to 7 keeps 5 remembered. The value is read before the button reacts, so it
        // is not yet stepped.
        if (!m_ui.scene_label->isBlinking())
            m_rememberedScene = m_sceneProxy->getValue();
    }
    return QWidget::eventFilter(watched, event);
}

void MasterEditor::handle_editFlag() {
    IMemAPI* api = memapi();
    if (!api)
        return;
    bool edited = false;
    // One set flag among the four channels is enough to count as edited.
    for (short channel : kEditFlagChannels)
        if (api->MAPI_getIndParam(elem::kBackupLibrary, param::kBackupLibrary::kLibEditFlag, channel, false,
                                  nullptr) != 0) {
            edited = true;
            break;
        }
    // Frame 0 is the edited picture and frame 1 the unedited one.
    m_ui.scene_edit_state->setValue(edited ? 0 : 1);
    // Only a fall back to unedited while the label blinks ends the stepping; otherwise the scene
    // display is left alone.
    if (edited || !m_ui.scene_label->isBlinking())
        return;
    m_ui.scene_label->timerStop();
    m_selectedScene =
        api->MAPI_getIndParam(elem::kBackupLibrary, param::kBackupLibrary::kLibLast, 0, false, nullptr);
    if (m_sceneProxy)
        m_sceneProxy->setValue(m_rememberedScene);
    m_ui.scene_label->setText(sceneText(m_selectedScene));
    sceneContents_change();
}

void MasterEditor::sceneContents_change() {
    QObject* entry = sceneEntry(m_selectedScene);
    if (!entry)
        return;
    m_ui.scene_name->setText(entry->property("lib_title").toString());
    const bool readOnly = entry->property("lib_read_only").toBool();
    const bool protect = entry->property("lib_protect").toBool();
    // Read-only wins over protected: frame 0 for read-only, 1 for protected, 2 for neither. Either
    // one hides the store button, while recall depends only on the scene being valid.
    m_ui.scene_lock_state->setValue(readOnly ? 0 : protect ? 1 : 2);
    m_ui.scene_store_btn->setVisible(!protect && !readOnly);
    m_ui.scene_recall_btn->setVisible(entry->property("lib_valid").toBool());
}

void MasterEditor::handle_libAttrChanged(int libKind, int libIndex, int) {
    // Attributes of other libraries or of scenes not shown do not touch the display.
    if (libKind == kSceneLibrary && libIndex == m_selectedScene)
        sceneContents_change();
}

bool MasterEditor::confirmed(int preference, const char* question, int scene) {
    // The interface is used without a test here, so callers must have checked memapi() first, as
    // recall and store do.
    IPrefsQuery* prefs = memapi()->MAPI_prefs();
    // A preference never set and without a default counts as "do not ask".
    if (!prefs || !prefs->getProperty(preference).toBool())
        return true;
    // The question is a printf format that must take a string and then an int, in that order.
    // Scene 7 gives "Recall from Scene Memory #007?".
    const QString text = QString::asprintf(question, "Scene Memory", scene);
    return PlatformUi::current().messageBox(QMessageBox::Question, this, tr("Confirmation"), text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                            QMessageBox::No) == QMessageBox::Yes;
}

void MasterEditor::doRecallScene() {
    if (!memapi() || !m_sceneProxy)
        return;
    // The number comes from the proxy, so the scene stepped to is recalled, which need not be the
    // current one.
    const int number = m_sceneProxy->getValue();
    QObject* entry = sceneEntry(number);
    if (!entry || !confirmed(NS_Prefs::kConfirmRecall, "Recall from %s #%03d?", number))
        return;
    if (IMemAPIxtnd* xtnd = memapi()->MAPI_xtndInterface(nullptr))
        xtnd->MAPI_clearLibUndo(kSceneLibrary);
    // The recall is requested by setting a property on the entry, after the library's undo has
    // been cleared. Blinking stops only for a valid scene.
    entry->setProperty("lib_recall_lib", true);
    if (entry->property("lib_valid").toBool() && m_ui.scene_label->isBlinking())
        m_ui.scene_label->timerStop();
}

void MasterEditor::doStoreScene() {
    if (!memapi() || !m_sceneProxy)
        return;
    const int number = m_sceneProxy->getValue();
    QObject* entry = sceneEntry(number);
    if (!entry || !confirmed(NS_Prefs::kConfirmStore, "Store to %s #%03d?", number))
        return;
    if (IMemAPIxtnd* xtnd = memapi()->MAPI_xtndInterface(nullptr))
        xtnd->MAPI_clearLibUndo(kSceneLibrary);
    entry->setProperty("lib_store", true);
    // A protected or read-only scene leaves the label blinking, so stepping goes on as if no store
    // had been asked for.
    if (!entry->property("lib_protect").toBool() && !entry->property("lib_read_only").toBool() &&
        m_ui.scene_label->isBlinking())
        m_ui.scene_label->timerStop();
}

// ---- other windows ----

void MasterEditor::openEditor(const QUuid& clsid, int subId) {
    IMemAPI* api = memapi();
    IClientServices* services = api ? api->MAPI_cs() : nullptr;
    QWidget* window = nullptr;
    // Returns quietly when there are no services, the result is not 0 or no window came back.
    if (!services || services->CS_openEditor(clsid, subId, &window, nullptr, true) != 0 || !window)
        return;
    window->show();
    window->setFocus(Qt::OtherFocusReason);
}

void MasterEditor::openLayerMain1() {
    // Add-ons are found by class name, so this window needs none of their headers. The sub-id
    // picks the block of 16 channels: 1, 2 or 3.
    openEditor(NS_AddOnClassId::classIdOf("LayerAddOn"), 1);
}
void MasterEditor::openLayerMain2() {
    openEditor(NS_AddOnClassId::classIdOf("LayerAddOn"), 2);
}
void MasterEditor::openLayerMain3() {
    openEditor(NS_AddOnClassId::classIdOf("LayerAddOn"), 3);
}
void MasterEditor::openLayerStin() {
    openEditor(NS_AddOnClassId::classIdOf("StereoAddOn"), 1);
}
void MasterEditor::openLayerMix() {
    openEditor(NS_AddOnClassId::classIdOf("MixerAddOn"), 1);
}
void MasterEditor::openLayerMatrix() {
    openEditor(NS_AddOnClassId::classIdOf("MatrixAddOn"), 1);
}
void MasterEditor::openLayerStereo() {
    openEditor(NS_AddOnClassId::classIdOf("MasterStereoAddOn"), 1);
}
void MasterEditor::openLayerDca() {
    openEditor(NS_AddOnClassId::classIdOf("MasterDCAAddOn"), 1);
}
void MasterEditor::openSendsOnFader() {
    openEditor(NS_AddOnClassId::classIdOf("SendsOnFaderAddOn"), 1);
}

void MasterEditor::handle_sendsOnFaderChanged(int v) {
    // Only the value 1 acts; going back to another value does not close the window.
    if (v == 1)
        openSendsOnFader();
}
