// One synchronisation of the editor's memory with the console's, in either direction, on a thread
// of its own: console information, busy check, fast-sync negotiation, prologue, current data and
// library entries, epilogue, the final report. Restricted to a selection of library entries it is
// a partial synchronisation. Progress reaches the handler on the GUI thread, with at most one
// report pending.
#pragma once

#include "ComTypes.h"
#include "SyncTables.h"
#include "TSyncItems.h"

#include <QBitArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class IBlockCodec;
class IMPClientProgressHandler;
class ToralIMemAPI;
class TLibTransfer;
struct IUnknown;

class TTotalRecallTask : public QThread {
    Q_OBJECT
public:
    using Selection = QMap<int, QBitArray>;
    using TPrePostParams = SyncLibMappings::TPrePostParams;

    // Feature bits.
    static constexpr unsigned kCurrentOnly = 0x1;
    static constexpr unsigned kFastSyncWanted = 0x1000;
    static constexpr unsigned kKeepStageBox = 0x2000;

    // Errors that end the phases.
    static constexpr std::int32_t kBusyStartingUp = -666;
    static constexpr std::int32_t kBusyLoading = -665;
    static constexpr std::int32_t kNotAdministrator = -664;
    static constexpr std::int32_t kTimeout = 1460;
    static constexpr std::int32_t kUserCancelled = 1223;
    static constexpr std::int32_t kBadRequest = kE_FAIL;

    static constexpr int kAttempts = 5;
    static constexpr int kInfoTimeoutMs = 300;
    static constexpr int kListTimeoutMs = 10000;
    static constexpr int kVerifyPauseMs = 50;
    static constexpr int kSendPauseMs = 3;
    // The final report is awaited this long (on the protocol clock) before it is given up.
    static constexpr int kReportWaitMs = 10000;

    // The codec is shared with the caller (null: no fast sync); the selection is not owned.
    TTotalRecallTask(const Selection* selection, ToralIMemAPI* memAPI, bool upload, unsigned features,
                     IMPClientProgressHandler* handler, std::uint8_t device, IUnknown* component,
                     std::shared_ptr<IBlockCodec> codec);
    ~TTotalRecallTask() override;

    // Stops the run with the code; every phase ends at its next check.
    void terminate(std::int32_t code);
    bool stopped() const;
    std::int32_t error() const;
    std::int32_t libraryResult() const { return mLibraryResult.load(); }
    int completionCounter() const { return mCompleted.load(); }
    // The run's progress so far: value, total and the current text.
    int value() const;
    int total() const;
    QString message() const;
    void setMessage(const QString& text);

    // Adds step to the value while no error is present; a given text replaces the message.
    void bumpProgress(int step, const QString* text, bool post = true);
    // Sets the value to the total unless an error is present.
    void finishProgress(const QString* text, bool post = true);

    // Receives a parameter list from the console, each request awaited at most timeoutMs and tried
    // up to five times; answers the list's jobs.
    int query_params(int timeoutMs, const QString& format, const TPrePostParams* list, std::int32_t& error,
                     bool countOnly);
    // Sends a parameter list to the console without awaiting anything.
    int send_params(const QString& format, const TPrePostParams* list, std::int32_t& error, bool countOnly);
    // A partial synchronisation leaves the entry out unless its kind's bit is set.
    bool exclude(int libKind, int entry) const;

    ToralIMemAPI* memAPI() const { return mMemAPI; }
    IBlockCodec* codec() const { return mCodec.get(); }
    std::uint8_t device() const { return mDevice; }
    bool upload() const { return mUpload; }
    unsigned features() const { return mFeatures; }
    const Selection* selection() const { return mSelection; }
    // Error codes that mean the run was cancelled.
    static bool isAbort(std::int32_t code);
    // Sees every progress text as the run sets it, on the run's thread (reports to the handler
    // carry only the latest); set before the run starts.
    std::function<void(const QString&)> messageObserver;
    // Fast sync on (1) or off (0), in the memory and sent to the console.
    void setCodecActive(int value);
    // The items the run moves and how far each came.
    TSyncItems& items() { return mItems; }

protected:
    void run() override;

private:
    void postReport();
    void update_progress();
    // Whether the codec is on for this run's transfers (read from the memory; not under mLock).
    bool fastSyncActive() const;
    static void update_progress_bridge(QObject* target);
    // The phases up to the epilogue; answers whether fast sync was negotiated.
    void runPhases(bool& fastSyncNegotiated);
    void finalReport(std::int64_t startMs);

    ToralIMemAPI* mMemAPI;
    const bool mUpload;
    const unsigned mFeatures;
    IMPClientProgressHandler* mHandler;
    const std::uint8_t mDevice;
    IUnknown* mComponent;
    std::atomic<std::int32_t> mError{0};
    std::atomic<std::int32_t> mLibraryResult{0};
    bool mStopped = false;
    std::atomic<int> mCompleted{0};
    int mTotal = 1;
    int mValue = 0;
    QString mMessage;
    const Selection* mSelection;
    mutable QMutex mLock;
    QWaitCondition mReportDelivered;
    int mPosted = 0;
    QString mSnapshot;
    // Whether fast sync was on when the snapshot was taken: a report shown later still tells the
    // step it reports.
    bool mSnapshotFast = false;
    std::shared_ptr<IBlockCodec> mCodec;
    TSyncItems mItems;
    std::unique_ptr<TLibTransfer> mLibs;
};
