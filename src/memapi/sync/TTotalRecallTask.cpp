/*
 * Carries out one whole or partial synchronisation with the console. The run counts its steps,
 * asks for console information, settles fast sync, receives the prologue, lets the library
 * transfer move its data and, when not partial, ends with the epilogue. The phases leave their
 * failure in mError, and mStopped makes the loops and phases give up early. Progress is written
 * under mLock and reaches the handler through posted events, of which one at most is outstanding,
 * and the run waits a limited time for the last one.
 */
#include "TTotalRecallTask.h"

#include "IBlockCodec.h"
#include "IMPClientProgressHandler.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "TLibTransfer.h"
#include "TMarshallEvent.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"

#include <QMutexLocker>

#include <algorithm>

using namespace SyncLibMappings;

namespace {

// The identification word assumed when the codec cannot tell its own ("NONE").
constexpr std::uint32_t kNoCodec = 0x4E4F4E45u;
// Busy bits of the console's start-up and loading words.
constexpr int kStartupBusyMask = 0xFFF;
constexpr int kLoadingBusyMask = 0x7FFFFF;

} // namespace

// A null selection means a whole run, anything else a partial one. The library transfer receives a
// reference to this task while it is still being built.
TTotalRecallTask::TTotalRecallTask(const Selection* selection, ToralIMemAPI* memAPI, bool upload,
                                   unsigned features, IMPClientProgressHandler* handler, std::uint8_t device,
                                   IUnknown* component, std::shared_ptr<IBlockCodec> codec)
    : mMemAPI(memAPI), mUpload(upload), mFeatures(features), mHandler(handler), mDevice(device),
      mComponent(component), mSelection(selection), mCodec(std::move(codec)),
      mLibs(std::make_unique<TLibTransfer>(*this)) {}

// Waits for the run to end, because the run uses the members destroyed next. It does not ask the
// run to stop: unless terminate was called before, this blocks until all phases are through.
TTotalRecallTask::~TTotalRecallTask() {
    wait();
}

// These codes end the retries in query_params at once and keep the list of moved items out of the
// final report.
bool TTotalRecallTask::isAbort(std::int32_t code) {
    return code == kUserCancelled || code == NS_MemAPIResult::kAborted;
}

// Wakes finalReport as well, whose wait ends on mStopped, so that a stop is not held up by a
// report still to be delivered.
void TTotalRecallTask::terminate(std::int32_t code) {
    QMutexLocker lock(&mLock);
    mStopped = true;
    mError.store(code);
    mReportDelivered.wakeAll();
}

bool TTotalRecallTask::stopped() const {
    QMutexLocker lock(&mLock);
    return mStopped;
}

std::int32_t TTotalRecallTask::error() const {
    return mError.load();
}

int TTotalRecallTask::value() const {
    QMutexLocker lock(&mLock);
    return mValue;
}

int TTotalRecallTask::total() const {
    QMutexLocker lock(&mLock);
    return mTotal;
}

QString TTotalRecallTask::message() const {
    QMutexLocker lock(&mLock);
    return mMessage;
}

void TTotalRecallTask::setMessage(const QString& text) {
    QMutexLocker lock(&mLock);
    mMessage = text;
    if (messageObserver)
        messageObserver(text);
}

// Counts steps done and asks for a report. A null text keeps the former message, and a step of 0
// changes only the text. Once an error is set nothing moves any more, so value and message stay
// where the run failed.
void TTotalRecallTask::bumpProgress(int step, const QString* text, bool post) {
    // Read before mLock is taken, so that the memory is not called with the task locked.
    const bool fast = fastSyncActive();
    QMutexLocker lock(&mLock);
    if (mError.load() != 0)
        return;
    mValue += step;
    if (text) {
        mMessage = *text;
        if (messageObserver)
            messageObserver(*text);
    }
    mSnapshot = mMessage;
    mSnapshotFast = fast;
    if (post)
        postReport();
}

// Unlike bumpProgress this takes its text after an error too, since the failure message comes
// through here. Only a run without error jumps to the full total; a failed one keeps the value it
// reached.
void TTotalRecallTask::finishProgress(const QString* text, bool post) {
    const bool fast = fastSyncActive();
    QMutexLocker lock(&mLock);
    if (text) {
        mMessage = *text;
        if (messageObserver)
            messageObserver(*text);
    }
    mSnapshot = mMessage;
    mSnapshotFast = fast;
    if (mError.load() == 0)
        mValue = mTotal;
    if (post)
        postReport();
}

void TTotalRecallTask::postReport() {
    // Under the task lock. Only the first request after a delivered report posts; later ones ride
    // on it, so the report shows the latest text and value.
    if (mPosted++ == 0)
        TMarshallEvent::post(new TMarshallEvent(this, &TTotalRecallTask::update_progress_bridge));
}

void TTotalRecallTask::update_progress_bridge(QObject* target) {
    if (auto* task = qobject_cast<TTotalRecallTask*>(target))
        task->update_progress();
}

bool TTotalRecallTask::fastSyncActive() const {
    return mMemAPI &&
           mMemAPI->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, false, nullptr) != 0;
}

// Delivers one report. mPosted is 0 with nothing outstanding. Three requests in a row make it 3
// but post a single event; it drops to 1 while that report is shown, and a further request makes
// it 2, which posts one more event afterwards. Back at 0, the waiting run is woken.
void TTotalRecallTask::update_progress() {
    QString text;
    int value = 0, total = 0;
    {
        QMutexLocker lock(&mLock);
        // Without a handler, or after a stop, the request is dropped but still settled; otherwise
        // finalReport would wait for it in vain.
        if (!mHandler || mStopped) {
            mPosted = 0;
            mReportDelivered.wakeAll();
            return;
        }
        text = mSnapshotFast ? QStringLiteral("%1 via Fast Sync").arg(mSnapshot) : mSnapshot;
        value = mValue;
        total = mTotal;
        // Everything asked for so far is in this report; what is asked for while it is shown counts anew.
        mPosted = 1;
    }
    // Outside the lock: a handler may run events, or stop the run, from its report.
    mHandler->MPProgress(mComponent, value, total, text.utf16());
    QMutexLocker lock(&mLock);
    if (mPosted > 1 && !mStopped) {
        // Asked for again while this one was shown: one more report, with the latest.
        mPosted = 1;
        // Posted directly, as postReport posts only when the count is 0, and here it already
        // stands at 1 for this very event.
        TMarshallEvent::post(new TMarshallEvent(this, &TTotalRecallTask::update_progress_bridge));
        return;
    }
    mPosted = 0;
    mReportDelivered.wakeAll();
}

// Sets the editor's own memory and then tells the console. fastSyncActive reads the same
// parameter, so this also decides whether reports mention Fast Sync.
void TTotalRecallTask::setCodecActive(int value) {
    mMemAPI->MAPI_setIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, value, ToralIMemAPI::kAllPlanes,
                              IMemAPI::eNoPostAction);
    mMemAPI->MAPI_postParamChangeMIDImsg(elem::kCodec, param::kCodec::kCodecActive, 0, value);
}

// Without a selection nothing is excluded. With one, a kind it does not list is left out, and so
// is an entry beyond its bits: with 10 bits, entry 10 is excluded.
bool TTotalRecallTask::exclude(int libKind, int entry) const {
    if (!mSelection)
        return false;
    const auto it = mSelection->constFind(libKind);
    if (it == mSelection->constEnd() || entry < 0 || entry >= it->size())
        return true;
    return !it->testBit(entry);
}

// Asks the console for each address of the list, one at a time, and ends at the first address that
// still fails after its retries. The list ends at a negative element. The return value is the
// number of jobs in the list, not of those done; success is told by error alone, which is cleared
// on entry, so a caller has to look at it before the next call.
int TTotalRecallTask::query_params(int timeoutMs, const QString& format, const TPrePostParams* list,
                                   std::int32_t& error, bool countOnly) {
    error = 0;
    const int jobs = list && mMemAPI ? jobCount(list, *mMemAPI) : 0;
    if (countOnly || !list || !mMemAPI || stopped() || mError.load() != 0)
        return jobs;
    const bool selLink = mMemAPI->MAPI_isSelChLink(nullptr);
    for (int r = 0; list[r].element >= 0 && error == 0 && !stopped(); ++r) {
        const TPrePostParams& row = list[r];
        const int numParams = paramCount(row, mMemAPI->MAPI_getNumParams(row.element, nullptr));
        const int numChannels = channelCount(row, mMemAPI->MAPI_getNumChannels(row.element, nullptr));
        for (int pi = 0; pi < numParams && error == 0 && !stopped(); ++pi) {
            const int param = row.param == kAll ? pi : row.param;
            if (ToralIMemAPI::isSelectedPrmOrAlike(row.element, param) && !selLink) {
                // Skipped channels are counted as done, so that the progress keeps pace with the
                // total.
                bumpProgress(numChannels, nullptr);
                continue;
            }
            for (int ci = 0; ci < numChannels && error == 0 && !stopped(); ++ci) {
                const int channel = row.channel == kAll ? ci : row.channel;
                const QString text = format.arg(row.element).arg(param).arg(channel);
                bumpProgress(1, &text);
                std::uint8_t request[NS_SyncUtil::kParamRequestSize];
                NS_SyncUtil::buildParamRequest(request, mDevice, row.element, param, channel);
                // The last attempt's error stands. Success or an abort ends the loop early, also
                // when the abort was set in mError by another thread during the wait. The third
                // attempt shows "[retry #2]" and adds no step, since its address was counted
                // before the first.
                for (int attempt = 0; attempt < kAttempts; ++attempt) {
                    if (attempt > 0) {
                        const QString retry = text + QStringLiteral(" [retry #%1]").arg(attempt);
                        bumpProgress(0, &retry);
                    }
                    TParmResponseHandler handler(mMemAPI, row.element, param, channel);
                    error = handler.wait(request, NS_SyncUtil::kParamRequestSize, timeoutMs);
                    if (error == 0 || isAbort(error) || isAbort(mError.load()))
                        break;
                }
            }
        }
    }
    return jobs;
}

// Sends the memory's values without awaiting answers, so error stays 0 and only a stop ends the
// loops early.
int TTotalRecallTask::send_params(const QString& format, const TPrePostParams* list, std::int32_t& error,
                                  bool countOnly) {
    error = 0;
    const int jobs = list && mMemAPI ? jobCount(list, *mMemAPI) : 0;
    if (countOnly || !list || !mMemAPI)
        return jobs;
    const bool selLink = mMemAPI->MAPI_isSelChLink(nullptr);
    for (int r = 0; list[r].element >= 0 && !stopped(); ++r) {
        const TPrePostParams& row = list[r];
        const int numParams = paramCount(row, mMemAPI->MAPI_getNumParams(row.element, nullptr));
        const int numChannels = channelCount(row, mMemAPI->MAPI_getNumChannels(row.element, nullptr));
        for (int pi = 0; pi < numParams && !stopped(); ++pi) {
            const int param = row.param == kAll ? pi : row.param;
            if (ToralIMemAPI::isSelectedPrmOrAlike(row.element, param) && !selLink) {
                bumpProgress(numChannels, nullptr);
                continue;
            }
            for (int ci = 0; ci < numChannels && !stopped(); ++ci) {
                const int channel = row.channel == kAll ? ci : row.channel;
                // The pause spaces the messages out. The value is read after it, so that what
                // leaves is what the memory holds at that moment.
                mMemAPI->protocolClock().sleepMs(kSendPauseMs);
                const int value = mMemAPI->MAPI_getIndParam(row.element, param, channel, false, nullptr);
                mMemAPI->MAPI_postParamChangeMIDImsg(row.element, param, channel, value);
                const QString text = format.arg(row.element).arg(param).arg(channel + 1);
                bumpProgress(1, &text);
            }
        }
    }
    return jobs;
}

void TTotalRecallTask::run() {
    ProtocolClock& clock = mMemAPI->protocolClock();
    const std::int64_t start = clock.nowMs();
    {
        QMutexLocker lock(&mLock);
        mValue = 0;
        // The extra step keeps the bar short of full until finishProgress: 120 jobs make a total
        // of 121.
        mTotal = 1;
    }
    bool negotiated = false;
    runPhases(negotiated);
    // Fast sync is switched off again whatever ended the phases.
    if (negotiated)
        setCodecActive(0);
    // An error of the phases goes before the library result, which counts only when nothing else
    // failed.
    if (mError.load() == 0)
        mError.store(mLibraryResult.load());
    ++mCompleted;
    // A stopped run makes no final report, and the handler gets no MPAbort from here.
    if (!stopped())
        finalReport(start);
}

void TTotalRecallTask::runPhases(bool& negotiated) {
    const bool partial = mSelection != nullptr;
    const bool fastSyncWanted = mCodec && (mFeatures & kFastSyncWanted);
    const bool keepStageBox = mUpload && (mFeatures & kKeepStageBox) && !partial;
    std::int32_t err = 0;
    std::int32_t libResult = 0;

    // Counting.
    int jobs = 2 * query_params(0, QString(), s_codec_prologue, err, true);
    if (!partial) {
        jobs += query_params(0, QString(), s_initial_sync, err, true);
        jobs += query_params(0, QString(), s_prologue, err, true);
    } else {
        jobs += query_params(0, QString(), s_partial_initial_sync, err, true);
    }
    if (keepStageBox)
        jobs += 3;
    if (!partial)
        jobs += query_params(0, QString(), s_epilogue, err, true);
    // The lists before and after travel as steps of the run, not as items the user would know:
    // the report names only current data and libraries.
    jobs += mLibs->send_receive_libs(libResult, mUpload, err, true);
    if (err != 0) {
        mError.store(err);
        return;
    }
    {
        QMutexLocker lock(&mLock);
        mTotal += jobs;
    }

    // Console information.
    std::int32_t infoErr = 0;
    // Its failure is kept apart from err: it rules out fast sync, but the run goes on to the
    // prologue.
    query_params(kInfoTimeoutMs, QStringLiteral("Receiving Console Information...[%1:%2:%3]"),
                 s_codec_prologue, infoErr, false);
    if (stopped())
        return;

    // A busy console is left alone.
    if (!partial) {
        const int startup = mMemAPI->MAPI_getIndParam(
            elem::kConsoleInfo, param::kConsoleInfo::kStartupSyncStatus, 0, false, nullptr);
        const int loading = mMemAPI->MAPI_getIndParam(elem::kConsoleInfo, param::kConsoleInfo::kLoadingStatus,
                                                      0, false, nullptr);
        // Any of the low 12 bits counts as busy. Starting up is tested first, so it is the cause
        // told when both words are busy.
        if (startup & kStartupBusyMask) {
            mError.store(kBusyStartingUp);
            return;
        }
        if (loading & kLoadingBusyMask) {
            mError.store(kBusyLoading);
            return;
        }
    }

    // Fast sync.
    if (!fastSyncWanted) {
        setCodecActive(0);
    } else if (infoErr == 0) {
        std::uint32_t word = kNoCodec;
        if (mCodec->identifier(word) != 0)
            word = kNoCodec;
        const auto consoleWord = static_cast<std::uint32_t>(
            mMemAPI->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecType, 0, false, nullptr));
        // The memory keeps the console's word only as far as the parameter's range reaches: the
        // codec's word is compared as the memory would hold it.
        const auto held = static_cast<std::uint32_t>(
            std::max(0, mMemAPI->MAPI_getIndParamMax(elem::kCodec, param::kCodec::kCodecType, 0, nullptr)));
        // With an upper limit of 1000, a codec word of 5000 is compared as 1000. An unknown codec
        // never switches fast sync on, even if the console's word is equal.
        setCodecActive(consoleWord == std::min(word, held) && word != kNoCodec ? 1 : 0);
        mMemAPI->protocolClock().sleepMs(kVerifyPauseMs);
        std::int32_t ignored = 0;
        query_params(kInfoTimeoutMs, QStringLiteral("Verifying Console Information...[%1:%2:%3]"),
                     s_codec_prologue, ignored, false);
        // Set before the stop is tested, so that a run stopped during the verification still
        // switches fast sync off.
        negotiated = true;
    }
    if (stopped())
        return;

    const QString prologue = QStringLiteral("Receiving Prologue...[%1:%2:%3]");
    if (partial) {
        query_params(kListTimeoutMs, QStringLiteral("Receiving partial Prologue...[%1:%2:%3]"),
                     s_partial_initial_sync, err, false);
        if (err != 0) {
            mError.store(err);
            return;
        }
    } else {
        query_params(kListTimeoutMs, QStringLiteral("Receiving initial Prologue...[%1:%2:%3]"),
                     s_initial_sync, err, false);
        // An upload without administrator rights ends here, before any library is moved.
        if (err == 0 && mUpload && !mMemAPI->MAPI_isAdministrator(nullptr))
            err = kNotAdministrator;
        if (err == 0) {
            // Pairing would spread each received value over the partner channel.
            const bool groupPair = mMemAPI->getGroupPairEnable();
            mMemAPI->setGroupPairEnable(false);
            query_params(kListTimeoutMs, prologue, s_prologue, err, false);
            // Restored before err is looked at, so that a failed prologue does not leave pairing
            // off.
            mMemAPI->setGroupPairEnable(groupPair);
        }
        if (err == 0 && keepStageBox) {
            query_params(kListTimeoutMs, prologue, s_stageboxsetup_prologue, err, false);
            if (err == 0) {
                if (mMemAPI->MAPI_getIndParam(elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0, false,
                                              nullptr) == 0) {
                    err = 0;
                    bumpProgress(1, nullptr);
                } else {
                    query_params(kListTimeoutMs, prologue, s_stageboxsetup_sub_prologue, err, false);
                }
            }
        }
        if (err != 0) {
            mError.store(err);
            return;
        }
    }
    if (stopped())
        return;

    // Current data and library entries.
    mLibs->send_receive_libs(libResult, mUpload, err, false);
    // Kept before err is tested. err ends the run at once, while libResult lets the epilogue
    // follow and becomes the run's error only at the end.
    mLibraryResult.store(libResult);
    if (err != 0) {
        mError.store(err);
        return;
    }
    if (partial || stopped())
        return;

    // Epilogue.
    if (mUpload)
        send_params(QStringLiteral("Sending Epilogue...[%1:%2:%3]"), s_epilogue, err, false);
    else
        query_params(kListTimeoutMs, QStringLiteral("Receiving Epilogue...[%1:%2:%3]"), s_epilogue, err,
                     false);
    if (err != 0)
        mError.store(err);
}

void TTotalRecallTask::finalReport(std::int64_t startMs) {
    const std::int64_t end = mMemAPI->protocolClock().nowMs();
    const std::int32_t error = mError.load();
    QString text = QStringLiteral("Operation succeeded");
    if (error != 0) {
        QString reason;
        mMemAPI->MAPI_translateErrorCode(error, &reason);
        text = QStringLiteral("Failure [%1]").arg(reason);
    }
    // A failure says what arrived and what the other side still holds as it was.
    const QString outcome = error != 0 && !isAbort(error) ? mItems.report(mUpload) : QString();
    if (mHandler) {
        // Whole seconds, rounded down: 12900 ms reads as 12.
        text = QStringLiteral("%1 [%2 secs]").arg(text).arg((end - startMs) / 1000);
        if (!outcome.isEmpty())
            text += QLatin1Char('\n') + outcome;
        finishProgress(&text);
        // The last report is awaited, so that it reaches the handler before the run is over; one
        // that comes too late is kept from it.
        QMutexLocker lock(&mLock);
        mMemAPI->protocolClock().waitForGui(mReportDelivered, mLock, kReportWaitMs,
                                            [this] { return mPosted == 0 || mStopped; });
        // With mStopped set, update_progress drops the late event before it gets to the handler.
        if (mPosted != 0)
            mStopped = true;
    } else {
        setMessage(outcome.isEmpty() ? text : text + QLatin1Char('\n') + outcome);
    }
    // Called after mLock is released and after the last report was delivered or given up, so no
    // progress report follows it.
    if (error != 0 && mHandler)
        mHandler->MPAbort(nullptr, error);
}
