/*
 * Runs a modal settings dialog from loading to applying. execute() fills the controls from the
 * preferences, the memory interface and the port object, waits in exec(), copies the controls back
 * on OK, and then lets applyPreferences() pass the stored values on. Nothing is loaded or applied
 * until postInitialize() has supplied a memory interface. m_busy keeps a reload from overwriting
 * the controls while they are being copied out. The stage box conversion is a separate path that
 * starts from its own button and acts on the memory at once, whether or not the dialog is later
 * accepted.
 */
#include "SystemSetup.h"

#include "CNameValidator.h"
#include "CaptionFit.h"
#include "IClientServices.h"
#include "IMIDIPortAccessor.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "KGuidConversion.h"
#include "KICodec.h"
#include "MPTypes.h"
#include "MainThread.h"
#include "MemIds.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "StageBoxDataConv.h"
#include "TInputOutput_Editor.h"
#include "TMIDITransport.h"
#include "Utilities.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Model numbers as the memory interface counts them.
constexpr int kModel32 = 0;
constexpr int kModel48 = 1;
constexpr int kModel48ES = 2;
constexpr unsigned kOnlineBits = 3;
// Which remembered administrator password the dialog shows: the one kept with the preferences.
constexpr int kRememberedPassword = 1;
constexpr int kSetupDialogFlags = 0x3103;

QString systemSetupText(const char* source) {
    return QCoreApplication::translate("SystemSetup", source);
}

bool switchOn(const QVariant& value) {
    return value.toInt() != 0;
}

QVariant switchValue(const QAbstractButton* button) {
    return QVariant(button->isChecked() ? 1 : 0);
}

// A null name becomes an empty string, which fillPortMenu() takes as the end of the list.
QString portName(const unsigned short* name) {
    return name ? QString::fromUtf16(name) : QString();
}

} // namespace

const QString& SystemSetup::inputMarker() {
    static const QString marker = QStringLiteral("<[Inp]>");
    return marker;
}

const QString& SystemSetup::outputMarker() {
    static const QString marker = QStringLiteral("<[Out]>");
    return marker;
}

SystemSetup::SystemSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    m_ui.setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    connect(m_ui.buttonSBDataConv, &QPushButton::clicked, this, &SystemSetup::doStageBoxConversion);
    init();
}

SystemSetup::~SystemSetup() = default;

void SystemSetup::init() {
    m_memAPI = nullptr;
    m_busy = false;
    // The button ids are the model numbers themselves, so checkedId() can be stored as the model
    // preference and button(model) finds the button to check.
    m_models = new QButtonGroup(this);
    m_models->addButton(m_ui.model_type_48ES, kModel48ES);
    m_models->addButton(m_ui.model_type_48, kModel48);
    m_models->addButton(m_ui.model_type_32, kModel32);
    QFont font = m_ui.combobox_inp_item->font();
    font.setPointSize(9);
    m_ui.combobox_inp_item->setFont(font);
    m_ui.combobox_iout_tem->setFont(font);
}

void SystemSetup::postInitialize(IMemAPI& memAPI) {
    if (!m_memAPI)
        m_memAPI = &memAPI;
}

void SystemSetup::reloadPrefsFromMemAPI(int) {
    // While m_busy is set the controls hold the user's choices on their way to the preferences;
    // loading now would replace them with the old values.
    if (!m_memAPI || m_busy)
        return;
    IPrefsQuery* prefs = m_memAPI->MAPI_prefs();
    // Window control and level meter mode are not loaded here but in execute(), so a reload while
    // the dialog is open leaves those two check boxes as the user set them.
    if (prefs) {
        m_ui.confirmation_patch->setChecked(switchOn(prefs->getProperty(NS_Prefs::kConfirmPatch)));
        m_ui.confirmation_store->setChecked(switchOn(prefs->getProperty(NS_Prefs::kConfirmStore)));
        m_ui.confirmation_recall->setChecked(switchOn(prefs->getProperty(NS_Prefs::kConfirmRecall)));
        m_ui.confirmation_patch_steal->setChecked(switchOn(prefs->getProperty(NS_Prefs::kConfirmPatchSteal)));
        m_ui.sync_fast_mode->setChecked(switchOn(prefs->getProperty(NS_Prefs::kFastSyncAllowed)));
        m_ui.channelSel_link->setChecked(switchOn(prefs->getProperty(NS_Prefs::kChannelSelectLink)));
        m_ui.auto_sync_on_file_load->setChecked(prefs->syncOnFileLoad());
    }
    IMemAPIxtnd* xtnd = m_memAPI->MAPI_xtndInterface(nullptr);
    if (!xtnd)
        return;
    m_ui.txt_password->setText(
        xtnd->MAPI_getUserKeyPassword(elem::kUK_Password_Admin, kRememberedPassword, nullptr));
    // The dialog opens on the model the memory holds, and the preference follows it.
    const int model = xtnd->MAPI_getModelType(nullptr);
    if (prefs && prefs->getProperty(NS_Prefs::kModelType).toInt() != model)
        prefs->setProperty(NS_Prefs::kModelType, model);
    // A model number without a button leaves the present selection alone.
    if (QAbstractButton* button = m_models->button(model))
        button->setChecked(true);
}

void SystemSetup::fetchPortLists(const DW2Host::IMIDIPortAccessor* accessor, DW2Host::tagMPPORTDATA* lists) {
    if (!accessor)
        return;
    // The caller's array needs two elements: index 0 receives the inputs, index 1 the outputs.
    // Without an accessor both stay as the caller made them.
    DW2Host::TMIDITransport::MIDIPorts(accessor, false, &lists[0]);
    DW2Host::TMIDITransport::MIDIPorts(accessor, true, &lists[1]);
}

// Builds the menu so that each entry carries its port's identity and full name, while the visible
// text lacks the marker. With the input marker, a port named "<[Inp]>Desk" is shown as "Desk" but
// keeps "<[Inp]>Desk" under kNameRole, and that full name is what getPrefsFromUI() stores.
void SystemSetup::fillPortMenu(QComboBox* menu, const DW2Host::tagMPPORTDATA& ports, const QString& marker,
                               const QUuid& current, const QVariant& savedName) {
    menu->clear();
    menu->addItem(systemSetupText("Not Assigned"));
    // Entry 0 carries a null identity, which getPrefsFromUI() stores as no port. It is selected
    // first and stays selected unless a port below matches.
    menu->setItemData(0, QVariant::fromValue(QUuid()), kIdentityRole);
    menu->setItemData(0, QVariant(), kNameRole);
    menu->setCurrentIndex(0);
    bool matched = false;
    for (std::uint32_t i = 0; i < ports.count && ports.ports; ++i) {
        const DW2Host::tagMPPORTENTRY& entry = ports.ports[i];
        const QString name = portName(entry.name);
        QString shown = name;
        shown.remove(marker, Qt::CaseSensitive);
        // This ends the list rather than skipping one entry, so ports after an empty name are not
        // offered.
        if (shown.isEmpty())
            break;
        const QUuid identity = toQUuid(entry.uuid);
        menu->addItem(shown);
        const int index = menu->count() - 1;
        menu->setItemData(index, QVariant::fromValue(identity), kIdentityRole);
        menu->setItemData(index, name, kNameRole);
        // If two entries share the identity, the first one stays selected.
        if (!matched && identity == current) {
            matched = true;
            menu->setCurrentIndex(index);
        }
    }
    // A null current identity means that no port is assigned, so there is no absent port to show.
    if (matched || current.isNull())
        return;
    // An assigned port that is not present now keeps its place: OK leaves it remembered.
    const QString saved = savedName.toString();
    // Without a saved name the identity itself is shown, so the user can still tell that something
    // is assigned.
    menu->addItem(QStringLiteral("N/A - ") + (saved.isEmpty() ? current.toString(QUuid::WithBraces) : saved));
    const int index = menu->count() - 1;
    menu->setItemData(index, QVariant::fromValue(current), kIdentityRole);
    menu->setItemData(index, savedName, kNameRole);
    menu->setCurrentIndex(index);
}

// Copies the check boxes, the model and both ports into the preferences, then hands the password
// to the memory interface. It runs on OK and also when the defaults are stored, so it must not
// rely on the dialog having closed.
void SystemSetup::getPrefsFromUI(IPrefsQuery* prefs, DW2Host::tagMPPORTDATA*) {
    if (!prefs)
        return;
    prefs->setProperty(NS_Prefs::kConfirmPatch, switchValue(m_ui.confirmation_patch));
    prefs->setProperty(NS_Prefs::kConfirmStore, switchValue(m_ui.confirmation_store));
    prefs->setProperty(NS_Prefs::kConfirmRecall, switchValue(m_ui.confirmation_recall));
    prefs->setProperty(NS_Prefs::kConfirmPatchSteal, switchValue(m_ui.confirmation_patch_steal));
    prefs->setProperty(NS_Prefs::kFastSyncAllowed, switchValue(m_ui.sync_fast_mode));
    prefs->setProperty(NS_Prefs::kWindowControl, switchValue(m_ui.window_control_from_console));
    prefs->setProperty(NS_Prefs::kLevelMeterMode, switchValue(m_ui.level_meter_mode));
    prefs->setProperty(NS_Prefs::kChannelSelectLink, switchValue(m_ui.channelSel_link));
    prefs->setSyncOnFileLoad(m_ui.auto_sync_on_file_load->isChecked());
    prefs->setProperty(NS_Prefs::kModelType, m_models->checkedId());

    // No selection and "Not Assigned" give the same result, a null identity with an invalid name,
    // so a name is not stored without its port.
    auto chosen = [](const QComboBox* menu, QUuid* identity, QVariant* name) {
        const int index = menu->currentIndex();
        *identity = index >= 0 ? menu->itemData(index, kIdentityRole).value<QUuid>() : QUuid();
        *name = index >= 0 && !identity->isNull() ? menu->itemData(index, kNameRole) : QVariant();
    };
    QUuid input;
    QUuid output;
    QVariant inputName;
    QVariant outputName;
    chosen(m_ui.combobox_inp_item, &input, &inputName);
    chosen(m_ui.combobox_iout_tem, &output, &outputName);
    prefs->setProperty(NS_Prefs::kInputPortId, input.toString(QUuid::WithBraces));
    prefs->setProperty(NS_Prefs::kInputPortName, inputName);
    prefs->setProperty(NS_Prefs::kOutputPortId, output.toString(QUuid::WithBraces));
    prefs->setProperty(NS_Prefs::kOutputPortName, outputName);

    // The password goes through the memory interface, not through prefs, so without that interface
    // the other settings are still stored.
    if (!m_memAPI)
        return;
    if (IMemAPIxtnd* xtnd = m_memAPI->MAPI_xtndInterface(nullptr)) {
        const int code = xtnd->MAPI_setUserKeyPassword(elem::kUK_Password_Admin, m_ui.txt_password->text(),
                                                       kRememberedPassword);
        // A refused password is reported but does not undo the preferences written above.
        if (code != 0)
            showError(code);
    }
}

void SystemSetup::execute() {
    // exec() runs its own event loop, in which the dialog can be destroyed. The guarded pointer
    // then turns null, and the steps after exec() test it before they touch a member.
    const QPointer<SystemSetup> self(this);
    if (m_memAPI && NS_Utilities::mainThreadRunning()) {
        TMIDIProxyInOut* port = m_memAPI->MAPI_ioProxy(0);
        // The same port object is asked for two interfaces. Either cast can give null: then the
        // port lists stay unfilled, or the identities come from the preferences.
        const auto* accessor = dynamic_cast<const DW2Host::IMIDIPortAccessor*>(port);
        const auto* io = dynamic_cast<const TInputOutput_Editor*>(port);
        IPrefsQuery* prefs = m_memAPI->MAPI_prefs();
        if (prefs) {
            reloadPrefsFromMemAPI(0);
            m_ui.window_control_from_console->setChecked(
                switchOn(prefs->getProperty(NS_Prefs::kWindowControl)));
            m_ui.level_meter_mode->setChecked(switchOn(prefs->getProperty(NS_Prefs::kLevelMeterMode)));
        }
        // Both bits must be set: a state of 1 gives 1 & 3 = 1, which does not count as online,
        // while 3 does. Online, the model and the selection link cannot be changed here.
        const bool online = (m_memAPI->MAPI_online() & kOnlineBits) == kOnlineBits;
        m_ui.model_type_group_Frame->setEnabled(!online);
        m_ui.channelSel_group_Frame->setEnabled(!online);

        bool codec = false;
        if (IClientServices* services = m_memAPI->MAPI_cs())
            if (auto* object = static_cast<KICodec*>(services->CS_queryInterface(toQUuid(KICodec::guid)))) {
                // The query serves only to learn whether the codec is there, so the reference it
                // returned is given back at once. Without a codec, fast synchronisation cannot be
                // switched.
                object->Release();
                codec = true;
            }
        m_ui.sync_fast_mode->setEnabled(codec);

        DW2Host::tagMPPORTDATA lists[2];
        fetchPortLists(accessor, lists);
        QUuid current[2];
        QVariant saved[2];
        for (int direction = 0; direction < 2; ++direction) {
            const bool output = direction == 1;
            // The port object's own identity comes first; the stored one stands in when there is
            // no such object or it reports none. Direction 0 is input and 1 is output, matching
            // the order of lists.
            current[direction] = io ? io->portIdentity(direction) : QUuid();
            if (current[direction].isNull() && prefs)
                current[direction] = prefs->getGUID(output);
            if (prefs)
                saved[direction] =
                    prefs->getProperty(output ? NS_Prefs::kOutputPortName : NS_Prefs::kInputPortName);
        }
        fillPortMenu(m_ui.combobox_inp_item, lists[0], inputMarker(), current[0], saved[0]);
        fillPortMenu(m_ui.combobox_iout_tem, lists[1], outputMarker(), current[1], saved[1]);

        auto* validator = new CNameValidator(this);
        m_ui.txt_password->setValidator(validator);
        // Taken before the user can change anything, so that applyPreferences() can tell whether
        // the link differs from its state at opening.
        const bool linkAtOpening = m_ui.channelSel_link->isChecked();
        CaptionFit::fitCaptions(this); // the window's fonts are final now

        const int result = exec();

        if (self && result == QDialog::Accepted) {
            // The flag is not cleared again, because the dialog is about to be deleted; a reload
            // set off by the new preferences then does nothing.
            m_busy = true;
            getPrefsFromUI(prefs, lists);
        }
        if (self) {
            // The validator is a child of the dialog, so if the dialog is gone it went too and
            // must not be deleted here. It is detached from the field before it is deleted.
            m_ui.txt_password->setValidator(nullptr);
            delete validator;
        }
        // The lists belong to this call, not to the dialog, and are freed even when the dialog no
        // longer exists.
        DW2Host::freePortData(lists[0]);
        DW2Host::freePortData(lists[1]);
        // This also follows Cancel, where it applies what the preferences already hold.
        if (self)
            applyPreferences(prefs, linkAtOpening);
    }
    // Deletion waits for the event loop, because this function and its callers may still be using
    // the object. It is also reached when the block above was skipped, so a run that shows nothing
    // still disposes of the dialog.
    if (self)
        deleteLater();
}

// Needs a memory interface, which execute() has checked before calling. The ports are selected
// before MAPI_associate(), and the meter, model and link follow it; an error in one of those three
// is shown and the next is still tried.
void SystemSetup::applyPreferences(IPrefsQuery* prefs, bool linkAtOpening) {
    TMIDIProxyInOut* port = m_memAPI->MAPI_ioProxy(0);
    if (prefs) {
        if (auto* io = dynamic_cast<TInputOutput_Editor*>(port)) {
            const QUuid pair[2] = {prefs->getGUID(false), prefs->getGUID(true)};
            io->selectPorts(pair, 0);
        }
    }
    m_memAPI->MAPI_associate(port, prefs, 0, m_memAPI->MAPI_cs());
    IMemAPIxtnd* xtnd = m_memAPI->MAPI_xtndInterface(nullptr);
    if (!xtnd || !prefs)
        return;
    int code = 0;
    // With no meter requests running there is nothing to switch: the meter observer that the first
    // request makes reads the preference itself.
    if (m_memAPI->MAPI_findObserver(IMemAPI::kMeterObserverKey, nullptr)) {
        code = xtnd->MAPI_setLevelMeter(switchOn(prefs->getProperty(NS_Prefs::kLevelMeterMode)));
        if (code != 0)
            showError(code);
    }
    const int model = prefs->getProperty(NS_Prefs::kModelType).toInt();
    // The model is set only when it differs from the one in the memory, so closing the dialog
    // without a change does not set it again.
    if (model != xtnd->MAPI_getModelType(nullptr)) {
        code = xtnd->MAPI_setModelType(model);
        if (code != 0)
            showError(code);
    }
    // Read after MAPI_associate() and compared with the state at opening, so the setter runs only
    // on a difference.
    const bool link = xtnd->MAPI_isSelChLink(nullptr);
    if (link != linkAtOpening) {
        code = xtnd->MAPI_setSelChLink(link);
        if (code != 0)
            showError(code);
    }
}

void SystemSetup::doStageBoxConversion() {
    if (!m_memAPI)
        return;
    IMemAPIxtnd* xtnd = m_memAPI->MAPI_xtndInterface(nullptr);
    if (!xtnd)
        return;
    StageBoxDataConv conversion(this, nullptr, true, Qt::WindowFlags(kSetupDialogFlags));
    // The font is enlarged before the captions are fitted, since fitting measures the captions at
    // their final size.
    NS_Utilities::changeFontPointSize(&conversion);
    CaptionFit::fitCaptions(&conversion);
    if (conversion.exec() != QDialog::Accepted)
        return;
    const int choice = conversion.getConvType();
    // With nothing checked the choice is -1, for which towardsStageBox() would answer false and so
    // name a real direction; the test stops that from starting a conversion.
    if (choice < StageBoxDataConv::kExtToES || choice > StageBoxDataConv::kESToExt)
        return;
    // Every scene is converted on this thread: the wait may be felt.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = xtnd->MAPI_swapHAParamsAndIOPatch(StageBoxDataConv::towardsStageBox(choice));
    // Restored before either message box opens, so that the user does not answer it under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (code != 0) {
        showError(code);
        return;
    }
    PlatformUi::current().messageBox(QMessageBox::Information, this, systemSetupText(K9RX_PROGRAM_TITLE),
                                     conversion.doneText(), QMessageBox::Ok, QMessageBox::Ok,
                                     QMessageBox::Ok);
}

// Without a memory interface the code cannot be translated, and the box appears with an empty
// text.
void SystemSetup::showError(int code) {
    QString text;
    if (m_memAPI)
        m_memAPI->MAPI_translateErrorCode(code, &text);
    PlatformUi::current().messageBox(QMessageBox::Critical, this, systemSetupText("Error"), text,
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}
