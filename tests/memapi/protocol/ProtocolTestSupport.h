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
#include <QWaitCondition>

#include <atomic>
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
    // (time of the pause, its length)
    std::vector<std::pair<std::int64_t, int>> sleeps() {
        QMutexLocker lock(&mSleepLock);
        return mSleeps;
    }

private:
    std::atomic<std::int64_t> mNow{1000};
    std::atomic<bool> mWaiting{false};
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
