#pragma once

#include <QMutex>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <memory>

#include "TAddress.h"

class ConsoleProtocolLink;
class ConsoleReader;
class ProtocolClock;
class SendThrottle;
class TResponseHandler;
class ToralIMemAPI;

// The memory interface's two roads to the console: writes through the send throttle, and reads,
// which hand every incoming message to the console reader. Holds the protocol clock, the handler
// waiting for an answer and the lock of the one question that waits.
class MemAPIProtocolSide {
public:
    MemAPIProtocolSide(ToralIMemAPI& api, ConsoleProtocolLink& link);
    ~MemAPIProtocolSide();
    MemAPIProtocolSide(const MemAPIProtocolSide&) = delete;
    MemAPIProtocolSide& operator=(const MemAPIProtocolSide&) = delete;

    // Null puts back the system clock.
    void setClock(std::shared_ptr<ProtocolClock> clock);
    ProtocolClock& clock() const { return *mClock; }
    QMutex& questionLock() { return mQuestionLock; }
    TResponseHandler* incomingHandler() const { return mHandler; }
    int32_t setIncomingHandler(TResponseHandler* handler);
    // Ends the wait of the question in flight.
    void abortQuestion();

    int32_t postParamChange(short element, short param, short channel, int value);
    // Asks the console for the address, a change crossed on the link; its answer settles it.
    int32_t askCrossed(short element, short param, short channel);
    // Asks for each address in turn; throughFaders: a backup fader word is asked for through its
    // fader, not itself (but own, the word the questions are about). Whether one was asked.
    bool askAll(const QVector<TAddress::Key>& keys, bool throughFaders = true, TAddress::Key own = 0);
    // Asks for every address sent within the round trip (a backup fader word through its fader).
    void askAllInFlight();
    // Every value in the send order has gone: asks what waited for values an Undo took back
    // before they left. Under the memory lock.
    void sendsDone();
    // left (when not null) gets when the message has left on the wire, on the protocol clock.
    int32_t write(const void* bytes, int length, std::int64_t* left = nullptr);
    int32_t read(const void* bytes, int length, bool first, bool skip);
    int processParamChngMsg(const quint8* p, int length);
    int processSoftwareVersionMsg(const quint8* p, int length);

private:
    // As write; leftMs (when not null) gets when the message has left on the wire.
    int32_t writeTimed(const void* bytes, int length, std::int64_t* leftMs);
    // Looks at the open questions once the first is due, on the GUI thread; any thread.
    void watchQuestions();
    // Asks for what the sends let go (the first first; a backup word through its fader).
    void askReady(const QVector<quint64>& ready);
    void armQuestionWatch();
    // Asks again what is overdue; an answer lost every time leaves the two possibly apart.
    void checkQuestions();

    ToralIMemAPI& mApi;
    std::atomic<bool> mWatching{false};
    // Calls queued to the GUI thread find out through it whether this side still exists.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::shared_ptr<ProtocolClock> mClock;
    std::unique_ptr<SendThrottle> mThrottle;
    std::unique_ptr<ConsoleReader> mReader;
    QMutex mQuestionLock;
    TResponseHandler* mHandler = nullptr;
};
