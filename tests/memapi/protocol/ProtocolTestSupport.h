// Pieces the protocol tests share: a clock that moves only when told, a port object that records
// what the memory interface sends, preferences held in a map and a memory interface whose
// initial synchronisation is counted instead of run.
#pragma once

#include "IPrefsQuery.h"
#include "ProtocolClock.h"
#include "TMIDIProxyInOut.h"
#include "ToralIMemAPI.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <vector>

namespace prototest {

class FakeProtocolClock : public ProtocolClock {
public:
    std::int64_t nowMs() override { return mNow.load(); }
    void sleepMs(int milliseconds) override {
        QMutexLocker lock(&mSleepLock);
        mSleeps.push_back({mNow.load(), milliseconds});
        mNow += milliseconds;
    }
    // Waits in short real slices until done or until the test has moved the time past the deadline.
    bool wait(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
              const std::function<bool()>& done) override {
        const std::int64_t deadline = mNow.load() + timeoutMs;
        mWaiting.store(true);
        QDeadlineTimer safety(60000);
        while (!done() && mNow.load() < deadline && !safety.hasExpired())
            condition.wait(&mutex, 2);
        mWaiting.store(false);
        return done();
    }
    void advance(int milliseconds) { mNow += milliseconds; }
    bool waiting() const { return mWaiting.load(); }
    // Kept, calls made later wait until the test runs them (GUI thread only); otherwise they run
    // on a timer of the event loop.
    void keepCalls(bool keep) { mKeepCalls = keep; }
    void callLater(int milliseconds, QObject* context, std::function<void()> call) override {
        if (!mKeepCalls) {
            ProtocolClock::callLater(milliseconds, context, std::move(call));
            return;
        }
        mCalls.push_back(Call{mNow.load() + milliseconds, context, std::move(call)});
    }
    // When the kept calls are due, in the order they were made.
    std::vector<std::int64_t> callsDue() const {
        std::vector<std::int64_t> due;
        for (const Call& c : mCalls)
            due.push_back(c.dueMs);
        return due;
    }
    // Runs the kept calls whatever the time, as a timer that fires early would; answers how many.
    int runCalls() {
        std::vector<Call> calls;
        calls.swap(mCalls);
        for (Call& c : calls)
            if (c.context)
                c.call();
        return static_cast<int>(calls.size());
    }
    // (time of the pause, its length)
    std::vector<std::pair<std::int64_t, int>> sleeps() {
        QMutexLocker lock(&mSleepLock);
        return mSleeps;
    }

private:
    struct Call {
        std::int64_t dueMs;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    std::atomic<std::int64_t> mNow{1000};
    std::atomic<bool> mWaiting{false};
    bool mKeepCalls = false;
    std::vector<Call> mCalls;
    QMutex mSleepLock;
    std::vector<std::pair<std::int64_t, int>> mSleeps;
};

class RecordingPort : public TMIDIProxyInOut {
public:
    bool write(int length, const unsigned char* bytes) override {
        QMutexLocker lock(&mLock);
        mSent << QByteArray(reinterpret_cast<const char*>(bytes), length);
        mSentAt << (clock ? clock->nowMs() : 0);
        if (onWrite)
            onWrite(mSent.last());
        return accept;
    }
    QList<QByteArray> sent() {
        QMutexLocker lock(&mLock);
        return mSent;
    }
    QList<std::int64_t> sentAt() {
        QMutexLocker lock(&mLock);
        return mSentAt;
    }
    void clear() {
        QMutexLocker lock(&mLock);
        mSent.clear();
        mSentAt.clear();
    }
    bool accept = true;
    ProtocolClock* clock = nullptr;
    std::function<void(const QByteArray&)> onWrite;

private:
    QMutex mLock;
    QList<QByteArray> mSent;
    QList<std::int64_t> mSentAt;
};

class MapPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int number) override {
        QMutexLocker lock(&mLock);
        return mValues.value(number);
    }
    void setProperty(int number, const QVariant& value) override {
        QMutexLocker lock(&mLock);
        mValues.insert(number, value);
    }

private:
    QMutex mLock;
    QMap<int, QVariant> mValues;
};

// The memory interface with its initial synchronisation counted, not run.
class ProtocolMemAPI : public ToralIMemAPI {
public:
    std::atomic<int> initialSyncs{0};
    bool runInitialSync = false;

protected:
    void initialSync() override {
        ++initialSyncs;
        if (runInitialSync)
            ToralIMemAPI::initialSync();
    }
};

inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace prototest
