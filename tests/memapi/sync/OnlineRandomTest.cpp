// Seeded random scenarios online against the simulated console: the editor's writes, Undo, Redo
// and recalls, the desk's changes and recalls (stored by the console's own engine, with and without
// the words its rules moved sent after them) and faults (a lost question or answer, a silence with
// and without a presence at its end, DIN timing), played at random times of the protocol clock.
// Once all has settled, both whole memories are equal word for word (raw words included) or the
// editor says that they may differ; a scenario with no fault and no crossing never says so.
// A single parameter message lost on the cable while the console's presences come on time is out
// of reach (nothing acknowledges a change): it is never drawn. A failing scenario is shrunk to its
// shortest event list and printed as a replay.
//
// K9_RANDOM_ONLINE_RUNS=N runs N scenarios per class (the fixed CI count otherwise),
// K9_RANDOM_ONLINE_SEED=S starts from another seed, K9_RANDOM_ONLINE_CLASSES=a,b runs only those
// classes, K9_RANDOM_ONLINE_STRICT=1 fails on the known open classes too, K9_RANDOM_ONLINE_REPLAY
// plays a printed replay once (OnlineRandomReplayTest) and K9_RANDOM_ONLINE_TRACE=1 prints every
// scenario played (2: with the messages the console received). tools/random-online.sh runs many
// in parallel.
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "OnlineWatch.h"
#include "SyncTestSupport.h"
#include "TCrossingGuard.h"
#include "TStepWatch.h"
#include "TUndoStores.h"
#include "ToralIMemAPIQObject.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegExp>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <rapidcheck.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace synctest;
using namespace onlinetest;

namespace onlinerandom {

// ---- Scenarios ---------------------------------------------------------------------------------

enum class Kind {
    User,       // U e/p/c=v: the user's write, a step of its own
    Undo,       // UNDO
    Redo,       // REDO
    UserRecall, // RCL kind entry: the user recalls a library entry (the scene: into the current data)
    Hold,       // HOLD: the user drags; writes are marked and wait to be sent
    Send,       // SEND: the drag ends; what waits goes out
    Desk,       // D e/p/c=v: the desk's change
    DeskMoved,  // DP e/p/c=v: the desk's change and the words its rules moved, each sent
    DeskFlight, // DF e/p/c=v: the desk's change, in flight until the editor's next sends have gone
    DeskRecall, // DRCL kind entry: a recall at the desk
    Time,       // T ms: the protocol clock moves on (the console's presences come on their beat)
    LoseAnswer, // AX: the console's next answer to a question is lost
    LoseAsk,    // QX: the editor's next question is lost on the way
    Silence,    // SIL ms P|-: the console falls silent for ms, ends with a presence or without
    SilenceEnd, // END
    // DX e/p/c=v: the desk's change lost on the cable while the console's presences stay on time.
    // No acknowledgement tells either side (Re-Synchronize settles it): never drawn, only the check
    // of the check below plays it.
    DeskLost,
};

struct Event {
    Kind kind = Kind::Time;
    int element = 0, param = 0, channel = 0, value = 0;
    int ms = 0;
    bool presence = false;
};

struct Scenario {
    std::string cls;
    bool din = false;
    int beatMs = 1000; // the console's presence interval
    bool deskInSilence = true;
    bool faultless = false;
    std::vector<Event> events;
};

std::string show(const Event& e) {
    std::ostringstream out;
    const auto address = [&](const char* tag) {
        out << tag << ' ' << e.element << '/' << e.param << '/' << e.channel << '=' << e.value;
    };
    switch (e.kind) {
    case Kind::User:
        address("U");
        break;
    case Kind::Undo:
        out << "UNDO";
        break;
    case Kind::Redo:
        out << "REDO";
        break;
    case Kind::UserRecall:
        out << "RCL " << e.element << ' ' << e.value;
        break;
    case Kind::Hold:
        out << "HOLD";
        break;
    case Kind::Send:
        out << "SEND";
        break;
    case Kind::Desk:
        address("D");
        break;
    case Kind::DeskMoved:
        address("DP");
        break;
    case Kind::DeskFlight:
        address("DF");
        break;
    case Kind::DeskRecall:
        out << "DRCL " << e.element << ' ' << e.value;
        break;
    case Kind::Time:
        out << "T " << e.ms;
        break;
    case Kind::LoseAnswer:
        out << "AX";
        break;
    case Kind::LoseAsk:
        out << "QX";
        break;
    case Kind::Silence:
        out << "SIL " << e.ms << (e.presence ? " P" : " -");
        break; // P: its end comes with a presence
    case Kind::SilenceEnd:
        out << "END";
        break;
    case Kind::DeskLost:
        address("DX");
        break;
    }
    return out.str();
}

std::string replay(const Scenario& s) {
    std::ostringstream out;
    out << "[" << s.cls << (s.din ? " DIN" : "") << " beat " << s.beatMs
        << (s.deskInSilence ? "" : ", a desk event ends a silence")
        << (s.faultless ? ", a desk event waits out the round trip" : "") << "]";
    for (const Event& e : s.events)
        out << "\n  " << show(e);
    return out.str();
}

void showValue(const Scenario& s, std::ostream& os) {
    os << replay(s);
}

// Addresses where the rules meet: mix pair 4 (mixes 5 and 6) with their faders, pans and the sends
// of inputs 1 and 2 to them, matrix pair 1, the stereo master, input pair 1 with its faders and pans,
// and an effect rack with its mount; the link groups of inputs 1 and 3 with input 3's fader.
struct Address {
    int element, param, channel;
    bool link;              // makes or removes a link, or remounts
    int groups;             // where it meets others (kMixes, ...)
    int max = -1;           // the largest value drawn where below the address's own (-1: its own)
    bool linkGroup = false; // a channel link group's word or what it links: drawn where groups are
};
enum Group { kMixes = 1, kMatrices = 2, kStereo = 4, kInputs = 8, kRack = 16 };

const std::vector<Address>& addresses() {
    static const std::vector<Address> all = {
        {elem::kMixFader, 0, 4, false, kMixes},
        {elem::kMixFader, 0, 5, false, kMixes},
        {elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 4, false, kMixes},
        {elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 5, false, kMixes},
        {elem::kInputToMix, param::kInputToMix::kMix5Level, 0, false, kMixes | kInputs},
        {elem::kInputToMix, param::kInputToMix::kMix6Level, 0, false, kMixes | kInputs},
        {elem::kInputToMix, param::kInputToMix::kMix6Level, 1, false, kMixes | kInputs},
        {elem::kMatrixFader, 0, 0, false, kMatrices},
        {elem::kMatrixFader, 0, 1, false, kMatrices},
        {elem::kStereoFader, 0, 0, false, kStereo},
        {elem::kStereoFader, 0, 1, false, kStereo},
        {elem::kInputFader, 0, 0, false, kInputs},
        {elem::kInputFader, 0, 1, false, kInputs},
        {elem::kInputPan, param::kInputPan::kChannelPan, 0, false, kInputs},
        {elem::kInputPan, param::kInputPan::kChannelPan, 1, false, kInputs},
        {elem::kEffect, param::kEffect::kEffectParam1, 0, false, kRack},
        {elem::kEffect, param::kEffect::kEffectMix, 0, false, kRack},
        {elem::kMixPair, param::kMixPair::kPair, 4, true, kMixes},
        {elem::kMatrixPair, param::kMixPair::kPair, 0, true, kMatrices},
        {elem::kInputPair, param::kInputPair::kPair, 0, true, kInputs},
        {elem::kRackMount, param::kRackMount::kRackMountType, 0, true, kRack},
        // Groups A and B only, so that the two inputs meet in one often.
        {elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 0, true, kInputs, 2, true},
        {elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 2, true, kInputs, 2, true},
        {elem::kInputFader, 0, 2, false, kInputs, -1, true},
    };
    return all;
}

struct Range {
    int min, max;
};

// The ranges of the addresses, as a memory interface offline answers them.
const std::vector<Range>& ranges() {
    static const std::vector<Range> all = [] {
        testApp();
        ToralIMemAPI probe;
        std::vector<Range> out;
        for (const Address& a : addresses()) {
            const auto e = static_cast<short>(a.element), p = static_cast<short>(a.param),
                       c = static_cast<short>(a.channel);
            const int max = probe.MAPI_getIndParamMax(e, p, c, nullptr);
            out.push_back(
                {probe.MAPI_getIndParamMin(e, p, c, nullptr), a.max >= 0 ? std::min(a.max, max) : max});
        }
        return out;
    }();
    return all;
}

// A class of scenarios: which events its generator draws, and how often.
struct ScenarioClass {
    const char* name;
    const char* what;
    std::vector<std::pair<Kind, int>> weights;
    bool links = false; // pair and link switches and remounts among the addresses
    bool din = false;
    int beatMs = 1000;
    bool faultless = false;    // no fault, no crossing: never told that the two may differ
    bool deskInSilence = true; // else a desk event ends the silence first (the user edits into it alone)
    bool linkGroups = false;   // channel link groups among the addresses
};

const std::vector<std::pair<Kind, int>> kWrites = {{Kind::User, 8}, {Kind::Desk, 4}, {Kind::Time, 3}};
const std::vector<std::pair<Kind, int>> kUndo = {{Kind::Undo, 2}, {Kind::Redo, 1}};
const std::vector<std::pair<Kind, int>> kEdits = {
    {Kind::User, 8}, {Kind::Undo, 2}, {Kind::Redo, 1}, {Kind::Desk, 4}, {Kind::Time, 3}};
// The desk's change followed by the words its rules moved.
const std::vector<std::pair<Kind, int>> kMoved = {{Kind::DeskMoved, 2}};
const std::vector<std::pair<Kind, int>> kEditsAndDesk = {{Kind::User, 8},      {Kind::Undo, 2},
                                                         {Kind::Redo, 1},      {Kind::Desk, 4},
                                                         {Kind::DeskMoved, 2}, {Kind::Time, 3}};
const std::vector<std::pair<Kind, int>> kRecalls = {{Kind::UserRecall, 1}, {Kind::DeskRecall, 1}};
const std::vector<std::pair<Kind, int>> kFlights = {{Kind::DeskFlight, 8}};
const std::vector<std::pair<Kind, int>> kDrags = {{Kind::Hold, 2}, {Kind::Send, 1}};
const std::vector<std::pair<Kind, int>> kLosses = {{Kind::LoseAnswer, 2}, {Kind::LoseAsk, 2}};
const std::vector<std::pair<Kind, int>> kSilences = {{Kind::Silence, 2}, {Kind::SilenceEnd, 2}};

std::vector<std::pair<Kind, int>> with(std::initializer_list<std::vector<std::pair<Kind, int>>> parts) {
    std::vector<std::pair<Kind, int>> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<ScenarioClass>& classes() {
    static const std::vector<ScenarioClass> all = {
        {"clean", "writes, recalls and desk changes one after another", with({kWrites, kMoved, kRecalls}),
         false, false, 1000, true},
        {"clean-links", "the same with pair, link and mount switches", with({kWrites, kRecalls}), true, false,
         1000, true},
        {"clean-undo", "writes, Undo, Redo, recalls and desk changes one after another, links among them",
         with({kEditsAndDesk, kRecalls}), true, false, 1000, true},
        {"crossing", "desk changes in flight and drags meeting the user's writes",
         with({kEditsAndDesk, kFlights, kDrags})},
        {"crossing-links",
         "desk changes in flight meeting the user's writes, pair, link and mount switches among them",
         with({kEdits, kFlights}), true},
        {"drag-links", "drags meeting desk changes, pair, link and mount switches among them",
         with({kEdits, kDrags}), true},
        {"crossing-recall", "recalls on either side meeting changes in flight",
         with({kEditsAndDesk, kFlights, kDrags, kRecalls})},
        {"recall-links", "the same with pair, link and mount switches",
         with({kEditsAndDesk, kFlights, kDrags, kRecalls}), true},
        {"lost", "questions and answers lost among crossings",
         with({kEditsAndDesk, kFlights, kDrags, kLosses})},
        {"silence",
         "silences of 0.5 to 6 s with and without a presence at the end, the user editing into them",
         with({kEditsAndDesk, kSilences}), false, false, 1000, false, false},
        {"silence-links", "the same with pair, link and mount switches", with({kEdits, kSilences}), true,
         false, 1000, false, false},
        {"silence-desk", "desk changes made during silences", with({kEditsAndDesk, kSilences})},
        {"moved-links", "desk pair, link and mount switches with the words their rules moved sent after them",
         with({kEdits, kMoved, kMoved, kMoved}), true},
        {"silence-recall", "recalls on either side into silences", with({kEditsAndDesk, kSilences, kRecalls}),
         false, false, 1000, false, false},
        {"din", "crossings and silences over a DIN link", with({kEditsAndDesk, kFlights, kDrags, kSilences}),
         false, true, 1000, false, false},
        {"beat-400", "a console whose presence comes every 400 ms", with({kEditsAndDesk, kSilences}), false,
         false, 400, false, false},
        {"beat-1020", "a console whose presence comes every 1020 ms", with({kEditsAndDesk, kSilences}), false,
         false, 1020, false, false},
        {"crossing-groups",
         "writes, Undo and desk changes in flight with inputs joining and leaving channel link groups",
         with({kEdits, kFlights}), true, false, 1000, false, true, true},
    };
    return all;
}

// ---- Known open classes ---------------------------------------------------------------------------
// Classes in which a seed still finds the two sides apart without a word, with the shortest replay
// found. In a default run such a class is played without shrinking and a failure prints the scenario
// and the replay below, without failing the test; K9_RANDOM_ONLINE_STRICT=1 fails on it and shrinks.
// An entry leaves the table with the mend of its fault, its replay kept as a row of the online tests.
struct KnownOpen {
    const char* cls;
    const char* why;
    const char* replay; // shrunk, as found
};
const std::vector<KnownOpen> kKnownOpen = {};

const KnownOpen* knownOpen(const std::string& cls) {
    for (const KnownOpen& k : kKnownOpen)
        if (cls == k.cls)
            return &k;
    return nullptr;
}

rc::Gen<Event> addressEvent(Kind kind, bool links, bool linkGroups, int focus) {
    // Where links are drawn, a link switch is about as likely as any other change: that is where the
    // rules meet.
    std::vector<int> pool;
    for (int i = 0; i < static_cast<int>(addresses().size()); ++i) {
        const Address& a = addresses()[static_cast<std::size_t>(i)];
        const bool link = a.link;
        if ((links || !link) && (linkGroups || !a.linkGroup) && (focus == 0 || (a.groups & focus) != 0))
            pool.insert(pool.end(), link ? 8 : 1, i);
    }
    return rc::gen::mapcat(rc::gen::elementOf(pool), [kind](int i) {
        const Address a = addresses()[static_cast<std::size_t>(i)];
        const Range r = ranges()[static_cast<std::size_t>(i)];
        return rc::gen::map(rc::gen::inRange(r.min, r.max + 1), [kind, a](int v) {
            Event e;
            e.kind = kind;
            e.element = a.element;
            e.param = a.param;
            e.channel = a.channel;
            e.value = v;
            return e;
        });
    });
}

// Recalls: the scene into the current data, or an input channel library entry into input 1.
rc::Gen<Event> recallEvent(Kind kind) {
    return rc::gen::map(rc::gen::element(0, 1), [kind](int which) {
        Event e;
        e.kind = kind;
        e.element = which == 0 ? CLibraryBase::kLibScene : CLibraryBase::kLibInputChannel;
        return e;
    });
}

rc::Gen<Event> eventOf(Kind kind, bool links, bool linkGroups, int focus) {
    switch (kind) {
    case Kind::User:
    case Kind::Desk:
    case Kind::DeskMoved:
    case Kind::DeskFlight:
        return addressEvent(kind, links, linkGroups, focus);
    case Kind::UserRecall:
    case Kind::DeskRecall:
        return recallEvent(kind);
    case Kind::Time:
        return rc::gen::map(rc::gen::inRange(1, 1500), [](int ms) {
            Event e;
            e.kind = Kind::Time;
            e.ms = ms;
            return e;
        });
    case Kind::Silence:
        return rc::gen::map(rc::gen::pair(rc::gen::inRange(500, 6001), rc::gen::arbitrary<bool>()),
                            [](std::pair<int, bool> p) {
                                Event e;
                                e.kind = Kind::Silence;
                                e.ms = p.first;
                                e.presence = p.second;
                                return e;
                            });
    default: {
        Event e;
        e.kind = kind;
        return rc::gen::just(e);
    }
    }
}

constexpr int kMaxEvents = 14;

rc::Gen<Scenario> scenarioOf(const ScenarioClass& cls) {
    // Most scenarios keep to one group of addresses, where the user's and the desk's changes meet
    // often; some range over all.
    return rc::gen::mapcat(
        rc::gen::element<int>(kMixes, kMatrices, kStereo, kInputs, kRack, 0), [&cls](int focus) {
            // An event kind drawn by its weight (shrinking leans towards the first kinds: the user's writes).
            std::vector<rc::Gen<Event>> kinds;
            std::vector<int> upTo;
            int total = 0;
            for (const auto& w : cls.weights) {
                kinds.push_back(eventOf(w.first, cls.links, cls.linkGroups, focus));
                upTo.push_back(total += w.second);
            }
            // Drawn at full size: the size bounds only how many events a scenario has.
            const rc::Gen<Event> one =
                rc::gen::resize(100, rc::gen::mapcat(rc::gen::inRange(0, total), [kinds, upTo](int r) {
                                    std::size_t i = 0;
                                    while (r >= upTo[i])
                                        ++i;
                                    return kinds[i];
                                }));
            const std::string name = cls.name;
            const bool din = cls.din;
            const int beat = cls.beatMs;
            const bool deskInSilence = cls.deskInSilence;
            const bool faultless = cls.faultless;
            return rc::gen::map(
                rc::gen::resize(kMaxEvents, rc::gen::nonEmpty(rc::gen::container<std::vector<Event>>(one))),
                [name, din, beat, deskInSilence, faultless](std::vector<Event> events) {
                    Scenario s;
                    s.deskInSilence = deskInSilence;
                    s.faultless = faultless;
                    s.cls = name;
                    s.din = din;
                    s.beatMs = beat;
                    s.events = std::move(events);
                    return s;
                });
        });
}

// ---- The rig: the editor online to the simulated console ----------------------------------------

struct HarnessFailure {
    std::string what;
};

class Rig {
public:
    explicit Rig(const Scenario& s) : mScenario(s) {
        goOnline(link, api, prefs, services);
        // The editor's watches (the questions', the presence's) look when the scenario's clock
        // has passed their time, never after real time.
        link->clock->holdTimers(true);
        console().enableFullMemory(true);
        // The same scene and input channel entry stored on both sides, to be recalled.
        for (ToralIMemAPI* memory : {static_cast<ToralIMemAPI*>(api.get()), console().fullMemory()})
            for (int kind : {static_cast<int>(CLibraryBase::kLibScene),
                             static_cast<int>(CLibraryBase::kLibInputChannel)})
                storeCopy(*memory, kind);
        // Two presences: the editor judges a late one against the gaps it has heard, and a silence
        // before the second one online cannot be told from a slow beat.
        presence();
        link->clock->advanceMicros(std::int64_t(s.beatMs) * 1000);
        presence();
        settleMarker();
        baseline = wordsApart(*api, console());
        console().clearReceived();
        if (s.din)
            link->setDinMode(true);
    }
    ~Rig() {
        console().setSilent(false);
        console().releaseHeld();
        goOffline(link, api);
    }

    SimulatedConsole& console() { return *link->console; }

    void play(const Event& e) {
        // A desk change in flight reaches the editor once the editor's sends meanwhile have gone.
        const bool user = e.kind == Kind::User || e.kind == Kind::Undo || e.kind == Kind::Redo ||
                          e.kind == Kind::UserRecall;
        if (!user && e.kind != Kind::Hold && e.kind != Kind::Send && e.kind != Kind::DeskFlight)
            landFlights();
        const bool desk = e.kind == Kind::Desk || e.kind == Kind::DeskMoved || e.kind == Kind::DeskFlight ||
                          e.kind == Kind::DeskRecall;
        if (desk && !mScenario.deskInSilence)
            endSilence();
        // Without crossings, the desk moves once the user's last send has made its round trip.
        if (desk && mScenario.faultless) {
            // The round trip runs from when the last message has left on the wire.
            advance(TCrossingGuard::kRoundTripMs + 1);
            while (inFlight())
                advance(10);
        }
        switch (e.kind) {
        case Kind::User:
            step([&] {
                api->MAPI_setIndParam(static_cast<short>(e.element), static_cast<short>(e.param),
                                      static_cast<short>(e.channel), e.value, ToralIMemAPI::kAllPlanes,
                                      IMemAPI::ePostToConsole);
            });
            break;
        case Kind::Undo:
        case Kind::Redo:
            api->MAPI_performUndoRedo(e.kind == Kind::Undo);
            sent();
            break;
        case Kind::UserRecall:
            step([&] {
                api->MAPI_recallLibrary(e.element, static_cast<short>(entry(e.element)), 0, 0,
                                        IMemAPI::ePostToConsole);
            });
            break;
        case Kind::Hold:
            if (!mHolding) {
                mHolding = true;
                api->MAPI_setIgnoreIntermediateChanges(true);
            }
            break;
        case Kind::Send:
            release();
            break;
        case Kind::Desk:
        case Kind::DeskMoved:
            console().deskChange(e.element, e.param, e.channel, e.value, e.kind == Kind::DeskMoved);
            taken();
            break;
        case Kind::DeskFlight:
            if (!console().silent()) {
                console().holdNextMessage();
                ++mInFlight;
            }
            console().deskChange(e.element, e.param, e.channel, e.value);
            break;
        case Kind::DeskRecall:
            console().sendLibraryRecall(NS_SyncTables::transferName(e.element), entry(e.element),
                                        e.element == CLibraryBase::kLibScene ? 0 : 1);
            taken();
            break;
        case Kind::Time:
            advance(e.ms);
            break;
        case Kind::LoseAnswer:
            console().loseNextParamAnswers(1);
            break;
        case Kind::LoseAsk:
            console().loseNextParamRequests(1);
            break;
        case Kind::Silence:
            if (!console().silent()) {
                // A silence swallows at least one presence: a shorter one only loses messages while
                // the presences come on time, which nothing on the link can tell.
                console().setSilent(true);
                mSilenceEnd = std::max(now() + e.ms, mNextBeat + 1);
                mPresenceAtEnd = e.presence;
            }
            break;
        case Kind::SilenceEnd:
            endSilence();
            break;
        case Kind::DeskLost:
            console().setValue(e.element, e.param, e.channel, e.value);
            break;
        }
    }

    // Everything ends: silences, drags, flights, questions; the console's beat comes on time.
    void settle() {
        endSilence();
        release();
        landFlights();
        quiesce();
        advance(mScenario.beatMs);
        quiesce();
        settleMarker();
    }

    QStringList newDifferences() { return newlyApart(wordsApart(*api, console()), baseline); }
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
    // Questions far beyond what the scenario's changes reach: answers asked about again in a loop
    // (each crossing asks for a few addresses, a link group's for a few dozen).
    bool askedInALoop(std::size_t events) { return questions() > 100 + 30 * static_cast<int>(events); }

private:
    std::int64_t now() { return link->clock->nowMs(); }
    // A send or a recall of the editor's is within its round trip.
    bool inFlight() {
        bool raw = false, rules = false;
        api->crossings().recallsInFlight(now(), &raw, &rules);
        return raw || rules || !api->crossings().allInFlight(now()).isEmpty();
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
    // A user's edit as one undo step; it has reached the console before the next event (unless
    // dragging or the console is silent).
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
        // A drag holds the marked writes back, not a command that went at once (a recall): the
        // console reads that before the next event, as it would long before the desk moves again.
        if (!mHolding)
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
        if (!mHolding)
            return;
        mHolding = false;
        api->MAPI_setIgnoreIntermediateChanges(false);
        for (const Address& a : addresses())
            api->notifyTaskObject(a.element, false);
        sent();
    }
    void landFlights() {
        if (mInFlight == 0)
            return;
        if (!mHolding)
            sent();
        mInFlight = 0;
        console().releaseHeld();
        taken();
    }
    void presence() {
        QSignalSpy taken(api->qobject(), SIGNAL(onlineChanged(bool)));
        console().sendPresence();
        require(waitFor([&] { return !taken.isEmpty(); }), "a presence was never taken");
        // The presence time-out is taken here (moveTo), at the protocol clock's time the watch takes.
        api->qobject()->stopPresenceWatch();
        mLastPresence = now();
        mNextBeat = mLastPresence + mScenario.beatMs;
    }
    void moveTo(std::int64_t ms) {
        if (ms <= now())
            return;
        // A console silent for the presence time-out is taken as gone, as the timer would.
        if (console().silent() && !mDeclaredGone &&
            ms >= mLastPresence + ToralIMemAPIQObject::kPresenceTimeoutMs) {
            link->clock->advanceMicros((mLastPresence + ToralIMemAPIQObject::kPresenceTimeoutMs - now()) *
                                       1000);
            api->qobject()->consoleNotResponding();
            mDeclaredGone = true;
        }
        if (ms > now())
            link->clock->advanceMicros((ms - now()) * 1000);
    }
    // The clock moves on; a console that is not silent sends its presence on its beat.
    void advance(int ms) {
        const std::int64_t target = now() + ms;
        while (!console().silent() && mNextBeat <= target) {
            moveTo(mNextBeat);
            presence();
            quiesce();
        }
        moveTo(target);
    }
    void endSilence() {
        if (!console().silent())
            return;
        moveTo(mSilenceEnd);
        console().setSilent(false);
        mDeclaredGone = false;
        // The console's beat goes on where it was: its first presence comes on it, at once or after
        // what comes next.
        while (mNextBeat < now())
            mNextBeat += mScenario.beatMs;
        if (mPresenceAtEnd) {
            moveTo(mNextBeat);
            presence();
        }
        quiesce();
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
    // Until nothing waits to be sent or answered: open questions are let run out on the clock.
    void quiesce() {
        for (int round = 0; round < 16; ++round) {
            const bool sending = !mHolding && online();
            if (sending)
                require(waitFor([&] { return nothingToSend(*api); }), "the editor's sends never went");
            require(waitFor([&] { return console().quiet(); }), "the link never fell quiet");
            QCoreApplication::sendPostedEvents();
            const std::int64_t due = api->crossings().nextDue();
            if (due < 0 && console().quiet() && (!sending || nothingToSend(*api)))
                return;
            if (due >= 0) {
                // Past the answer's due time, and past a look the watch armed once that had passed.
                link->clock->advanceMicros((std::max(due + 1, now() + 1) - now()) * 1000);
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
                link->clock->advanceMicros((std::max(due + 1, now() + 1) - now()) * 1000);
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
    bool mHolding = false;
    int mInFlight = 0;
    std::int64_t mLastPresence = 0, mNextBeat = 0, mSilenceEnd = 0;
    bool mPresenceAtEnd = false, mDeclaredGone = false;
};

// Plays the scenario and says what is wrong at its end; empty when the invariant holds.
std::string verdict(const Scenario& s, const ScenarioClass& cls) {
    try {
        Rig rig(s);
        for (const Event& e : s.events)
            rig.play(e);
        rig.settle();
        const QStringList apart = rig.newDifferences();
        if (std::getenv("K9_RANDOM_ONLINE_TRACE"))
            std::cout << replay(s) << "\n  -> " << rig.console().received().size()
                      << " messages to the console, " << rig.api->incomingChanges() << " changes from it, "
                      << rig.questions() << " questions, apart "
                      << apart.join(QStringLiteral(", ")).toStdString()
                      << (rig.toldMayDiffer() ? ", told" : "") << "\n";
        if (std::getenv("K9_RANDOM_ONLINE_TRACE") &&
            std::string(std::getenv("K9_RANDOM_ONLINE_TRACE")) == "2")
            for (const QByteArray& m : rig.console().received())
                std::cout << "    " << m.toHex(' ').toStdString() << "\n";
        const bool told = rig.toldMayDiffer();
        if (rig.askedInALoop(s.events.size()))
            return "asked " + std::to_string(rig.questions()) + " questions";
        if (!apart.isEmpty() && !told)
            return "apart without a word: editor:console " + apart.join(QStringLiteral(", ")).toStdString();
        if (cls.faultless && told)
            return "told they may differ with no fault and no crossing: " + rig.boxes().toStdString() +
                   (apart.isEmpty() ? std::string(" (equal)")
                                    : " apart " + apart.join(QStringLiteral(", ")).toStdString());
        return std::string();
    } catch (const HarnessFailure& f) {
        return "hung: " + f.what;
    }
}

// ---- Runs ----------------------------------------------------------------------------------------

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

bool selected(const char* cls) {
    const char* list = std::getenv("K9_RANDOM_ONLINE_CLASSES");
    if (!list || !*list)
        return true;
    const QStringList names = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return names.contains(QString::fromLatin1(cls));
}

// Scenarios per class in CI, measured to keep the whole run within about a minute under the
// sanitizers on two busy cores.
constexpr int kCiRunsPerClass = 12;
constexpr int kCiSeed = 9191;

class OnlineRandomTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(OnlineRandomTest, BothSidesEqualOrTheEditorSaysTheyMayDiffer) {
    const ScenarioClass& cls = classes()[GetParam()];
    if (!selected(cls.name))
        GTEST_SKIP() << "not among K9_RANDOM_ONLINE_CLASSES";
    const KnownOpen* open = knownOpen(cls.name);
    const bool strict = envInt("K9_RANDOM_ONLINE_STRICT", 0) != 0;
    rc::detail::TestParams params;
    params.seed = static_cast<std::uint64_t>(envInt("K9_RANDOM_ONLINE_SEED", kCiSeed)) * 131 + GetParam();
    params.maxSuccess = envInt("K9_RANDOM_ONLINE_RUNS", kCiRunsPerClass);
    params.maxSize = kMaxEvents;
    params.disableShrinking = open && !strict;
    rc::detail::TestMetadata metadata;
    metadata.id = std::string("OnlineRandom/") + cls.name;
    metadata.description = cls.what;
    const auto result = rc::detail::checkProperty(rc::detail::toProperty([&cls] {
                                                      const Scenario s = *scenarioOf(cls);
                                                      const std::string wrong = verdict(s, cls);
                                                      if (!wrong.empty())
                                                          RC_FAIL(wrong + "\nreplay:\n" + replay(s));
                                                  }),
                                                  metadata, params);
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    if (result.template is<rc::detail::SuccessResult>()) {
        std::cout << cls.name << ": " << params.maxSuccess << " scenarios clean (seed " << params.seed
                  << ")\n";
        return;
    }
    if (open && !strict) {
        std::cout << "KNOWN OPEN " << cls.name << " (" << open->why << "), shrunk before:\n  " << open->replay
                  << "\nthis run:\n"
                  << message.str() << "\n";
        return;
    }
    FAIL() << cls.name << ": " << message.str();
}

// The check itself: a desk change the editor never heard of leaves the two apart without a word, and
// the verdict says so.
TEST(OnlineRandomCheckTest, ADeskChangeLostOnTheCableIsSeen) {
    Event lost;
    lost.kind = Kind::DeskLost;
    lost.element = elem::kMixFader;
    lost.channel = 5;
    lost.value = 425;
    Event write = lost;
    write.kind = Kind::User;
    write.channel = 4;
    Scenario s;
    s.cls = "check";
    s.events = {write, lost};
    const std::string wrong = verdict(s, classes().front());
    EXPECT_NE(wrong.find("apart without a word"), std::string::npos) << wrong;
    EXPECT_NE(wrong.find(QStringLiteral("%1/0/5 0:425").arg(elem::kMixFader).toStdString()),
              std::string::npos)
        << wrong;
    EXPECT_EQ(show(lost), "DX 77/0/5=425");
}

// A replay as printed (events one a line or split by ';', the class line optional), played once:
// K9_RANDOM_ONLINE_REPLAY="U 33/0/4=1; HOLD; ..." with K9_RANDOM_ONLINE_CLASSES naming its class.
Scenario parse(const std::string& text, const ScenarioClass& cls) {
    Scenario s;
    s.cls = cls.name;
    s.din = cls.din;
    s.beatMs = cls.beatMs;
    s.deskInSilence = cls.deskInSilence;
    s.faultless = cls.faultless;
    const QStringList lines =
        QString::fromStdString(text).split(QRegExp(QStringLiteral("[;\\n]")), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')))
            continue;
        const QStringList words = line.split(QRegExp(QStringLiteral("[ /=]")), Qt::SkipEmptyParts);
        const QString tag = words.value(0);
        Event e;
        static const std::vector<std::pair<const char*, Kind>> tags = {
            {"U", Kind::User},          {"UNDO", Kind::Undo},    {"REDO", Kind::Redo},
            {"RCL", Kind::UserRecall},  {"HOLD", Kind::Hold},    {"SEND", Kind::Send},
            {"D", Kind::Desk},          {"DP", Kind::DeskMoved}, {"DF", Kind::DeskFlight},
            {"DRCL", Kind::DeskRecall}, {"T", Kind::Time},       {"AX", Kind::LoseAnswer},
            {"QX", Kind::LoseAsk},      {"SIL", Kind::Silence},  {"END", Kind::SilenceEnd},
            {"DX", Kind::DeskLost}};
        bool known = false;
        for (const auto& t : tags)
            if (tag == QLatin1String(t.first)) {
                e.kind = t.second;
                known = true;
            }
        if (!known)
            throw std::runtime_error("unknown event: " + line.toStdString());
        if (words.size() >= 5) {
            e.element = words[1].toInt();
            e.param = words[2].toInt();
            e.channel = words[3].toInt();
            e.value = words[4].toInt();
        } else if (e.kind == Kind::UserRecall || e.kind == Kind::DeskRecall) {
            e.element = words.value(1).toInt();
            e.value = words.value(2).toInt();
        } else if (words.size() >= 2) {
            e.ms = words[1].toInt();
            e.presence = words.value(2) == QLatin1String("P");
        }
        s.events.push_back(e);
    }
    return s;
}

TEST(OnlineRandomReplayTest, PlaysAReplayGiven) {
    const char* text = std::getenv("K9_RANDOM_ONLINE_REPLAY");
    if (!text || !*text)
        GTEST_SKIP() << "no K9_RANDOM_ONLINE_REPLAY";
    const char* name = std::getenv("K9_RANDOM_ONLINE_CLASSES");
    const ScenarioClass* cls = &classes().front();
    for (const ScenarioClass& c : classes())
        if (name && QString::fromLatin1(name) == QLatin1String(c.name))
            cls = &c;
    const Scenario s = parse(text, *cls);
    std::cout << replay(s) << "\n";
    const std::string wrong = verdict(s, *cls);
    EXPECT_EQ(wrong, std::string());
}

// Scenarios the random runs found, as shrunk, kept once their fault was mended: each ends with the
// two equal, or (where no question reads the word apart) with the user told that they may differ.
struct FoundScenario {
    const char* name;
    const char* cls;
    const char* replay;
    bool equal;         // else told
    int questions = -1; // the questions the editor asks, where counted
};

void PrintTo(const FoundScenario& row, std::ostream* out) {
    *out << row.cls << ": " << row.replay;
}

class FoundScenarioTest : public ::testing::TestWithParam<FoundScenario> {};

TEST_P(FoundScenarioTest, EndsEqualOrTold) {
    const FoundScenario& row = GetParam();
    const ScenarioClass* cls = nullptr;
    for (const ScenarioClass& c : classes())
        if (QLatin1String(row.cls) == QLatin1String(c.name))
            cls = &c;
    ASSERT_NE(cls, nullptr) << row.cls;
    const Scenario s = parse(row.replay, *cls);
    Rig rig(s);
    for (const Event& e : s.events)
        rig.play(e);
    rig.settle();
    const QStringList apart = rig.newDifferences();
    EXPECT_FALSE(rig.askedInALoop(s.events.size())) << rig.questions() << " questions";
    if (row.questions >= 0)
        EXPECT_EQ(rig.questions(), row.questions);
    if (row.equal) {
        EXPECT_EQ(apart, QStringList());
        EXPECT_FALSE(rig.toldMayDiffer()) << rig.boxes().toStdString();
    } else {
        EXPECT_TRUE(rig.toldMayDiffer()) << apart.join(QLatin1Char(' ')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Found, FoundScenarioTest,
    ::testing::Values(
        // The desk's fader sent twice in flight as the user's scene recall leaves: the second may be
        // its change from before the recall, not the answer; the backup word keeps the desk's value.
        FoundScenario{"DeskFaderTwiceOverARecall", "crossing-recall", "DF 94/0/0=0; DF 94/0/0=1; RCL 0 0",
                      true},
        FoundScenario{"DeskStereoFaderTwiceOverARecall", "crossing-recall",
                      "DF 108/0/1=0; DF 108/0/1=1; RCL 0 0", true},
        FoundScenario{"DeskPanTwiceOverARecall", "crossing-recall", "DF 49/1/1=-63; DF 49/1/1=-63; RCL 0 0",
                      true},
        // An Undo of a fader write a drag still holds: the console holds the value it goes back to.
        FoundScenario{"UndoOfAHeldFaderAfterARecall", "crossing-recall",
                      "U 77/0/5=1; HOLD; RCL 0 0; U 77/0/5=2; UNDO", true},
        FoundScenario{"UndoOfAHeldInputFaderAfterARecall", "crossing-recall",
                      "HOLD; U 50/0/0=1; RCL 0 0; U 50/0/0=1; UNDO", true},
        // ...and the partner its rule moved on the desk's pair.
        FoundScenario{"UndoOfAHeldFaderOnTheDesksPair", "drag-links",
                      "HOLD; D 94/0/0=1; D 36/0/0=1; U 94/0/0=0; UNDO", true},
        // ...and nothing goes out: the desk's change there, in flight, stays at the console.
        FoundScenario{"UndoOfAHeldFaderUnderTheDesksInFlight", "crossing-recall",
                      "U 94/0/0=1; HOLD; RCL 0 0; DF 94/0/0=1; U 94/0/0=1; UNDO", true},
        // ...unless an earlier value of the fader still waits to go before a pair switch held with it;
        FoundScenario{"UndoOfAHeldFaderWithAnEarlierValueWaiting", "drag-links",
                      "HOLD; U 94/0/1=1; U 36/0/0=1; U 94/0/1=1; UNDO", true},
        // ...and a partner moved only by the fader's rule on a held pair keeps what the Undo restored.
        FoundScenario{"UndoOfAHeldFaderOnAHeldPair", "drag-links",
                      "HOLD; U 36/0/0=1; U 94/0/0=1; U 94/0/0=0; UNDO", true},
        // ...unless the desk's change there is still asked about.
        // ...or the desk's change has since told what the console holds there.
        FoundScenario{"UndoOfAHeldFaderTheDeskMovedTheSame", "crossing", "HOLD; U 94/0/0=1; D 94/0/0=1; UNDO",
                      true},
        FoundScenario{"UndoOfAHeldFaderTheDeskMovedInFlight", "crossing",
                      "DF 94/0/0=1; HOLD; U 94/0/0=1; D 94/0/1=0; UNDO", true},
        // ...or moved its link partner there (the stereo faders).
        FoundScenario{"UndoOfAHeldStereoFaderTheDeskMovedThePartnerOf", "crossing",
                      "HOLD; U 108/0/1=1; D 108/0/0=1; UNDO", true},
        // An Undo of a fader after the held pair switch over it was taken back: the switch still goes
        // out on and off, its copy before the fader, which the console then takes as no change.
        FoundScenario{"UndoOfAFaderBehindAHeldPairOnAndOff", "drag-links",
                      "U 94/0/1=1; HOLD; U 36/0/0=1; UNDO; UNDO", true},
        // The user's input entry recall leaves while the fader the desk's recall met is asked about: the
        // recall wrote the backup word from the fader as the console held it.
        FoundScenario{"UsersRecallWhileAHeldFaderIsAskedAbout", "crossing-recall",
                      "HOLD; U 50/0/0=1; DRCL 0 0; RCL 3 0", false},
        // The user's pair on and off, then a send of the user's under a drag, and the desk's on it.
        FoundScenario{"DesksSendOverTheUsersHeldSendAfterPairOnAndOff", "drag-links",
                      "HOLD; U 33/0/4=1; U 33/0/4=0; U 66/17/0=1; D 66/17/0=1", true},
        // The desk's send while the user's send to the partner bus and pair switch wait: the user's
        // goes out before the switch, on no link, and carries nothing back; the desk's is asked for once
        // they have gone.
        FoundScenario{"DesksSendUnderTheUsersHeldSendAndPairOn", "drag-links",
                      "HOLD; U 66/20/0=1; U 33/0/4=1; D 66/17/0=1", true},
        // The desk recalls a scene while the user's fader waits with the value the recall leaves: the
        // console's recall wrote the backup word from the fader it held, which no question reads.
        FoundScenario{"DeskRecallOverAHeldFaderTakenBack", "crossing-recall",
                      "HOLD; U 50/0/1=1; D 49/1/0=-63; UNDO; DRCL 0 0", false},
        FoundScenario{"UndoOfAHeldFaderOverTheDesksAfterARecall", "crossing-recall",
                      "HOLD; RCL 0 0; D 94/0/1=1; U 94/0/1=1; UNDO", true},
        // A command that went at once while a drag holds the writes (the recall) reaches the console
        // before the desk moves again.
        FoundScenario{"DeskStereoFaderAfterARecallUnderADrag", "crossing-recall",
                      "HOLD; RCL 0 0; T 510; D 108/0/0=1", true},
        // The user's pair switch copies over a fader both sides moved, before its answer.
        FoundScenario{"UsersPairOnOverAMixFaderInDispute", "silence-links",
                      "U 77/0/5=1; D 77/0/5=0; U 33/0/4=1; T 517", false},
        FoundScenario{"UsersPairOnOverAMatrixFaderInDispute", "silence-links",
                      "U 94/0/0=1; D 94/0/0=2; U 36/0/0=1; T 517", false},
        // The desk's fader on the partner, taken for the answer its pair switch raised, after the user's
        // pair on copied over it: the backup word its rule wrote no question reads.
        FoundScenario{"DesksFaderOnThePartnerUnderTheUsersPairOn", "crossing-links",
                      "DF 33/0/4=0; U 77/0/5=1; DF 77/0/5=0; U 33/0/4=1", false},
        // The desk's pair on and off around the user's fader on its channel, the moved words not sent:
        // the answers read the fader ran on the link, which the switch's copy would read too.
        FoundScenario{"DesksPairOnAndOffAroundTheUsersFader", "crossing-links",
                      "DF 33/0/4=0; DF 33/0/4=1; U 77/0/4=1; DF 33/0/4=0", false},
        // The user's pair on and off over the desk's fader in flight: the partner's answer reads the
        // console's copy, and the backup word its store moves beside it no question reads.
        FoundScenario{"UsersPairOnAndOffOverTheDesksFaderOnItsChannel", "crossing-groups",
                      "U 77/0/4=1; DF 33/0/4=0; DF 77/0/4=2; U 33/0/4=1; U 33/0/4=0", false},
        // The desk's input joins a link group whose member's send is in question: the console copied
        // its own.
        FoundScenario{"DesksLinkGroupJoinCopiesASendInQuestion", "crossing-groups",
                      "DF 66/20/0=1; U 133/0/0=1; DF 133/0/2=1; U 133/0/0=0", true},
        // An Undo of a link group join: the group's fader reference word stays as the rules leave it.
        FoundScenario{"UndoOfALinkGroupJoin", "crossing-groups", "U 50/0/0=1; U 133/0/0=1; UNDO", true},
        // An Undo of a mix pair on: the console's pair off resets the pans the switch had set, and the
        // pan the Undo puts back goes out.
        FoundScenario{"UndoOfAPairOnOverAPan", "drag-links", "U 86/2/4=-63; U 33/0/4=1; UNDO", true},
        // The answer about the desk's fader crossed the user's, asked before the desk's pair on came:
        // the console's fader rule ran without the link, and the copy left the partner's backup word.
        // A desk's change of the fader on the link since would come first, looking the same, and its
        // rule wrote the partner's: the user is told.
        FoundScenario{"AnswerAboutAFaderAskedBeforeTheDesksPairOn", "crossing-links",
                      "U 94/0/0=1; D 94/0/0=2; T 507; D 36/0/0=1", false},
        // The user's pair off and a fader on it, held by a drag, when the desk's pair on came: the
        // switch goes out before the fader, which meets the link as the user left it, not the desk's.
        FoundScenario{"DesksPairOnUnderTheUsersHeldPairOffAndFader", "drag-links",
                      "U 36/0/0=1; HOLD; U 36/0/0=0; U 94/0/0=1; D 36/0/0=1; UNDO", true},
        // The desk's pair off while a fader on it is asked about: the answer is stored without the
        // link, and the partner the console's rule moved on the link is asked for too.
        FoundScenario{"DesksPairOffOverAFaderAskedAbout", "drag-links",
                      "D 36/0/0=1; U 94/0/1=1; D 94/0/1=0; T 507; D 36/0/0=0", true},
        // The desk's pair on over a held Undo of a fader and the partner fader, whose own Undo then
        // takes it back before it leaves: the questions that waited for it are asked once the
        // sends are done; the Undo's fader meets the console's copy of the same value there, which
        // runs no rule, so its backup word is told.
        FoundScenario{"DesksPairOnOverHeldFadersOneUndoneBeforeItLeft", "drag-links",
                      "U 94/0/1=1; HOLD; UNDO; U 94/0/0=2; D 36/0/0=1; UNDO", false},
        // Under a drag: the user's pair on and a fader on it, its Undo and Redo. The switch goes out
        // first, its copy reading the partner's word the console holds then, not the one the fader's
        // rule moved here.
        FoundScenario{"RedoOfAHeldFaderBehindAHeldPairOn", "drag-links",
                      "HOLD; U 36/0/0=1; U 94/0/1=1; UNDO; REDO", true},
        // Under a drag: the desk's pair on and off again before the user's fader on it leaves, which
        // then meets no link there and leaves the partner's backup word as it was.
        FoundScenario{"DesksPairOnAndOffBeforeAHeldFaderLeaves", "drag-links",
                      "HOLD; U 94/0/1=1; D 36/0/0=1; D 36/0/0=0", true},
        // Under a drag: a stereo fader, its partner, the fader again, two Undos. The first finds what
        // the console holds and sends nothing; the second's value must still go, the word the first
        // write's link moved never having reached the console.
        FoundScenario{"TwoUndosOfHeldStereoFadersBackToTheFirstStep", "drag-links",
                      "HOLD; U 108/0/1=1; U 108/0/0=0; U 108/0/1=1; UNDO; UNDO", true},
        FoundScenario{"DesksFaderOnItsPairOnBeforeTheAnswer", "crossing-links",
                      "U 36/0/0=1; T 146; D 36/0/0=0; T 361; DF 94/0/1=0; DF 36/0/0=1; DF 94/0/0=1", false},
        // The answers read before the user's fader on the partner of a pair the drag held arrive after
        // its round trip (or before the fader, as the threads take them).
        FoundScenario{"AnswersReadBeforeTheUsersFaderOnAHeldPair", "drag-links",
                      "HOLD; U 39/0/0=1; D 50/0/0=0; SEND; U 50/0/1=1; T 521", true},
        // An Undo of a fader on a pair switched on behind the partner's earlier value, all held by a
        // drag: that value goes out before the switch, and its backup word is what the console keeps.
        FoundScenario{"UndoOfAFaderOnAHeldPairBehindAnEarlierValue", "drag-links",
                      "HOLD; U 94/0/1=1; U 36/0/0=1; U 94/0/0=2; UNDO", true},
        // ...and one the desk's pair on came under, Undone through the rules: nothing goes out, and the
        // partner's backup word, which the copy left, stays.
        FoundScenario{"UndoOfAHeldFaderUnderTheDesksPairOn", "drag-links",
                      "D 94/0/0=1; HOLD; U 94/0/0=0; D 36/0/0=1; UNDO", true},
        // ...and one whose restored value an earlier Undo left held: the console holds the copy, and
        // the backup word the fader's earlier send wrote.
        FoundScenario{"SecondUndoOfAFaderAnUndoLeftHeld", "drag-links",
                      "U 94/0/1=1; U 36/0/0=1; HOLD; UNDO; UNDO", true},
        // The desk's pair on and off while a drag holds the user's fader on the pair: the fader goes out
        // after both and runs without the link; the partner's backup word keeps the console's.
        FoundScenario{"DesksPairOnAndOffOverAHeldFader", "drag-links",
                      "HOLD; U 77/0/4=1; U 66/20/1=1; D 33/0/4=1; D 33/0/4=0", true},
        // The desk recalls a scene while the desk's fader, sent twice around the user's, is still asked
        // about: the recall wrote the backup word from the fader the console held.
        FoundScenario{"DeskRecallWhileAFaderBothMovedIsAskedAbout", "crossing-recall",
                      "U 94/0/1=1; DP 94/0/1=0; DF 94/0/1=0; U 94/0/1=2; DRCL 0 0", false},
        // The user's Redo of a mix pair on copies a send the desk moved, still asked about: the console
        // copied its own word, which is asked for once the switch has gone.
        FoundScenario{"RedoOfAPairOnOverADesksSendAskedAbout", "drag-links",
                      "U 33/0/4=1; UNDO; D 66/17/0=1; REDO; U 33/0/4=0; T 537", true},
        // The desk's input joins a link group while the user's input leaving it is on its way: the
        // console may have copied from it; the words the two hold apart are asked for.
        FoundScenario{"DesksGroupJoinWhileTheUsersLeaveIsOnItsWay", "crossing-groups",
                      "U 133/0/2=1; D 66/17/0=1; DF 133/0/0=1; UNDO", true},
        FoundScenario{"UndoOfALinkGroupJoinTheDeskJoinedToo", "crossing-groups",
                      "D 50/0/2=1; U 133/0/2=1; D 133/0/0=1; UNDO", true},
        // The desk's pair on while the user's send to the pair is asked about: the console copied its
        // own word to the partner bus, which is asked for too.
        FoundScenario{"DesksPairOnOverASendAskedAbout", "crossing-links",
                      "U 33/0/4=1; DF 33/0/4=0; U 66/20/1=1; T 513; D 33/0/4=1; D 33/0/4=0", true},
        // The user's pair off over a send asked about, the user's send there before the answer: what
        // the link ties to it is asked for once the switch has gone.
        FoundScenario{"UsersPairOffOverASendAskedAbout", "drag-links",
                      "D 33/0/4=1; U 66/20/0=1; D 66/20/0=0; U 33/0/4=0; T 517", true},
        // A held pair switch goes out off, on and off: the desk's send meanwhile is copied by the
        // console's on, and read after the last of them.
        FoundScenario{"DesksSendUnderAHeldPairOffOnAndOff", "drag-links",
                      "D 33/0/4=1; HOLD; U 33/0/4=0; UNDO; U 33/0/4=0; D 33/0/4=0; D 66/17/0=1", true},
        // The desk's fader and pair on in flight together: the editor's question on reading the fader
        // is answered behind the switch (as the console's one output sends them), whatever the threads.
        FoundScenario{"DesksFaderAndPairOnInFlightTogether", "crossing-links",
                      "U 66/17/0=1; D 33/0/4=0; DF 77/0/4=293; DF 33/0/4=1", true},
        FoundScenario{"DesksPairOffFaderAndPairOnInFlightAroundAPan", "crossing-links",
                      "DF 33/0/4=0; DF 77/0/4=1; U 86/2/5=-63; DF 33/0/4=1", true},
        // The desk's pair off over both faders of the pair held by a drag: each writes its own backup
        // word when it goes.
        FoundScenario{"DesksPairOffOverBothHeldFadersOfThePair", "drag-links",
                      "HOLD; U 94/0/0=1; U 94/0/1=1; D 36/0/0=0", true},
        // The desk's pair on and off over a held fader, then its Undo, which sends nothing: the partner
        // holds the console's copy, asked for at the pair off.
        FoundScenario{"UndoOfAHeldFaderAfterTheDesksPairOnAndOff", "drag-links",
                      "HOLD; U 94/0/0=1; D 36/0/0=1; D 36/0/0=0; UNDO", true},
        // The desk's pair on over a pan the user's Undo holds under a drag: the switch is not kept
        // here, and what its copy moved at the console (a send the desk set) is asked for once the
        // pan has gone.
        FoundScenario{"DesksPairOnOverAHeldUndoOfAPan", "drag-links",
                      "U 86/2/4=-63; HOLD; D 66/20/1=1; UNDO; D 33/0/4=1; D 33/0/4=0", true},
        // An Undo of a fader on a pair switched on behind the fader's earlier value, all held: the
        // step's value never left, and the console keeps the backup word the earlier value writes.
        FoundScenario{"UndoOfAHeldFaderOnAHeldPairBehindItsEarlierValue", "drag-links",
                      "HOLD; U 94/0/1=1; U 36/0/0=1; U 94/0/1=2; UNDO", true},
        // ...and on the channel the switch copies from, whose partner's backup word the step's rule
        // moved.
        FoundScenario{"UndoOfAHeldFaderTheHeldPairCopiesFrom", "drag-links",
                      "HOLD; U 94/0/0=1; U 36/0/0=1; U 94/0/0=2; UNDO", true},
        // The desk's pair on over a held pan is not kept here; the desk's fader on the pair after it
        // waits behind the switch's question, whose answer runs the copy first.
        FoundScenario{"DesksFaderBehindItsPairOnNotKeptOverAHeldPan", "drag-links",
                      "HOLD; U 86/2/5=-63; D 33/0/4=1; T 501; D 77/0/5=1", true},
        // The Undo of a group off: the group's fader reference, never sent, is where the console's
        // group rule moves it when the group word reaches it.
        FoundScenario{"UndoOfAGroupOffAfterAFader", "crossing-groups",
                      "U 133/0/0=1; U 50/0/0=1; U 133/0/0=0; UNDO", true},
        // The desk's pan crossed a group word and was asked behind it; the desk's pan since, taken for
        // the answer, is the one the console's pan rule last ran with: the backup pan is its value.
        FoundScenario{"DesksPanAgainAfterOneAskedBehindAGroupWord", "crossing-groups",
                      "DF 49/1/0=-63; U 133/0/0=1; D 49/1/0=0", true},
        // The desk's fader within the round trip of its own pair switches: its own move (which wrote
        // the backup word there) and a switch's copy (which did not) look the same.
        FoundScenario{"DesksFaderBetweenItsPairOffAndOnInFlight", "crossing-groups",
                      "U 86/2/4=-63; D 33/0/4=1; DF 33/0/4=0; DF 77/0/5=1; DF 33/0/4=1", false},
        // The desk's fader in flight between two recalls, one storing its image as it stands and one
        // through the rules, its backup word already the desk's value here: the order no one tells.
        FoundScenario{"DesksFaderBetweenARawAndARuledRecall", "crossing-recall",
                      "U 50/0/0=1; RCL 0 0; DF 50/0/0=1; RCL 3 0", false},
        // The desk's fader, long after its pair off, under the user's held pair on: the desk's own move
        // wrote the backup word beside it there, and the answer behind the switch reads the copy.
        FoundScenario{"DesksFaderLongAfterItsPairOffUnderAHeldPairOn", "drag-links",
                      "HOLD; U 36/0/0=1; D 36/0/0=0; T 501; D 94/0/1=1", false},
        // An Undo under a drag takes a stereo fader back to the console's word while its partner's
        // earlier value still waits: that value's rule moves both there, so the fader goes too.
        FoundScenario{"UndoOfAHeldStereoFaderWhoseHeldPartnerStillWaits", "drag-links",
                      "HOLD; U 108/0/1=1; U 108/0/0=2; U 108/0/1=0; U 108/0/1=1; UNDO", true},
        // The desk's fader comes while the editor asks about it, before the user's pair on leaves: taken
        // for the desk's own move, it wrote the backup word beside it, which the pair's copy leaves.
        FoundScenario{"DesksFaderWhileAskedBeforeTheUsersPairOnLeaves", "crossing-groups",
                      "U 94/0/0=1; DF 36/0/0=0; UNDO; DF 94/0/1=1; U 36/0/0=1; U 36/0/0=0", false},
        // The desk's send crossing the user's pair on and an input joining its link group: the joining
        // input's send to the partner bus is tied to it through both, and asked for too.
        FoundScenario{"DesksSendOverAPairOnAndAGroupJoinedAndLeft", "crossing-groups",
                      "DF 66/17/0=1; U 33/0/4=1; U 133/0/0=1; U 133/0/2=1; U 33/0/4=0; U 133/0/2=0", true},
        // The desk's pair on twice, then off, under the user's held fader on it: the copy at the
        // console writes no backup word, so the partner's keeps what it held when the fader was first
        // marked, as the pair off finds it.
        FoundScenario{"DesksPairOnTwiceThenOffUnderAHeldFader", "drag-links",
                      "HOLD; U 94/0/1=1; D 36/0/0=1; D 36/0/0=1; D 36/0/0=0", true},
        // The desk's pair switch meeting a recall of the user's, the user's pair switch still to go,
        // or (switched off in flight) the user's held fader taken to run on its link: which rule
        // wrote the backup fader word last there no answer tells, and the user is told.
        FoundScenario{"DesksFaderAndPairOnInFlightAsALibraryRecallLeaves", "recall-links",
                      "DF 94/0/1=1; DF 36/0/0=1; RCL 3 0", false},
        FoundScenario{"DesksFaderAndPairOnAsALibraryRecallLeaves", "recall-links",
                      "RCL 3 0; D 77/0/4=1; D 33/0/4=1", false},
        FoundScenario{"DesksPairOnAndItsMovedWordsUnderTheUsersHeldPairOn", "recall-links",
                      "U 66/20/0=1; D 33/0/4=0; HOLD; U 33/0/4=1; D 77/0/4=1; DP 33/0/4=1", false},
        FoundScenario{"DesksPairOffInFlightUnderAHeldFaderTakenToRunOnItsLink", "recall-links",
                      "HOLD; U 94/0/1=1; D 36/0/0=1; DF 36/0/0=0", false},
        // Under a drag, the desk's move of a fader's partner on a pair off, then an Undo of the held
        // fader: the desk's own move wrote the backup word beside the partner there.
        FoundScenario{"UndoOfAHeldFaderAfterTheDesksMoveOfItsPartner", "drag-links",
                      "HOLD; U 94/0/1=1; D 94/0/0=1; UNDO", true},
        FoundScenario{"UndoOfAHeldRedoAfterTheDesksMoveOfItsPartner", "crossing",
                      "U 77/0/4=1; UNDO; HOLD; REDO; D 77/0/5=1; UNDO", true},
        // A drag after a recall ends where the console's fader is: its send is no change there and
        // runs no rule, so the backup word beside it keeps the value the recall left beside it.
        FoundScenario{"AHeldFaderDraggedBackToTheConsolesWordAfterARecall", "crossing-recall",
                      "D 50/0/0=5; T 2000; RCL 0 0; T 2000; HOLD; U 50/0/0=1; U 50/0/0=0", true},
        FoundScenario{"AHeldStereoFaderDraggedBackToTheConsolesWordAfterARecall", "crossing-recall",
                      "D 108/0/0=5; T 2000; RCL 0 0; T 2000; HOLD; U 108/0/0=1; U 108/0/0=0", true},
        // ...and the desk's move there to the word the console held, or of the partner on a pair off
        // both sides, between: no change there either, and no rule ran.
        FoundScenario{"AHeldFaderDraggedBackOverTheDesksNoChange", "crossing-recall",
                      "D 50/0/0=5; T 2000; RCL 0 0; T 2000; HOLD; U 50/0/0=1; D 50/0/0=0; U 50/0/0=0", true},
        FoundScenario{
            "AHeldFaderDraggedBackOverItsPartnerOnAPairOff", "crossing-recall",
            "U 33/0/4=1; T 2000; D 77/0/4=5; T 2000; RCL 0 0; T 2000; HOLD; U 77/0/4=1; D 77/0/5=0; "
            "U 77/0/4=0",
            true},
        FoundScenario{"AHeldStereoFaderDraggedBackOverItsPartnersNoChange", "crossing-recall",
                      "D 108/0/0=5; T 2000; RCL 0 0; T 2000; HOLD; U 108/0/0=1; D 108/0/1=0; U 108/0/0=0",
                      true},
        // ...and the desk's fader in flight over the recall: nothing goes out, so its own move's
        // backup word stands there whichever came first.
        FoundScenario{"AHeldFaderDraggedBackUnderTheDesksOverARecall", "crossing-recall",
                      "DF 50/0/0=1; HOLD; RCL 0 0; U 50/0/0=1; U 50/0/0=0", true},
        // ...and taken back by an Undo once the desk's move is heard: the console holds the desk's
        // value or the recall's, and whether the fader's send runs its rule there no answer tells.
        FoundScenario{"UndoOfAHeldFaderUnderTheDesksOverARecall", "crossing-recall",
                      "DF 50/0/0=1; HOLD; RCL 0 0; U 50/0/0=1; D 49/1/0=-63; UNDO", false},
        // Under a drag, the desk's move of the held fader and the user's pair on, then two Undos: the
        // pair on goes out first, and its copy there leaves the fader at the value the last Undo sends,
        // so the console runs no rule on it; the backup word the desk's move wrote there no answer tells.
        FoundScenario{"UndoOfAHeldFaderThatAPairOnAheadCopiesOver", "drag-links",
                      "HOLD; U 94/0/1=1; D 94/0/1=1; U 36/0/0=1; UNDO; UNDO", false},
        // ...but the copy reads the partner's word there, not the one this fader's rule moved it to
        // here: a held fader written twice on a held pair on still goes out.
        FoundScenario{"AHeldFaderWrittenTwiceOnAHeldPairOn", "drag-links",
                      "HOLD; U 36/0/0=1; U 94/0/1=1; U 94/0/1=2", true},
        FoundScenario{"AHeldFaderWrittenTwiceOnAHeldRedoOfAPairOn", "drag-links",
                      "U 33/0/4=1; UNDO; HOLD; REDO; U 77/0/5=1; U 77/0/5=2", true},
        // The desk's pair off in flight over the user's Undo of a fader that ran on the pair here: the
        // partner's answer shows that it ran without it there, where the backup word beside the
        // partner keeps what no answer tells.
        // Under a drag, the desk's pair on put back for the user's send still to go: its answers read
        // the copy there, which wrote no backup word beside the fader it copied over.
        FoundScenario{"DesksPairOnPutBackForAHeldSendAfterItsFaderMove", "drag-links",
                      "HOLD; D 77/0/5=1; U 66/20/0=1; D 33/0/4=1; D 33/0/4=0", false},
        // The desk's pair on and off over two held faders on the pair: each goes out without the link
        // and writes its own backup word, not the one the other's rule wrote there on the link.
        FoundScenario{"DesksPairOnAndOffOverTwoHeldFadersOnThePair", "recall-links",
                      "HOLD; DF 36/0/0=1; U 94/0/0=1; U 94/0/1=2; D 36/0/0=0", true},
        // The desk's pair on copies over a fader still asked about where the copy here moved nothing:
        // the answer reads the copy, not the crossing's end.
        FoundScenario{"DesksPairOnOverAFaderAskedAboutThatItsCopyLeavesHere", "drag-links",
                      "U 77/0/5=1; UNDO; T 70; D 77/0/5=1; T 443; D 33/0/4=1", false},
        // The desk's fader in flight over a library recall through the rules that stored the value the
        // editor already held: the answer reads what the recall's rule ran with there.
        FoundScenario{"DesksFaderInFlightOverARuledRecallAfterTheDesksScene", "crossing-recall",
                      "U 50/0/0=1; DRCL 0 0; DF 50/0/0=1; RCL 3 0", true},
        // ...the answer about a pair switch put back for the user's pair off still to go asks nothing
        // more, and the questions behind that switch wait for the drag: they settle, none taken for lost.
        FoundScenario{"AnswerAboutAPairSwitchPutBackForTheUsersHeldPairOff", "recall-links",
                      "DF 77/0/5=0; U 33/0/4=1; HOLD; DF 66/17/0=0; U 33/0/4=0; T 1000", true},
        // Answers about what a desk's pair switch, put back for a held send, copied wait behind it
        // with their questions: none asked again while the drag lasts.
        FoundScenario{"AnswersBehindADesksPairOnPutBackForAHeldSend", "recall-links",
                      "HOLD; T 483; U 66/20/1=1; D 33/0/4=1; D 66/20/0=0; D 77/0/4=0; T 517", true},
        // A recall sends the user's writes still waiting first, each value held for its turn too: the
        // pair on, then off, with no desk involved.
        FoundScenario{"ARecallSendsAHeldPairOnAndOffBothWays", "recall-links",
                      "U 77/0/4=1; HOLD; U 33/0/4=1; U 33/0/4=0; RCL 3 0", true},
        FoundScenario{"DesksPairOffInFlightOverAnUndoOfAFaderOnThePair", "crossing-groups",
                      "U 94/0/0=1; T 31; T 476; D 36/0/0=1; DF 36/0/0=0; UNDO", false},
        // The desk's fader on a pair in flight over a scene recall that stores its image as it stands
        // and switches the pair off: come before the recall, the desk's rule wrote the backup word
        // beside the partner there, which no answer tells.
        FoundScenario{"DesksFaderOnAPairInFlightOverARawRecallThatSwitchesItOff", "recall-links",
                      "U 33/0/4=1; T 507; DF 77/0/4=1; RCL 0 0", false},
        // An input pair copies no fader when switched on: the Undo's fader send is a change there,
        // and its rule writes the backup word beside it.
        FoundScenario{"UndoOfAFaderUnderAnInputPairOnAndOff", "drag-links",
                      "U 50/0/1=1; HOLD; U 39/0/0=1; UNDO; UNDO", true},
        // Asked about twice while open, an address is answered twice: the second answer is read after
        // every send of the editor's and asks nothing more. (The marker then crosses the recall.)
        FoundScenario{"DesksPairOffsAnsweredTwiceOverTheUsersPairOn", "recall-links",
                      "DF 36/0/0=0; DF 36/0/0=0; U 36/0/0=1; DF 36/0/0=0; DF 36/0/0=0; D 36/0/0=0; RCL 3 0",
                      true},
        // Another input's link group word on its way ties nothing of a channel in no group: the
        // crossing of two faders there is asked about and says nothing more.
        FoundScenario{"FadersCrossingBesideAnotherInputsGroupWord", "crossing-groups",
                      "U 133/0/30=1; DF 50/0/1=300; U 50/0/1=500", true, 1},
        // A remount resets its own rack's words: the desk's word of another effect unit stands.
        FoundScenario{"DesksEffectWordBesideAnotherRacksRemount", "crossing-links",
                      "U 125/0/6=1; D 127/9/0=50", true, 0}),
    [](const ::testing::TestParamInfo<FoundScenario>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Classes, OnlineRandomTest, ::testing::Range<std::size_t>(0, classes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = classes()[info.param].name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace onlinerandom
