// Changes that cross on the link. A console change that meets an address the editor sent within the
// last round trip may have been made before or after the console took the editor's value: storing
// it could leave the editor with the desk's value and the console with the editor's. Such a change
// is not stored; the console is asked for the address instead, and its answer is what both keep.
#pragma once

#include <QHash>
#include <QMutex>

#include <cstdint>

class TCrossingGuard {
public:
    // Generous for a message each way over a DIN link and the console's turn-around: a change
    // asked for needlessly costs one question, one crossing missed leaves the two apart.
    static constexpr std::int64_t kRoundTripMs = 500;

    // The editor sent a value of the address at nowMs.
    void sent(int element, int param, int channel, std::int64_t nowMs);
    // A change of the address from the console at nowMs: true when it crosses a value sent within
    // the round trip, and the console is to be asked (the question then counts as open); false
    // when it is to be stored. The answer to an open question is stored, unless the editor sent the
    // address after asking: the answer is then older than what the console holds, which is asked
    // for once more.
    bool crosses(int element, int param, int channel, std::int64_t nowMs);
    // The question about the address is off: the editor's newer value goes out instead, or the
    // question could not be sent.
    void forget(int element, int param, int channel);
    // The questions still open, for tests.
    int openQuestions() const;
    // Nothing is in flight any more (the link went down or came back).
    void clear();

private:
    static quint64 key(int element, int param, int channel);

    mutable QMutex mLock;
    struct Sent {
        std::int64_t atMs;
        quint64 order;
    };
    QHash<quint64, Sent> mSent;
    // The order of the send the question came after.
    QHash<quint64, quint64> mAsked;
    quint64 mOrder = 0;
};
