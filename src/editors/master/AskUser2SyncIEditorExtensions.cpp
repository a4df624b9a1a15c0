/*
 * Takes a synchronisation from the form to the failure report. EX_postInitialize fills the form
 * from the preferences; EX_execute then calls run, which shows the form or takes the settings of a
 * partial run, creates the progress dialog and passes itself to the memory interface as the
 * progress handler. MPProgress stores reports under m_progressMutex, and a posted event has the
 * GUI thread show the latest one. A stop goes the other way, through the atomic m_abort. The
 * editor may be deleted while an event loop turns, so run and EX_execute test a QPointer before
 * they go on.
 */
#include "AskUser2SyncIEditorExtensions.h"

#include "IClientServices.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "KGuidConversion.h"
#include "KICodec.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "SyncFailureMessage.h"
#include "TMarshallEvent.h"
#include "Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QRadioButton>

namespace {

constexpr int kModelWithStageBox = 2;

bool preferenceSet(IPrefsQuery* prefs, int number) {
    return prefs->getProperty(number).toInt() != 0;
}

} // namespace

AskUser2SyncIEditorExtensions::AskUser2SyncIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                             QWidget* parent, Qt::WindowFlags flags)
    : askUser2Sync(parent, flags), m_addOn(addOn) {}

AskUser2SyncIEditorExtensions::~AskUser2SyncIEditorExtensions() {
    QMutexLocker lock(&m_progressMutex);
    // MPProgress drops its report when this is false, so no new update is posted for an editor
    // that is going away.
    m_dialogExists = false;
    if (QProgressDialog* dialog = m_progress.data()) {
        // From here on, neither canceled nor destroyed of the dialog reaches stopSynchronization
        // or progressDialogGone in this editor.
        disconnect(dialog, nullptr, this, nullptr);
        dialog->hide();
        // The dialog belongs to the main window; without its editor it would only linger hidden.
        dialog->deleteLater();
    }
}

HRESULT AskUser2SyncIEditorExtensions::ppd_save(QVariant*) {
    return kE_FAIL;
}

HRESULT AskUser2SyncIEditorExtensions::ppd_load(const QVariant*) {
    return kE_FAIL;
}

bool AskUser2SyncIEditorExtensions::isES() const {
    IMemAPIxtnd* xtnd = m_memAPI ? m_memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    return xtnd && xtnd->MAPI_getModelType(nullptr) == kModelWithStageBox;
}

// The interface can be set once. A null one returns kS_OK but leaves the form unfilled and the
// member null, so a later call may still set it, and EX_execute would run nothing until then.
HRESULT AskUser2SyncIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (m_memAPI)
        return kE_FAIL;
    m_memAPI = memAPI;
    if (!m_memAPI)
        return kS_OK;
    bool allowed = false;
    bool chosen = false;
    if (IPrefsQuery* prefs = m_memAPI->MAPI_prefs()) {
        allowed = preferenceSet(prefs, NS_Prefs::kFastSyncAllowed);
        chosen = preferenceSet(prefs, NS_Prefs::kFastSyncChosen);
        allLibs_item->setChecked(preferenceSet(prefs, NS_Prefs::kSyncAllLibraries));
        const bool upload = preferenceSet(prefs, NS_Prefs::kSyncDirection);
        (upload ? pc2console_item : console2pc_item)->setChecked(true);
        m_rememberedStageBox = preferenceSet(prefs, NS_Prefs::kStageBoxSetup);
        // The direction has to be set before this point, because it decides the box: an upload
        // shows the remembered choice and lets it be changed, a download shows it ticked and
        // locked.
        if (pc2console_item->isChecked()) {
            stageBoxSetup_item->setChecked(m_rememberedStageBox);
            stageBoxSetup_item->setEnabled(true);
        } else {
            stageBoxSetup_item->setChecked(true);
            stageBoxSetup_item->setEnabled(false);
        }
        stageBoxSetup_item->setVisible(isES());
    }

    // Fast sync needs a codec object that names a codec other than kCodecNone; a failing cd_info
    // counts as none. The object is released either way, since only its identifier matters here.
    bool codec = false;
    if (IClientServices* services = m_memAPI->MAPI_cs()) {
        if (auto* object = static_cast<KICodec*>(services->CS_queryInterface(toQUuid(KICodec::guid)))) {
            unsigned identifier = kCodecNone;
            if (object->cd_info(identifier) != kS_OK)
                identifier = kCodecNone;
            object->Release();
            codec = identifier != kCodecNone;
        }
    }
    fastsync_item->setEnabled(allowed && codec);
    // The stored choice is shown even in a disabled box, so that writePreferences later writes the
    // same choice back instead of clearing it.
    fastsync_item->setChecked(chosen);

    connect(directionGroup(), &QButtonGroup::idClicked, this, &AskUser2SyncIEditorExtensions::handle_DirectionClicked,
            Qt::UniqueConnection);
    return kS_OK;
}

// Example: an upload with the box unticked, then a click on download, remembers false and shows
// the box ticked and locked. A click back on upload restores the unticked box and unlocks it.
void AskUser2SyncIEditorExtensions::handle_DirectionClicked(int itemId) {
    if (itemId != kConsoleToPc) {
        stageBoxSetup_item->setChecked(m_rememberedStageBox);
        stageBoxSetup_item->setEnabled(true);
        return;
    }
    // A download always brings the stage-box setup; the upload choice waits for its return. A
    // second click on Console -> PC finds the box forced and must not overwrite that choice.
    if (stageBoxSetup_item->isEnabled())
        m_rememberedStageBox = stageBoxSetup_item->isChecked();
    stageBoxSetup_item->setChecked(true);
    stageBoxSetup_item->setEnabled(false);
}

// The result is kS_OK whatever the run gave; failures reach the user through reportFailure. Both
// the run and the delay may delete the editor, so self is tested before members are used again. It
// ends with deleteLater, because this method is still executing on the object.
HRESULT AskUser2SyncIEditorExtensions::EX_execute() {
    const QPointer<AskUser2SyncIEditorExtensions> self(this);
    if (m_memAPI && NS_Utilities::mainThreadRunning())
        run(self);
    if (!self)
        return kS_OK;
    QCoreApplication::sendPostedEvents(this);
    NS_Utilities::milisecondDelay(kLingerMs);
    if (!self)
        return kS_OK;
    QCoreApplication::sendPostedEvents(this);
    if (self)
        deleteLater();
    return kS_OK;
}

void AskUser2SyncIEditorExtensions::run(const QPointer<AskUser2SyncIEditorExtensions>& self) {
    // A nonzero recall_selective marks a partial run, which skips the form and always includes the
    // libraries.
    const bool partial = recall_selective() != 0;
    if (!partial && (exec() != QDialog::Accepted || !self))
        return;
    int direction = kConsoleToPc;
    bool withLibraries = true;
    if (partial) {
        direction = recall_upload() ? kPcToConsole : kConsoleToPc;
    } else {
        direction = directionGroup()->checkedId();
        // checkedId is -1 when no direction is ticked; then nothing is started.
        if (direction < 0)
            return;
        withLibraries = allLibs_item->isChecked();
    }
    if (m_progress)
        return; // a run of this editor is still going

    // The abort word holds a failure while the dialog is being built. It must be back at 0 before
    // MAPI_totalRecallEx, since a nonzero value left in it would be taken as the outcome below.
    m_abort.store(kE_FAIL);
    QWidget* parent = nullptr;
    QWidget* workspace = nullptr;
    if (IClientServices* services = m_memAPI->MAPI_cs())
        if (services->CS_mainWidget(&workspace) == 0 && workspace)
            parent = workspace->parentWidget();
    auto* dialog = new QProgressDialog(QString(), tr("Stop"), 0, 100, parent,
                                       Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    {
        // Pointer and flag change together under the lock, as MPProgress looks at the flag from
        // other threads.
        QMutexLocker lock(&m_progressMutex);
        m_progress = dialog;
        m_dialogExists = true;
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(
        tr("%1 - %2Synchronization (%3)")
            .arg(QStringLiteral(K9RX_PROGRAM_TITLE), partial ? tr("Partial ") : QString(),
                 direction == kPcToConsole ? QStringLiteral("pc->console") : QStringLiteral("console->pc")));
    // On reaching its maximum the dialog resets and hides itself, but it still exists until it is
    // deleted.
    dialog->setAutoReset(true);
    dialog->setAutoClose(true);
    dialog->setMinimumWidth(kProgressMinimumWidth);
    dialog->setFixedHeight(dialog->height());
    connect(dialog, &QProgressDialog::canceled, this, &AskUser2SyncIEditorExtensions::stopSynchronization);
    connect(dialog, &QObject::destroyed, this, &AskUser2SyncIEditorExtensions::progressDialogGone);
    m_abort.store(0);

    writePreferences();

    int result = kE_FAIL;
    if (IMemAPIxtnd* xtnd = m_memAPI->MAPI_xtndInterface(nullptr)) {
        static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
                      "the memory interface reads the abort word as a plain int");
        // A whole run passes a null first argument, a partial one its nonzero selection. The
        // libraries flag is inverted: 0 includes them, 1 leaves them out. The call gets the
        // address of m_abort, which is how a stop made during the run can be seen.
        result = xtnd->MAPI_totalRecallEx(reinterpret_cast<void*>(static_cast<quintptr>(recall_selective())),
                                          direction == kPcToConsole, withLibraries ? 0u : 1u, this,
                                          reinterpret_cast<int*>(&m_abort), dialog);
    }
    // Lets waiting events, such as a last progress update, through without accepting clicks or
    // keys. The editor may be gone afterwards.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return;
    // A code stored during the run wins over the returned one: with 1223 in the abort word, code
    // is 1223 whatever result says; with 0 there, code is result. Storing it back lets abortWord()
    // give the final outcome.
    const int stored = m_abort.load();
    const int code = stored != 0 ? stored : result;
    m_abort.store(code);
    // Success and the codes that NS_Utilities::aborted accepts end without a message.
    if (code == 0 || NS_Utilities::aborted(code))
        return;
    reportFailure(code, result);
}

void AskUser2SyncIEditorExtensions::writePreferences() {
    IPrefsQuery* prefs = m_memAPI->MAPI_prefs();
    if (!prefs)
        return;
    prefs->setProperty(NS_Prefs::kFastSyncChosen, fastsync_item->isChecked() ? 1 : 0);
    prefs->setProperty(NS_Prefs::kSyncAllLibraries, allLibs_item->isChecked() ? 1 : 0);
    prefs->setProperty(NS_Prefs::kSyncDirection, console2pc_item->isChecked() ? 0 : 1);
    // A download forces the box on, so saving it then would overwrite the user's upload choice.
    if (isES() && pc2console_item->isChecked())
        prefs->setProperty(NS_Prefs::kStageBoxSetup, stageBoxSetup_item->isChecked() ? 1 : 0);
}

void AskUser2SyncIEditorExtensions::reportFailure(int code, int runResult) {
    QString codeText;
    m_memAPI->MAPI_translateErrorCode(code, &codeText);
    QString outcome;
    {
        // The last progress text supplies the outcome; it is read under the lock because
        // MPProgress may be replacing it on another thread.
        QMutexLocker lock(&m_progressMutex);
        outcome = NS_SyncFailureMessage::outcomeOf(m_progressText);
    }
    PlatformUi::current().messageBox(QMessageBox::Warning, nullptr, windowTitle(),
                                     NS_SyncFailureMessage::text(code, runResult, codeText, outcome),
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

HRESULT AskUser2SyncIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

// Only the report that finds m_pending at 0 posts an event. Three quick reports raise it to 3 with
// a single post; handle_MPProgress then shows the third one's values and sets it to 0, so that the
// next report posts again. The text is copied, and a null text becomes an empty one.
HRESULT AskUser2SyncIEditorExtensions::MPProgress(IUnknown*, int value, int maximum, const unsigned short* text) {
    QMutexLocker lock(&m_progressMutex);
    if (!m_dialogExists)
        return kS_OK;
    m_progressText = text ? QString::fromUtf16(text, NS_Utilities::wideStrLen(text)) : QString();
    m_progressValue = value;
    m_progressMaximum = maximum;
    // Without a dispatcher the count goes back, so that a later report tries again.
    if (m_pending++ == 0 && !TMarshallEvent::post(new TMarshallEvent(this, &AskUser2SyncIEditorExtensions::progressBridge)))
        m_pending = 0;
    return kS_OK;
}

void AskUser2SyncIEditorExtensions::progressBridge(QObject* target) {
    if (auto* editor = qobject_cast<AskUser2SyncIEditorExtensions*>(target))
        editor->handle_MPProgress();
}

void AskUser2SyncIEditorExtensions::handle_MPProgress() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    const QPointer<AskUser2SyncIEditorExtensions> self(this);
    int value = 0;
    int maximum = 0;
    QString text;
    {
        // Values are read and the count is reset under one lock, so a report arriving later sees 0
        // and posts its own update.
        QMutexLocker lock(&m_progressMutex);
        value = m_progressValue;
        maximum = m_progressMaximum;
        text = m_progressText;
        m_pending = 0;
    }
    // The dialog is updated outside the lock: a modal dialog's setValue turns the event loop, and
    // the synchronisation thread must never wait for it.
    QProgressDialog* dialog = m_progress.data();
    if (!dialog || dialog->wasCanceled())
        return;
    dialog->setLabelText(text);
    if (!self || !m_progress)
        return;
    // The maximum goes first: under an old maximum of 100, a value of 100 out of 200 would count
    // as finished and hide the dialog.
    m_progress->setMaximum(maximum);
    if (m_progress)
        m_progress->setValue(value);
}

int AskUser2SyncIEditorExtensions::pendingProgress() {
    QMutexLocker lock(&m_progressMutex);
    return m_pending;
}

HRESULT AskUser2SyncIEditorExtensions::MPAbort(IUnknown*, int code) {
    QMutexLocker lock(&m_progressMutex);
    m_abort.store(code);
    return kS_OK;
}

void AskUser2SyncIEditorExtensions::stopSynchronization() {
    MPAbort(nullptr, kUserStop);
}

// A destroyed dialog counts as a stop by the user. The flag is cleared first, so further reports
// are ignored while the run winds down.
void AskUser2SyncIEditorExtensions::progressDialogGone() {
    {
        QMutexLocker lock(&m_progressMutex);
        m_dialogExists = false;
    }
    stopSynchronization();
}
