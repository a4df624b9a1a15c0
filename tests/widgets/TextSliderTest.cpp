/*
 * Checks a text slider from the outside: the text it shows for a value, and how drags, clicks,
 * keys, the wheel and typed numbers change that value. The slider tests put their widgets on the
 * fixture's window. Some bind them to a parameter in the test memory, where the resulting writes
 * can be counted and read back; others leave them unbound, or hand them the memory directly, to
 * test the arithmetic alone. The arrow images used as cursors while click stepping are checked
 * pixel by pixel.
 */
#include "CNumEdit.h"
#include "CTextSlider.h"
#include "StepArrowCursors.h"
#include "TBoundValue.h"
#include "TParamInfo.h"
#include "WidgetTestSupport.h"

#include <QBuffer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>

using namespace widgettest;

namespace {

class TextSliderTest : public WidgetTest {
protected:
    // The window is the parent and so owns the slider. With an address, the range passed in gives
    // way to the parameter's own: 0 to 1 on the fader becomes a maximum of 1023. The height of 40
    // matters to the tests that click on one half.
    CTextSlider* slider(int minimum = 0, int maximum = 1023, const QString& address = QString()) {
        auto* s = new CTextSlider(window.get(), "text");
        s->resize(33, 40);
        s->setRange(minimum, maximum);
        if (!address.isEmpty()) {
            s->setNamedAddress(address);
            api->MAPI_assignServer(window.get(), 0);
            // Writes recorded up to here are dropped, so a test that counts writes sees just the
            // ones it causes itself.
            api->clearWrites();
        }
        window->show();
        return s;
    }
    static QString text(CTextSlider* s, int value) {
        QString t;
        s->stringForValue(value, t);
        return t;
    }
    // A drag from y 30 to y 30 - up, with the modifiers held at the press.
    static void drag(CTextSlider* s, int up, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // y grows downwards, so a positive up ends at a smaller y: up 10 goes from 30 to 20. The
        // move is built by hand so that it carries the held left button and the modifiers. The
        // release comes at the same point and adds no travel.
        QTest::mousePress(s, Qt::LeftButton, modifiers, QPoint(10, 30));
        QMouseEvent move(QEvent::MouseMove, QPoint(10, 30 - up), s->mapToGlobal(QPoint(10, 30 - up)),
                         Qt::NoButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(s, &move);
        QTest::mouseRelease(s, Qt::LeftButton, modifiers, QPoint(10, 30 - up));
    }
    // At 48000 samples a second one millisecond is 48 samples, the number that the page and typing
    // tests count in.
    void setFrequency48k() {
        set(elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0, IMemAPI::eFs48k);
    }
};

TEST_F(TextSliderTest, NumbersLabelsAndMatchText) {
    auto* s = slider(-100, 1000);
    struct Case {
        const char* format;
        const char* unit;
        int divisor;
        int value;
        const char* shown;
    };
    // The value is divided, then formatted, and the unit follows: -35 over 10 gives -3.5. With
    // divisor 0 the 480 counts as samples and is shown in seconds, 480 / 48000 = 0.01; a rate of
    // 44100 would round to the same text. The last two formats fall back to one decimal, 5 over 10
    // as 0.5, and the unit x is still added.
    const Case cases[] = {
        {"%0.1f", "", 10, -35, "-3.5"},   {"%0.1f", "", 10, 7, "0.7"},   {"%0.1f", "", 10, 123, "12.3"},
        {"%0.0f", " ms", 1, 42, "42 ms"}, {"%0.2f", "", 0, 480, "0.01"}, // divided by the frequency
        {"%0.1f", "%", 10, 5, "0.5%"},    {"%s", "", 10, 5, "0.5"},      // formats printf cannot take whole
        {"%d%n", "x", 10, 5, "0.5x"},
    };
    for (const Case& c : cases) {
        s->setFormatLabel(QString::fromLatin1(c.format));
        s->setValueLabel(QString::fromLatin1(c.unit));
        s->setRangeDiv(c.divisor);
        EXPECT_EQ(text(s, c.value), QString::fromLatin1(c.shown)) << c.format << " " << c.value;
    }
    s->setFormatLabel(QStringLiteral("%0.1f"));
    s->setValueLabel(QString());
    s->setRangeDiv(10);
    // The match label belongs to the value 0, not to the low end of the range, which is -100 here.
    // The value 1 is an ordinary number again.
    s->setMatchLabel(QStringLiteral("OFF"));
    EXPECT_EQ(text(s, 0), QStringLiteral("OFF"));
    EXPECT_EQ(text(s, 1), QStringLiteral("0.1"));
    s->setMatchLabel(QStringLiteral(""));
    EXPECT_EQ(text(s, 0), QString());
    // The value change handler draws the text of the new value; setValueText holds until the next.
    s->setMatchLabel(QString());
    s->setValue(-35);
    EXPECT_EQ(s->valueText(), QStringLiteral("-3.5"));
    s->setValueText(QStringLiteral("--"));
    EXPECT_EQ(s->valueText(), QStringLiteral("--"));
    s->setValue(7);
    EXPECT_EQ(s->valueText(), QStringLiteral("0.7"));
    // A lookup function takes the place of format and divisor: 3 comes out as #3 and not as 0.3.
    s->setLookupFunc([](QString& t, int v) { t = QStringLiteral("#") + QString::number(v); });
    EXPECT_EQ(text(s, 3), QStringLiteral("#3"));
}

TEST_F(TextSliderTest, TableTextKeepsTheMatchLabel) {
    auto* s = slider(0, 1023, QStringLiteral("FEkInputFader/kFader"));
    s->setUseTableId(true);
    s->setTableId(3);
    // Both sides use table 3, so the slider must agree with the shared display function. The check
    // after it is needed because two empty texts would also be equal.
    EXPECT_EQ(text(s, 823), TBoundValue::displayText(*s, 3, 823, 0, nullptr));
    EXPECT_FALSE(text(s, 823).isEmpty());
    s->setMatchLabel(QStringLiteral("OFF"));
    EXPECT_EQ(text(s, 0), QStringLiteral("OFF"));
}

TEST_F(TextSliderTest, DragStepsFollowTheRange) {
    struct Case {
        int maximum;
        int up;
        Qt::KeyboardModifiers modifiers;
        int moved;
    };
    // The moves fit one step for every two pixels. Ten pixels make 5 steps, of 100 for a range of
    // 1023, of 10 for 200 and of 1 for 100 and 126. Shift brings the step down to 1 on the wide
    // range. A single pixel is half a step and moves nothing.
    const Case cases[] = {
        {1023, 10, Qt::NoModifier, 500}, {200, 10, Qt::NoModifier, 50},    {100, 10, Qt::NoModifier, 5},
        {126, 10, Qt::NoModifier, 5},    {1023, 10, Qt::ShiftModifier, 5}, {1023, 1, Qt::NoModifier, 0},
        {1023, -4, Qt::NoModifier, 0}, // clamped at the minimum
    };
    for (const Case& c : cases) {
        auto* s = slider(0, c.maximum);
        QSignalSpy pressed(s, &CTextSlider::dialPressed), moved(s, &CTextSlider::dialMoved),
            released(s, &CTextSlider::dialReleased);
        drag(s, c.up, c.modifiers);
        EXPECT_EQ(s->value(), c.moved) << c.maximum << " " << c.up;
        EXPECT_EQ(pressed.count(), 1);
        // One mouse move gives one dialMoved, even in the cases where the value stays at 0.
        EXPECT_EQ(moved.count(), 1);
        EXPECT_EQ(released.count(), 1);
        // Otherwise the sliders of all cases would pile up on the same window. Deleting a child
        // also takes it off its parent, so the window does not delete it again.
        delete s;
    }
    // Without tracking only the release sets the value.
    auto* s = slider(0, 100);
    s->setTracking(false);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    QMouseEvent move(QEvent::MouseMove, QPoint(10, 10), s->mapToGlobal(QPoint(10, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &move);
    // The move went 20 pixels up, worth 10, yet the value must not follow while the button is
    // down.
    EXPECT_EQ(s->value(), 0);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    // The place of the release decides: 10 pixels above the press give 5, where the last move
    // would have given 10.
    EXPECT_EQ(s->value(), 5);
}

// A table whose numbers fall as the value rises ("10 - v dB") turns the other way round: up still
// raises the number shown.
TEST_F(TextSliderTest, UpRaisesTheShownNumberOfADownwardTable) {
    struct Case {
        int table;
        bool downward;
    };
    for (const Case& c : {Case{-3, true}, Case{-5, false}}) {
        auto* s = new CTextSlider(window.get(), "text");
        s->resize(33, 40);
        s->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
        s->setTableId(c.table);
        s->setUseTableId(true);
        set(elem::kInputHA, param::kInputHA::kHAGain, 0, 20);
        // The 20 is in memory before binding because the slider takes its start from there. It is
        // set in each pass, as the pass before leaves the parameter at one of its ends.
        api->MAPI_assignServer(window.get(), 0);
        window->show();
        EXPECT_EQ(s->runsDownward(), c.downward);
        // On the falling table up means a smaller value: drag, wheel and key take 20 to 19, 18 and
        // 17. On the other table they take it to 21, 22 and 23.
        const int sign = c.downward ? -1 : 1;
        drag(s, 2, Qt::ShiftModifier); // single steps whatever the range
        EXPECT_EQ(s->value(), 20 + sign) << c.table;
        // An angle delta of 120 is one notch of a standard wheel, hence one step.
        QWheelEvent up(QPointF(10, 10), QPointF(s->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s, &up);
        EXPECT_EQ(s->value(), 20 + 2 * sign) << c.table;
        QTest::keyClick(s, Qt::Key_Up);
        EXPECT_EQ(s->value(), 20 + 3 * sign) << c.table;
        EXPECT_EQ(read(elem::kInputHA, param::kInputHA::kHAGain, 0), s->value());
        // Home goes to the end that reads lowest, End to the one that reads highest.
        QTest::keyClick(s, Qt::Key_Home);
        EXPECT_EQ(s->value(), c.downward ? s->maximum() : s->minimum()) << c.table;
        QTest::keyClick(s, Qt::Key_End);
        EXPECT_EQ(s->value(), c.downward ? s->minimum() : s->maximum()) << c.table;
        delete s;
    }
}

TEST_F(TextSliderTest, ClickSteppingStepsByTheHalfClickedAndShowsArrows) {
    auto* s = slider(0, 100);
    s->setClickStepping(true);
    s->setSingleStep(3);
    s->setValue(50);
    // The arrow has to follow the pointer with no button held, and without mouse tracking Qt
    // delivers moves only while a button is down.
    EXPECT_TRUE(s->hasMouseTracking());
    QTest::mouseMove(s, QPoint(10, 35));
    EXPECT_EQ(s->cursor().pixmap().toImage(),
              QPixmap::fromImage(StepArrowCursors::arrowImage(true)).toImage());
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(10, 35));
    // The slider is 40 high, so y 35 lies in the lower half and takes off one single step: 50 - 3
    // = 47.
    EXPECT_EQ(s->value(), 47);
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20)); // the middle row counts as upper
    EXPECT_EQ(s->value(), 50);
    QTest::mouseMove(s, QPoint(10, 5));
    EXPECT_EQ(s->cursor().pixmap().toImage(),
              QPixmap::fromImage(StepArrowCursors::arrowImage(false)).toImage());
}

TEST(StepArrowCursorsTest, TrianglesArePixelExact) {
    struct Pixel {
        bool down;
        int x, y;
        QRgb colour; // 0: transparent
    };
    // qRgb sets full alpha, so opaque black is not 0 and cannot be mistaken for the transparent
    // mark.
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    // The down arrow has its base on row 8, from x 3 to 12, and loses a pixel on each side per row
    // until the tip at x 7 and 8 on row 12. The up arrow is its mirror image, row y becoming 15 -
    // y, with the base on row 7 and the tip on row 3. The outline is black and the inside white.
    const Pixel pixels[] = {
        {true, 3, 8, black},  {true, 12, 8, black}, {true, 2, 8, 0},      {true, 13, 8, 0},
        {true, 4, 9, black},  {true, 5, 9, white},  {true, 10, 9, white}, {true, 11, 9, black},
        {true, 7, 11, white}, {true, 7, 12, black}, {true, 8, 12, black}, {true, 6, 12, 0},
        {true, 7, 13, 0},     {false, 7, 3, black}, {false, 8, 3, black}, {false, 6, 3, 0},
        {false, 7, 4, white}, {false, 6, 4, black}, {false, 3, 7, black}, {false, 12, 7, black},
        {false, 7, 7, black}, {false, 7, 8, 0},     {false, 7, 2, 0},
    };
    for (const Pixel& p : pixels) {
        const QImage image = StepArrowCursors::arrowImage(p.down);
        ASSERT_EQ(image.size(), QSize(16, 16));
        const QRgb got = image.pixel(p.x, p.y);
        // For a clear pixel just the alpha counts, since its colour part cannot be seen.
        if (p.colour == 0)
            EXPECT_EQ(qAlpha(got), 0) << p.down << " " << p.x << "," << p.y;
        else
            EXPECT_EQ(got, p.colour) << p.down << " " << p.x << "," << p.y;
    }
    EXPECT_EQ(StepArrowCursors::upArrow().hotSpot(), QPoint(8, 8));
}

TEST_F(TextSliderTest, KeysWheelAndPagesOnTheSampleGrid) {
    auto* s = slider(0, 100000);
    s->setPageStep(10);
    struct Case {
        int start;
        int key;
        int result;
    };
    // Unbound: a page is the page step.
    const Case plain[] = {{4800, Qt::Key_PageUp, 4810}, {20, Qt::Key_Home, 0},  {20, Qt::Key_End, 100000},
                          {20, Qt::Key_Up, 21},         {20, Qt::Key_Down, 19}, {20, Qt::Key_A, 20}};
    for (const Case& c : plain) {
        s->setValue(c.start);
        QTest::keyClick(s, Qt::Key(c.key));
        EXPECT_EQ(s->value(), c.result) << c.key;
    }
    setFrequency48k();
    // The slider has no address, so it is handed the memory directly to find the frequency there.
    // From here on a page is one millisecond.
    s->mMemAPI = api.get();
    // A page goes to the next multiple of 48, not 48 further: 4800 is 100 * 48 and goes to 4848,
    // and 4801, which is off the grid, goes there too instead of to 4849.
    const Case grid[] = {{4800, Qt::Key_PageUp, 4848},
                         {0, Qt::Key_PageUp, 48},
                         {4848, Qt::Key_PageDown, 4800},
                         {4801, Qt::Key_PageUp, 4848}};
    for (const Case& c : grid) {
        s->setValue(c.start);
        QTest::keyClick(s, Qt::Key(c.key));
        EXPECT_EQ(s->value(), c.result) << c.start;
    }
    s->setValue(10);
    // 240 is two notches of 120. The wheel moves by single steps, 10 to 12, and does not jump to
    // the grid.
    QWheelEvent wheel(QPointF(5, 5), QPointF(s->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s, &wheel);
    EXPECT_EQ(s->value(), 12);
}

TEST_F(TextSliderTest, BoundSliderWritesUserChangesAndNotRefreshes) {
    auto* s = slider(0, 1, QStringLiteral("FEkInputFader/kFader"));
    EXPECT_EQ(s->maximum(), 1023);
    EXPECT_TRUE(api->writes().empty());
    // A change in memory arrives as a refresh and writes nothing back.
    set(elem::kInputFader, 0, 0, 600);
    // The refresh waits in the event queue and has to be delivered before the value can be
    // checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(s->value(), 600);
    EXPECT_TRUE(api->writes().empty());
    QSignalSpy changed(s, &CTextSlider::valueChanged);
    QTest::keyClick(s, Qt::Key_Up);
    const auto writes = api->writes();
    // One key press gives exactly one write. The assert also keeps the index below valid.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].value, 601);
    EXPECT_EQ(writes[0].flags, 2047u);
    EXPECT_EQ(writes[0].post, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), read(elem::kInputFader, 0, 0));

    // A copy writes one record and changes nothing; operation 4 only refreshes.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Operation 3 takes its data pointer as a QDataStream, hence the cast below. The version is
    // fixed because it governs how Qt lays out types in the stream, and so the size of the record.
    QDataStream stream(&buffer);
    stream.setVersion(TParamInfo::kStreamVersion);
    // Drops the write of the key press, so that the check after operations 3 and 4 covers those
    // two alone.
    api->clearWrites();
    s->process(reinterpret_cast<const quint8*>(&stream), 3, 0);
    EXPECT_EQ(buffer.data().size(), 10);
    EXPECT_EQ(s->value(), 601);
    s->process(nullptr, 4, 0);
    EXPECT_EQ(s->value(), 601);
    EXPECT_TRUE(api->writes().empty());
    // The default is written.
    s->process(nullptr, 1, 0);
    EXPECT_EQ(read(elem::kInputFader, 0, 0),
              api->MAPI_getIndParamDefault(elem::kInputFader, 0, 0, false, nullptr));
}

TEST_F(TextSliderTest, TypedNumbersInUnitsMillisecondsOrTableValues) {
    auto* s = slider(0, 100000);
    s->setEditable(true);
    QTest::mouseDClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(s->numEdit(), nullptr);
    // Typing runs the divisor backwards: 12.34 * 10 = 123.4, kept as 123.
    s->acceptNum(12.34);
    EXPECT_EQ(s->value(), 123);
    setFrequency48k();
    s->mMemAPI = api.get();
    // With divisor 0 a typed number counts in milliseconds: 2.5 * 48 = 120 samples.
    s->setRangeDiv(0);
    s->acceptNum(2.5);
    EXPECT_EQ(s->value(), 120);
    s->acceptNum(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s->value(), 120) << "no number keeps the value";
    auto* bound = slider(0, 1023, QStringLiteral("FEkInputFader/kFader"));
    bound->setUseTableId(true);
    bound->setTableId(3);
    // The table says which index stands for -10, the number typed below. The asserts make sure
    // that the entry exists and that typing it is a real change; without that the undo count would
    // prove nothing.
    const int index = api->MAPI_getIndFloatParam(3, -10.0f, 0);
    ASSERT_GE(index, 0);
    const int before = read(elem::kInputFader, 0, 0);
    ASSERT_NE(before, index);
    const int undo = undoDepth();
    bound->acceptNum(-10.0);
    EXPECT_EQ(read(elem::kInputFader, 0, 0), index);
    // A typed value is one undo step, as a typed knob value is; typed again it changes nothing and
    // leaves none.
    EXPECT_EQ(undoDepth(), undo + 1);
    bound->acceptNum(-10.0);
    EXPECT_EQ(undoDepth(), undo + 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(read(elem::kInputFader, 0, 0), before);
}

// A number typed over a text slider is read in the unit its readout shows. A slider shown through a
// table (a strip's high-pass frequency) takes the entry that reads nearest and refuses, with a word,
// what it cannot reach; a slider of plain numbers (a fade time in seconds) counts in its own unit,
// takes the nearest step and refuses what lies beyond the texts of its ends.
TEST_F(TextSliderTest, TypedValuesAreReadInTheUnitTheReadoutShows) {
    auto* hpf = slider(0, 1, QStringLiteral("FEkInputHPF/kEQHPFFreq"));
    hpf->setTableId(10);
    hpf->setUseTableId(true);
    hpf->setEditable(true);
    // The divisor stays at its default of 10, so 600 steps run from 0.0s to 60.0s.
    auto* fade = slider(0, 600);
    fade->setFormatLabel(QStringLiteral("%0.1fs"));
    fade->setEditable(true);
    // Kilohertz in hundredths: 0.00kHz to 20.00kHz.
    auto* kilo = slider(0, 2000);
    kilo->setFormatLabel(QStringLiteral("%0.2fkHz"));
    kilo->setRangeDiv(100);
    kilo->setEditable(true);
    // The texts of table 10 in index order turn a start such as 100Hz into the value for memory,
    // and turn memory back into text at the end.
    QStringList hz;
    api->MAPI_stringList(10, &hz);
    struct Case {
        CTextSlider* s;
        const char* start;
        const char* typed;
        const char* after;
        const char* said; // the refusal, or empty
    };
    // 750ms is 7.5 steps of the fade and becomes 8. 60.01 is refused although it would round to
    // 600, so the limits apply before rounding. A bare 9999 is not read again as milliseconds,
    // though 9.999 s would fit. Over kilohertz a bare 350 becomes 350 Hz, or 35 steps, but 350k
    // names its unit and gets no second reading.
    const Case cases[] = {
        {hpf, "100Hz", "1k", "1.00kHz", ""},
        {hpf, "100Hz", "80", "80.0Hz", ""},
        {hpf, "2.50kHz", "3", "3.00kHz", ""},
        {hpf, "2.50kHz", "315Hz", "315Hz", ""},
        {hpf, "100Hz", "30k", "100Hz", "The value typed lies outside 16.0Hz to 23.6kHz"},
        {hpf, "100Hz", "1s", "100Hz", "is not a value in Hz or kHz"},
        {fade, "5.5s", "750ms", "0.8s", ""},
        {fade, "5.5s", "0.29", "0.3s", ""},
        {fade, "5.5s", "12", "12.0s", ""},
        {fade, "5.5s", "60", "60.0s", ""},
        {fade, "5.5s", "3k", "5.5s", "is not a value in ms or s"},
        // Beyond the ends of a plain number: refused with the range, as the table's ends are.
        {fade, "5.5s", "9999", "5.5s", "The value typed lies outside 0.0s to 60.0s"},
        {fade, "5.5s", "-3", "5.5s", "The value typed lies outside 0.0s to 60.0s"},
        {fade, "5.5s", "60.01", "5.5s", "The value typed lies outside 0.0s to 60.0s"},
        {fade, "5.5s", "inf", "5.5s", "The value typed lies outside 0.0s to 60.0s"},
        // A bare number outside the range in the unit shown but inside it in the unit's base is
        // meant in the base: 350 over kilohertz is 350 Hz.
        {kilo, "1.00kHz", "350", "0.35kHz", ""},
        {kilo, "1.00kHz", "5", "5.00kHz", ""},
        {kilo, "1.00kHz", "350Hz", "0.35kHz", ""},
        {kilo, "1.00kHz", "25000", "1.00kHz", "The value typed lies outside 0.00kHz to 20.00kHz"},
        {kilo, "1.00kHz", "350k", "1.00kHz", "The value typed lies outside 0.00kHz to 20.00kHz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.typed);
        CTextSlider* s = c.s;
        if (s == hpf) {
            const int index = int(hz.indexOf(QString::fromLatin1(c.start)));
            ASSERT_GE(index, 0);
            set(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 0, index);
            // The start of the bound slider comes from memory, and the new index has to be shown
            // before the start text is asserted.
            s->forceUpdate();
        } else {
            // 100 over 100 reads 1.00kHz and 55 over 10 reads 5.5s, the start texts of these rows.
            s->setValue(s == kilo ? 100 : 55);
        }
        ASSERT_EQ(s->valueText(), QString::fromLatin1(c.start));
        // Emptied for each case, so that the count at the end tells whether this entry was
        // refused.
        platform.boxes.clear();
        QTest::mouseDClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QLineEdit* box = s->numEdit() ? s->numEdit()->editBox() : nullptr;
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        // Return closes the box whether the entry was taken or refused.
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(s->valueText(), QString::fromLatin1(c.after));
        // This slider is bound, so memory must agree with the readout; after a refusal it still
        // holds the start.
        if (s == hpf) {
            EXPECT_EQ(hz.value(read(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 0)),
                      QString::fromLatin1(c.after));
        }
        ASSERT_EQ(platform.boxes.size(), *c.said ? 1u : 0u);
        if (*c.said) {
            EXPECT_TRUE(platform.boxes.front().text.contains(QString::fromLatin1(c.said)))
                << platform.boxes.front().text.toStdString();
        }
    }
}

} // namespace
