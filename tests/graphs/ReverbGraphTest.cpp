#include "AxisConv.h"
#include "CReverbGraph.h"
#include "GraphTestSupport.h"
#include "MemAPIMouseFilter.h"
#include "ReverbKnob.h"
#include "Screenshot.h"
#include "TRange.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace graphtest;

namespace {

constexpr int kHallType = 58;

TEST(ReverbPartsTest, AxisConvLaysCurvesOntoFloorAndWall) {
    AxisConv floor;
    floor.SetAxisX(39, 293, 319, 203, 39, 293, 129, 203, 280);
    QPoint p(100, 293 - 30);
    floor.GetPoint(p);
    EXPECT_EQ(p, QPoint(130, 263)) << "depth 30: 30 right, 30 up";
    AxisConv wall;
    wall.SetAxisY(39, 293, 129, 209, 39, 293, 129, 203, -84);
    QPoint q(39 + 20, 250);
    wall.GetPoint(q);
    EXPECT_EQ(q, QPoint(59, 230));
    TRange ranges;
    EXPECT_EQ(ranges.lookupValue(7), 7);
    ranges.removeRange(5, 8);
    ranges.removeRange(3, 2);
    EXPECT_EQ(ranges.lookupValue(4), 4);
    EXPECT_EQ(ranges.lookupValue(5), 9);
}

TEST(ReverbGraphModelTest, ZoomFollowsTheTypeAndClamps) {
    testApp();
    CReverbGraph graph;
    EXPECT_EQ(graph.zoom(), 4) << "2900 ms plus 20 ms of a large hall";
    QSignalSpy zooms(&graph, &CReverbGraph::zoomUpdated);
    graph.setReverbType(CReverbGraph::Warm_Room);
    EXPECT_EQ(graph.zoom(), 1);
    graph.setReverbType(CReverbGraph::Plate_1);
    EXPECT_EQ(graph.zoom(), 3);
    zooms.clear();
    graph.setReverbType(CReverbGraph::Plate_1);
    graph.setReverbType(static_cast<CReverbGraph::revType>(9));
    EXPECT_EQ(zooms.count(), 0);
    EXPECT_EQ(graph.reverbType(), CReverbGraph::Plate_1);
    graph.setZoom(8);
    zooms.clear();
    graph.setZoom(12);
    EXPECT_EQ(graph.zoom(), 8);
    EXPECT_EQ(zooms.count(), 0) << "clamped to the zoom it already has";
    graph.setZoom(-3);
    EXPECT_EQ(graph.zoom(), 0);
    // Auto zoom off: the chosen span stays while it shows every handle, widens for a handle beyond it
    // and comes back once the handles fit it again.
    graph.setZoom(8);
    graph.SetParameter(1, 60);
    EXPECT_EQ(graph.zoom(), 8);
    graph.setZoom(3);
    graph.SetParameter(1, 61);
    EXPECT_GT(graph.zoom(), 3);
    graph.SetParameter(1, 0);
    EXPECT_EQ(graph.zoom(), 3);
    graph.setAutoZoom(true);
    graph.SetParameter(1, 60);
    EXPECT_GT(graph.zoom(), 0);
}

TEST(ReverbGraphModelTest, ParametersMarkOnlyTheirLayers) {
    testApp();
    CReverbGraph graph;
    graph.updateData();
    std::array<int, CReverbGraph::kLayerCount> before{};
    for (int l = 0; l < CReverbGraph::kLayerCount; ++l)
        before[size_t(l)] = graph.rebuilds(l);
    graph.SetParameter(7, 5);   // high ratio
    graph.SetParameter(10, 40); // mix
    graph.updateData();
    const int expected[] = {0, 0, 1, 1, 0};
    for (int l = 0; l < CReverbGraph::kLayerCount; ++l)
        EXPECT_EQ(graph.rebuilds(l) - before[size_t(l)], expected[l]) << "layer " << l;
}

class ReverbGraphTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        set(elem::kEffect, param::kEffect::kEffectType, 0, kHallType);
        ReverbKnob::m_sSavedZoom = -1;
    }
    CReverbGraph* graph(CReverbGraph::revType type = CReverbGraph::Large_Hall) {
        auto* g = new CReverbGraph(window.get());
        g->setReverbType(type);
        QPalette pal = g->palette();
        pal.setBrush(QPalette::All, g->backgroundRole(),
                     QBrush(QPixmap(QStringLiteral(":/img/k9rx_revb_graph_bg.png"))));
        g->setPalette(pal);
        g->setGeometry(0, 0, 480, 372);
        g->setNamedAddress(QStringLiteral("FEkEffect/"));
        window->resize(490, 380);
        window->show();
        api->MAPI_assignServer(g, 0);
        settle();
        return g;
    }
    ReverbKnob* knob(CReverbGraph* g, int graphParameter) {
        for (ReverbKnob* k : g->knobs())
            if (k->graphParameter() == graphParameter)
                return k;
        return nullptr;
    }
    QPoint inside(ReverbKnob* k) { return k->knobRect().topLeft() + QPoint(2, 2); }
    // Presses a handle, moves the pointer by movement with the button held and lets go.
    void drag(CReverbGraph* g, ReverbKnob* k, const QPoint& movement) {
        const QPoint at = inside(k);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
        if (!movement.isNull())
            dragTo(g, at + movement);
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, at + movement);
        settle();
    }
    bool wheel(CReverbGraph* g, ReverbKnob* k, int notches) {
        const QPoint at = inside(k);
        QWheelEvent event(QPointF(at), QPointF(g->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g, &event);
        settle();
        return event.isAccepted();
    }
};

TEST_F(ReverbGraphTest, HandlesAreBoundInCreationOrder) {
    CReverbGraph* g = graph();
    const QList<ReverbKnob*> handles = g->knobs();
    ASSERT_EQ(handles.size(), 10);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(handles[n - 1]->param, P(n)) << n;
        EXPECT_EQ(handles[n - 1]->channel, 0);
    }
    set(elem::kEffect, P(1), 0, 40);
    settle();
    EXPECT_EQ(g->GetParameter(1), 40);
    EXPECT_EQ(g->realMemoryProxy(nullptr), nullptr);
}

TEST_F(ReverbGraphTest, InitialDelayHandleShowsItsOwnSpanWhileHeld) {
    CReverbGraph* g = graph();
    g->setZoom(6);
    QSignalSpy zooms(g, &CReverbGraph::zoomUpdated);
    ReverbKnob* delay = knob(g, 3);
    const QPoint at = inside(delay);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(zooms.count(), 1);
    EXPECT_EQ(zooms[0][0].toInt(), 0);
    EXPECT_EQ(g->editedParameter(), 3);
    EXPECT_FALSE(g->autoZoomAllowed());
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(zooms.count(), 2);
    EXPECT_EQ(zooms[1][0].toInt(), 6);
    EXPECT_EQ(g->editedParameter(), -1);
    EXPECT_TRUE(g->autoZoomAllowed()) << "a left release allows auto zoom again";
}

TEST_F(ReverbGraphTest, ReleasingAHandleRefitsTheZoomWhenAutoZoomIsOn) {
    CReverbGraph* g = graph();
    ReverbKnob* room = knob(g, 6);
    // A press on an empty part suspends auto zoom; only a handle's release allows it again.
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, QPoint(470, 360));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(470, 360));
    EXPECT_FALSE(g->autoZoomAllowed());
    g->setAutoZoom(true);
    g->setZoom(8);
    EXPECT_EQ(g->realMemoryProxy(nullptr), nullptr);
    QMouseEvent over(QEvent::MouseMove, QPointF(inside(room)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(g->realMemoryProxy(&over), room) << "resets act on the handle under the pointer";
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, inside(room));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, inside(room));
    EXPECT_TRUE(g->autoZoomAllowed());
    const RevLine& line = g->shape().currentLine();
    EXPECT_LT(float(line.reverbTimeMs()) + line.initialDelay(), 0.95f * g->span());
    EXPECT_LT(g->zoom(), 8);
}

TEST_F(ReverbGraphTest, LowPassHandleAtTheTopOfItsTrackWrites26) {
    CReverbGraph* g = graph();
    ReverbKnob* lpf = knob(g, 5);
    const QRect before = lpf->knobRect();
    const QPoint at = inside(lpf);
    api->clearWrites();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
    dragTo(g, at + (QPoint(90, 0) - before.topLeft()));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, at + (QPoint(90, 0) - before.topLeft()));
    ASSERT_FALSE(api->writes().empty());
    EXPECT_EQ(api->writes().back().param, P(10));
    EXPECT_EQ(api->writes().back().value, 26);
    EXPECT_EQ(read(elem::kEffect, P(10), 0), 26);
    settle();
    EXPECT_EQ(g->GetParameter(5), 60);
}

// Every handle takes the wheel (a notch a step, up for up) as well as a drag, follows its value, and
// Edit > Undo takes the edits back one by one, newest first; a run of notches is one step.
TEST_F(ReverbGraphTest, HandlesTakeTheWheelFollowTheirValueAndUndoInOrder) {
    set(elem::kEffect, P(1), 0, 20);
    set(elem::kEffect, P(9), 0, 20);
    CReverbGraph* g = graph();
    g->setZoom(8);
    ReverbKnob* time = knob(g, 1);
    ReverbKnob* hpf = knob(g, 4);
    auto wheel = [&](ReverbKnob* k, int notches) { return ReverbGraphTest::wheel(g, k, notches); };
    const QRect timeAt = time->knobRect();
    EXPECT_TRUE(wheel(time, 1));
    EXPECT_TRUE(wheel(time, 2));
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 23);
    EXPECT_EQ(g->GetParameter(1), 23);
    EXPECT_GT(time->knobRect().x(), timeAt.x()) << "the handle follows a longer reverb time";

    // A drag on the high-pass handle: the value and the handle move together.
    const QRect hpfAt = hpf->knobRect();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, inside(hpf));
    dragTo(g, inside(hpf) + QPoint(30, -30));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, inside(hpf) + QPoint(30, -30));
    settle();
    const int dragged = read(elem::kEffect, P(9), 0);
    EXPECT_GT(dragged, 20);
    EXPECT_GT(hpf->knobRect().x(), hpfAt.x());
    EXPECT_LT(hpf->knobRect().y(), hpfAt.y());
    EXPECT_TRUE(wheel(hpf, -1));
    EXPECT_EQ(read(elem::kEffect, P(9), 0), dragged - 1);

    // At the end of its range a notch writes nothing and leaves no undo step.
    set(elem::kEffect, P(10), 0, 26);
    settle();
    EXPECT_TRUE(wheel(knob(g, 5), 1));
    EXPECT_EQ(read(elem::kEffect, P(10), 0), 26);

    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(read(elem::kEffect, P(9), 0), dragged);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(read(elem::kEffect, P(9), 0), 20);
    EXPECT_EQ(hpf->knobRect(), hpfAt);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 20);
    EXPECT_EQ(time->knobRect(), timeAt);
    // Redo brings the last undone edit back.
    ASSERT_EQ(api->MAPI_performUndoRedo(false), 0);
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 23);
}

// A reverb time longer than the visible span draws its handle at the end of the track; a drag starts
// from the time the handle stands for and moves it by the pointer's movement on the drawn scale.
TEST_F(ReverbGraphTest, ADragMovesAHandleBeyondTheSpanFromItsOwnTime) {
    constexpr int kTime310 = 28, kTime300 = 27, kTime320 = 29; // 3.10 s, 3.00 s, 3.20 s
    struct Case {
        int movement, index;
    };
    for (const Case c : {Case{1, kTime310}, Case{40, kTime320}, Case{-40, kTime300}}) {
        set(elem::kEffect, P(1), 0, kTime310);
        set(elem::kEffect, P(2), 0, 0);  // no initial delay
        set(elem::kEffect, P(6), 0, 19); // the room's own size: its reverb time is the table's
        CReverbGraph* g = graph(CReverbGraph::Warm_Room);
        g->setZoom(1); // 1 s
        ReverbKnob* time = knob(g, 1);
        ASSERT_EQ(g->GetParameter(1), kTime310);
        ASSERT_EQ(time->knobRect().x(), 316) << "drawn at the end of the visible span";
        api->MAPI_flushUndoBuffers();
        drag(g, time, QPoint(c.movement, 0));
        EXPECT_EQ(read(elem::kEffect, P(1), 0), c.index) << c.movement;
        EXPECT_EQ(undoDepth(), c.index != kTime310 ? 1 : 0) << c.movement;
        delete g;
    }
}

// The graph opens with a span that shows every handle on the time axis inside its track, whatever
// span the reverb type's defaults chose; a drag moves the handle it raises, and a change from memory
// refits.
TEST_F(ReverbGraphTest, OpensAndRefitsWithEveryTimeHandleInsideItsTrack) {
    struct Case {
        CReverbGraph::revType type;
        int time, roomSize;
    };
    // A room at 3.10 s and a plate at 4.30 s, longer than the spans their defaults fit (1 s and 3 s).
    for (const Case c : {Case{CReverbGraph::Warm_Room, 28, 19}, Case{CReverbGraph::Plate_1, 40, 15}}) {
        SCOPED_TRACE(c.type);
        set(elem::kEffect, P(1), 0, c.time);
        set(elem::kEffect, P(2), 0, 200);
        set(elem::kEffect, P(6), 0, c.roomSize);
        CReverbGraph* g = graph(c.type);
        ASSERT_FALSE(g->autoZoom());
        const auto everyHandleInside = [&] {
            for (ReverbKnob* k : g->knobs()) {
                float t = 0;
                if (k->graphAxisTime(&t)) {
                    EXPECT_LE(t, g->span()) << "handle " << k->graphParameter();
                }
            }
            EXPECT_LT(knob(g, 1)->knobRect().x(), 316) << "the reverb time handle short of its end";
        };
        everyHandleInside();
        // While a drag raises the reverb time, its handle follows the pointer.
        ReverbKnob* time = knob(g, 1);
        const QPoint at = inside(time);
        const int before = time->knobRect().x();
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
        dragTo(g, at + QPoint(20, 0));
        settle();
        EXPECT_GT(read(elem::kEffect, P(1), 0), c.time);
        EXPECT_GT(time->knobRect().x(), before);
        // Let go, the handle rests where the drag left it.
        const QRect dropped = time->knobRect();
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 0));
        settle();
        EXPECT_EQ(time->knobRect(), dropped);
        // A change from memory (a recall, the console) to the longest time: the span widens to it.
        set(elem::kEffect, P(1), 0, 69);
        settle();
        everyHandleInside();
        delete g;
    }
}

// Picking a handle up and letting it go changes nothing and leaves no undo step; a drag leaves one,
// which takes the value back.
TEST_F(ReverbGraphTest, OnlyADragThatChangesAValueLeavesAnUndoStep) {
    set(elem::kEffect, P(9), 0, 20);
    CReverbGraph* g = graph();
    ReverbKnob* hpf = knob(g, 4);
    const int depth = undoDepth();
    drag(g, hpf, QPoint());
    drag(g, hpf, QPoint(1, 0)); // less than one step of the track
    EXPECT_EQ(read(elem::kEffect, P(9), 0), 20);
    EXPECT_EQ(undoDepth(), depth);
    drag(g, hpf, QPoint(20, -20));
    const int dragged = read(elem::kEffect, P(9), 0);
    EXPECT_GT(dragged, 20);
    EXPECT_EQ(undoDepth(), depth + 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(read(elem::kEffect, P(9), 0), 20);
}

// The graph's wheel runs follow the rules of every other control's: an undo or a pause ends a run,
// though the pointer never left the handle.
TEST_F(ReverbGraphTest, AWheelRunEndsAtAnUndoAndAfterAPause) {
    qint64 now = 0;
    MemAPIMouseFilter::setClock([&now] { return now; });
    set(elem::kEffect, P(1), 0, 20);
    CReverbGraph* g = graph();
    g->setZoom(8);
    ReverbKnob* time = knob(g, 1);
    const int depth = undoDepth();
    wheel(g, time, 1);
    wheel(g, time, 1);
    EXPECT_EQ(undoDepth(), depth + 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 20);
    wheel(g, time, 1); // the pointer still on the handle
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 21);
    EXPECT_EQ(undoDepth(), depth + 1);
    now += MemAPIMouseFilter::kWheelRunPauseMs + 1;
    wheel(g, time, 1);
    EXPECT_EQ(undoDepth(), depth + 2);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 21);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(read(elem::kEffect, P(1), 0), 20);
    MemAPIMouseFilter::setClock({});
}

TEST_F(ReverbGraphTest, ShortSpanDisablesTheHighRatioHandle) {
    set(elem::kEffect, P(1), 0, 69);
    CReverbGraph* g = graph();
    g->setZoom(0);
    ReverbKnob* high = knob(g, 7);
    EXPECT_FALSE(high->IsEnabled());
    api->clearWrites();
    high->setValue(5);
    EXPECT_TRUE(api->writes().empty());
    g->setZoom(8);
    EXPECT_TRUE(high->IsEnabled());
}

TEST_F(ReverbGraphTest, AnUnchangedValueRedrawsNothing) {
    CReverbGraph* g = graph();
    g->updateData();
    const int before = g->rebuilds(CReverbGraph::kBand0);
    knob(g, 1)->process(nullptr, 0, 0);
    g->updateData();
    EXPECT_EQ(g->rebuilds(CReverbGraph::kBand0), before);
}

TEST_F(ReverbGraphTest, CopyAndPasteOfAHandle) {
    set(elem::kEffect, P(6), 0, 12);
    CReverbGraph* g = graph();
    ReverbKnob* room = knob(g, 6);
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        room->copyParameters(out, 0);
    }
    set(elem::kEffect, P(6), 0, 3);
    QDataStream in(block);
    room->pasteParameters(in, 0);
    EXPECT_EQ(read(elem::kEffect, P(6), 0), 12);
}

TEST_F(ReverbGraphTest, CaptionsComeFromTheDisplayTexts) {
    CReverbGraph* g = graph();
    ReverbKnob* time = knob(g, 1);
    QString memoryText;
    api->MAPI_getDisplayStringForValue(0, 0, &memoryText, nullptr, read(elem::kEffect, P(1), 0), 0,
                                       elem::kEffect, P(1));
    EXPECT_EQ(time->captionText(), memoryText.trimmed())
        << "graph and memory units agree for the reverb time";
    // The low-pass handle passes its graph value (memory value + 34); the memory's text of an effect value is
    // the unit's stored one, so the caption also reads as the stored value's text.
    ReverbKnob* lpf = knob(g, 5);
    QString graphText, storedText;
    const int stored = read(elem::kEffect, P(10), 0);
    api->MAPI_getDisplayStringForValue(0, 0, &graphText, nullptr, int(g->GetParameter(5)), 0, elem::kEffect,
                                       P(10));
    api->MAPI_getDisplayStringForValue(0, 0, &storedText, nullptr, stored, 0, elem::kEffect, P(10));
    EXPECT_EQ(lpf->captionText(), graphText.trimmed());
    EXPECT_EQ(lpf->captionText(), storedText.trimmed());
    ReverbKnob detached(1, QPoint(0, 0), QPoint(10, 0), QPoint(0, 0), 10, QStringLiteral("none.png"), false,
                        nullptr);
    EXPECT_EQ(detached.captionText(), QStringLiteral("None"));
}

TEST_F(ReverbGraphTest, Screenshot) {
    CReverbGraph* g = graph();
    ReverbKnob* delay = knob(g, 9);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, inside(delay));
    EXPECT_FALSE(K9Screenshot::save(g, QStringLiteral("graphs_reverb"), 2).isEmpty());
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, inside(delay));
}

} // namespace
