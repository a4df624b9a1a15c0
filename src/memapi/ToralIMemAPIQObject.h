#pragma once

#include "IWithoutProtection.h"

#include <QObject>

#include <atomic>

class QTimer;
class StdIMemAPI;

// The memory interface's own Qt object: its signals, its timers, the console-presence machine and
// the document's dirty flag. It outlives every marshalled call posted for it, so such calls hold
// it by a plain pointer.
class ToralIMemAPIQObject : public QObject, public IWithoutProtection {
    Q_OBJECT
public:
    // Without a presence message for this long the console counts as absent.
    static constexpr int kPresenceTimeoutMs = 5000;

    explicit ToralIMemAPIQObject(StdIMemAPI* memAPI);
    ~ToralIMemAPIQObject() override;

    StdIMemAPI* memAPI() const { return mMemAPI; }

    // A document made dirty is no longer a new session.
    void DSL_setDocumentDirty(bool dirty) {
        mDocumentDirty.store(dirty);
        if (dirty)
            mNewSession.store(false);
    }
    bool newSession() const { return mNewSession.load(); }
    void setNewSession(bool on) { mNewSession.store(on); }
    bool DSL_documentDirty() const { return mDocumentDirty.load(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    QTimer* presenceTimer() const { return mPresenceTimer; }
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

public slots:
    void toggleBlinkOnOffState();
    // A presence message of the console; any thread.
    void incomingMidiData();
    // The presence timer ran out.
    void consoleNotResponding();
    // Tells the online state on the GUI thread; any thread.
    void emit_mixerOnline();
    void emit_selChLinkChanged();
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
    static void incomingMidiData_bridge(QObject* target);
    static void emit_mixerOnline_bridge(QObject* target);
    static void emit_selChLinkChanged_bridge(QObject* target);
    static void emit_startSynchronize_bridge(QObject* target);
    static void emit_synchronized_bridge(QObject* target);
    static void doUpdateModel_bridge(QObject* target);

    StdIMemAPI* mMemAPI;
    QTimer* mPresenceTimer;
    std::atomic<bool> mTerminated{false};
    std::atomic<bool> mDocumentDirty{false};
    std::atomic<bool> mNewSession{true};
};
