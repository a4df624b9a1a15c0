#include "OnlineRandomGenerator.h"

#include "MemIds.h"
#include "SyncTestSupport.h"

#include "CLibraryBase.h"

#include <algorithm>

namespace onlinerandom {

namespace {

// Addresses where the rules meet, each kind more than once so that two instances of a rule meet too: mix
// pairs 1/2 and 5/6 with their faders, pans and the sends of inputs 1 and 2 to them (and the first pair's
// type, and its pan link with input 1's pan to it), matrix pairs 1/2 and 3/4 with the sends of inputs 1 and 2
// to the first and their type, the stereo master and its pair, input pairs 1/2 and 5/6 with their faders and
// pans, effect units 1 and 2 (racks 5 and 6) with their mounts, effect types and words, and the words of the
// equalisers a mount puts there and the graphic equalisers' link between the two racks; the link groups of
// inputs 1, 3 and 5 and of the first stereo input with the faders of inputs 3 and 5 and of the stereo input's
// second channel, and what the groups link.
struct Address {
    int element, param, channel;
    bool link;              // makes or removes a link, remounts or changes an effect's type
    int groups;             // where it meets others (kMixes, ...)
    int max = -1;           // the largest value drawn where below the address's own (-1: its own)
    bool linkGroup = false; // a channel link group's word or what it links: drawn where groups are
    int min = -1;           // the smallest value drawn where above the address's own (-1: its own)
};
enum Group { kMixes = 1, kMatrices = 2, kStereo = 4, kInputs = 8, kRack = 16 };

const std::vector<Address>& addresses() {
    namespace itm = param::kInputToMix;
    static const std::vector<Address> all = {
        {elem::kMixFader, 0, 0, false, kMixes},
        {elem::kMixFader, 0, 1, false, kMixes},
        {elem::kMixFader, 0, 4, false, kMixes},
        {elem::kMixFader, 0, 5, false, kMixes},
        {elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 0, false, kMixes},
        {elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 4, false, kMixes},
        {elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 5, false, kMixes},
        {elem::kInputToMix, itm::kMix1Level, 0, false, kMixes | kInputs},
        {elem::kInputToMix, itm::kMix2Level, 1, false, kMixes | kInputs},
        {elem::kInputToMix, itm::kMix5Level, 0, false, kMixes | kInputs},
        {elem::kInputToMix, itm::kMix6Level, 0, false, kMixes | kInputs},
        {elem::kInputToMix, itm::kMix6Level, 1, false, kMixes | kInputs},
        {elem::kInputToMix, itm::kMix1On, 0, false, kMixes | kInputs},
        {elem::kInputToMatrix, param::kInputToMatrix::kMatrix1Level, 0, false, kMatrices | kInputs},
        {elem::kInputToMatrix, param::kInputToMatrix::kMatrix2Level, 1, false, kMatrices | kInputs},
        {elem::kMatrixFader, 0, 0, false, kMatrices},
        {elem::kMatrixFader, 0, 1, false, kMatrices},
        {elem::kMatrixFader, 0, 2, false, kMatrices},
        {elem::kMatrixFader, 0, 3, false, kMatrices},
        {elem::kStereoFader, 0, 0, false, kStereo},
        {elem::kStereoFader, 0, 1, false, kStereo},
        {elem::kInputFader, 0, 0, false, kInputs},
        {elem::kInputFader, 0, 1, false, kInputs},
        {elem::kInputFader, 0, 5, false, kInputs},
        {elem::kInputPan, param::kInputPan::kChannelPan, 0, false, kInputs},
        {elem::kInputPan, param::kInputPan::kChannelPan, 1, false, kInputs},
        {elem::kInputPan, param::kInputPan::kChannelPan, 4, false, kInputs},
        {elem::kEffect, param::kEffect::kEffectParam1, 0, false, kRack},
        {elem::kEffect, param::kEffect::kEffectParam2, 0, false, kRack},
        {elem::kEffect, param::kEffect::kEffectMix, 0, false, kRack},
        {elem::kEffect, param::kEffect::kEffectParam1, 1, false, kRack},
        // Equaliser words a remount resets: a band of the graphic one in racks 5 and 6 (it holds a
        // gain only while mounted) and a band of the parametric one in rack 5.
        {elem::kGEQ, param::kGEQ::kGEQGainL5, 4, false, kRack},
        {elem::kGEQ, param::kGEQ::kGEQGainL5, 5, false, kRack},
        {elem::kPEQ, param::kPEQ::kPEQL1G, 4, false, kRack},
        {elem::kMixPair, param::kMixPair::kPair, 0, true, kMixes},
        {elem::kMixPair, param::kMixPair::kPair, 4, true, kMixes},
        {elem::kMatrixPair, param::kMixPair::kPair, 0, true, kMatrices},
        {elem::kMatrixPair, param::kMixPair::kPair, 2, true, kMatrices},
        {elem::kInputPair, param::kInputPair::kPair, 0, true, kInputs},
        {elem::kInputPair, param::kInputPair::kPair, 4, true, kInputs},
        {elem::kStereoPair, param::kStereoPair::kPair, 0, true, kStereo},
        // Mixes 1 and 2 taking each input's channel pan while paired (on copies them), and input 1's
        // pan to them.
        {elem::kMixFromInPanLink, param::kMixFromInPanLink::kVariPanLink, 0, true, kMixes | kInputs},
        {elem::kInputToMixPan, param::kInputToMixPan::kMix0102Pan, 0, false, kMixes | kInputs},
        // Mixes 1 and 2's type and matrices 1 and 2's: fixed, or from it, rewrites every input's
        // sends to them.
        {elem::kMixBusType, param::kMixBusType::kBusType, 0, true, kMixes | kInputs},
        {elem::kMatrixBusType, param::kMatrixBusType::kBusType, 0, true, kMatrices | kInputs},
        // The link of the graphic equalisers of racks 5 and 6 (each unit's word names the leading
        // unit), which copies one onto the other.
        {elem::kGEQ, param::kGEQ::kGEQLink, 4, true, kRack, 6},
        {elem::kGEQ, param::kGEQ::kGEQLink, 5, true, kRack, 6},
        // The racks of effect units 1 and 2: empty, an equaliser or the effect again.
        {elem::kRackMount, param::kRackMount::kRackMountType, 4, true, kRack},
        {elem::kRackMount, param::kRackMount::kRackMountType, 5, true, kRack},
        // A few effect types around the units' own (a type change resets the unit's words).
        {elem::kEffect, param::kEffect::kEffectType, 0, true, kRack, 10},
        {elem::kEffect, param::kEffect::kEffectType, 1, true, kRack, 10},
        // Groups A and B only, so that the inputs meet in one often.
        {elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 0, true, kInputs, 2, true},
        {elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 2, true, kInputs, 2, true},
        {elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 4, true, kInputs, 2, true},
        // A stereo input's first channel, whose partner takes its group with it.
        {elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 48, true, kInputs, 2, true},
        {elem::kInputFader, 0, 49, false, kInputs, -1, true},
        // What the groups link (the fader among the attributes), switched at either side.
        {elem::kGroupSelectorMask, param::kGroupSelectorMask::kSelectorMask, 0, true, kInputs, 511, true},
        // What they link of the sends to the mixes and matrices, a pair's bits among them.
        {elem::kGroupSelectorMask, param::kGroupSelectorMask::kMixMatrixSelectorMask, 0, true,
         kInputs | kMixes | kMatrices, -1, true},
        {elem::kInputFader, 0, 2, false, kInputs, -1, true},
        {elem::kInputFader, 0, 4, false, kInputs, -1, true},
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
            const int min = probe.MAPI_getIndParamMin(e, p, c, nullptr);
            const int max = probe.MAPI_getIndParamMax(e, p, c, nullptr);
            out.push_back({a.min >= 0 ? std::max(a.min, min) : min, a.max >= 0 ? std::min(a.max, max) : max});
        }
        return out;
    }();
    return all;
}

const std::vector<std::pair<Kind, int>> kWrites = {{Kind::User, 8}, {Kind::Desk, 4}, {Kind::Time, 3}};
const std::vector<std::pair<Kind, int>> kEdits = {
    {Kind::User, 8}, {Kind::Undo, 2}, {Kind::Redo, 1}, {Kind::Desk, 4}, {Kind::Time, 3}};
// The desk's change followed by the words its rules moved.
const std::vector<std::pair<Kind, int>> kMoved = {{Kind::DeskMoved, 2}};
const std::vector<std::pair<Kind, int>> kEditsAndDesk = {{Kind::User, 8},      {Kind::Undo, 2},
                                                         {Kind::Redo, 1},      {Kind::Desk, 4},
                                                         {Kind::DeskMoved, 2}, {Kind::Time, 3}};
// Recalls and stores on either side.
const std::vector<std::pair<Kind, int>> kRecalls = {
    {Kind::UserRecall, 1}, {Kind::DeskRecall, 1}, {Kind::UserStore, 1}, {Kind::DeskStore, 1}};
// The desk's changes in flight, and the editor's questions about them answered while the user goes on.
const std::vector<std::pair<Kind, int>> kFlights = {{Kind::DeskFlight, 8}, {Kind::DeskLate, 4}};
// A drag: a press, a run of writes each sent as the task sends it, the release.
const std::vector<std::pair<Kind, int>> kDrags = {{Kind::Press, 2}, {Kind::Release, 1}};
// A model change or New Session holding the editor's sends, with the writes it makes meanwhile.
const std::vector<std::pair<Kind, int>> kHolds = {{Kind::Hold, 1}, {Kind::Send, 1}};
const std::vector<std::pair<Kind, int>> kLosses = {{Kind::LoseAnswer, 2}, {Kind::LoseAsk, 2}};
const std::vector<std::pair<Kind, int>> kSilences = {{Kind::Silence, 2}, {Kind::SilenceEnd, 2}};

std::vector<std::pair<Kind, int>> with(std::initializer_list<std::vector<std::pair<Kind, int>>> parts) {
    std::vector<std::pair<Kind, int>> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

constexpr ClassSettings kPlain{};
constexpr ClassSettings kFaultless{false, 1000, true, true};
constexpr ClassSettings kEditIntoSilence{false, 1000, false, false};

rc::Gen<Event> addressEvent(Kind kind, bool links, bool linkGroups, int focus) {
    // Where links are drawn, a link switch is about as likely as any other change: that is where the
    // rules meet.
    std::vector<int> pool;
    for (int i = 0; i < static_cast<int>(addresses().size()); ++i) {
        const Address& a = addresses()[static_cast<std::size_t>(i)];
        if ((links || !a.link) && (linkGroups || !a.linkGroup) && (focus == 0 || (a.groups & focus) != 0))
            pool.insert(pool.end(), a.link ? 8 : 1, i);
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

// Recalls and stores: the scene and the current data, or an input channel library entry and input 1.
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
    case Kind::DeskLate:
        return addressEvent(kind, links, linkGroups, focus);
    case Kind::UserRecall:
    case Kind::DeskRecall:
    case Kind::UserStore:
    case Kind::DeskStore:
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

} // namespace

const std::vector<ScenarioClass>& classes() {
    // Every class with links loses questions and answers among its crossings.
    static const std::vector<ScenarioClass> all = {
        {"clean", "writes, recalls and desk changes one after another", with({kWrites, kMoved, kRecalls}),
         false, kFaultless},
        {"clean-links", "the same with pair, link and mount switches", with({kWrites, kRecalls}), true,
         kFaultless},
        {"clean-undo", "writes, Undo, Redo, recalls and desk changes one after another, links among them",
         with({kEditsAndDesk, kRecalls}), true, kFaultless},
        {"crossing",
         "desk changes in flight and drags meeting the user's writes, and the writes a model change or New "
         "Session holds",
         with({kEditsAndDesk, kFlights, kDrags, kHolds}), false, kPlain},
        {"crossing-links",
         "desk changes in flight meeting the user's writes, pair, link and mount switches among them",
         with({kEdits, kFlights, kLosses}), true, kPlain},
        {"drag-links", "drags meeting desk changes, pair, link and mount switches among them",
         with({kEdits, kDrags, kLosses}), true, kPlain},
        {"crossing-recall", "recalls on either side meeting changes in flight",
         with({kEditsAndDesk, kFlights, kDrags, kRecalls}), false, kPlain},
        {"recall-links", "the same with pair, link and mount switches",
         with({kEditsAndDesk, kFlights, kDrags, kRecalls, kLosses}), true, kPlain},
        {"lost", "questions and answers lost among crossings",
         with({kEditsAndDesk, kFlights, kDrags, kLosses}), false, kPlain},
        {"silence",
         "silences of 0.5 to 6 s with and without a presence at the end, the user editing into them",
         with({kEditsAndDesk, kSilences}), false, kEditIntoSilence},
        {"silence-links", "the same with pair, link and mount switches", with({kEdits, kSilences, kLosses}),
         true, kEditIntoSilence},
        {"silence-desk", "desk changes made during silences", with({kEditsAndDesk, kSilences}), false,
         kPlain},
        {"moved-links", "desk pair, link and mount switches with the words their rules moved sent after them",
         with({kEdits, kMoved, kMoved, kMoved, kLosses}), true, kPlain},
        {"silence-recall", "recalls on either side into silences", with({kEditsAndDesk, kSilences, kRecalls}),
         false, kEditIntoSilence},
        {"din",
         "crossings and silences over a DIN link",
         with({kEditsAndDesk, kFlights, kDrags, kSilences}),
         false,
         {true, 1000, false, false}},
        {"beat-400",
         "a console whose presence comes every 400 ms",
         with({kEditsAndDesk, kSilences}),
         false,
         {false, 400, false, false}},
        {"beat-1020",
         "a console whose presence comes every 1020 ms",
         with({kEditsAndDesk, kSilences}),
         false,
         {false, 1020, false, false}},
        {"crossing-groups",
         "writes, Undo and desk changes in flight with inputs joining and leaving channel link groups",
         with({kEdits, kFlights, kLosses}), true, kPlain, true},
    };
    return all;
}

const ScenarioClass* classNamed(const std::string& name) {
    for (const ScenarioClass& c : classes())
        if (name == c.name)
            return &c;
    return nullptr;
}

rc::Gen<Scenario> scenarioOf(const ScenarioClass& cls) {
    // Most scenarios keep to one group of addresses, where the user's and the desk's changes meet
    // often; some range over all. Either console model.
    return rc::gen::mapcat(
        rc::gen::pair(rc::gen::element<int>(kMixes, kMatrices, kStereo, kInputs, kRack, 0),
                      rc::gen::arbitrary<bool>()),
        [&cls](std::pair<int, bool> drawn) {
            const int focus = drawn.first;
            // An event kind drawn by its weight (shrinking leans towards the first kinds: the user's
            // writes).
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
            Scenario shape;
            shape.cls = cls.name;
            shape.din = cls.settings.din;
            shape.beatMs = cls.settings.beatMs;
            shape.deskInSilence = cls.settings.deskInSilence;
            shape.faultless = cls.settings.faultless;
            shape.es = drawn.second;
            return rc::gen::map(
                rc::gen::resize(kMaxEvents, rc::gen::nonEmpty(rc::gen::container<std::vector<Event>>(one))),
                [shape](std::vector<Event> events) {
                    Scenario s = shape;
                    s.events = std::move(events);
                    return s;
                });
        });
}

} // namespace onlinerandom
