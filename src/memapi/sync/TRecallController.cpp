#include "TRecallController.h"

#include "ProtocolClock.h"

#include "CMeterObserverHalter.h"
#include "ConsoleVersionInfo.h"
#include "IBlockCodec.h"
#include "IClientServices.h"
#include "IMPClientProgressHandler.h"
#include "IMemAPIWidgetSide.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "MemAPILibraries.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TApartPlaces.h"
#include "TMarshallEvent.h"
#include "TResponseHandler.h"
#include "TStepWatch.h"
#include "TTotalRecallTask.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVariant>

using namespace SyncLibMappings;

namespace {

constexpr int kStageBoxModel = 2;

} // namespace

const char* const TRecallController::kMasterAddOn = "{2786BF57-952C-403C-ADDE-93E0F040CC0B}";

TRecallController::TRecallController(ToralIMemAPI& api) : mApi(api), mTimer(new QTimer(this)) {
    mTimer->setSingleShot(true);
    mTimer->setInterval(kSelectiveDelayMs);
    connect(mTimer, &QTimer::timeout, this, &TRecallController::startSelectiveBulkReception);
    // Windows show whether the two may differ.
    mApi.stepWatch().setApartChanged([this](bool) {
        if (ToralIMemAPIQObject* object = mApi.qobject())
            object->emit_apartChanged();
    });
}

TRecallController::~TRecallController() {
    mApi.stepWatch().setApartChanged(nullptr);
    cancelRecall();
    QMutexLocker lock(&mRecallLock);
    mCurrent.store(nullptr);
    mTask.reset();
}

// ---- Whole and partial synchronisation ---------------------------------------------------------

std::int32_t TRecallController::totalRecallEx(void* selection, bool upload, unsigned features,
                                              IMPClientProgressHandler* handler, int* abort,
                                              QProgressDialog* dialog) {
    // Meter traffic would compete with the transfer.
    CMeterObserverHalter halter(mApi.meterObserver());
    TTotalRecallTask* task = nullptr;
    {
        QMutexLocker lock(&mRecallLock);
        if (mTask) {
            mTask->wait();
            mCurrent.store(nullptr);
            mTask.reset();
        }
        if (ToralIMemAPIQObject* object = mApi.qobject())
            object->emit_startSynchronize();
        if (IPrefsQuery* prefs = mApi.MAPI_prefs()) {
            if (prefs->getProperty(NS_Prefs::kFastSyncAllowed).toInt() != 0 &&
                prefs->getProperty(NS_Prefs::kFastSyncChosen).toInt() != 0)
                features |= TTotalRecallTask::kFastSyncWanted;
            if (mApi.MAPI_getModelType(nullptr) == kStageBoxModel && upload &&
                prefs->getProperty(NS_Prefs::kStageBoxSetup).toInt() == 0)
                features |= TTotalRecallTask::kKeepStageBox;
        }
        std::shared_ptr<IBlockCodec> codec = mCodec;
        if (!codec && mApi.MAPI_cs())
            codec.reset(static_cast<IBlockCodec*>(
                mApi.MAPI_cs()->CS_queryInterface(QUuid(QString::fromLatin1(IBlockCodec::kServiceId)))));
        mTask = std::make_unique<TTotalRecallTask>(static_cast<const TSelectiveMarks::Selection*>(selection),
                                                   &mApi, upload, features, handler, mApi.deviceNumber(),
                                                   nullptr, std::move(codec));
        task = mTask.get();
        mCurrent.store(task);
        if (taskCreated)
            taskCreated(*task);
        task->start(QThread::InheritPriority);
    }
    int value = -1, minimum = 0, maximum = 0;
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    // A failed run never fills the bar, so the dialog would never close by itself: its end closes it.
    const auto ended = [task] { return task->isFinished(); };
    if (dialog && side && side->runProgressDialog(dialog, &value, &minimum, &maximum, ended, kPumpMs)) {
        // A dialog closed before its end stops the run.
        if (!task->isFinished() && (!abort || *abort == 0) && value >= 0 && handler &&
            value < maximum - minimum)
            handler->MPAbort(nullptr, TTotalRecallTask::kUserCancelled);
    }
    if (NS_Utilities::mainThreadRunning()) {
        while (!task->isFinished()) {
            if (abort && *abort != 0) {
                const int code = *abort;
                cancelRecall();
                task->terminate(code);
                break;
            }
            QCoreApplication::processEvents();
            task->wait(kPumpMs);
        }
    }
    task->wait();
    // A run that stopped failed even when every library transfer it reached succeeded: the caller
    // learns the code, not a success (the run's error holds the library result when it has none).
    const std::int32_t result = task->error() != 0 ? task->error() : task->libraryResult();
    if (!selection && !(features & TTotalRecallTask::kCurrentOnly)) {
        // A whole synchronisation that stopped part-way leaves the two as far apart as before, or
        // further: only a whole one that succeeded brings them together.
        if (result == 0)
            // It read or wrote everything: a question still open about a crossing is answered.
            mApi.wholeSynchronised();
        else
            mApi.stepWatch().markApart(TStepWatch::Reason::SyncFailed);
    }
    if (!(features & TTotalRecallTask::kCurrentOnly) && !upload)
        clearAllLibUndo();
    if (ToralIMemAPIQObject* object = mApi.qobject())
        object->emit_synchronized();
    // Reports still queued are delivered while the caller is still listening.
    if (NS_Utilities::mainThreadRunning())
        QCoreApplication::sendPostedEvents();
    return result;
}

void TRecallController::cancelRecall() {
    TTotalRecallTask* task = nullptr;
    {
        QMutexLocker lock(&mRecallLock);
        if (!mTask)
            return;
        task = mTask.get();
        task->terminate(NS_MemAPIResult::kAborted);
        MemAPILockGuard memoryLock(mApi);
        if (TResponseHandler* pending = mApi.incomingHandler()) {
            pending->msgReceived(NS_MemAPIResult::kAborted);
            mApi.MAPI_setIncomingMidiMsgParamChangeHandle(nullptr);
        }
    }
    task->wait(kCancelWaitMs);
}

void TRecallController::clearAllLibUndo() {
    for (int kind = 0; kind < MemAPILibraries::kNumKinds; ++kind)
        mApi.MAPI_clearLibUndo(kind);
}

bool TRecallController::running() const {
    // Without the recall lock: asked under the memory lock, which a cancel takes after it.
    const TTotalRecallTask* task = mCurrent.load();
    return task && !task->isFinished();
}

TTotalRecallTask* TRecallController::task() const {
    QMutexLocker lock(&mRecallLock);
    return mTask.get();
}

// ---- Selective synchronisation -----------------------------------------------------------------

void TRecallController::pushSelectiveRecall(int libKind, int entry, bool upload) {
    bool restart = false;
    {
        MemAPILockGuard lock(mApi);
        restart = mMarks.mark(libKind, entry, upload);
    }
    // The timer lives on the GUI thread: every mark postpones the batch from there.
    if (restart)
        TMarshallEvent::post(new TMarshallEvent(this, &TRecallController::restartTimer_bridge));
}

void TRecallController::restartTimer_bridge(QObject* target) {
    if (auto* controller = qobject_cast<TRecallController*>(target))
        controller->restartTimer();
}

void TRecallController::restartTimer() {
    if (!NS_Utilities::mainThreadRunning() || mApi.closingDown())
        return;
    mTimer->setSingleShot(true);
    mTimer->start(kSelectiveDelayMs);
}

std::unique_ptr<TSelectiveMarks::Selection> TRecallController::selectiveBulkRequests(bool take, bool upload) {
    MemAPILockGuard lock(mApi);
    if (take)
        return mMarks.take(upload);
    const TSelectiveMarks::Selection* pending = mMarks.peek(upload);
    return pending ? std::make_unique<TSelectiveMarks::Selection>(*pending) : nullptr;
}

bool TRecallController::selectivePending(bool upload) const {
    MemAPILockGuard lock(mApi);
    return mMarks.pending(upload);
}

void TRecallController::dropSelections() {
    MemAPILockGuard lock(mApi);
    mMarks.clear();
}

void TRecallController::startSelectiveBulkReception() {
    if (!NS_Utilities::mainThreadRunning() || mApi.closingDown())
        return;
    // The recall lock before the memory lock, as a cancel takes them.
    {
        QMutexLocker recall(&mRecallLock);
        if (mTask && mTask->isFinished()) {
            mCurrent.store(nullptr);
            mTask.reset();
        }
        if (mTask) {
            // A synchronisation still runs: the marks wait for the next turn.
            restartTimer();
            return;
        }
    }
    std::unique_ptr<TSelectiveMarks::Selection> selection;
    bool upload = false;
    {
        MemAPILockGuard lock(mApi);
        selection = mMarks.takeNext(&upload);
        if (selection && !upload && mMarks.pending(true))
            restartTimer();
    }
    if (!selection)
        return;
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return; // offline the batch is dropped
    runResyncEditor(selection.get(), upload);
}

bool TRecallController::runResyncEditor(const TSelectiveMarks::Selection* selection, bool upload) {
    IClientServices* services = mApi.MAPI_cs();
    if (!services)
        return false;
    QWidget* window = nullptr;
    if (services->CS_openEditor(QUuid(QString::fromLatin1(kMasterAddOn)), kResyncEditor, &window, nullptr,
                                false) != 0 ||
        !window)
        return false;
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    QPointer<QObject> guard(side ? side->object(window) : nullptr);
    if (!guard)
        return false;
    if (selection) {
        guard->setProperty("recall_selective",
                           QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(selection)));
        guard->setProperty("recall_upload", upload);
    }
    services->CS_executeEditor(window);
    if (guard)
        guard->deleteLater();
    return true;
}

// ---- Coming back together --------------------------------------------------------------------

void TRecallController::offerResynchronize() {
    TMarshallEvent::post(new TMarshallEvent(this, &TRecallController::askToResynchronize_bridge));
}

void TRecallController::offerResynchronize(TStepWatch::Reason reason,
                                           const std::vector<TAddress::Key>& places) {
    mApi.stepWatch().markApart(reason, places);
    offerResynchronize();
}

void TRecallController::askToResynchronize_bridge(QObject* target) {
    if (auto* controller = qobject_cast<TRecallController*>(target))
        controller->askToResynchronize();
}

QString TRecallController::apartText(int reason, const std::vector<TAddress::Key>& places, bool more) {
    QString why;
    switch (static_cast<TStepWatch::Reason>(reason)) {
    case TStepWatch::Reason::ConsoleSilent:
        why = QStringLiteral("The console did not answer for a while.");
        break;
    case TStepWatch::Reason::AnswerLost: {
        const QString where = TApartPlaces::listed(places, more);
        why = QStringLiteral("A change in the editor met one made at the console%1, and the console did not "
                             "say which it kept.")
                  .arg(where.isEmpty() ? QString() : QStringLiteral(" on ") + where);
        break;
    }
    case TStepWatch::Reason::SyncFailed:
        why = QStringLiteral("The last synchronization did not complete.");
        break;
    default:
        why = QStringLiteral("Offline Edit was on.");
        break;
    }
    return QStringLiteral("%1 What was changed in the editor or at the console meanwhile has not reached "
                          "the other side: the editor and the console may differ.\n\n"
                          "Re-Synchronize now?")
        .arg(why);
}

void TRecallController::askToResynchronize() {
    if (!NS_Utilities::mainThreadRunning() || mApi.closingDown())
        return;
    // One question at a time: a return while it is open is answered by it, and a new cause raised
    // meanwhile is asked about once it has closed.
    if (mAsking)
        return;
    // Gone again, brought together meanwhile, declined as it stands, or being brought together now.
    if (!IMemAPI::onlineBothWays(mApi.MAPI_online()) || !mApi.stepWatch().mayDiffer() ||
        mApi.stepWatch().wasDeclined() || running())
        return;
    if (ToralIMemAPIQObject* object = mApi.qobject())
        if (object->autoSyncPending())
            return; // the load's own re-synchronisation is on its way
    // Never over another modal window (a confirmation, a file dialog, Re-Synchronize itself): the
    // question comes when it has closed, with the reason as it stands then.
    if (IMemAPIWidgetSide* side = IMemAPIWidgetSide::current(); side && side->modalWindowOpen()) {
        if (!mAskPending) {
            mAskPending = true;
            mApi.protocolClock().callLater(kModalRetryMs, this, [this] {
                mAskPending = false;
                askToResynchronize();
            });
        }
        return;
    }
    const TStepWatch::Reason reason = mApi.stepWatch().reason();
    bool morePlaces = false;
    const std::vector<TAddress::Key> places = mApi.stepWatch().places(&morePlaces);
    QWidget* parent = nullptr;
    QWidget* workspace = nullptr;
    if (IClientServices* services = mApi.MAPI_cs())
        if (services->CS_mainWidget(&workspace) == 0 && workspace)
            parent = workspace->parentWidget();
    const unsigned causes = mApi.stepWatch().causes();
    mAsking = true;
    const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
        QMessageBox::Question, parent, QStringLiteral("Confirmation"),
        apartText(static_cast<int>(reason), places, morePlaces), QMessageBox::Yes | QMessageBox::No,
        QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        mAsking = false;
        // Still apart, and shown so; asked again only for a new cause.
        mApi.stepWatch().declined(causes);
    } else {
        if (IMemAPI::onlineBothWays(mApi.MAPI_online()))
            runResyncEditor(nullptr, false);
        mAsking = false;
    }
    // A cause raised while the box or its Re-Synchronize was open is asked about on its own (unless
    // a whole synchronisation has brought the two together since).
    if (mApi.stepWatch().causes() != causes)
        offerResynchronize();
}

// ---- Initial synchronisation -------------------------------------------------------------------

std::int32_t TRecallController::initialSync() {
    MemAPILockGuard lock(mApi);
    MemVersionInfo* version = mApi.memVersionInfo();
    if (!mApi.memory() || !version)
        return NS_MemAPIResult::kFail;
    version->setReceived(false);
    std::int32_t code = NS_LibCommands::sendMemVersionRequest(&mApi);
    if (code >= 0)
        code = NS_LibCommands::sendSoftwareVersionRequest(&mApi);
    if (code == 0)
        code = query_params(s_initial_sync);
    // The answer cannot be read while the memory lock is held for the requests: the console's
    // three seconds start once they are all out, not while the editor itself is still busy.
    version->startTimeOutTimer();
    return code;
}

std::int32_t TRecallController::query_params(const TPrePostParams* list) {
    for (int r = 0; list && list[r].element >= 0; ++r) {
        const TPrePostParams& row = list[r];
        const int numParams = row.param == kAll ? mApi.MAPI_getNumParams(row.element, nullptr) : 1;
        const int numChannels = row.channel == kAll ? mApi.MAPI_getNumChannels(row.element, nullptr) : 1;
        for (int pi = 0; pi < numParams; ++pi) {
            const int param = row.param == kAll ? pi : row.param;
            for (int ci = 0; ci < numChannels; ++ci) {
                const int channel = row.channel == kAll ? ci : row.channel;
                std::uint8_t request[NS_SyncUtil::kParamRequestSize];
                NS_SyncUtil::buildParamRequest(request, mApi.deviceNumber(), row.element, param, channel);
                if (const std::int32_t code = mApi.MAPI_writeMIDI(request, NS_SyncUtil::kParamRequestSize))
                    return code;
            }
        }
    }
    return 0;
}
