// Seeded random scenarios online against the simulated console: the editor's writes, drags, Undo,
// Redo, recalls and stores, the writes a model change or New Session holds, the desk's changes,
// recalls and stores (stored by the console's own engines, with and without the words its rules
// moved sent after them) and faults (a lost question or answer, a silence with and without a
// presence at its end, DIN timing), played at random times of the
// protocol clock on either console model. Once all has settled, both whole memories are equal word
// for word (raw words included) or the editor says that they may differ, and says so only where
// something crossed or was lost. A single parameter message lost on the cable while the console's
// presences come on time is out of reach (nothing acknowledges a change): it is never drawn. A
// failing scenario is shrunk through its generator to a shortest failing one and printed as a
// replay.
//
// K9_RANDOM_ONLINE_RUNS=N runs N scenarios per class (the fixed CI count otherwise),
// K9_RANDOM_ONLINE_SEED=S starts from another seed, K9_RANDOM_ONLINE_CLASSES=a,b runs only those
// classes, K9_RANDOM_ONLINE_STRICT=1 fails on the known open classes too, K9_RANDOM_ONLINE_REPLAY
// plays a printed replay once (OnlineRandomReplayTest; several split by '|' in turn) and
// K9_RANDOM_ONLINE_TRACE=1 prints every scenario played (2: with the messages the console
// received). tools/random-online.sh runs many in parallel.
#include "MemIds.h"
#include "OnlineRandomGenerator.h"
#include "OnlineRandomRig.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace onlinerandom {

namespace {

// ---- Known open classes ---------------------------------------------------------------------------
// Classes in which a seed still finds the two sides apart without a word, told without cause or
// asking in a loop, for a fault of the crossing judgement, with the shortest replay found. In a
// default run such a class is played without shrinking and a failure prints the scenario and the
// replay below, without failing the test; K9_RANDOM_ONLINE_STRICT=1 fails on it and shrinks.
// An entry leaves the table with the mend of its fault, its replay kept as a row of the found ones.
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
constexpr int kCiRunsPerClass = 10;
constexpr int kCiSeed = 9191;

} // namespace

class OnlineRandomTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(OnlineRandomTest, BothSidesEqualOrTheEditorSaysTheyMayDiffer) {
    const ScenarioClass& cls = classes()[GetParam()];
    if (!selected(cls.name))
        GTEST_SKIP() << "not among K9_RANDOM_ONLINE_CLASSES";
    const KnownOpen* open = knownOpen(cls.name);
    const bool strict = envInt("K9_RANDOM_ONLINE_STRICT", 0) != 0;
    const auto seed = static_cast<std::uint64_t>(envInt("K9_RANDOM_ONLINE_SEED", kCiSeed)) * 131 + GetParam();
    const int runs = envInt("K9_RANDOM_ONLINE_RUNS", kCiRunsPerClass);
    const rc::Gen<Scenario> generator = scenarioOf(cls);
    rc::Random random(seed);
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        // Short scenarios first, growing to the longest as a run goes on.
        const int size = std::max(1, std::min(kMaxEvents, (run + 1) * kMaxEvents / std::max(1, runs / 2)));
        const rc::Shrinkable<Scenario> drawn = generator(random.split(), size);
        const std::string wrong = verdict(drawn.value());
        if (wrong.empty())
            continue;
        ++failed;
        if (open && !strict) {
            std::cout << "KNOWN OPEN " << cls.name << " (" << open->why << "), shrunk before:\n  "
                      << open->replay << "\nthis run: " << wrong << "\n"
                      << replay(drawn.value()) << "\n";
            continue;
        }
        // The generator's own shrinks, followed while the scenario still fails.
        const auto smallest =
            rc::shrinkable::findLocalMin(drawn, [](const Scenario& s) { return !verdict(s).empty(); });
        FAIL() << cls.name << ": Falsifiable at scenario " << run << " (seed " << seed
               << "): " << verdict(smallest.first) << "\nreplay (" << smallest.second << " shrinks):\n"
               << replay(smallest.first) << "\nas drawn: " << wrong << "\n"
               << replay(drawn.value());
    }
    std::cout << cls.name << ": " << runs - failed << " of " << runs << " scenarios clean (seed " << seed
              << ")\n";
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
    s.faultless = true;
    s.events = {write, lost};
    const std::string wrong = verdict(s);
    EXPECT_NE(wrong.find("apart without a word"), std::string::npos) << wrong;
    EXPECT_NE(wrong.find(QStringLiteral("%1/0/5 0:425").arg(elem::kMixFader).toStdString()),
              std::string::npos)
        << wrong;
    EXPECT_EQ(show(lost), "DX 77/0/5=425");
    const Scenario read = parse(replay(s), "check", {});
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(show(read.events[1]), "DX 77/0/5=425");
}

// A replay as printed, played once: K9_RANDOM_ONLINE_REPLAY="U 33/0/4=1; PRESS; ..." with
// K9_RANDOM_ONLINE_CLASSES naming its class.
TEST(OnlineRandomReplayTest, PlaysAReplayGiven) {
    const char* text = std::getenv("K9_RANDOM_ONLINE_REPLAY");
    if (!text || !*text)
        GTEST_SKIP() << "no K9_RANDOM_ONLINE_REPLAY";
    const char* name = std::getenv("K9_RANDOM_ONLINE_CLASSES");
    const ScenarioClass* cls = name ? classNamed(name) : nullptr;
    if (!cls)
        cls = &classes().front();
    // Scenarios split by '|' play in turn in one process, as a run plays them: the first of a run
    // can pass where a later one fails.
    const QStringList parts = QString::fromLatin1(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const Scenario s = parse(part.toStdString(), cls->name, cls->settings);
        std::cout << replay(s) << "\n";
        EXPECT_EQ(verdict(s), std::string()) << replay(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, OnlineRandomTest, ::testing::Range<std::size_t>(0, classes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = classes()[info.param].name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace onlinerandom
