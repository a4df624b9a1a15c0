#pragma once

#include "IWithoutProtection.h"
#include "TDocuSaveLoad.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class ProtocolClock;
class StdIMemAPI;
class ToralIMemAPI;

// The memory interface's own Qt object: its signals, its timers, the console-presence machine and
// the program's document (the editor file, the console file and the whole state in a stream). It
// outlives every marshalled call posted for it, so such calls hold it by a plain pointer.
class ToralIMemAPIQObject : public QObject, public IWithoutProtection, public NS_Utilities::TDocuSaveLoad {
    Q_OBJECT
    // The editor and the console may differ until a whole synchronisation succeeds.
    Q_PROPERTY(bool apart READ apart)
    // Where they may differ, named as the desk names it ("Input 2 and Mix 5"); empty where nothing
    // names a place.
    Q_PROPERTY(QString apartPlaces READ apartPlaces)
public:
    // Without a presence message for this long the console counts as absent.
    static constexpr int kPresenceTimeoutMs = 5000;

    explicit ToralIMemAPIQObject(StdIMemAPI* memAPI);
    ~ToralIMemAPIQObject() override;

    StdIMemAPI* memAPI() const { return mMemAPI; }

    // After a load that goes online the re-synchronisation waits this long for the console.
    static constexpr int kAutoSyncDelayMs = 1500;
    // The erase of a new session.
    static constexpr int kNewSessionErase = 5;

    // A document made dirty is no longer a new session.
    void DSL_setDocumentDirty(bool dirty) override;
    // A setting the editor alone keeps was changed: the session is modified, though the console has
    // nothing of it to catch up on.
    void editorOnlySettingChanged();
    bool newSession() const { return mNewSession.load(); }
    void setNewSession(bool on) { mNewSession.store(on); }

    // ---- The document ----
    QString DSL_moduleName() const override;
    const char* DSL_hostAppName() const override;
    void DSL_newSession() override;
    HRESULT DSL_load(QWidget* parent, int kind) override;
    HRESULT DSL_saveViaStream(QDataStream& stream, int kind) override;
    HRESULT DSL_loadViaStream(QDataStream& stream, int kind) override;
    HRESULT DSL_loadTest(QDataStream& stream, int kind) override;
    QString DSL_loadProblem() const override { return mLoadProblem; }
    void DSL_eraseCurrentDocument(int kind) override;
    void DSL_updateDocumentStatus(QString& path) override;
    // Clean, without a file and without a name, as after an erase.
    void forgetDocument();
    static QString createVersionInfo();
    // 0 accepted, -7 another kind of file, -9 a newer version.
    static int checkVersionInfo(const QString& record);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // A presence message arrived at arrivedMs; incomingMidiData follows for each.
    void presenceArrived(std::int64_t arrivedMs);

    // The console's presence is watched on the protocol clock: it counts as absent once that clock
    // has passed the due time (kPresenceTimeoutMs after the last presence was taken) with no other.
    bool presenceWatched() const { return mPresenceDueMs.load() >= 0; }
    // When the console counts as absent, on the protocol clock; -1 while not watched.
    std::int64_t presenceDueMs() const { return mPresenceDueMs.load(); }
    // Until the next presence message the console is not declared absent by the watch: once it has
    // been declared absent, or the interface is gone.
    void stopPresenceWatch() { mPresenceDueMs.store(-1); }
    bool apart() const;
    QString apartPlaces() const;
    // A load went offline to re-synchronise once the console answers again, and that is to come.
    bool autoSyncPending() const { return mAutoSyncPending.load(); }
    // Detaches from the memory interface; on the GUI thread, once.
    void terminate();

signals:
    void frequentServiceEvent();
    void onlineChanged(bool onOffState);
    void libAttrChanged(int libKind, int libIndex, int ch);
    void libRecalled(int libKind, int libIndex, int ch);
    void selChLinkChanged();
    // Before and after every synchronisation.
    void startSynchronize();
    void synchronized();
    // Whether the editor and the console may differ changed.
    void apartChanged(bool apart);

public slots:
    // Opens the re-synchronisation when the console has answered again since the load.
    void startAutoSyncOnLoad();
    void toggleBlinkOnOffState();
    // A presence message of the console; any thread. Its arrival, on the protocol clock, is told
    // first by presenceArrived on the thread that read it.
    void incomingMidiData();
    // No presence message came for the time-out.
    void consoleNotResponding();
    // Tells the online state on the GUI thread; any thread.
    void emit_mixerOnline();
    void emit_selChLinkChanged();
    // Tells whether the two may differ, on the GUI thread; any thread.
    void emit_apartChanged();
    void emit_startSynchronize();
    void emit_synchronized();
    // The stored console model changed (also by the console).
    void doModelNameChange(int value);
    // Rebuilds the editor windows for the console variant.
    void doUpdateModel();
    // A change of sampling frequency: the undo stores no longer apply, and every value reads anew.
    void doKillUndo(int value);
    void doFrequencyChangedNotifications(int value);

private:
    // The memory interface behind the document, or null once terminated.
    ToralIMemAPI* toral() const;
    // After a presence message: one that came late says the two may differ, and asks the console
    // for what it was sent meanwhile.
    static void resendAfterLatePresence(ToralIMemAPI& api, bool wasOnline, std::int64_t arrivedMs);
    // The protocol clock, or the process's own without a memory interface that has one.
    ProtocolClock& clock() const;
    // The console counts as absent kPresenceTimeoutMs from fromMs (on the protocol clock: when the
    // last presence was read) unless another presence comes.
    void watchPresence(std::int64_t fromMs);
    // Looks once the due time may have come; one look is armed at a time.
    void armPresenceLook(std::int64_t inMs);
    void lookAtPresence();
    // When the presence message being handled arrived: the oldest told, else now.
    std::int64_t takeArrival(StdIMemAPI& api);
    static void incomingMidiData_bridge(QObject* target);
    static void emit_mixerOnline_bridge(QObject* target);
    static void emit_selChLinkChanged_bridge(QObject* target);
    static void emit_apartChanged_bridge(QObject* target);
    static void emit_startSynchronize_bridge(QObject* target);
    static void emit_synchronized_bridge(QObject* target);
    static void doUpdateModel_bridge(QObject* target);

    StdIMemAPI* mMemAPI;
    std::atomic<std::int64_t> mPresenceDueMs{-1};
    bool mPresenceLookArmed = false; // GUI thread
    std::atomic<bool> mTerminated{false};
    std::atomic<bool> mNewSession{true};
    std::atomic<bool> mAutoSyncPending{false};
    std::mutex mArrivalsLock;
    std::deque<std::int64_t> mArrivals; // under mArrivalsLock
    // Counted so that a failed load can tell whether it reached the session and whether the
    // session was put back or saved meanwhile.
    int mErases = 0;
    int mGoodLoads = 0;
    QString mLoadProblem;
    int mStatusUpdates = 0;
    // The model type in effect when a load began; -1 outside a load.
    int mModelBeforeLoad = -1;
};
