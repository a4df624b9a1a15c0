// Stand-ins the editor document's tests share: preferences that write their record as the
// component does, client services that record what is asked of them and keep a window state, and
// a protocol clock whose deferred calls run when the test moves the time.
#pragma once

#include "IClientServices.h"
#include "IPrefsQuery.h"
#include "ProtocolTestSupport.h"

#include <QDataStream>
#include <QMap>
#include <QMutex>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace doctest {

// Getters and setters take the lock because the map may be reached from more than one thread. The
// three public fields are plain switches that the test sets or reads itself.
class RecordPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int number) override {
        QMutexLocker lock(&mLock);
        return mValues.value(number);
    }
    void setProperty(int number, const QVariant& value) override {
        QMutexLocker lock(&mLock);
        mValues.insert(number, value);
    }
    // A count, then number and value pairs.
    std::int32_t writeToStream(QDataStream& stream, int mode) override {
        // Noted before the failure switch is looked at, so the mode of a refused write can be read
        // too.
        lastWriteMode = mode;
        if (failWriting)
            return kE_FAIL;
        QMutexLocker lock(&mLock);
        stream << quint32(mValues.size());
        for (auto it = mValues.constBegin(); it != mValues.constEnd(); ++it)
            stream << qint32(it.key()) << it.value();
        return stream.status() == QDataStream::Ok ? 0 : kE_FAIL;
    }
    std::int32_t readFromStream(QDataStream& stream, int) override {
        quint32 count = 0;
        stream >> count;
        // Pairs are collected aside and merged after the stream proves whole. A record that ends
        // early therefore changes no stored value.
        QMap<int, QVariant> read;
        // The status test ends the loop at the first failed read, however large the stated count
        // is.
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            qint32 number = 0;
            QVariant value;
            stream >> number >> value;
            read.insert(number, value);
        }
        if (stream.status() != QDataStream::Ok)
            return kE_FAIL;
        QMutexLocker lock(&mLock);
        // A merge, not a replacement: numbers the record does not name keep their present values.
        for (auto it = read.constBegin(); it != read.constEnd(); ++it)
            mValues.insert(it.key(), it.value());
        return 0;
    }
    bool syncOnFileLoad() override { return sync; }

    bool sync = false;
    bool failWriting = false;
    int lastWriteMode = -1;

private:
    QMutex mLock;
    QMap<int, QVariant> mValues;
};

class RecordingServices : public IClientServices {
public:
    std::int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window, const QRect*, bool) override {
        opened.push_back({clsid, subId});
        // No editor is built, so the caller gets a null window together with a success code.
        if (window)
            *window = nullptr;
        return 0;
    }
    std::int32_t CS_closeEditor(QWidget*) override {
        ++closed;
        return 0;
    }
    std::int32_t CS_reopenDefaultEditors(bool) override {
        ++reopened;
        return 0;
    }
    // The window state: one value and the end mark of four empty values.
    std::int32_t CS_saveViaStream(QDataStream& stream) override {
        stream << QVariant(windowState) << QVariant() << QVariant() << QVariant() << QVariant();
        return 0;
    }
    std::int32_t CS_loadViaStream(QDataStream& stream) override {
        QString state;
        if (!readWindowState(stream, &state))
            return kE_FAIL;
        // Assigned after a complete read, so a failed load keeps the previous state.
        windowState = state;
        return 0;
    }
    std::int32_t CS_testViaStream(QDataStream& stream) override {
        // Reads into a local string; windowState stays as it is, whatever the answer.
        QString state;
        return readWindowState(stream, &state) ? 0 : kE_FAIL;
    }
    static bool readWindowState(QDataStream& stream, QString* state) {
        QVariant value;
        QVariant end[4];
        // One status check after the five reads is enough, since QDataStream keeps its first
        // error.
        stream >> value >> end[0] >> end[1] >> end[2] >> end[3];
        *state = value.toString();
        return stream.status() == QDataStream::Ok;
    }

    QString windowState;
    std::vector<std::pair<QUuid, int>> opened;
    int closed = 0;
    int reopened = 0;
};

class ScheduledClock : public prototest::FakeProtocolClock {
public:
    void callLater(int milliseconds, QObject*, std::function<void()> call) override {
        // The due time is absolute: a call asked for at 500 with a delay of 100 is kept as 600.
        mPending.push_back({nowMs() + milliseconds, std::move(call)});
    }
    // Moves the time and runs what has come due.
    void pass(int milliseconds) {
        advance(milliseconds);
        // Due calls are moved out before any of them runs. A call may schedule another, which
        // would grow mPending and invalidate the iterator; such a new call waits for the next
        // pass, even with no delay.
        std::vector<std::pair<std::int64_t, std::function<void()>>> due;
        for (auto it = mPending.begin(); it != mPending.end();) {
            // A call due exactly now runs: with a delay of 100, pass(99) leaves it and a following
            // pass(1) runs it.
            if (it->first <= nowMs()) {
                due.push_back(std::move(*it));
                it = mPending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& call : due)
            call.second();
    }
    std::size_t pending() const { return mPending.size(); }
    // The due time of the call that was scheduled first among those waiting, or -1 when none
    // waits.
    std::int64_t firstDue() const { return mPending.empty() ? -1 : mPending.front().first; }

private:
    std::vector<std::pair<std::int64_t, std::function<void()>>> mPending;
};

} // namespace doctest
