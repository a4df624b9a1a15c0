// The Effect Editor's tap tempo on an injected clock, and the freeze triggers it sends to the
// console: their bytes, and nothing offline or without a unit.
#include "CDial.h"
#include "COnOffButton.h"
#include "EffectFreezeTrigger.h"
#include "EffectWindowFixture.h"
#include "QtTestApp.h"

#include <QProgressBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using effecttest::EffectWindowFixture;

// Covers two things the Effect Editor does on a button press: measuring a tempo and sending freeze
// triggers. The tap cases run a window on a clock that the test moves by hand, so a row of gaps
// leads to an exact list of tempos. The trigger tests first check the bytes from buildTrigger,
// then press the real buttons and compare what the console received with messages put together by
// the test. Those need a window that is online and has a unit.
struct TapCase {
    const char* what;
    std::vector<qint64> gaps; // before each tap after the first
    // Can be shorter than gaps, because an interval that clears the history emits nothing.
    std::vector<int> tempos;  // elapsedBPM emitted, in order
};

class EffectTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(EffectTapTest, TempoFromTheMeanOfTheLastThreeIntervals) {
    const TapCase& c = GetParam();
    testApp();
    EFFECT w(nullptr, nullptr, Qt::WA_DeleteOnClose);
    // The window lives on the stack, so closing it must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    qint64 now = 1000;
    // The clock reads now by reference, so adding a gap to now is how time passes between two
    // taps.
    w.setTapClock([&now] { return now; });
    QSignalSpy tempos(&w, &EFFECT::elapsedBPM);
    QTest::mouseClick(w.form().tap_tempo, Qt::LeftButton);
    // Later taps within the button's press look come as its signal.
    for (qint64 gap : c.gaps) {
        now += gap;
        emit w.form().tap_tempo->pressed();
    }
    std::vector<int> got;
    for (const QList<QVariant>& args : tempos)
        got.push_back(args.at(0).toInt());
    EXPECT_EQ(got, c.tempos) << c.what;
    EXPECT_LE(w.tapHistory().size(), 3);
}

// The tempo is 60000 divided by the mean interval in ms, as a whole number. For 400, 500, 600 the
// means are 400, 450 and 500, which give 150, 133 and 120. A further 700 pushes the 400 out: (500
// + 600 + 700) / 3 = 600 gives 100. A gap of 3000 or 0 empties the history, so the 1000 after it
// stands alone and gives 60.
INSTANTIATE_TEST_SUITE_P(
    Taps, EffectTapTest,
    ::testing::Values(TapCase{"first tap only starts", {}, {}},
                      TapCase{"500 ms apart", {500, 500, 500, 500}, {120, 120, 120, 120}},
                      TapCase{"400, 500, 600", {400, 500, 600}, {150, 133, 120}},
                      TapCase{"the oldest of four drops", {400, 500, 600, 700}, {150, 133, 120, 100}},
                      TapCase{"2999 ms counts", {2999}, {20}},
                      TapCase{"3000 ms clears and only starts", {500, 3000, 1000}, {120, 60}},
                      TapCase{"the same moment clears", {500, 0, 600}, {120, 100}}));

TEST(EffectFreezeTriggerTest, BytesOfTheTrigger) {
    const NSEffectFreeze::Trigger play = NSEffectFreeze::buildTrigger(0, NSEffectFreeze::kPlay, 2, true);
    // Six bytes lead, the eight of ModFxTrg take 6 to 13 and the action 14 to 21; then come the
    // unit at 22, the press flag at 23 and F7 at 24.
    const QByteArray expected =
        QByteArray::fromHex("F07D105A2700") + "ModFxTrgFRZPLAY_" + QByteArray::fromHex("0201F7");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(play.data()), static_cast<int>(play.size())),
              expected);
    const NSEffectFreeze::Trigger rec = NSEffectFreeze::buildTrigger(3, NSEffectFreeze::kRecord, 1, false);
    // The third byte is 0x10 for a first argument of 0 and 0x13 for 3.
    EXPECT_EQ(rec[2], 0x13);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&rec[14]), 8), QByteArray("FRZREC__"));
    EXPECT_EQ(rec[22], 1);
    EXPECT_EQ(rec[23], 0);
    // A short action is padded, not read past its end.
    const NSEffectFreeze::Trigger shortAction = NSEffectFreeze::buildTrigger(0, "AB", 0, true);
    // Two characters are followed by six spaces, which keeps the unit at index 22.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&shortAction[14]), 8), QByteArray("AB      "));
}

class EffectFreezeTest : public EffectWindowFixture {
protected:
    // The console receives other messages as well, so the triggers are picked by their ModFxTrg
    // mark and kept in order of arrival.
    QList<QByteArray> triggers() {
        QList<QByteArray> found;
        for (const QByteArray& m : console->received())
            if (m.contains("ModFxTrg"))
                found.append(m);
        return found;
    }
    // Spells the message out without buildTrigger, so that a mistake in the builder cannot repeat
    // itself in the expected bytes.
    static QByteArray trigger(const char* action, int unit, bool press) {
        return QByteArray::fromHex("F07D105A2700") + "ModFxTrg" + action +
               QByteArray(1, static_cast<char>(unit)) + QByteArray(1, press ? 1 : 0) +
               QByteArray::fromHex("F7");
    }
};

TEST_F(EffectFreezeTest, PlayAndRecordSendTheirTriggersForTheUnit) {
    startEffect(true);
    goOnlineSameModel();
    auto* w = openEffect(1, 2);
    ASSERT_NE(w, nullptr);
    console->clearReceived();
    // Play answers to the press with 1 and to the release with 0, Record to its press alone, so
    // four mouse events give three triggers.
    QTest::mousePress(w->form().playButton, Qt::LeftButton);
    QTest::mouseRelease(w->form().playButton, Qt::LeftButton);
    QTest::mousePress(w->form().recButton, Qt::LeftButton);
    QTest::mouseRelease(w->form().recButton, Qt::LeftButton);
    ASSERT_TRUE(editorstest::waitUntil([&] { return triggers().size() >= 3; }));
    EXPECT_EQ(triggers(), (QList<QByteArray>{trigger("FRZPLAY_", 2, true), trigger("FRZPLAY_", 2, false),
                                             trigger("FRZREC__", 2, true)}));
}

TEST_F(EffectFreezeTest, NothingLeavesOfflineOrWithoutAUnit) {
    startEffect(true);
    auto* offline = openEffect(1, 2);
    ASSERT_NE(offline, nullptr);
    QTest::mouseClick(offline->form().playButton, Qt::LeftButton);
    QTest::mouseClick(offline->form().recButton, Qt::LeftButton);
    goOnlineSameModel();
    // A locked window that nobody gave a unit.
    auto* unset = openEffect(5);
    ASSERT_NE(unset, nullptr);
    // A locked window holds this marker until a unit is set, and openEffect sets none when its
    // unit argument is left at -1.
    EXPECT_EQ(unset->channel(), static_cast<int>(0xDEADBEEFu));
    console->clearReceived();
    QTest::mouseClick(unset->form().playButton, Qt::LeftButton);
    QTest::mouseClick(unset->form().recButton, Qt::LeftButton);
    // A trigger still on its way would arrive during this wait, so the empty list means that none
    // was sent.
    console->waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(triggers().isEmpty());
}

TEST_F(EffectFreezeTest, TheProgressBarShowsTheRecordTimer) {
    startEffect();
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    w->handle_FrzPrgBarChanged(4000);
    EXPECT_EQ(w->form().FrzprogressBar->maximum(), 131071);
    EXPECT_EQ(w->form().FrzprogressBar->value(), 4000);
}

} // namespace
