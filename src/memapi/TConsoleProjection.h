// What the console holds once a step's sends have reached it. The console runs its own rules on each
// word as it arrives, from the words it held; an Undo puts words back here without them. Where the
// two end apart (a type put back that remounts the rack there, a count the console keeps itself and
// refuses from the editor), no order of sends brings the console to the editor's words: the editor
// takes what the console's rules leave. The console is modelled by a memory of its own, which starts
// from the editor's words (what the console holds while nothing is on its way or asked about) and
// runs the rules on each word as it leaves, in that order.
#pragma once

#include "IParamWriteJournal.h"
#include "TAddress.h"

#include <QPair>
#include <QSet>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class CMixerMemory;
class FactoryMemory;

class TConsoleProjection : private IParamWriteJournal {
public:
    TConsoleProjection();
    ~TConsoleProjection();
    TConsoleProjection(const TConsoleProjection&) = delete;
    TConsoleProjection& operator=(const TConsoleProjection&) = delete;

    // Starts from the editor's words as they stand; the sends of this thread are followed from now.
    // False where the console's memory cannot be built.
    bool begin(const CMixerMemory& editor);
    // A word has left for the console (followed only from the thread that began).
    void sent(int element, int param, int channel, std::int32_t value);
    // Another message has left (a recall, a name, a library command): what the console holds
    // after it is not followed here, and end() finds nothing.
    void unfollowed();
    // Stops following; the words the sends stored there (or the console's rules beside them) that
    // the editor's memory holds otherwise, with the console's word. A word the editor put back and
    // did not send (the selected channel while it is not linked) is the editor's own, unless only
    // the console's rules write it (among putBack: a backup fader or pan word, which no message
    // carries). Effect words are left out: the effect engine writes them beside its own words.
    QVector<QPair<TAddress::Key, std::int32_t>> end(const CMixerMemory& editor,
                                                    const QVector<TAddress::Key>& putBack = {});

private:
    void beforeParamStore(std::uint32_t, std::uint32_t, std::uint32_t, std::int32_t) override {}
    void afterParamStore(std::uint32_t element, std::uint32_t channel, std::uint32_t param,
                         std::int32_t old) override;

    std::unique_ptr<FactoryMemory> mConsole;
    std::atomic<bool> mFollowing{false};
    bool mBlind = false;
    // The words sent, with what the console's rules stored beside them.
    QSet<TAddress::Key> mStored;
    std::thread::id mThread;
};
