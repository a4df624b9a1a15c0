// Two head-amp gain knobs of channels linked in one group, each in a strip of its own as the
// channel windows place them: a drag on either moves both, and each knob shows what memory holds.
#include "CHADial.h"
#include "WidgetTestSupport.h"

#include <QMouseEvent>
#include <QTest>

using namespace widgettest;

namespace {

namespace ha = param::kBackupInputHA;

class LinkedGainTest : public WidgetTest {
protected:
    static constexpr int kFirst = 4;  // CH 5
    static constexpr int kSecond = 5; // CH 6
    static constexpr int kGroupA = 1;

    void SetUp() override {
        WidgetTest::SetUp();
        for (int c : {kFirst, kSecond}) {
            // Fed by the console's own inputs, so each channel has a head amp.
            set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, c, c + 1);
            strips[c] = std::make_unique<StripWindow>();
            dials[c] = new CHADial(strips[c].get());
            dials[c]->setGeometry(0, 0, 25, 25);
            dials[c]->setTableId(-3);
            dials[c]->setNamedAddress(QStringLiteral("FEkBackupInputHA/kHAGain"));
            strips[c]->show();
            api->MAPI_assignServer(strips[c].get(), c);
        }
        settle();
        ASSERT_EQ(read(elem::kBackupInputHA, ha::kHAConnected, kFirst), 1);
        ASSERT_EQ(read(elem::kBackupInputHA, ha::kHAConnected, kSecond), 1);
    }
    void TearDown() override {
        for (auto& s : strips)
            s.reset();
        WidgetTest::TearDown();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    int gain(int c) { return read(elem::kBackupInputHA, ha::kHAGain, c); }
    // A press in the middle of the knob and a move up by pixels, as a hand drags.
    static void dragUp(QWidget* w, int pixels) {
        const QPoint middle = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, middle);
        for (int step = 1; step <= 3; ++step) {
            const QPoint to = middle - QPoint(0, pixels * step / 3);
            QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, pixels));
        settle();
    }

    std::unique_ptr<StripWindow> strips[kSecond + 1];
    CHADial* dials[kSecond + 1] = {};
};

TEST_F(LinkedGainTest, ADragOnEitherLinkedKnobMovesBothByTheSameStep) {
    // -45 dB and -40 dB ("10 - v dB").
    set(elem::kBackupInputHA, ha::kHAGain, kFirst, 55);
    set(elem::kBackupInputHA, ha::kHAGain, kSecond, 50);
    settle();
    set(elem::kGroupID_Input, 0, kFirst, kGroupA);
    set(elem::kGroupID_Input, 0, kSecond, kGroupA);
    settle();
    ASSERT_EQ(dials[kFirst]->value(), 55);
    ASSERT_EQ(dials[kSecond]->value(), 50);

    dragUp(dials[kFirst], 8);
    const int step = gain(kFirst) - 55;
    ASSERT_LT(step, 0);
    EXPECT_EQ(gain(kSecond), 50 + step);
    for (int c : {kFirst, kSecond})
        EXPECT_EQ(dials[c]->value(), gain(c)) << "channel " << c + 1;

    const int first = gain(kFirst), second = gain(kSecond);
    dragUp(dials[kSecond], 6);
    const int again = gain(kSecond) - second;
    ASSERT_LT(again, 0);
    EXPECT_EQ(gain(kFirst), first + again);
    for (int c : {kFirst, kSecond})
        EXPECT_EQ(dials[c]->value(), gain(c)) << "channel " << c + 1;
}

// A knob that shows another value than memory holds (a refresh it missed) still moves the group by
// the step the hand makes from memory's value, never by the distance from what it showed; with and
// without an undo snapshot taken at the press.
TEST_F(LinkedGainTest, ADragOnAKnobThatMissedARefreshStartsFromMemory) {
    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "no undo");
        set(elem::kGroupID_Input, 0, kFirst, 0);
        set(elem::kGroupID_Input, 0, kSecond, 0);
        set(elem::kBackupInputHA, ha::kHAGain, kFirst, 45);
        set(elem::kBackupInputHA, ha::kHAGain, kSecond, 40);
        set(elem::kGroupID_Input, 0, kFirst, kGroupA);
        set(elem::kGroupID_Input, 0, kSecond, kGroupA);
        settle();
        CHADial* stale = dials[kSecond];
        stale->setUndoEnable(undo);
        ++stale->mSilent;
        stale->setValue(50);
        --stale->mSilent;
        ASSERT_EQ(gain(kSecond), 40);

        dragUp(stale, 6);
        const int step = gain(kSecond) - 40;
        EXPECT_LT(step, 0) << "up raises the gain, which lowers the stored value";
        EXPECT_EQ(gain(kFirst), 45 + step);
        EXPECT_EQ(stale->value(), gain(kSecond));
    }
}

} // namespace
