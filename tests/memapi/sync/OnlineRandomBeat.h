// The console's side of the scenario clock: its presences on their beat, its silences, and the
// editor taking a console silent past the presence time-out as gone, each at the protocol clock's
// time the program's timers would take them.
#pragma once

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
    // The console falls silent until at least ms from now and past its next presence (a shorter
    // silence only loses messages while the presences come on time, which nothing on the link can
    // tell); it ends with a presence or without.
    void silence(int ms, bool presenceAtEnd);
    void endSilence();

private:
    void moveTo(std::int64_t ms);

    k9::console::SimulatedLink& mLink;
    synctest::SyncMemAPI& mApi;
    const int mBeatMs;
    std::function<void()> mSettle;
    std::function<void(bool, const char*)> mRequire;
    std::int64_t mLastPresence = 0, mNextBeat = 0, mSilenceEnd = 0;
    bool mPresenceAtEnd = false, mDeclaredGone = false;
};

} // namespace onlinerandom
