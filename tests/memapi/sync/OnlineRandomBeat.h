// The console's side of the scenario clock: its presences on their beat, its silences, and the
// editor taking a console silent past the presence time-out as gone, each at the protocol clock's
// time the program's timers would take them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace k9::console {
class SimulatedLink;
}
namespace synctest {
class SyncMemAPI;
}

namespace onlinerandom {

class ConsoleBeat {
public:
    // settle: what the rig does after each presence (until nothing waits to be sent or answered);
    // fail: how a wait that never ends is reported.
    ConsoleBeat(k9::console::SimulatedLink& link, synctest::SyncMemAPI& api, int beatMs,
                std::function<void()> settle, std::function<void(bool, const char*)> require);

    std::int64_t now() const;
    // A presence now, taken by the editor.
    void presence();
    // The clock moves on; a console that is not silent sends its presence on its beat.
    void advance(int ms);
    // The clock moves on to ms while the editor's reactions run: the console's presences on the
    // way are taken, and nothing more is done.
    void keepBeatTo(std::int64_t ms);
    // The console falls silent until at least ms from now and past its next presence (a shorter
    // silence only loses messages while the presences come on time, which nothing on the link can
    // tell); it ends with a presence or without.
    void silence(int ms, bool presenceAtEnd);
    void endSilence();
    // On the console's thread, between the messages it reads: a presence whose beat the wire's
    // time has reached goes out among the answers, as a busy console's does, and is taken.
    void onWire();

private:
    void moveTo(std::int64_t ms);
    // Takes the beat due by now for the caller, once: the next one is due a beat later.
    bool takeBeat();

    k9::console::SimulatedLink& mLink;
    synctest::SyncMemAPI& mApi;
    const int mBeatMs;
    std::function<void()> mSettle;
    std::function<void(bool, const char*)> mRequire;
    // (Moved by the console's thread too, on its beat.)
    std::atomic<std::int64_t> mLastPresence{0}, mNextBeat{0};
    std::int64_t mSilenceEnd = 0;
    bool mPresenceAtEnd = false, mDeclaredGone = false;
};

} // namespace onlinerandom
