#include "ToralIMemAPIQObject.h"

#include "BusyCursor.h"
#include "CElement.h"
#include "CMixerMemory.h"
#include "EditorDocument.h"
#include "EditorFileHead.h"
#include "IClientServices.h"
#include "IMemAPIWidgetSide.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "MainThread.h"
#include "MemAPILockGuard.h"
#include "PlatformUi.h"
#include "ProtocolClock.h"
#include "StdIMemAPI.h"
#include "TApartPlaces.h"
#include "TMarshallEvent.h"
#include "TRecallController.h"
#include "ToralIMemAPI.h"

#include <QFileDevice>
#include <QMdiArea>

#include <algorithm>

namespace {

// A model change waits this long for an open modal window to close.
constexpr int kModalRetryMs = 500;
constexpr const char* kProgramName = K9RX_PROGRAM_NAME;

// The window the library-file question belongs to: the workspace's parent.
QWidget* workspaceParent(ToralIMemAPI& api) {
    QMdiArea* workspace = api.MAPI_workspace(nullptr);
    return workspace ? workspace->parentWidget() : nullptr;
}

} // namespace

ToralIMemAPIQObject::ToralIMemAPIQObject(StdIMemAPI* memAPI) : mMemAPI(memAPI) {
    DSL_registerExtension(QStringLiteral(".TKD"), QStringLiteral("Editor File"));
    DSL_registerExtension(QStringLiteral(".K9R"), QStringLiteral("Console File"));
}

ToralIMemAPIQObject::~ToralIMemAPIQObject() = default;

void ToralIMemAPIQObject::terminate() {
    if (mTerminated.exchange(true))
        return;
    mMemAPI = nullptr;
    stopPresenceWatch();
}

ProtocolClock& ToralIMemAPIQObject::clock() const {
    if (auto* api = dynamic_cast<ToralIMemAPI*>(mMemAPI))
        return api->protocolClock();
    return *ProtocolClock::system();
}

void ToralIMemAPIQObject::watchPresence(std::int64_t fromMs) {
    const std::int64_t due = fromMs + kPresenceTimeoutMs;
    mPresenceDueMs.store(due);
    armPresenceLook(due - clock().nowMs());
}

void ToralIMemAPIQObject::armPresenceLook(std::int64_t inMs) {
    if (mPresenceLookArmed)
        return; // that look arms the next for what is left
    mPresenceLookArmed = true;
    clock().callLater(static_cast<int>(std::max<std::int64_t>(1, inMs)), this, [this] { lookAtPresence(); });
}

void ToralIMemAPIQObject::lookAtPresence() {
    mPresenceLookArmed = false;
    const std::int64_t due = mPresenceDueMs.load();
    if (mTerminated.load() || due < 0)
        return;
    // A look that comes early (a later presence moved the due time, or a coarse timer) looks again
    // for what is left: the console counts as absent only after the whole time-out.
    const std::int64_t now = clock().nowMs();
    if (now < due) {
        armPresenceLook(due - now);
        return;
    }
    consoleNotResponding();
}

bool ToralIMemAPIQObject::eventFilter(QObject* watched, QEvent* event) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(mMemAPI);
    if (mTerminated.load() || !toral)
        return false;
    return toral->eventFilter(watched, event);
}

void ToralIMemAPIQObject::doModelNameChange(int) {
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(mMemAPI); toral && !mTerminated.load())
        toral->doModelNameChange();
}

void ToralIMemAPIQObject::doUpdateModel() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api || !api->MAPI_workspace(nullptr))
        return;
    MemAPILockGuard lock(*api);
    if (IMemAPIWidgetSide* side = IMemAPIWidgetSide::current(); side && side->modalWindowOpen()) {
        clock().callLater(kModalRetryMs, this, [this] { doUpdateModel(); });
        return;
    }
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::doUpdateModel_bridge));
        return;
    }
    IClientServices* services = api->MAPI_cs();
    if (!services)
        return;
    // The windows' layout depends on the console variant.
    api->MAPI_setIgnoreIntermediateChanges(true);
    services->CS_closeEditor(nullptr);
    services->CS_reopenDefaultEditors(false);
    api->MAPI_setIgnoreIntermediateChanges(false);
}

void ToralIMemAPIQObject::doUpdateModel_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->doUpdateModel();
}

void ToralIMemAPIQObject::toggleBlinkOnOffState() {
    if (mMemAPI)
        mMemAPI->toggleBlinkState();
}

void ToralIMemAPIQObject::presenceArrived(std::int64_t arrivedMs) {
    std::lock_guard<std::mutex> lock(mArrivalsLock);
    // Bounded: a GUI that never turns would otherwise let them pile up.
    if (mArrivals.size() >= 64)
        mArrivals.pop_front();
    mArrivals.push_back(arrivedMs);
}

std::int64_t ToralIMemAPIQObject::takeArrival(StdIMemAPI& api) {
    {
        std::lock_guard<std::mutex> lock(mArrivalsLock);
        if (!mArrivals.empty()) {
            const std::int64_t arrived = mArrivals.front();
            mArrivals.pop_front();
            return arrived;
        }
    }
    auto* toral = dynamic_cast<ToralIMemAPI*>(&api);
    return toral ? toral->protocolClock().nowMs() : 0;
}

void ToralIMemAPIQObject::incomingMidiData() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api || api->closingDown())
        return;
    MemAPILockGuard lock(*api);
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::incomingMidiData_bridge));
        return;
    }
    const std::int64_t arrivedMs = takeArrival(*api);
    // Due again from when the reader took it, not from when the GUI came to it.
    watchPresence(arrivedMs);
    const bool wasOnline = IMemAPI::onlineBothWays(api->MAPI_online());
    api->MAPI_setOnline(api->MAPI_online() | IMemAPI::kOnlineConsole);
    emit_mixerOnline();
    // A whole synchronisation holds the memory for long and asks for everything anyway: its gaps
    // say nothing of the console's beat.
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(api))
        resendAfterLatePresence(*toral, wasOnline && !toral->synchronisationRunning(), arrivedMs);
}

void ToralIMemAPIQObject::resendAfterLatePresence(ToralIMemAPI& api, bool wasOnline, std::int64_t arrivedMs) {
    // A console silent for less than the time-out never went offline, but what it was sent while
    // its presence was overdue may have been dropped, and what was changed at the desk meanwhile
    // may never have reached the editor.
    std::vector<TStepWatch::Address> resend;
    bool tooMany = false;
    if (!api.stepWatch().presenceArrived(arrivedMs, wasOnline, &resend, &tooMany))
        return;
    // The desk's changes cannot be asked for: the user is told, and offered Re-Synchronize.
    api.recallController().offerResynchronize();
    if (tooMany)
        return;
    // What the editor sent meanwhile is asked for rather than sent blindly again: the console
    // may have taken it and been moved at the desk since. Its answer decides (the write path sends
    // the editor's value again only where the console holds an older value of the editor's).
    QVector<TAddress::Key> ask;
    for (const TStepWatch::Address& a : resend) {
        // A value that moved since it was sent came from the console (its change arrived): the
        // console was there.
        CElement* e =
            api.memory() ? api.memory()->GetElement(static_cast<std::uint32_t>(a.element)) : nullptr;
        if (!e || e->GetIndParamCore(static_cast<std::uint32_t>(a.channel),
                                     static_cast<std::uint32_t>(a.param)) != a.value)
            continue;
        api.stepWatch().askedAfterSilence(a, api.protocolClock().nowMs());
        ask.append(TAddress::key(a.element, a.param, a.channel));
    }
    api.askAll(ask, false);
}

void ToralIMemAPIQObject::incomingMidiData_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->incomingMidiData();
}

void ToralIMemAPIQObject::consoleNotResponding() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api)
        return;
    MemAPILockGuard lock(*api);
    stopPresenceWatch();
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    if (toral && toral->synchronisationRunning()) {
        watchPresence(clock().nowMs());
        return;
    }
    if (toral && IMemAPI::onlineBothWays(api->MAPI_online()))
        toral->stepWatch().consoleFellSilent();
    api->MAPI_setOnline(api->MAPI_online() & ~IMemAPI::kOnlineConsole);
    emit_mixerOnline();
}

void ToralIMemAPIQObject::emit_mixerOnline() {
    StdIMemAPI* api = mMemAPI;
    if (mTerminated.load() || !api)
        return;
    MemAPILockGuard lock(*api);
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_mixerOnline_bridge));
        return;
    }
    emit onlineChanged(IMemAPI::onlineBothWays(api->MAPI_online()));
}

void ToralIMemAPIQObject::emit_mixerOnline_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_mixerOnline();
}

void ToralIMemAPIQObject::emit_selChLinkChanged() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_selChLinkChanged_bridge));
        return;
    }
    emit selChLinkChanged();
}

void ToralIMemAPIQObject::emit_selChLinkChanged_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_selChLinkChanged();
}

bool ToralIMemAPIQObject::apart() const {
    ToralIMemAPI* api = toral();
    return api && api->stepWatch().mayDiffer();
}

QString ToralIMemAPIQObject::apartPlaces() const {
    ToralIMemAPI* api = toral();
    if (!api)
        return QString();
    bool more = false;
    const std::vector<TAddress::Key> places = api->stepWatch().places(&more);
    return TApartPlaces::listed(places, more);
}

void ToralIMemAPIQObject::emit_apartChanged() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_apartChanged_bridge));
        return;
    }
    // The state as it is when told, not as it was when it changed: a late call tells no old news.
    emit apartChanged(apart());
}

void ToralIMemAPIQObject::emit_apartChanged_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_apartChanged();
}

void ToralIMemAPIQObject::doKillUndo(int) {
    if (mMemAPI && !mTerminated.load())
        mMemAPI->MAPI_flushUndoBuffers();
}

void ToralIMemAPIQObject::doFrequencyChangedNotifications(int) {
    if (mMemAPI && !mTerminated.load())
        mMemAPI->MAPI_forceRecursiveUpdate(nullptr);
}

// ---- The document -------------------------------------------------------------------------------

ToralIMemAPI* ToralIMemAPIQObject::toral() const {
    return mTerminated.load() ? nullptr : dynamic_cast<ToralIMemAPI*>(mMemAPI);
}

void ToralIMemAPIQObject::editorOnlySettingChanged() {
    TDocuSaveLoad::DSL_setDocumentDirty(true);
    mNewSession.store(false);
}

void ToralIMemAPIQObject::DSL_setDocumentDirty(bool dirty) {
    TDocuSaveLoad::DSL_setDocumentDirty(dirty);
    if (!dirty)
        return;
    mNewSession.store(false);
    // A change made while not online together never reaches the console.
    if (ToralIMemAPI* api = toral())
        api->stepWatch().sessionChanged(api->MAPI_online());
}

QString ToralIMemAPIQObject::DSL_moduleName() const {
    return QString::fromLatin1(kProgramName);
}

const char* ToralIMemAPIQObject::DSL_hostAppName() const {
    return kProgramName;
}

QString ToralIMemAPIQObject::createVersionInfo() {
    return NS_EditorFileHead::createVersionInfo();
}

int ToralIMemAPIQObject::checkVersionInfo(const QString& record) {
    return NS_EditorFileHead::checkVersionInfo(record);
}

void ToralIMemAPIQObject::forgetDocument() {
    DSL_setDocumentDirty(false);
    setDocumentHasFile(false);
    setDocumentName(QString());
}

void ToralIMemAPIQObject::DSL_updateDocumentStatus(QString& path) {
    ++mStatusUpdates;
    setDocumentName(path);
    setDocumentHasFile(true);
    DSL_setDocumentDirty(false);
}

HRESULT ToralIMemAPIQObject::DSL_saveViaStream(QDataStream& stream, int kind) {
    ToralIMemAPI* api = toral();
    const HRESULT result = api ? EditorDocument(*api).save(stream, kind) : kE_FAIL;
    // The file being written is dropped and the one on disk stays; the user learns why.
    if (result != kOk) {
        if (auto* file = qobject_cast<QFileDevice*>(stream.device()))
            PlatformUi::current().messageBox(
                QMessageBox::Critical, nullptr, DSL_moduleName(),
                QStringLiteral("Document \"%1\" not saved.").arg(file->fileName()), QMessageBox::Ok,
                QMessageBox::Ok, QMessageBox::Ok);
    }
    return result;
}

HRESULT ToralIMemAPIQObject::DSL_loadViaStream(QDataStream& stream, int kind) {
    ToralIMemAPI* api = toral();
    if (!api)
        return kE_FAIL;
    EditorDocument document(*api);
    document.setModelInEffect(mModelBeforeLoad);
    const HRESULT result = document.load(stream, kind);
    if (result == kOk)
        ++mGoodLoads;
    return result;
}

HRESULT ToralIMemAPIQObject::DSL_loadTest(QDataStream& stream, int kind) {
    ToralIMemAPI* api = toral();
    mLoadProblem.clear();
    return api ? EditorDocument(*api).loadTest(stream, kind, &mLoadProblem) : kE_FAIL;
}

void ToralIMemAPIQObject::DSL_eraseCurrentDocument(int kind) {
    BusyCursor cursor;
    ToralIMemAPI* api = toral();
    if (!api)
        return;
    ++mErases;
    IClientServices* services = api->MAPI_cs();
    if (services && NS_Utilities::mainThreadRunning()) {
        // An editor file brings its own window list: the windows it names again need not be rebuilt.
        if (kind == EditorDocument::kEditorFile)
            services->CS_holdEditorsForReopening();
        else
            services->CS_closeEditor(nullptr);
    }
    // The console file and a new session take the model of the preferences, the editor file its own.
    const bool ownModel = kind == EditorDocument::kConsoleFile || kind == kNewSessionErase;
    {
        MemAPILockGuard lock(*api);
        api->reset2defaults(true);
        if (kind == kNewSessionErase)
            setNewSession(true);
        if (ownModel)
            api->reloadModelFromPrefs();
        forgetDocument();
    }
    if (ownModel && services)
        services->CS_reopenDefaultEditors(false);
}

void ToralIMemAPIQObject::DSL_newSession() {
    ToralIMemAPI* api = toral();
    if (!api || !api->canResetLibFile(workspaceParent(*api), ToralIMemAPI::LibFileDrop::NewSession))
        return;
    api->MAPI_setIgnoreIntermediateChanges(true);
    // Asked over the main window, as Open asks, so both questions carry its title.
    DSL_discardCurrentDocument(workspaceParent(*api), 0);
    if (!DSL_documentDirty())
        DSL_eraseCurrentDocument(kNewSessionErase);
    api->MAPI_setIgnoreIntermediateChanges(false);
}

HRESULT ToralIMemAPIQObject::DSL_load(QWidget* parent, int kind) {
    ToralIMemAPI* api = toral();
    if (!api || !api->canResetLibFile(workspaceParent(*api), ToralIMemAPI::LibFileDrop::OpenSession))
        return kCancelled;
    const QString nameBefore = DSL_documentName();
    const bool hadFile = DSL_documentHasFile();
    const bool wasDirty = DSL_documentDirty();
    const int erases = mErases;
    const int goodLoads = mGoodLoads;
    const int saves = mStatusUpdates;
    mLoadProblem.clear();
    // Erasing resets the model: online the one in effect now stays.
    mModelBeforeLoad = EditorDocument(*api).modelInEffect();
    const HRESULT result = TDocuSaveLoad::DSL_load(parent, kind);
    mModelBeforeLoad = -1;
    if (result != kOk) {
        // A refused file, or one whose load failed after the session was put back, leaves the
        // session as it was: its name, its file and its changes (unless they were saved meanwhile).
        const bool intact = mErases == erases || mGoodLoads != goodLoads;
        if (intact && mStatusUpdates == saves) {
            setDocumentName(nameBefore);
            setDocumentHasFile(hadFile);
            DSL_setDocumentDirty(wasDirty);
        }
        return result;
    }
    IPrefsQuery* prefs = api->MAPI_prefs();
    if (prefs && prefs->syncOnFileLoad() && (api->MAPI_online() & IMemAPI::kOnlineConsole)) {
        // Offline until the console is found again; then the re-synchronisation may start.
        mAutoSyncPending.store(true);
        api->MAPI_setOnline(IMemAPI::kOnlineUser);
        api->protocolClock().callLater(kAutoSyncDelayMs, this, [this] { startAutoSyncOnLoad(); });
    }
    return kOk;
}

void ToralIMemAPIQObject::startAutoSyncOnLoad() {
    mAutoSyncPending.store(false);
    ToralIMemAPI* api = toral();
    if (!api)
        return;
    IPrefsQuery* prefs = api->MAPI_prefs();
    if (!prefs || !prefs->syncOnFileLoad() || api->MAPI_online() != IMemAPI::kOnlineBoth)
        return;
    if (IClientServices* services = api->MAPI_cs())
        EditorDocument::openResynchronisation(*services);
}

void ToralIMemAPIQObject::emit_startSynchronize() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_startSynchronize_bridge));
        return;
    }
    emit startSynchronize();
}

void ToralIMemAPIQObject::emit_startSynchronize_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_startSynchronize();
}

void ToralIMemAPIQObject::emit_synchronized() {
    if (mTerminated.load() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        TMarshallEvent::post(new TMarshallEvent(this, &ToralIMemAPIQObject::emit_synchronized_bridge));
        return;
    }
    emit synchronized();
}

void ToralIMemAPIQObject::emit_synchronized_bridge(QObject* target) {
    if (auto* object = qobject_cast<ToralIMemAPIQObject*>(target))
        object->emit_synchronized();
}
