/*
 * Exercises the two-way link between a dial and a parameter in the memory. In these tests a dial
 * gets its named address first and its channel second, through MAPI_assignServer on the window or
 * on the dial's parent. After that one side is changed, by a memory write, setValue or a mouse
 * click, and the other side is read together with the recorded writes and the undo depth. A memory
 * change reaches the dial through a posted event, so sendPostedEvents has to run before its value
 * is compared.
 */
#include "CDial.h"
#include "CFader.h"
#include "MainThread.h"
#include "WidgetTestSupport.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace widgettest;

namespace {

const QString kFader = QStringLiteral("FEkInputFader/kFader");
const QString kDirectLevel = QStringLiteral("FEkInputDirectOut/kDirectOutLevel");

class BindingTest : public WidgetTest {
protected:
    // The address is only stored here; the dial takes a channel when the test later assigns its
    // parent. The Qt parent owns the dial, so tests need not delete it. The size of 25 by 25 puts
    // the clicks at (12, 12) on its centre.
    CDial* dial(const QString& address, QWidget* parent = nullptr) {
        auto* d = new CDial(parent ? parent : window.get());
        d->setNamedAddress(address);
        d->resize(25, 25);
        return d;
    }
};

// Four dials separate the cases: unserved, unserved with auto-hide off, without an address, and
// served. Only the first may hide.
TEST_F(BindingTest, AddressThatDoesNotServeTheChannelHidesAndReadsVoid) {
    auto* knob = dial(QStringLiteral("FEkMixFader/kFader"));
    auto* kept = dial(QStringLiteral("FEkMixFader/kFader"));
    kept->setDisableAutoHide(true);
    auto* unbound = new CDial(window.get());
    auto* served = dial(kFader);
    // Window channel 20: an input fader, but no mix fader (there are 16 mixes).
    EXPECT_EQ(api->MAPI_assignServer(window.get(), 20), 0);
    EXPECT_FALSE(knob->mConnected);
    EXPECT_FALSE(shownIn(knob));
    EXPECT_TRUE(shownIn(kept));
    EXPECT_TRUE(shownIn(unbound));
    EXPECT_TRUE(served->mConnected);
    EXPECT_TRUE(shownIn(served));
    // Assignment consumes the textual address, for the served dial as much as for the unserved
    // one, so VOID is no sign of a failed binding; mConnected is.
    EXPECT_EQ(knob->namedAddress(), QStringLiteral("VOID"));
    EXPECT_EQ(served->namedAddress(), QStringLiteral("VOID"));
    // The parsed entries serve the next binding.
    EXPECT_EQ(api->MAPI_assignServer(window.get(), 5), 0);
    // No address was set again between the two assignments, so reaching channel 5 proves the dial
    // kept what it had parsed.
    EXPECT_EQ(served->channel, 5);
}

TEST_F(BindingTest, RefreshNeverWritesAndBindingSendsTextsOnce) {
    set(elem::kInputFader, 0, 2, 600);
    auto* knob = dial(kFader);
    QSignalSpy texts(knob, &CDial::textualValueChange);
    api->MAPI_assignServer(window.get(), 2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(knob->value(), 600);
    EXPECT_TRUE(api->writes().empty());
    EXPECT_GE(texts.count(), 1);
    // A refresh of an unchanged value emits nothing; extra 1 emits again.
    texts.clear();
    // process is called directly with unchanged memory: extra 0 stays silent, while extra 1 forces
    // the text out once more.
    knob->process(nullptr, 0, 0);
    EXPECT_EQ(texts.count(), 0);
    knob->process(nullptr, 0, 1);
    EXPECT_EQ(texts.count(), 1);
    // A change in memory refreshes without writing back.
    set(elem::kInputFader, 0, 2, 700);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(knob->value(), 700);
    EXPECT_TRUE(api->writes().empty());
}

// setValue on a bound dial counts as a user change: it gives exactly one write, with flags 2047
// (all eleven low bits set) and post action 1.
TEST_F(BindingTest, UserChangeWritesAllFlagsWithPostActionAndShowsValueReadBack) {
    auto* knob = dial(kFader);
    api->MAPI_assignServer(window.get(), 1);
    QSignalSpy values(knob, &CDial::memoryAPIValueChange);
    knob->setValue(512);
    const auto writes = api->writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].element, elem::kInputFader);
    EXPECT_EQ(writes[0].channel, 1);
    EXPECT_EQ(writes[0].value, 512);
    EXPECT_EQ(writes[0].flags, 2047u);
    EXPECT_EQ(writes[0].post, 1);
    ASSERT_EQ(values.count(), 1);
    // The signal carries what the memory holds after the write, not the requested number, so a
    // value altered by the memory would show as altered.
    EXPECT_EQ(values[0][0].toInt(), read(elem::kInputFader, 0, 1));
}

TEST_F(BindingTest, ControlClickResetsToDefaultAndControlShiftToAlternativeWithOneUndoStep) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // The expected default is asked from the API instead of being written out, so a changed
    // parameter table does not break the test.
    const int plain = api->MAPI_getIndParamDefault(elem::kInputFader, 0, 0, false, nullptr);
    const int alternative = ToralIMemAPI::kAlternativeDefault;
    for (const Case& c :
         {Case{Qt::ControlModifier, plain}, Case{Qt::ControlModifier | Qt::ShiftModifier, alternative}}) {
        set(elem::kInputFader, 0, 0, 300);
        auto* knob = dial(kFader);
        api->MAPI_assignServer(window.get(), 0);
        // The undo store is flushed after the setup so that the depth of 1 below counts the click
        // alone, in the second pass as in the first.
        api->undoStores().flush();
        // The modifiers go in twice, through the platform object and with the mouse event, and
        // both have to agree.
        platform.modifiers = c.modifiers;
        QTest::mouseClick(knob, Qt::LeftButton, c.modifiers, QPoint(12, 12));
        EXPECT_EQ(read(elem::kInputFader, 0, 0), c.expected);
        EXPECT_EQ(knob->value(), c.expected);
        EXPECT_EQ(undoDepth(), 1);
        const auto writes = api->writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].flags, 2047u);
        // The dial goes before the next pass, so that just one dial is bound to the fader when the
        // next click is counted.
        delete knob;
    }
    // Without an alternative default Control-Shift gives the default.
    auto* level = dial(kDirectLevel);
    api->MAPI_assignServer(window.get(), 0);
    set(elem::kInputDirectOut, param::kInputDirectOut::kDirectOutLevel, 0, 5);
    // The platform object still holds Control and Shift from the last pass of the loop, so only
    // the event's modifiers are given here.
    QTest::mouseClick(level, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(12, 12));
    EXPECT_EQ(level->value(),
              api->MAPI_getIndParamDefault(elem::kInputDirectOut, param::kInputDirectOut::kDirectOutLevel, 0,
                                           false, nullptr));
}

// A press and release that change nothing leave no undo step that would undo nothing.
TEST_F(BindingTest, PlainPressWithoutAMoveTakesNoStepAndDisabledUiNone) {
    auto* knob = dial(kFader);
    api->MAPI_assignServer(window.get(), 0);
    QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    QTest::mouseRelease(knob, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    EXPECT_EQ(undoDepth(), 0);
    EXPECT_TRUE(api->writes().empty());
    knob->setDisabledUI(true);
    QTest::mouseClick(knob, Qt::LeftButton, Qt::ControlModifier, QPoint(12, 12));
    EXPECT_EQ(undoDepth(), 0);
    EXPECT_TRUE(api->writes().empty());
}

// Copied data carries its parameter along with its value: a fader value of channel 4 may land on
// the fader of channel 9, but a direct-out level must leave that fader alone.
TEST_F(BindingTest, PasteAcrossChannelsOfOneParameterNotAcrossParameters) {
    set(elem::kInputFader, 0, 4, 900);
    set(elem::kInputDirectOut, param::kInputDirectOut::kDirectOutLevel, 4, 17);
    auto* source = dial(kFader);
    auto* other = dial(kDirectLevel);
    api->MAPI_assignServer(window.get(), 4);
    QByteArray fromFader, fromLevel;
    {
        // Writer and reader both use stream version 6; the bytes are only read back correctly when
        // the two match.
        QDataStream out(&fromFader, QIODevice::WriteOnly);
        out.setVersion(6);
        source->copyParameters(out, 0);
        QDataStream out2(&fromLevel, QIODevice::WriteOnly);
        out2.setVersion(6);
        other->copyParameters(out2, 0);
    }
    EXPECT_EQ(fromFader.size(), 10);
    // The target gets a parent of its own, so that it can be put on channel 9 while the source
    // dials in the window stay on 4.
    auto* target = dial(kFader, new QWidget(window.get()));
    api->MAPI_assignServer(target->parentWidget(), 9);
    api->clearWrites();
    QDataStream in(fromFader);
    in.setVersion(6);
    target->pasteParameters(in, 0);
    EXPECT_EQ(read(elem::kInputFader, 0, 9), 900);
    const int before = read(elem::kInputFader, 0, 9);
    QDataStream in2(fromLevel);
    in2.setVersion(6);
    // The first paste has written to the memory, so the list is emptied here; the check below then
    // sees the rejected paste alone.
    api->clearWrites();
    target->pasteParameters(in2, 0);
    EXPECT_EQ(read(elem::kInputFader, 0, 9), before);
    EXPECT_TRUE(api->writes().empty());
}

TEST_F(BindingTest, NumericEntryWritesTheTableIndexAfterOneSnapshot) {
    auto* knob = dial(kFader);
    knob->setTableId(3);
    api->MAPI_assignServer(window.get(), 0);
    // The same table lookup that the entry is expected to use: the typed 0.0 is a table value, and
    // the memory must receive its index. A negative index would mean there is nothing to compare,
    // so the test stops on it.
    const int index = api->MAPI_getIndFloatParam(3, 0.0f, 0);
    ASSERT_GE(index, 0);
    knob->acceptNum(0.0);
    EXPECT_EQ(read(elem::kInputFader, 0, 0), index);
    EXPECT_EQ(undoDepth(), 1);
    knob->acceptNum(std::numeric_limits<double>::quiet_NaN()); // no crash, no undefined conversion
}

TEST_F(BindingTest, AlternativeAddressModeAndMinimumSignal) {
    auto* knob = dial(kFader);
    api->MAPI_assignServer(window.get(), 0);
    QSignalSpy alt(knob, &CDial::altAddressMode);
    QSignalSpy texts(knob, &CDial::textualValueChange);
    // Going to 10 reports false and returning to 0 reports true, so the signal tells whether the
    // dial stands at its minimum.
    knob->setValue(10);
    knob->setValue(0);
    ASSERT_EQ(alt.count(), 2);
    EXPECT_FALSE(alt[0][0].toBool());
    EXPECT_TRUE(alt[1][0].toBool());
    knob->changeAltAddressMode(true);
    texts.clear();
    knob->process(nullptr, 0, 0); // unchanged value: re-emits because the mode changed
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts[0][0].toString(), QStringLiteral("OFF"));
    knob->setValue(10);
    // With the mode on, the text is a switch state: OFF at 0, and ON once the value is 10.
    EXPECT_EQ(texts.last()[0].toString(), QStringLiteral("ON"));
}

// Counts the refreshes that run on the GUI thread.
class CountingDial : public CDial {
public:
    using CDial::CDial;
    // A plain int is enough although process can be entered from another thread: the check in
    // process lets just the GUI thread touch it.
    int guiRefreshes = 0;
    void process(const quint8* data, int operation, quint32 extra) override {
        if (NS_Utilities::mainThreadRunning())
            ++guiRefreshes;
        CDial::process(data, operation, extra);
    }
};

// A thousand writes from another thread may leave at most one event waiting, and that one event
// must bring the last value. The loop ends at i = 999, and 999 % 1024 is 999.
TEST_F(BindingTest, ChangesFromAWorkerThreadCostOneRefresh) {
    auto* knob = new CountingDial(window.get());
    knob->setNamedAddress(kFader);
    api->MAPI_assignServer(window.get(), 0);
    knob->guiRefreshes = 0;
    std::thread worker([this] {
        for (int i = 0; i < 1000; ++i)
            api->MAPI_setIndParam(elem::kInputFader, 0, 0, i % 1024, 2047, IMemAPI::eNoPostAction);
    });
    // The GUI thread waits here without handling events, so no refresh can run on it before the
    // worker is done.
    worker.join();
    EXPECT_LE(knob->mPendingEvents.load(), 1);
    // Drops what the worker's own calls recorded, so that the final check concerns the refresh
    // alone.
    api->clearWrites();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(knob->guiRefreshes, 1);
    EXPECT_EQ(knob->value(), 999);
    EXPECT_TRUE(api->writes().empty());
}

} // namespace
