/*
 * Checks the equaliser graph from pixel to parameter: axis conversions on their own, then a live
 * widget whose bands are picked and dragged with the mouse. For band b the frequency is P(4b - 2),
 * the gain P(4b - 1) and the switch P(4b); P(1) is the low band's type. Tests seed these before
 * building the graph, which reads them on binding, and then look at the memory, at the recorded
 * writes or at the posts a rate change causes. Zoom, flat, copy, paste and defaults are called
 * directly.
 */
#include "CVEQGraph.h"
#include "GraphTestSupport.h"
#include "Screenshot.h"
#include "VeqGraphAxes.h"

#include <QPointer>
#include <QTest>

#include <set>
#include <vector>

using namespace graphtest;

namespace {

// Needed by the fixture and once more after a reset to defaults, which would otherwise leave
// another type in place.
constexpr int kToneType = 56;

// A selection lasts only while the button is down, so pressing and releasing are separate helpers
// and a test can look at the selected band in between.
class VeqGraphTest : public GraphTest {
protected:
    // The type first: choosing it loads the type's preset into the unit.
    void SetUp() override {
        GraphTest::SetUp();
        set(elem::kEffect, param::kEffect::kEffectType, 0, kToneType);
    }
    // With bind = false the graph is not assigned to the unit and shows its own start values. The
    // fixed size keeps pixel distances in the drags comparable between tests.
    CVEQGraph* graph(bool bind = true) {
        auto* g = new CVEQGraph(window.get(), "veq");
        g->setGeometry(0, 0, 530, 180);
        g->setNamedAddress(QStringLiteral("FEkEffect"));
        window->resize(540, 190);
        window->show();
        if (bind)
            api->MAPI_assignServer(g, 0);
        settle();
        return g;
    }
    // pickPoint counts from the corner of the plotting area; mouse events need widget coordinates,
    // so the area's own offset is added.
    QPoint onScreen(CVEQGraph* g, int band) { return g->pickPoint(band) + g->graphRect().topLeft(); }
    void drag(CVEQGraph* g, const QPoint& from, const QPoint& to) {
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, from);
        dragTo(g, to);
    }
    void release(CVEQGraph* g, const QPoint& at) {
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST(VeqGraphAxesTest, ConversionsAndLabels) {
    // The frequency axis is logarithmic: 20 to 20000 is three decades on 474 pixels, and 200 lies
    // one decade up, at 474 / 3 = 158.
    EXPECT_EQ(VeqGraphAxes::FreqToBin(200, 20, 20000, 474), 158);
    EXPECT_NEAR(VeqGraphAxes::BinToFreq(158, 20, 20000, 474), 200, 0.01);
    // The level axis is linear from the top down, so 0 between 18 and -18 falls in the middle of
    // 140 pixels.
    EXPECT_EQ(VeqGraphAxes::LevToBin(0, 18, -18, 140), 70);
    EXPECT_DOUBLE_EQ(VeqGraphAxes::BinToLev(70, 18, -18, 140), 0);
    EXPECT_EQ(VeqGraphAxes::FreqToBin(0, 20, 20000, 474), 0) << "no frequency: no logarithm of zero";
    // A wide range is labelled in whole numbers, with -4.5 rounded away from zero to -5; a narrow
    // one, as two lines below, keeps one decimal and turns 0.5625 into +0.6.
    EXPECT_EQ(VeqGraphAxes::levelLabel(-4.5, 18, -18), QStringLiteral("-5"));
    EXPECT_EQ(VeqGraphAxes::levelLabel(0.2, 18, -18), QStringLiteral("0dB"));
    EXPECT_EQ(VeqGraphAxes::levelLabel(0.5625, 1.125, -1.125), QStringLiteral("+0.6"));
    EXPECT_EQ(VeqGraphAxes::frequencyLabel(20000), QStringLiteral("20k"));
}

TEST_F(VeqGraphTest, EqualDistanceKeepsTheLowerBand) {
    CVEQGraph* g = graph(false);
    const QPoint three = onScreen(g, 3), four = onScreen(g, 4);
    // An odd sum would have no pixel exactly halfway, and the press would simply be nearer to one
    // of the bands.
    ASSERT_EQ((three.x() + four.x()) % 2, 0);
    const QPoint middle((three.x() + four.x()) / 2, three.y());
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(g->selectedBand(), 3);
    release(g, middle);
    EXPECT_EQ(g->selectedBand(), 0);
}

TEST_F(VeqGraphTest, EveryBandOffSelectsNothing) {
    // These are the switches of all six bands. With none on, a press and drag across the plot has
    // no band to take hold of.
    for (int on : {4, 8, 12, 16, 20, 24})
        set(elem::kEffect, P(on), 0, 0);
    CVEQGraph* g = graph();
    api->clearWrites();
    drag(g, QPoint(200, 90), QPoint(260, 60));
    EXPECT_EQ(g->selectedBand(), 0);
    EXPECT_TRUE(api->writes().empty());
    release(g, QPoint(260, 60));
}

TEST_F(VeqGraphTest, HighPassLowBandMovesOnlyItsFrequency) {
    set(elem::kEffect, P(1), 0, 0); // a high-pass
    set(elem::kEffect, P(4), 0, 1);
    CVEQGraph* g = graph();
    g->setG1Status(0);
    api->clearWrites();
    const QPoint start = onScreen(g, 1);
    // The drag goes both ways on purpose: a high-pass has no gain to set, so the 40 pixels upwards
    // must leave no trace.
    drag(g, start, start + QPoint(30, -40));
    ASSERT_EQ(g->selectedBand(), 1);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(api->writes().empty());
    for (const auto& w : api->writes())
        EXPECT_EQ(w.param, P(2));
    release(g, start + QPoint(30, -40));
}

// A click on a band writes nothing; a move along one axis writes only that axis's value (the
// other one read back from the pixel would lose what the memory holds).
TEST_F(VeqGraphTest, AClickWritesNothingAndAMoveOnlyItsAxis) {
    struct Case {
        QPoint move;
        std::vector<int> params; // band 3's frequency P(10), gain P(11)
    };
    for (const Case& c : {Case{QPoint(0, 0), {}}, Case{QPoint(12, 0), {P(10)}}, Case{QPoint(0, -12), {P(11)}},
                          Case{QPoint(12, -12), {P(10), P(11)}}}) {
        CVEQGraph* g = graph();
        api->clearWrites();
        // Taken afresh each round, because the memory keeps the values that earlier rounds dragged
        // the band to.
        const QPoint start = onScreen(g, 3);
        drag(g, start, start + c.move);
        ASSERT_EQ(g->selectedBand(), 3);
        release(g, start + c.move);
        // A set, because one drag may write the same parameter several times; only which
        // parameters were touched matters.
        std::set<int> written;
        for (const auto& w : api->writes())
            written.insert(w.param);
        EXPECT_EQ(written, std::set<int>(c.params.begin(), c.params.end()))
            << c.move.x() << "," << c.move.y();
        delete g;
    }
}

TEST_F(VeqGraphTest, FrequenciesStopAtTheTableEnds) {
    // Six points apart, every band on at 0 dB.
    for (int band = 0; band < 6; ++band) {
        set(elem::kEffect, P(2 + 4 * band), 0, 20 + 20 * band);
        set(elem::kEffect, P(3 + 4 * band), 0, 18);
        set(elem::kEffect, P(4 + 4 * band), 0, 1);
    }
    CVEQGraph* g = graph();
    api->clearWrites();
    // Band 6 starts at entry 120 and band 1 at entry 20. A drag of 400 pixels carries each well
    // beyond its end of the table, so the value has to be held there.
    const QPoint high = onScreen(g, 6);
    drag(g, high, high + QPoint(400, 0));
    release(g, high + QPoint(400, 0));
    // The graph asks for the last entry; the memory keeps the unit's own limit at this rate.
    ASSERT_FALSE(api->writes().empty());
    EXPECT_EQ(api->writes().back().param, P(22));
    EXPECT_EQ(api->writes().back().value, 136);
    const QPoint low = onScreen(g, 1);
    drag(g, low, low - QPoint(400, 0));
    release(g, low - QPoint(400, 0));
    EXPECT_EQ(read(elem::kEffect, P(2), 0), 0);
}

TEST_F(VeqGraphTest, ZoomLimits) {
    CVEQGraph* g = graph(false);
    for (int i = 0; i < 10; ++i)
        g->doZoomIn();
    // The range stays symmetrical about 0 dB and ends at 1.125 and 72. The second is the first
    // doubled six times, so ten calls are enough to run into either limit.
    EXPECT_DOUBLE_EQ(g->levelTop(), 1.125);
    EXPECT_DOUBLE_EQ(g->levelBottom(), -1.125);
    for (int i = 0; i < 10; ++i)
        g->doZoomOut();
    EXPECT_DOUBLE_EQ(g->levelTop(), 72);
    EXPECT_DOUBLE_EQ(g->levelBottom(), -72);
}

TEST_F(VeqGraphTest, HighRateAxisRunsTo40k) {
    set(elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0, 3);
    CVEQGraph* g = graph();
    EXPECT_DOUBLE_EQ(g->model().sampleRate(), 96000.0);
    EXPECT_DOUBLE_EQ(g->frequencyTop(), 40000.0);
    render(g);
    // last() must not be called on an empty list in Qt, so the labels are checked first, after a
    // render.
    ASSERT_FALSE(g->frequencyLabels().isEmpty());
    EXPECT_EQ(g->frequencyLabels().last(), QStringLiteral("40k"));
}

TEST_F(VeqGraphTest, FlatCentresGainsAndKeepsAShelfOn) {
    set(elem::kEffect, P(1), 0, 2); // a shelf
    set(elem::kEffect, P(4), 0, 1);
    set(elem::kEffect, P(3), 0, 30);
    set(elem::kEffect, P(7), 0, 5);
    CVEQGraph* g = graph();
    // One gain starts above the centre value 18 and one below it, so both directions are covered;
    // 18 is 0 dB.
    g->doFlat();
    EXPECT_EQ(read(elem::kEffect, P(4), 0), 1);
    EXPECT_EQ(read(elem::kEffect, P(3), 0), 18);
    EXPECT_EQ(read(elem::kEffect, P(7), 0), 18);
}

TEST_F(VeqGraphTest, RateChangeResendsEachFrequencyAsItIs) {
    set(elem::kEffect, P(6), 0, 70);
    CVEQGraph* g = graph();
    api->clearWrites();
    // Binding may have left entries in both lists; they are cleared so that only the rate change
    // is counted.
    overriding->posts.clear();
    g->handle_sampleFreqChange(1);
    EXPECT_TRUE(api->writes().empty()) << "no value - 1 on the way";
    // One post for each band, in band order, so index 1 is band 2 with its frequency P(6) still at
    // 70.
    ASSERT_EQ(overriding->posts.size(), 6u);
    EXPECT_EQ(overriding->posts[1].param, P(6));
    EXPECT_EQ(overriding->posts[1].value, 70);
}

// A session load makes the memory's sample-rate notifier anew: the graph, read again, follows it.
TEST_F(VeqGraphTest, ReadAgainAfterASessionLoadItFollowsTheNewRateNotifier) {
    CVEQGraph* g = graph();
    // A QPointer turns null when its object is destroyed. That proves the reset really replaced
    // the notifier; a plain pointer could not tell.
    const QPointer<QObject> before = api->MAPI_fsNotifier(nullptr);
    api->reset2defaults(true);
    set(elem::kEffect, param::kEffect::kEffectType, 0, kToneType);
    QObject* notifier = api->MAPI_fsNotifier(nullptr);
    ASSERT_NE(notifier, nullptr);
    ASSERT_TRUE(before.isNull()) << "the notifier was kept: nothing to follow";
    // Operation 0 makes the graph read the unit again, and this is where it has to connect to the
    // new notifier.
    g->process(nullptr, 0, 0);
    overriding->posts.clear();
    // The signal is raised by name, since only a QObject pointer is at hand, and directly, so the
    // posts are there when the next line counts them.
    QMetaObject::invokeMethod(notifier, "valueChanged", Qt::DirectConnection, Q_ARG(int, 1));
    EXPECT_EQ(overriding->posts.size(), 6u) << "a rate change the graph did not hear of";
}

TEST_F(VeqGraphTest, CopyPasteDefaults) {
    set(elem::kEffect, P(2), 0, 50);
    CVEQGraph* g = graph();
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        // The first argument is really a stream passed as a byte pointer. Operation 3 copies into
        // it, 2 pastes from it, and 1 restores the defaults and needs none.
        g->process(reinterpret_cast<const quint8*>(&out), 3, 0);
    }
    EXPECT_EQ(block.size(), 12 * 10);
    // The defaults come between copy and paste, so the 50 read at the end can only have come from
    // the block.
    g->process(nullptr, 1, 0);
    EXPECT_EQ(read(elem::kEffect, P(2), 0),
              api->MAPI_getIndParamDefault(elem::kEffect, P(2), 0, false, nullptr));
    QDataStream in(block);
    g->process(reinterpret_cast<const quint8*>(&in), 2, 0);
    EXPECT_EQ(read(elem::kEffect, P(2), 0), 50);
}

// The graph is left unbound, so the picture does not depend on what the unit holds.
TEST_F(VeqGraphTest, ScreenshotAtItsDefaults) {
    CVEQGraph* g = graph(false);
    g->setPixmap(QPixmap(QStringLiteral(":/img/k9rx_tone9_veqgraphbackground.png")));
    EXPECT_FALSE(K9Screenshot::save(g, QStringLiteral("graphs_vintage_eq"), 2).isEmpty());
}

} // namespace
