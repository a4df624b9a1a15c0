#pragma once

#include <QMutex>
#include <QtGlobal>

#include <cstdint>
#include <memory>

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
    int32_t write(const void* bytes, int length);
    int32_t read(const void* bytes, int length, bool first, bool skip);
    int processParamChngMsg(const quint8* p, int length);
    int processSoftwareVersionMsg(const quint8* p, int length);

private:
    ToralIMemAPI& mApi;
    std::shared_ptr<ProtocolClock> mClock;
    std::unique_ptr<SendThrottle> mThrottle;
    std::unique_ptr<ConsoleReader> mReader;
    QMutex mQuestionLock;
    TResponseHandler* mHandler = nullptr;
};
