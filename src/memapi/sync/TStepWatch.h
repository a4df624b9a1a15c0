// Whether the editor's memory and the console's may have come apart. Once the two have been online
// together, a change the other side never heard of (an edit made while not online, a console change
// dropped in Offline Edit, or a console that fell silent and may have been changed meanwhile) leaves
// them possibly different until a whole synchronisation brings them together again.
#pragma once

#include <QtGlobal>

#include <atomic>

class TStepWatch {
public:
    enum class Reason { None, OfflineEdit, ConsoleSilent, AnswerLost };

    // The online word went from old to now; true when the two are online together again while
    // they may differ, so that the user is to be told.
    bool onlineChanged(quint32 old, quint32 now);
    // The console stopped answering while the two were online together: nobody can tell what was
    // done at it meanwhile.
    void consoleFellSilent();
    // A change of the session made while the online word was this.
    void sessionChanged(quint32 online);
    // A change the console sent while the user was offline: dropped, so the two may differ.
    void consoleChangeMissed();
    // The console never answered a question about a change made on both sides at once.
    void answerLost();
    // A whole synchronisation, libraries included, succeeded.
    void synchronised();
    bool mayDiffer() const { return reason() != Reason::None; }
    // As at start: never online together, nothing apart.
    void reset() {
        mBeenOnline.store(false);
        mReason.store(static_cast<int>(Reason::None));
    }
    Reason reason() const { return static_cast<Reason>(mReason.load()); }

private:
    void raise(Reason reason);

    std::atomic<bool> mBeenOnline{false};
    std::atomic<int> mReason{0};
};
