#include "OnlineRandomRig.h"

#include "FakePlatformUi.h"
#include "MemAPILibraries.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "OnlineRandomBeat.h"
#include "OnlineWatch.h"
#include "SyncTestSupport.h"
#include "TCrossingGuard.h"
#include "TLinkMap.h"
#include "TStepWatch.h"
#include "TUndoStores.h"
#include "ToralIMemAPIQObject.h"
#include "UndoEdit.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemAPILockGuard.h"
#include "MemoryGlobal.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>

using namespace synctest;
using namespace onlinetest;

namespace onlinerandom {

namespace {

struct HarnessFailure {
    std::string what;
};

// Rounds of letting questions run out, at the least; a round settles at least one question, so a
// scenario whose bound allows more questions is given as many rounds.
constexpr int kQuiesceRounds = 1000;
// More answers than the questions one desk change raises in these scenarios.
constexpr int kLateAnswers = 1000;

// The smaller model's name word, as the console's prologue stores it on both sides.
constexpr std::int32_t kModelNameES = ('-' << 24) | ('E' << 16) | ('S' << 8) | ' ';

// The bytes of a memory's parameter areas (the current data and the backup words), as they stand.
std::vector<std::uint8_t> image(CMixerMemory& memory) {
    const MemoryGlobal& areas = memory.GetMemoryGlobal();
    std::vector<std::uint8_t> out(areas.buffer1, areas.buffer1 + kMemoryBuffer1Size);
    out.insert(out.end(), areas.buffer3, areas.buffer3 + kMemoryBuffer3Size);
    return out;
}

// The 32-bit words that differ between two images: about the parameters that changed.
int changed(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    int n = 0;
    for (std::size_t i = 0; i + 4 <= std::min(before.size(), after.size()); i += 4)
        n += std::memcmp(before.data() + i, after.data() + i, 4) != 0 ? 1 : 0;
    return n;
}

class Rig {
public:
    explicit Rig(const Scenario& s) : mScenario(s) {
        goOnline(link, api, prefs, services);
        // The editor's watches (the questions', the presence's) look when the scenario's clock
        // has passed their time, never after real time.
        link->clock->holdTimers(true);
        console().enableFullMemory(true);
        // A desk's change held on the wire is not overtaken by the answers given after it.
        console().keepCableOrder(true);
        if (s.es) {
            console().setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, kModelNameES);
            const MemAPILockGuard lock(*api);
            api->memory()
                ->GetElement(elem::kBackupModelName)
                ->SetIndParamAndDirty(0, param::kBackupModelName::kModelName2, kModelNameES, 0, 0);
        }
        // The same scene and input channel entry stored on both sides, to be recalled.
        for (ToralIMemAPI* memory : {static_cast<ToralIMemAPI*>(api.get()), console().fullMemory()})
            for (int kind : {static_cast<int>(CLibraryBase::kLibScene),
                             static_cast<int>(CLibraryBase::kLibInputChannel)})
                storeCopy(*memory, kind);
        // Two presences: the editor judges a late one against the gaps it has heard, and a silence
        // before the second one online cannot be told from a slow beat.
        mBeat = std::make_unique<ConsoleBeat>(
            *link, *api, s.beatMs, [this] { quiesce(); },
            [this](bool ok, const char* what) { require(ok, what); });
        mBeat->presence();
        link->clock->advanceMicros(std::int64_t(s.beatMs) * 1000);
        mBeat->presence();
        settleMarker();
        baseline = apart();
        console().clearReceived();
        if (s.din)
            link->setDinMode(true);
        // The console keeps its beat while it reads and answers (the editor's throttle and the DIN
        // wire move the clock then).
        console().setBetweenMessages([this] { mBeat->onWire(); });
    }
    ~Rig() {
        console().setBetweenMessages(nullptr);
        console().setSilent(false);
        console().releaseHeld();
        goOffline(link, api);
    }

    SimulatedConsole& console() { return *link->console; }
    static bool writesAWord(Kind kind) {
        return kind == Kind::User || kind == Kind::Desk || kind == Kind::DeskMoved ||
               kind == Kind::DeskFlight || kind == Kind::DeskLate || kind == Kind::DeskLost;
    }

    void play(const Event& e) {
        const int reach = closureAt(e);
        const std::vector<std::uint8_t> mineBefore = editorImage(), theirsBefore = consoleImage();
        playEvent(e);
        // What the event moved on either side, its reactions included, and the closures it can
        // meet: the most a crossing of it can ask about in one round.
        mReach += reach + std::max(changed(mineBefore, editorImage()), changed(theirsBefore, consoleImage()));
        // An effect unit whose resets crossed, or that lost a message, is asked for whole: each
        // unit the events touch adds its closure to what they reach.
        if (const int unit = TLinkMap::effectUnitOf(TAddress::key(e.element, e.param, e.channel));
            unit >= 0 && writesAWord(e.kind) && !mClosuresTouched.contains(unit)) {
            mClosuresTouched.insert(unit);
            mReach += TLinkMap::effectClosure(unit).size();
        }
    }

    // Everything ends: silences, presses, holds, flights, questions; the console's beat comes on time.
    void settle() {
        mBeat->endSilence();
        release();
        endHold();
        landFlights();
        quiesce();
        mBeat->advance(mScenario.beatMs);
        quiesce();
        // The marker is no desk change of the scenario's: it comes once nothing of the editor's is
        // within its round trip (a store the throttle let go late would meet it).
        while (inFlight())
            mBeat->advance(10);
        quiesce();
        settleMarker();
    }

    QStringList newDifferences() { return newlyApart(apart(), baseline); }
    bool toldMayDiffer() { return api->stepWatch().mayDiffer() || !ui.boxes.empty(); }
    QString boxes() {
        QStringList out;
        for (const auto& b : ui.boxes)
            out << b.text;
        return out.join(QStringLiteral(" | "));
    }
    int questions() {
        int n = 0;
        for (const QByteArray& m : console().received())
            n += m.size() == NS_SyncUtil::kParamRequestSize ? 1 : 0;
        return n;
    }
    // A crossing asks for every word of the closures it meets (a link switch's: the linked words of
    // every member of the group it ties), or of what the rules moved beside the change; each event
    // starts at most one such round, and a round asks each word at most kMaxAsks times before it
    // gives the answer up as lost (an Undo or a lost answer is an event of its own, whose round
    // asks the closure again). More than that is an asking loop.
    int questionBound() const { return TCrossingGuard::kMaxAsks * mReach; }
    // A crossing or a fault happened: a word could end apart, and the editor may say so.
    bool differencePossible() const { return mDifferencePossible; }

private:
    std::int64_t now() { return link->clock->nowMs(); }
    // The words a crossing at the event can reach: its own word and what the editor has on its way
    // or in question as it comes, each with what links tie to it now and what those tie in turn
    // (the linked words of a group in motion on either side included).
    int closureAt(const Event& e) {
        QVector<TAddress::Key> seeds =
            api->crossings().allInFlight(now()) + api->crossings().openKeys() + mDeskFlights;
        if (writesAWord(e.kind))
            seeds.append(TAddress::key(e.element, e.param, e.channel));
        const MemAPILockGuard lock(*api);
        TLinkMap map(api->memory());
        QVector<int> moving;
        // (The event's own group word moves its channel too, and so does the desk's on the wire:
        // the editor judges what meets them so.)
        for (int c = 0; c < TLinkMap::groupChannels(); ++c) {
            const TAddress::Key word =
                TAddress::key(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, c);
            if (api->crossings().inFlight(word, now()) || mDeskFlights.contains(word) ||
                (writesAWord(e.kind) && e.element == elem::kGroupID_Input && e.channel == c))
                moving.append(c);
        }
        map.setGroupsInMotion(moving);
        QSet<TAddress::Key> closure;
        // (What a switch rewrites is asked as the switch's own words are, with what ties to it.)
        const auto reach = [&](TAddress::Key k) {
            closure.insert(k);
            for (TAddress::Key p : map.partnersOf(k)) {
                closure.insert(p);
                for (TAddress::Key q : map.partnersOf(p))
                    closure.insert(q);
            }
        };
        for (TAddress::Key k : seeds) {
            reach(k);
            for (TAddress::Key w : map.rewrittenBy(k) + map.pansClearedBy(k))
                reach(w);
        }
        return closure.size();
    }
    // The words apart, and the library entries the scenario stores and recalls where their images
    // differ.
    QStringList apart() {
        QStringList out = wordsApart(*api, console());
        for (int kind :
             {static_cast<int>(CLibraryBase::kLibScene), static_cast<int>(CLibraryBase::kLibInputChannel)})
            if (libraryImage(*api, kind) != libraryImage(*console().fullMemory(), kind))
                out << QStringLiteral("library %1/%2").arg(kind).arg(entry(kind));
        return out;
    }
    QByteArray libraryImage(ToralIMemAPI& memory, int kind) {
        IMemAPI::TLibData data;
        memory.MAPI_getLibInfo(kind, 0, nullptr, &data, false, 0);
        QByteArray image(static_cast<int>(data.dataSize), '\0');
        memory.MAPI_getLibData(false, kind, static_cast<short>(entry(kind)), 0, image.data(), image.size(),
                               nullptr);
        return image;
    }
    std::vector<std::uint8_t> editorImage() {
        const MemAPILockGuard lock(*api);
        return image(*api->memory());
    }
    std::vector<std::uint8_t> consoleImage() { return image(*console().memory()); }
    // A send or a recall of the editor's is within its round trip.
    bool inFlight() {
        bool raw = false, rules = false;
        api->crossings().recallsInFlight(now(), &raw, &rules);
        return raw || rules || !api->crossings().allInFlight(now()).isEmpty() ||
               api->libraries()->crossing().storeInFlight(now());
    }
    // Whatever the editor has on its way, held or in question when the next change comes is where
    // the two can cross.
    void noteCrossing() {
        if (inFlight() || api->crossings().openQuestions() > 0 || mInFlight > 0 ||
            (mHeld && !nothingToSend(*api)))
            mDifferencePossible = true;
    }

    void playEvent(const Event& e) {
        // A desk change in flight reaches the editor once the editor's sends meanwhile have gone.
        const bool user = e.kind == Kind::User || e.kind == Kind::Undo || e.kind == Kind::Redo ||
                          e.kind == Kind::UserRecall || e.kind == Kind::UserStore || e.kind == Kind::Send;
        if (!user && e.kind != Kind::Press && e.kind != Kind::Release && e.kind != Kind::Hold &&
            e.kind != Kind::DeskFlight)
            landFlights();
        const bool desk = e.kind == Kind::Desk || e.kind == Kind::DeskMoved || e.kind == Kind::DeskFlight ||
                          e.kind == Kind::DeskLate || e.kind == Kind::DeskRecall || e.kind == Kind::DeskStore;
        if (desk && !mScenario.deskInSilence)
            mBeat->endSilence();
        // Without crossings, the desk moves once the user's last send has made its round trip.
        if (desk && mScenario.faultless) {
            // The round trip runs from when the last message has left on the wire.
            mBeat->advance(TCrossingGuard::kRoundTripMs + 1);
            while (inFlight())
                mBeat->advance(10);
        }
        if (user || desk)
            noteCrossing();
        switch (e.kind) {
        case Kind::User:
            if (mHeld) {
                // Made by the model change or New Session itself: no step of the user's.
                const NoUndoStep notUndone;
                write(e);
            } else if (mPressed) {
                write(e);
                sent();
            } else {
                step([&] { write(e); });
            }
            break;
        case Kind::Undo:
        case Kind::Redo:
            // The program takes Undo and Redo only between presses (and not while a model change or
            // New Session runs).
            if (mPressed || mHeld)
                break;
            api->MAPI_performUndoRedo(e.kind == Kind::Undo);
            sent();
            break;
        case Kind::UserRecall:
            // A recall is a command of its own: the mouse that holds a control gives none.
            if (mPressed || mHeld)
                break;
            step([&] {
                api->MAPI_recallLibrary(e.element, static_cast<short>(entry(e.element)), 0, 0,
                                        IMemAPI::ePostToConsole);
            });
            break;
        case Kind::UserStore:
            if (mPressed || mHeld)
                break;
            {
                // As the library window and the scene memory store: through the entry's object, told
                // to the console as it is made (a scene's with the patch entries it links first).
                QObject* object = nullptr;
                api->MAPI_getLibInfo(e.element, static_cast<short>(entry(e.element)), &object, nullptr, false,
                                     0);
                require(object != nullptr, "no entry to store into");
                object->setProperty("lib_store", 0);
            }
            sent();
            break;
        case Kind::Press:
            if (!mPressed && !mHeld) {
                mPressed = true;
                api->undoStores().beginEdit();
            }
            break;
        case Kind::Release:
            release();
            break;
        case Kind::Hold:
            // The program holds its sends only while a model change or New Session runs, on the GUI
            // thread: no control is held then. Either empties the history.
            if (mPressed || mHeld)
                break;
            mHeld = true;
            api->MAPI_flushUndoBuffers();
            api->MAPI_setIgnoreIntermediateChanges(true);
            break;
        case Kind::Send:
            endHold();
            break;
        case Kind::Desk:
        case Kind::DeskMoved:
            console().deskChange(e.element, e.param, e.channel, e.value, e.kind == Kind::DeskMoved);
            taken();
            break;
        case Kind::DeskFlight:
            mDifferencePossible = true;
            if (!console().silent()) {
                console().holdNextMessage();
                ++mInFlight;
                mDeskFlights.append(TAddress::key(e.element, e.param, e.channel));
            }
            console().deskChange(e.element, e.param, e.channel, e.value);
            break;
        case Kind::DeskLate:
            if (!console().silent()) {
                // Every answer until the flights land: the editor may ask again meanwhile.
                console().holdNextAnswers(kLateAnswers);
                ++mInFlight;
            }
            console().deskChange(e.element, e.param, e.channel, e.value);
            taken();
            break;
        case Kind::DeskRecall:
            console().sendLibraryRecall(NS_SyncTables::transferName(e.element), entry(e.element),
                                        e.element == CLibraryBase::kLibScene ? 0 : 1);
            taken();
            break;
        case Kind::DeskStore:
            console().sendLibraryStore(NS_SyncTables::transferName(e.element), entry(e.element),
                                       e.element == CLibraryBase::kLibScene ? 0 : 1);
            taken();
            break;
        case Kind::Time:
            mBeat->advance(e.ms);
            break;
        case Kind::LoseAnswer:
            mDifferencePossible = true;
            console().loseNextParamAnswers(1);
            break;
        case Kind::LoseAsk:
            mDifferencePossible = true;
            console().loseNextParamRequests(1);
            break;
        case Kind::Silence:
            if (!console().silent())
                mDifferencePossible = true;
            mBeat->silence(e.ms, e.presence);
            break;
        case Kind::SilenceEnd:
            mBeat->endSilence();
            break;
        case Kind::DeskLost:
            console().setValue(e.element, e.param, e.channel, e.value);
            break;
        }
    }

    void write(const Event& e) {
        api->MAPI_setIndParam(static_cast<short>(e.element), static_cast<short>(e.param),
                              static_cast<short>(e.channel), e.value, ToralIMemAPI::kAllPlanes,
                              IMemAPI::ePostToConsole);
    }

    static void storeCopy(ToralIMemAPI& memory, int kind) {
        IMemAPI::TLibData data;
        memory.MAPI_getLibInfo(kind, 0, nullptr, &data, false, 0);
        const int target = entryFor(data);
        for (int source = data.firstEntry; source <= data.lastEntry; ++source) {
            if (source == target ||
                !memory.libraries()->hasValidData(kind, static_cast<std::uint16_t>(source)))
                continue;
            QByteArray image(static_cast<int>(data.dataSize), '\0');
            memory.MAPI_getLibData(false, kind, static_cast<short>(source), 0, image.data(), image.size(),
                                   nullptr);
            memory.MAPI_setLibData(kind, static_cast<short>(target), 0, image.constData(), image.size(),
                                   true);
            return;
        }
    }
    static int entryFor(const IMemAPI::TLibData& data) {
        return data.firstEntry + data.lastReadOnly + (data.firstEntry == 0 ? 1 : 0);
    }
    int entry(int kind) {
        IMemAPI::TLibData data;
        api->MAPI_getLibInfo(kind, 0, nullptr, &data, false, 0);
        return entryFor(data);
    }

    void require(bool ok, const char* what) {
        if (!ok)
            throw HarnessFailure{what};
    }
    // A user's edit as one undo step (a press, the write, the release); it has reached the console
    // before the next event (unless the console is silent), well within its round trip.
    void step(const std::function<void()>& edit) {
        api->undoStores().beginEdit();
        edit();
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
        sent();
    }
    bool online() { return IMemAPI::onlineBothWays(api->MAPI_online()); }
    void sent() {
        if (!online())
            return;
        // (Held writes wait for the hold's end.)
        if (!mHeld)
            require(waitFor([&] { return nothingToSend(*api); }), "the editor's sends never went");
        if (!console().silent())
            require(console().waitUntilIdle(), "the console never read what was sent");
    }
    // The desk's message has been taken (or is lost on a silent link).
    // What the editor does in answer (a question, and the next one its answer raises) is done too,
    // so that no reaction is left to meet the next event by the threads' timing.
    void taken() {
        for (int round = 0;; ++round) {
            require(round < 64, "the editor's reactions never ended");
            require(waitFor([&] { return console().quiet(); }), "the desk's message was never taken");
            const auto received = console().received().size();
            const quint64 changes = api->incomingChanges();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (console().quiet() && console().received().size() == received &&
                api->incomingChanges() == changes)
                return;
        }
    }
    void release() {
        if (!mPressed)
            return;
        mPressed = false;
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
        sent();
    }
    void endHold() {
        if (!mHeld)
            return;
        mHeld = false;
        api->MAPI_setIgnoreIntermediateChanges(false);
        sent();
    }
    void landFlights() {
        if (mInFlight == 0)
            return;
        sent();
        mInFlight = 0;
        mDeskFlights.clear();
        console().releaseHeld();
        taken();
    }
    // What the clock's move set off on the GUI thread has run (the watches' calls were posted
    // before this one), and what it sent has been answered.
    void reactionsDone() {
        const auto ran = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            api->qobject(), [ran] { *ran = true; }, Qt::QueuedConnection);
        require(waitFor([&] { return *ran; }), "the watches never ran");
        require(waitFor([&] { return console().quiet(); }), "the link never fell quiet");
    }
    // Until nothing waits to be sent or answered: open questions are let run out on the clock. Each
    // round asks or gives up at least one question, which the verdict holds to the design's bound:
    // the count of rounds only turns a hang into a failure.
    void quiesce() {
        const int rounds = std::max(kQuiesceRounds, questionBound());
        for (int round = 0; round < rounds; ++round) {
            const bool sending = !mHeld && online();
            if (sending)
                require(waitFor([&] { return nothingToSend(*api); }), "the editor's sends never went");
            require(waitFor([&] { return console().quiet(); }), "the link never fell quiet");
            QCoreApplication::sendPostedEvents();
            const std::int64_t due = api->crossings().nextDue();
            if (due < 0 && console().quiet() && (!sending || nothingToSend(*api)))
                return;
            if (due >= 0) {
                // Past the answer's due time, and past a look the watch armed once that had passed.
                mBeat->keepBeatTo(std::max(due + 1, now() + 1));
                reactionsDone();
            }
        }
        require(api->crossings().openQuestions() == 0, "questions stayed open");
    }
    // A marker change from the console comes after all it sent before, and the console has read
    // all the editor sent.
    void settleMarker() {
        mMarker = mMarker == 1 ? 2 : 1;
        console().sendParamChange(elem::kInputFader, 0, kMarkerChannel, mMarker);
        // Crossing a recall still on its way, the marker is asked for again once that round trip
        // is over: the clock runs on to it.
        const auto arrived = [&] {
            return editorWord(*api, elem::kInputFader, 0, kMarkerChannel) == mMarker;
        };
        for (int round = 0; round < 16 && !arrived(); ++round) {
            require(
                waitFor([&] { return arrived() || (console().quiet() && api->crossings().nextDue() >= 0); }),
                "the marker never arrived");
            const std::int64_t due = api->crossings().nextDue();
            if (!arrived() && due >= 0) {
                mBeat->keepBeatTo(std::max(due + 1, now() + 1));
                reactionsDone();
            }
        }
        require(waitFor(arrived), "the marker never arrived");
        require(console().waitUntilIdle(), "the console never read what was sent");
        require(waitFor([&] { return console().quiet(); }), "the link never fell quiet");
    }
    const Scenario mScenario;
    CMarshallDispatcher dispatcher;
    prototest::MapPrefs prefs;
    SyncClientServices services;
    FakePlatformUi ui;
    ScopedPlatformUi scopedUi{&ui};
    QStringList baseline;

public:
    std::unique_ptr<SimulatedLink> link;
    std::unique_ptr<SyncMemAPI> api;

private:
    int mMarker = 1;
    bool mPressed = false;
    bool mHeld = false; // a model change or New Session holds the editor's sends
    int mInFlight = 0;
    // The desk's changes put on the wire since the flights last landed (some may have landed since):
    // what an event meets as they come.
    QVector<TAddress::Key> mDeskFlights;
    int mReach = 0;
    QSet<int> mClosuresTouched;
    bool mDifferencePossible = false;
    std::unique_ptr<ConsoleBeat> mBeat;
};

} // namespace

Outcome play(const Scenario& s, bool trace) {
    Outcome out;
    try {
        Rig rig(s);
        for (const Event& e : s.events)
            rig.play(e);
        rig.settle();
        out.apart = rig.newDifferences();
        out.told = rig.toldMayDiffer();
        out.boxes = rig.boxes();
        out.questions = rig.questions();
        out.questionBound = rig.questionBound();
        out.differencePossible = rig.differencePossible();
        if (trace) {
            std::cout << replay(s) << "\n  -> " << rig.console().received().size()
                      << " messages to the console, " << rig.api->incomingChanges() << " changes from it, "
                      << out.questions << " questions (bound " << out.questionBound << "), apart "
                      << out.apart.join(QStringLiteral(", ")).toStdString() << (out.told ? ", told" : "")
                      << (out.differencePossible ? "" : ", nothing crossed") << "\n";
            if (const char* level = std::getenv("K9_RANDOM_ONLINE_TRACE"); level && std::string(level) == "2")
                for (const QByteArray& m : rig.console().received())
                    std::cout << "    " << m.toHex(' ').toStdString() << "\n";
        }
    } catch (const HarnessFailure& f) {
        out.hung = f.what;
    }
    return out;
}

std::string verdict(const Scenario& s) {
    const Outcome o = play(s, std::getenv("K9_RANDOM_ONLINE_TRACE") != nullptr);
    if (!o.hung.empty())
        return "hung: " + o.hung;
    if (o.questions > o.questionBound)
        return "asked " + std::to_string(o.questions) + " questions, more than the " +
               std::to_string(o.questionBound) + " its changes reach";
    if (!o.apart.isEmpty() && !o.told)
        return "apart without a word: editor:console " + o.apart.join(QStringLiteral(", ")).toStdString();
    if (o.told && !o.differencePossible)
        return "told they may differ where nothing crossed and nothing was lost: " + o.boxes.toStdString() +
               (o.apart.isEmpty() ? std::string(" (equal)")
                                  : " apart " + o.apart.join(QStringLiteral(", ")).toStdString());
    return std::string();
}

} // namespace onlinerandom
