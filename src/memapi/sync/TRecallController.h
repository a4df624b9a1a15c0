// The memory interface's side of synchronisation: runs a whole or partial synchronisation for its
// caller (meters halted, one task at a time, the GUI kept alive), cancels it, collects entries
// marked for a selective synchronisation and hands each batch to the Re-Synchronize editor, and
// makes the initial requests when the editor goes online.
#pragma once

#include "SyncTables.h"
#include "TSelectiveMarks.h"
#include "TStepWatch.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IBlockCodec;
class IMPClientProgressHandler;
class QProgressDialog;
class QTimer;
class ToralIMemAPI;
class TTotalRecallTask;

class TRecallController : public QObject {
    Q_OBJECT
public:
    // Batches wait this long after the last mark.
    static constexpr int kSelectiveDelayMs = 1500;
    static constexpr unsigned long kCancelWaitMs = 10000;
    // The GUI thread looks after the running task this often.
    static constexpr unsigned long kPumpMs = 5;
    // Preferences: fast sync allowed, Fast Sync chosen, Stage Box Setup chosen.
    // The Master add-on and its Re-Synchronize editor.
    static const char* const kMasterAddOn;
    static constexpr int kResyncEditor = 3;

    explicit TRecallController(ToralIMemAPI& api);
    ~TRecallController() override;

    std::int32_t totalRecallEx(void* selection, bool upload, unsigned features,
                               IMPClientProgressHandler* handler, int* abort, QProgressDialog* dialog);
    void cancelRecall();
    // Every library entry object forgets its undo.
    void clearAllLibUndo();
    // A task exists and its thread has not ended.
    bool running() const;
    TTotalRecallTask* task() const;

    // Marks one entry; any thread.
    void pushSelectiveRecall(int libKind, int entry, bool upload);
    // Takes one direction's marks; with take false they stay.
    std::unique_ptr<TSelectiveMarks::Selection> selectiveBulkRequests(bool take, bool upload);
    bool selectivePending(bool upload) const;
    void dropSelections();
    QTimer* selectiveTimer() const { return mTimer; }
    // The codec the next synchronisation uses; by default the one client services hand out.
    void setCodec(std::shared_ptr<IBlockCodec> codec) { mCodec = std::move(codec); }
    // Called with each new task before its thread starts.
    std::function<void(TTotalRecallTask&)> taskCreated;

    // The editor and the console are online together again while they may differ: tells the user
    // so and offers Re-Synchronize, the user choosing the direction. Any thread; asks on the GUI
    // thread, once per return, unless a synchronisation runs or the link went again meanwhile.
    void offerResynchronize();
    // Marks the two as possibly different for reason (about the addresses given) and offers
    // Re-Synchronize as above (a question the console never answered, for one); any thread.
    void offerResynchronize(TStepWatch::Reason reason, const std::vector<TAddress::Key>& places = {});
    // What the user is told (reason as TStepWatch::Reason), naming where a question never answered
    // left them apart (the addresses it was about; more: others beyond those).
    static QString apartText(int reason, const std::vector<TAddress::Key>& places = {}, bool more = false);
    // The question waits this long at a time for another modal window to close.
    static constexpr int kModalRetryMs = 250;
    // The question is on screen now.
    bool asking() const { return mAsking; }

    // Memory version, software versions, then the initial list; nothing is awaited.
    std::int32_t initialSync();
    // Requests every parameter and channel of the list; the first failed write's code, else 0.
    std::int32_t query_params(const SyncLibMappings::TPrePostParams* list);

public slots:
    // Runs one batch of marks; on the GUI thread.
    void startSelectiveBulkReception();

private:
    void askToResynchronize();
    static void askToResynchronize_bridge(QObject* target);
    // Opens the Re-Synchronize editor; with a selection it runs that partial synchronisation,
    // without one its form asks for the direction. False when it could not be opened.
    bool runResyncEditor(const TSelectiveMarks::Selection* selection, bool upload);
    void restartTimer();
    static void restartTimer_bridge(QObject* target);

    ToralIMemAPI& mApi;
    mutable QMutex mRecallLock{QMutex::Recursive};
    std::unique_ptr<TTotalRecallTask> mTask;
    std::atomic<TTotalRecallTask*> mCurrent{nullptr};
    TSelectiveMarks mMarks; // under the memory lock
    QTimer* mTimer;
    std::shared_ptr<IBlockCodec> mCodec;
    bool mCodecSet = false;
    bool mAsking = false;     // on the GUI thread
    bool mAskPending = false; // on the GUI thread: waiting for a modal window to close
};
