#pragma once

class MemAPITask;
class QObject;
class ToralIMemAPI;

// The memory interface's link to its background task: made on first use, told which element
// changed, reached from other threads through marshalled calls, and stopped before the memory goes.
class MemAPITaskLink {
public:
    explicit MemAPITaskLink(ToralIMemAPI& api) : mApi(api) {}
    MemAPITaskLink(const MemAPITaskLink&) = delete;
    MemAPITaskLink& operator=(const MemAPITaskLink&) = delete;

    void create();
    // Waits for the task without holding the memory lock.
    void destroy();
    // An element below 0 only wakes the task; createHere makes a missing task on this thread.
    void notify(int element, bool createHere);
    // Held (nested), a write wakes the task but sends nothing on its own thread. Under the lock.
    void holdSendsHere(bool hold) { mHeldHere += hold ? 1 : -1; }
    MemAPITask* taskObject(int* code);
    static void notifyBridge(QObject* qself, int element);
    static void triggerBridge(QObject* qself, int element, int param, int channel);

private:
    ToralIMemAPI& mApi;
    int mHeldHere = 0; // under the memory lock
};
