/*
 * Checks the level arithmetic of compressor, expander, gate and ducker on plain numbers, then
 * checks that the two curve widgets draw it at the right pixels. The widget tests store
 * parameters, build a widget through curve(), which binds it to channel 0 and settles, then render
 * it and probe pixels in the pen colour. A later parameter change is followed by process() before
 * the next render. Thresholds and gains are stored in tenths of a dB, while the transfer functions
 * take and return levels in whole dB.
 */
#include "CCompCurve.h"
#include "CGateCurve.h"
#include "DynamicsTransfer.h"
#include "GraphTestSupport.h"
#include "Screenshot.h"

#include <QHBoxLayout>

using namespace graphtest;
using DynamicsTransfer::Compressor;

namespace {

namespace dyn = param::kInputDynamics1;

// One compressor setting with the levels fed in and the levels expected out. The two vectors pair
// up by index and must have the same length, because the test compares the complete output vector
// at once.
struct TransferCase {
    const char* name;
    Compressor c;
    std::vector<int> inputs, outputs;
};

class DynamicsTransferTest : public ::testing::TestWithParam<TransferCase> {};

TEST_P(DynamicsTransferTest, OutputLevels) {
    const TransferCase& t = GetParam();
    std::vector<int> out;
    for (int input : t.inputs)
        out.push_back(DynamicsTransfer::compressorOutput(t.c, input));
    // The case name is streamed so that a failure tells which setting broke, since all cases share
    // this one test body.
    EXPECT_EQ(out, t.outputs) << t.name;
}

// Threshold, gain and gainMax are in tenths of a dB, ratio is an index into the ratio steps and
// not the ratio itself: index 9 gives 4:1, 5 gives 2:1 and 15 gives infinity.
Compressor comp(int type, int threshold, int ratio, int knee, int gain = 0, int gainMax = 180) {
    Compressor c;
    c.type = type;
    c.threshold = threshold;
    c.ratioIndex = ratio;
    c.knee = knee;
    c.gain = gain;
    c.gainMaximum = gainMax;
    return c;
}

// In the first case the threshold is -20 dB, so input -10 lies 10 dB above it and comes out at -20
// + 10/4 = -17.5, expected as -17. The expander multiplies the distance below the threshold
// instead: -50 is 10 dB under -40 and falls to -60. With a knee of 5 the output at the threshold
// itself is already down to -24.
INSTANTIATE_TEST_SUITE_P(
    Cases, DynamicsTransferTest,
    ::testing::Values(
        TransferCase{"4:1 hard knee", comp(0, -200, 9, 0), {-72, -30, -10, 0, 18}, {-72, -30, -17, -15, -10}},
        TransferCase{"4:1 knee 5", comp(0, -200, 9, 5), {-24, -21, -20, -17}, {-27, -24, -24, -22}},
        TransferCase{"expander 2:1", comp(1, -400, 5, 0), {-50, -56, -40, 0}, {-60, -72, -40, 0}},
        TransferCase{"infinite ratio holds T + G", comp(0, -300, 15, 0, 60), {-30, -10, 18}, {-24, -24, -24}},
        TransferCase{"infinite expander falls at once", comp(1, -300, 15, 0), {-31, -30}, {-128, -30}},
        TransferCase{"ratio index clamped", comp(0, -200, 99, 0), {0}, {-20}},
        TransferCase{"ratio 1 ignores the knee", comp(0, -200, 0, 5), {-20}, {-20}},
        TransferCase{"unknown type: a line at 0 dB", comp(7, -200, 9, 0), {-60, 10}, {0, 0}},
        TransferCase{
            "wide compander: no expansion in range", comp(2, -100, 0, 89, 0, 0), {-72, -20}, {-72, -20}}));

// The curve drawn depends on the element as well as on the stored type: type 4 stays 4 on input
// dynamics 1 but becomes 2 on mix dynamics. The input EQ row shows a type passing through
// unchanged for an element without dynamics.
TEST(DynamicsTypeTest, TypeMaps) {
    struct Case {
        int element, type, curve;
    } cases[] = {{elem::kInputDynamics1, 0, 0}, {elem::kInputDynamics1, 1, 1}, {elem::kInputDynamics1, 3, 1},
                 {elem::kInputDynamics1, 4, 4}, {elem::kInputDynamics2, 6, 0}, {elem::kInputDynamics2, 3, 1},
                 {elem::kInputDynamics2, 5, 3}, {elem::kMixDynamics, 4, 2},    {elem::kMixDynamics, 6, 6},
                 {elem::kStereoDynamics, 2, 0}, {elem::kInputEQ, 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(DynamicsTransfer::mapType(c.element, c.type), c.curve) << c.element << " " << c.type;
}

// The arguments are mode, threshold, range and input. Mode 0 adds the range below the threshold
// (-31 - 40 = -71), mode 1 adds it above (-29 - 20 = -49). An input equal to the threshold is left
// alone in mode 1.
TEST(DynamicsTransferGateTest, GateAndDucking) {
    EXPECT_EQ(DynamicsTransfer::gateOutput(0, -30, -40, -31), -71);
    EXPECT_EQ(DynamicsTransfer::gateOutput(0, -30, -40, -29), -29);
    EXPECT_EQ(DynamicsTransfer::gateOutput(1, -30, -20, -29), -49);
    EXPECT_EQ(DynamicsTransfer::gateOutput(1, -30, -20, -30), -30);
}

class DynamicsTest : public GraphTest {
protected:
    // The window becomes the parent and so owns the widget; tests must not keep the pointer beyond
    // the fixture. Parameters set before this call are the ones shown in the first render.
    template <class W> W* curve(const char* address, int width = 90, int height = 90) {
        auto* w = new W(window.get());
        w->setGeometry(0, 0, width, height);
        w->setNamedAddress(QString::fromLatin1(address));
        window->resize(300, 200);
        window->show();
        api->MAPI_assignServer(w, 0);
        settle();
        return w;
    }
    // The bounds check must come first, as QImage::pixel() has no valid result outside the image.
    // An outside point counts as unlit.
    static bool lit(const QImage& image, int x, int y, const QColor& pen) {
        return image.valid(x, y) && QColor(image.pixel(x, y)) == pen;
    }
    static int litInColumn(const QImage& image, int x, const QColor& pen) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += lit(image, x, y, pen);
        return n;
    }
};

// On a 90 by 90 widget a level of L dB lies at column L + 71 and row 18 - L. With ratio index 0
// and no gain the output equals the input, hence the diagonal; a gain of 60 lifts each point by
// six rows.
TEST_F(DynamicsTest, CompressorDiagonalAndGainShift) {
    set(elem::kInputDynamics1, dyn::kDynaType, 0, 2);
    set(elem::kInputDynamics1, dyn::kDynaRatio, 0, 0);
    set(elem::kInputDynamics1, dyn::kDynaGain, 0, 0);
    auto* c = curve<CCompCurve>("FEkInputDynamics1/kDynaThreshold");
    QImage image = render(c);
    for (int e : {0, 30, 60, 89})
        EXPECT_TRUE(lit(image, e, 89 - e, CCompCurve::kPen)) << e;
    set(elem::kInputDynamics1, dyn::kDynaGain, 0, 60);
    c->process(nullptr, 0, 0);
    image = render(c);
    EXPECT_TRUE(lit(image, 30, 89 - 36, CCompCurve::kPen));
    // The output reaches +18 dB at input +12 dB (step 84, column 83); nothing right of it.
    for (int x = 84; x < 90; ++x)
        EXPECT_EQ(litInColumn(image, x, CCompCurve::kPen), 0) << x;
    EXPECT_TRUE(lit(image, 83, 0, CCompCurve::kPen));
}

// Ratio index 15 holds the output at the threshold, which makes the threshold actually used
// readable as the height of the flat part.
TEST_F(DynamicsTest, ThresholdBeyondItsBoundsIsDrawnAtTheBound) {
    set(elem::kInputDynamics1, dyn::kDynaType, 0, 2);
    set(elem::kInputDynamics1, dyn::kDynaRatio, 0, 15);
    set(elem::kInputDynamics1, dyn::kDynaGain, 0, 0);
    overriding->overrides[{elem::kInputDynamics1, dyn::kDynaThreshold}] = 50; // +5 dB, above the bound 0
    auto* c = curve<CCompCurve>("FEkInputDynamics1/kDynaThreshold");
    const QImage image = render(c);
    // Limited at 0 dB: input +10 dB (column 81) comes out at 0 dB (row 18), not at +5 dB.
    EXPECT_TRUE(lit(image, 81, 18, CCompCurve::kPen));
    EXPECT_EQ(c->numbers()[0], 50) << "the stored value itself is kept";
}

// Neither process() call may cost a render while the numbers stand still. The ratio change must
// then cost exactly one, so the ratio has to start at something other than 5.
TEST_F(DynamicsTest, RendersOnlyWhenItsNumbersChange) {
    auto* c = curve<CCompCurve>("FEkInputDynamics1/kDynaThreshold");
    const int renders = c->renderCount();
    c->process(nullptr, 0, 0);
    c->process(nullptr, 1, 0);
    EXPECT_EQ(c->renderCount(), renders);
    set(elem::kInputDynamics1, dyn::kDynaRatio, 0, 5);
    c->process(nullptr, 0, 0);
    EXPECT_EQ(c->renderCount(), renders + 1);
    EXPECT_EQ(c->numbers()[9], 5);
}

// At height 91 an input of L dB lies at column L + 72, and output L at row 18 - L. The range is
// stored in whole dB, unlike the threshold.
TEST_F(DynamicsTest, WideGateEndsInClippedPoints) {
    set(elem::kInputDynamics1, dyn::kDynaType, 0, 0);
    set(elem::kInputDynamics1, dyn::kDynaThreshold, 0, -300);
    set(elem::kInputDynamics1, dyn::kDynaRange, 0, -40);
    auto* g = curve<CGateCurve>("FEkInputDynamics1/kDynaThreshold", 100, 91);
    const QImage image = render(g);
    // Above -30 dB the gate is open: the diagonal; at +18 dB the line meets the top row.
    EXPECT_TRUE(lit(image, 72 - 10, 90 - 62, CGateCurve::kPen));
    for (int x = 91; x < 99; ++x)
        EXPECT_EQ(litInColumn(image, x, CGateCurve::kPen), 0) << x;
    EXPECT_TRUE(lit(image, 90, 0, CGateCurve::kPen));
    // Below the threshold the output is 40 dB lower: nothing until it rises past the bottom row.
    EXPECT_EQ(litInColumn(image, 10, CGateCurve::kPen), 0);
    // Column 39 is input -33 dB, whose output of -73 dB lies one row below the image and is drawn
    // on the bottom row. Column 41 is -31 dB, giving -71 dB and row 89.
    EXPECT_TRUE(lit(image, 39, 90, CGateCurve::kPen));
    EXPECT_TRUE(lit(image, 41, 89, CGateCurve::kPen));
}

TEST_F(DynamicsTest, ScreenshotCompressorAndGate) {
    set(elem::kInputDynamics1, dyn::kDynaType, 0, 2);
    set(elem::kInputDynamics1, dyn::kDynaThreshold, 0, -240);
    set(elem::kInputDynamics1, dyn::kDynaRatio, 0, 9);
    set(elem::kInputDynamics1, dyn::kDynaKnee, 0, 3);
    set(elem::kInputDynamics1, dyn::kDynaGain, 0, 40);
    set(elem::kInputDynamics2, dyn::kDynaType, 1, 3);
    set(elem::kInputDynamics2, dyn::kDynaThreshold, 1, -400);
    set(elem::kInputDynamics2, dyn::kDynaRatio, 1, 5);
    const QPixmap background(QStringLiteral(":/img/k9rx_slch_bak_dyna_graph.png"));
    // The row has no parent, so the test owns it and deletes it at the end, which takes the three
    // curves and the layout along.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* comp = new CCompCurve(row);
    QPalette pal = comp->palette();
    pal.setBrush(QPalette::All, comp->backgroundRole(), QBrush(background));
    comp->setPalette(pal);
    comp->setFixedSize(90, 90);
    comp->setNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
    auto* expander = new CCompCurve(row);
    expander->setPalette(pal);
    expander->setFixedSize(90, 90);
    expander->setNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaThreshold"));
    auto* gate = new CGateCurve(row);
    gate->setPixmap(background);
    gate->setFixedSize(90, 90);
    gate->setNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
    for (QWidget* w :
         {static_cast<QWidget*>(comp), static_cast<QWidget*>(expander), static_cast<QWidget*>(gate)})
        layout->addWidget(w);
    api->MAPI_assignServer(comp, 0);
    api->MAPI_assignServer(expander, 1);
    set(elem::kInputDynamics1, dyn::kDynaType, 1, 0);
    set(elem::kInputDynamics1, dyn::kDynaThreshold, 1, -260);
    set(elem::kInputDynamics1, dyn::kDynaRange, 1, -30);
    // The gate shares its element with the compressor but shows channel 1, so both can be in one
    // picture with different settings.
    api->MAPI_assignServer(gate, 1);
    settle();
    EXPECT_FALSE(K9Screenshot::save(row, QStringLiteral("graphs_dynamics"), 3).isEmpty());
    delete row;
}

} // namespace
