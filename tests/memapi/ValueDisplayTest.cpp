// Display texts, conversions, the sampling frequency and result-code texts of the memory interface.
#include "AssociatedMemAPITest.h"
#include "IEffectDisplay.h"
#include "MemIds.h"
#include "ParamWidget.h"
#include "TUndoStores.h"

#include <QBuffer>
#include <QMdiArea>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace prototest;

namespace {

const QString kInf(QChar(0x221E));

// Answers for one effect type: parameter 11 shows at positions 3 and 4, parameter 12 at 5 alone,
// position 66 a tempo; GetParam answers the result and record the test sets.
class StubEffectDisplay : public IEffectDisplay {
public:
    // Clears both positions before any check, so a refused address reports none and a parameter
    // with a single position, such as 12, leaves the second at kNoPosition.
    int fx_cnvAdrToDispPos(int type, int element, int param, int& first, int& second) override {
        first = second = kNoPosition;
        if (type != 7 || element != elem::kEffect)
            return 0;
        if (param == 11) {
            first = 3;
            second = 4;
            return kFxOk;
        }
        if (param == 12) {
            first = 5;
            return kFxOk;
        }
        if (param == 13) {
            first = 6;
            return kFxOk;
        }
        return 0;
    }
    // Reverse of fx_cnvAdrToDispPos. Element and parameter are written before the type and
    // position are checked, so a refused call still changes them; the name test relies on this to
    // see that a caller does not pass such leftovers on.
    int fx_cnvDispToAdrOfs(int type, int position, int& element, int& param) override {
        element = elem::kEffect;
        param = 8;
        if (type != 7)
            return kFxNoType;
        if (position == 3 || position == 4)
            param = 11;
        else if (position == 5)
            param = 12;
        else if (position == 6)
            param = 13;
        else
            return 0;
        return kFxOk;
    }
    // Gives the position after the requested one, 9 leading to 10, and none from 32 upward.
    int fx_DispToAdrOfs(int, int position) override { return position < 32 ? position + 1 : kNoPosition; }
    // Notes the arguments before answering, so a test can check which unit, position and flags the
    // interface asked for, and not just the text that came out.
    int GetParam(int unit, int position, FX_PRMINFO& info, quint32 flags) override {
        lastUnit = unit;
        lastPosition = position;
        lastFlags = flags;
        info = record;
        return result;
    }
    // The name of parameter 11 carries outer and doubled blanks on purpose: callers are expected
    // to show it as "Rev Tm".
    bool getFxParam(FX_PRMINFO& info, int element, int param, int, quint32) override {
        if (element != elem::kEffect || param < 11)
            return false;
        std::strcpy(info.name, param == 11 ? " Rev  Tm " : "Delay");
        return true;
    }
    // Each unit has its own arithmetic, so a conversion sent to the wrong one gives a wrong
    // number: step 5 becomes 10 in milliseconds, 15 in metres, 20 in feet, and 5 plus the rate in
    // samples. The four reverse functions below undo exactly these steps.
    bool msecStepToParam(int step, int& param) override { return (param = step * 2), true; }
    bool meterStepToParam(int step, int& param) override { return (param = step * 3), true; }
    bool feetStepToParam(int step, int& param) override { return (param = step * 4), true; }
    bool sampleStepToParam(int step, int rate, int& param) override { return (param = step + rate), true; }
    bool paramToMsecStep(int param, int& step) override { return (step = param / 2), true; }
    bool paramToMeterStep(int param, int& step) override { return (step = param / 3), true; }
    bool paramToFeetStep(int param, int& step) override { return (step = param / 4), true; }
    bool paramToSampleStep(int param, int rate, int& step) override { return (step = param - rate), true; }

    FX_PRMINFO record;
    int result = kFxOk;
    // Starts at -1, a unit the tests do not use, so a call that never reached GetParam stands out.
    int lastUnit = -1;
    int lastPosition = -1;
    quint32 lastFlags = 0;
};

class ValueDisplayTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    // GoogleTest runs the constructor before SetUp(), so the flag is already false when set-up
    // begins.
    ValueDisplayTest() { startOnline = false; }
    void set(int element, int param, int channel, int value) {
        api->MAPI_setIndParam(element, param, channel, value, 2047, IMemAPI::eNoPostAction);
    }
    // The code is an index, not a rate: 0 to 3 stand for 44100, 48000, 88200 and 96000 Hz, as the
    // SamplingFrequency test checks.
    void setFs(int code) { set(elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0, code); }
    QString show(int id, int value, int selector = 0, short element = 1, short param = 0, short channel = 0,
                 int32_t* result = nullptr) {
        // The marker text separates a call that writes nothing from one that writes an empty
        // string. Several tests expect "" and would pass wrongly if the text started out empty.
        QString text = QStringLiteral("untouched");
        const int32_t r =
            api->MAPI_getDisplayStringForValue(channel, id, &text, nullptr, value, selector, element, param);
        if (result)
            *result = r;
        return text;
    }
    // Ownership moves to the interface, and the returned raw pointer is only for setting answers
    // and reading the recorded arguments. It is valid while the interface keeps this display.
    // Channel 2 is given type 7, the one type the stub answers, which is why the effect tests ask
    // for channel 2.
    StubEffectDisplay* installStub() {
        auto stub = std::make_unique<StubEffectDisplay>();
        StubEffectDisplay* raw = stub.get();
        api->setEffectDisplay(std::move(stub));
        set(elem::kEffect, param::kEffect::kEffectType, 2, 7);
        return raw;
    }
};

TEST_F(ValueDisplayTest, NumberFormatsAndTables) {
    struct Case {
        int id;
        int value;
        QString text;
    };
    // Negative ids are computed formats and the others look up a table. Id -8 drops the tenths, so
    // 125 reads +12dB, while -5 keeps them as +12.5dB. Id -3 counts down from ten: 4 gives 10 - 4
    // = +6dB and 16 gives -6dB. Id -9 turns to infinity at -70, one step below -69dB. For id 30
    // the last entry is 47, so 48 and -1 give an empty text.
    const Case cases[] = {
        {-11, -5, "-5"},
        {-10, 50, "50%"},
        {-9, -70, "-" + kInf + "dB"},
        {-9, -69, "-69dB"},
        {-8, 125, "+12dB"},
        {-8, -125, "-12dB"},
        {-8, 0, "0dB"},
        {-7, 125, "+12.5"},
        {-7, -3, "-0.3"},
        {-6, 125, "1.25ms"},
        {-5, 125, "+12.5dB"},
        {-5, -125, "-12.5dB"},
        {-4, 125, "12.5dB"},
        {-3, 10, "0dB"},
        {-3, 4, "+6dB"},
        {-3, 16, "-6dB"},
        {-2, 30, "30ms"},
        {-1, -3, "-3dB"},
        {3, 0, "-" + kInf + "dB"},
        {3, 823, "0.00dB"},
        {30, 47, "+10dB"},
        {30, 48, ""},
        {30, -1, ""},
        {6, 15, kInf + ":1"},
        {103, 0, "-" + kInf},
        {260, 32, "033 REV+SYMPHO\t"},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected below must have been written by the call. Even the
        // out-of-range table values answer 0.
        int32_t result = -1;
        EXPECT_EQ(show(c.id, c.value, 0, 1, 0, 0, &result), c.text) << c.id << " " << c.value;
        EXPECT_EQ(result, 0) << c.id;
    }
}

// The ranges that windows show end on texts of the table or format that shows them, and the factory
// values read as a console's: head amps at their lowest gain, equalisers flat on four distinct bands.
TEST_F(ValueDisplayTest, ShownRangesEndOnTheirTextsAndFactoryValuesReadAsAConsoles) {
    namespace eq = param::kInputEQ;
    // An entries count of 0 marks a computed format that has no table to measure. A null highest
    // text means the upper end is not compared.
    struct Case {
        int element, param, id, entries;
        QString lowest, highest, factory;
    };
    const Case cases[] = {
        {elem::kInputHA, param::kInputHA::kHAGain, -3, 0, "+10dB", "-62dB", "-62dB"},
        {elem::kBackupInputHA, param::kBackupInputHA::kHAGain, -3, 0, "+10dB", "-62dB", "-62dB"},
        {elem::kInputEQ, eq::kEQ1F, 10, 132, "16.0Hz", "23.6kHz", "125Hz"},
        {elem::kInputEQ, eq::kEQ2F, 10, 132, "16.0Hz", "23.6kHz", "1.00kHz"},
        {elem::kMixEQ, param::kMixEQ::kEQ3F, 10, 132, "16.0Hz", "23.6kHz", "4.00kHz"},
        {elem::kStereoEQ, param::kStereoEQ::kEQ4F, 10, 132, "16.0Hz", "23.6kHz", "10.0kHz"},
        {elem::kInputEQ, eq::kEQ1Q, 9, 52, "16.0", "0.10", "1.0"},
        {elem::kMatrixEQ, param::kMatrixEQ::kEQ4Q, 9, 52, "16.0", "0.10", "1.0"},
        {elem::kInputEQ, eq::kEQ1G, -5, 0, "-18.0dB", "+18.0dB", "0.0dB"},
        {elem::kMixEQ, param::kMixEQ::kEQ4G, -5, 0, "-18.0dB", "+18.0dB", "0.0dB"},
        // The console fixes the high-pass range itself (0..131); only its factory value is chosen here.
        {elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 10, 132, "16.0Hz", QString(), "80.0Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " param " << c.param);
        const int lowest = api->MAPI_getIndParamMin(short(c.element), short(c.param), 0, nullptr);
        const int highest = api->MAPI_getIndParamMax(short(c.element), short(c.param), 0, nullptr);
        // Both ends must be valid indexes into the table. Without this check a range one too long
        // would show only as an empty text.
        if (c.entries > 0) {
            QStringList entries;
            ASSERT_EQ(api->MAPI_stringList(c.id, &entries), 0);
            EXPECT_EQ(entries.size(), c.entries);
            EXPECT_GE(lowest, 0);
            EXPECT_LT(highest, c.entries);
        }
        EXPECT_EQ(show(c.id, lowest), c.lowest);
        // Tests for null and not for empty, because an empty string is a text that a lookup can
        // really return.
        if (!c.highest.isNull()) {
            EXPECT_EQ(show(c.id, highest), c.highest);
        }
        // Nothing in this test has written the parameter, so the value read here is the factory
        // one.
        EXPECT_EQ(show(c.id, api->MAPI_getIndParam(short(c.element), short(c.param), 0, false, nullptr)),
                  c.factory);
    }
}

TEST_F(ValueDisplayTest, AnIdWithoutATableShowsTheNumber) {
    // Starts at 0 so that the error code must come from the call. The number is still shown
    // although the result reports the missing table.
    int32_t result = 0;
    EXPECT_EQ(show(11, 42, 0, 1, 0, 0, &result), "42");
    EXPECT_EQ(result, kE_INVALIDARG);
    // A null text pointer is accepted for a table id and answers 0; the same call for an effect
    // parameter fails, as EffectValuesThroughTheEngine checks.
    EXPECT_EQ(api->MAPI_getDisplayStringForValue(0, 3, nullptr, nullptr, 1, 0, 1, 0), 0);
}

TEST_F(ValueDisplayTest, TimeAndPortTablesFollowTheConsoleNotTheCaller) {
    // The selector passed to show() contradicts the console's frequency on purpose, and the text
    // must follow the console. The same entry lasts longer at a lower rate: 980ms at 96000 Hz is
    // 980 * 96000 / 44100, about 2133ms, at 44100 Hz, which reads 2.13 s.
    setFs(3);
    EXPECT_EQ(show(4, 215, 0), "980ms");
    setFs(0);
    EXPECT_EQ(show(4, 215, 3), "2.13 s");
    api->MAPI_setModelType(0);
    // The same entry exists on model 1 but not on model 0, and the selector again names the other
    // model.
    EXPECT_EQ(show(23, 32, 1), "----");
    api->MAPI_setModelType(1);
    EXPECT_EQ(show(23, 32, 0), "CH33");
    // Other tables take the caller's selector; an empty slot reads variant 0.
    EXPECT_EQ(show(37, 2, 2), "CH2");
    // Variant 3 is the empty slot here, so the text comes from variant 0, the same CH25 that the
    // list test below finds at index 2.
    EXPECT_EQ(show(37, 2, 3), "CH25");
}

TEST_F(ValueDisplayTest, StringLists) {
    // The old entry must vanish: a call that appended would give 161 entries and shift index 2.
    QStringList list{"old"};
    EXPECT_EQ(api->MAPI_stringList(37, &list), 0);
    ASSERT_EQ(list.size(), 160);
    EXPECT_EQ(list[2], "CH25");
    api->MAPI_setModelType(2);
    EXPECT_EQ(api->MAPI_stringList(15, &list), 0);
    EXPECT_EQ(list[1], "ES 1");
    EXPECT_EQ(api->MAPI_stringList(11, &list), kE_INVALIDARG);
    // The failing call still empties the list, so a caller cannot go on showing the entries of an
    // earlier id.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(api->MAPI_stringList(3, nullptr), kE_INVALIDARG);
}

TEST_F(ValueDisplayTest, PhysicalValuesToParameterValues) {
    struct Case {
        int id;
        float x;
        int value;
    };
    // Table ids pick the nearest entry: with id 10 the switch from 72 to 73 falls between 1029 and
    // 1030 Hz, and 1 Hz, below the table, gives 0. Computed ids scale and then cut toward zero:
    // -1.26 with id -7 becomes -12.6 and then -12. Id -3 counts down from ten, so 4 dB gives 6. Id
    // 11 has no table and just loses its fraction, 3.7 giving 3.
    const Case cases[] = {{10, 1000.0f, 72},  {10, 1029.0f, 72}, {10, 1030.0f, 73}, {10, 1.0f, 0},
                          {10, 1e6f, 127},    {9, 16.0f, 0},     {9, 15.0f, 0},     {9, 0.01f, 44},
                          {9, 5.25f, 10},     {30, 10.0f, 47},   {30, -200.0f, 0},  {3, 0.0f, 823},
                          {103, 10.0f, 1023}, {-8, 12.5f, 125},  {-7, -1.26f, -12}, {-5, 3.0f, 30},
                          {-4, 0.5f, 5},      {-6, 1.25f, 125},  {-3, 4.0f, 6},     {11, 3.7f, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(api->MAPI_getIndFloatParam(c.id, c.x, 0), c.value) << c.id << " " << c.x;
    // Values past the integer range stop at its ends; not a number gives 0.
    const Case extremes[] = {{-8, 1e30f, std::numeric_limits<int>::max()},
                             {-6, -1e30f, std::numeric_limits<int>::min()},
                             {-3, -1e30f, std::numeric_limits<int>::max()},
                             {-4, std::numeric_limits<float>::quiet_NaN(), 0}};
    // Converting a float outside the integer range is undefined in C++, so the limit has to apply
    // before the cast. Id -3 reverses the sign, which is why a hugely negative input ends at the
    // maximum.
    for (const Case& c : extremes)
        EXPECT_EQ(api->MAPI_getIndFloatParam(c.id, c.x, 0), c.value) << c.id << " " << c.x;
}

TEST_F(ValueDisplayTest, FaderLawBothWays) {
    struct Case {
        int value;
        int position;
    };
    for (const Case& c : {Case{1023, 100}, Case{623, 52}, Case{0, 0}}) {
        // The argument works both ways: it brings in the track length and takes out the result, so
        // it has to be set again before each call.
        int io = 100;
        EXPECT_EQ(api->MAPI_faderConvertNonLinearToLinear(io, elem::kInputFader, 0, c.value), 0);
        EXPECT_EQ(io, c.position) << c.value;
    }
    int io = 100;
    EXPECT_EQ(api->MAPI_faderConvertLinearToNonLinear(io, elem::kDCAFader, 0, 100), 0);
    // The far end of the track gives 1023 for a DCA fader as well, matching the input fader case
    // above.
    EXPECT_EQ(io, 1023);
    // Along the whole track the law rises and ends where it started.
    int last = -1;
    // Walks each position of a 200-step track, both ends included. Neighbouring positions may
    // share a value, so only a fall is an error, and starting from -1 lets the first value be 0.
    for (int x = 0; x <= 200; ++x) {
        int v = 200;
        ASSERT_EQ(api->MAPI_faderConvertLinearToNonLinear(v, elem::kMixFader, 0, x), 0);
        EXPECT_GE(v, last) << x;
        last = v;
    }
    EXPECT_EQ(last, 1023);
}

TEST_F(ValueDisplayTest, FaderLawRefusesWhatIsNoFaderOrNoTrack) {
    struct Case {
        int element;
        int length;
        int position;
    };
    // One case for each reason to refuse: an element that is no fader, a track of length 0, and a
    // position one past the end of a track of 100.
    for (const Case& c :
         {Case{elem::kInputEQ, 100, 50}, Case{elem::kInputFader, 0, 0}, Case{elem::kInputFader, 100, 101}}) {
        int io = c.length;
        EXPECT_EQ(api->MAPI_faderConvertLinearToNonLinear(io, c.element, 0, c.position), kE_FAIL);
        // A refused call must leave the length in place, since the caller's variable would
        // otherwise hold something that looks like a result.
        EXPECT_EQ(io, c.length);
    }
    int io = 77;
    EXPECT_EQ(api->MAPI_faderConvertNonLinearToLinear(io, elem::kInputEQ, 0, 5), kE_FAIL);
    EXPECT_EQ(io, 77);
}

TEST_F(ValueDisplayTest, SamplingFrequency) {
    // Indexed by the frequency code, so the order of the entries matters.
    const int rates[] = {44100, 48000, 88200, 96000};
    for (int code : {0, 1, 2, 3}) {
        setFs(code);
        int status = -1;
        EXPECT_EQ(api->MAPI_frequency(&status), rates[code]);
        EXPECT_EQ(status, 0);
    }
}

TEST_F(ValueDisplayTest, AFrequencyChangeRedrawsEveryBoundWidget) {
    QMdiArea workspace;
    auto* window = new QWidget;
    auto* fader = new ParamWidget(window, "00kInputFader/kFader");
    // The workspace takes ownership of the window, and the window owns the fader, so neither is
    // deleted here.
    workspace.addSubWindow(window);
    api->MAPI_setWorkspace(&workspace);
    api->MAPI_assignServer(window, 0);
    // Delivers what the assignment posted before the count is taken. Otherwise a late refresh from
    // the binding could pass for the one caused by the frequency change.
    QCoreApplication::sendPostedEvents();
    const int before = fader->refreshes;
    setFs(3);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(fader->refreshes, before);
    // The workspace is local to this test while the interface belongs to the fixture and outlives
    // it, so the pointer must be withdrawn before the workspace is destroyed.
    api->MAPI_setWorkspace(nullptr);
}

TEST_F(ValueDisplayTest, AFrequencyChangeEmptiesTheUndoStores) {
    int code = -1;
    QObject* notifier = api->MAPI_fsNotifier(&code);
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(code, 0);
    // The code pointer is optional, and asking again returns the same notifier object.
    EXPECT_EQ(api->MAPI_fsNotifier(nullptr), notifier);
    setFs(1);
    // The first change is delivered completely before anything is pushed, so that only the second
    // change can be what empties the store.
    QCoreApplication::sendPostedEvents();
    auto* buffer = new QBuffer;
    buffer->setData(QByteArray(12, '\1'));
    api->pushUndoObject(buffer, true, true);
    // Proves that the object was really stored. Without this the final count of 0 would say
    // nothing about the frequency change.
    ASSERT_EQ(api->undoStores().undoCount(), 1);
    setFs(2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(api->undoStores().undoCount(), 0);
}

TEST_F(ValueDisplayTest, ResultCodeTexts) {
    struct Case {
        int code;
        QString text;
    };
    // The texts are compared letter for letter, spelling included, and each ends with the code as
    // a signed decimal. Codes without a text of their own, 12345 and -13, read as unknown errors.
    const Case cases[] = {{12345, "unknown error (12345)"},
                          {kE_FAIL, "Failure error. (-2147483640)"},
                          {1460, "Timeout error. (1460)"},
                          {-17, "Farmat error. (-17)"},
                          {-666, "Initializaton (power up) sequence. (-666)"},
                          {kE_POINTER, "NULL pointer error. (-2147483643)"},
                          {-13, "unknown error (-13)"}};
    for (const Case& c : cases) {
        QString text;
        // Answers 0 for unknown codes too; the failure below comes from the missing target string.
        EXPECT_EQ(api->MAPI_translateErrorCode(c.code, &text), 0);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(api->MAPI_translateErrorCode(1, nullptr), kE_FAIL);
}

TEST_F(ValueDisplayTest, WithoutTheEffectEngineNothingIsShown) {
    // Replaces the display before the effect type is set, so the parameter looks like a loaded
    // effect and only the engine is absent.
    api->setEffectDisplay(std::make_unique<NoEffectDisplay>());
    set(elem::kEffect, param::kEffect::kEffectType, 0, 7);
    // The empty text replaces the marker set in show(), so the interface did clear it.
    EXPECT_EQ(show(0, 5, 0, elem::kEffect, 11, 0), "");
    int io = 9;
    EXPECT_EQ(api->MAPI_delayTimeConvertStepToParam(io, 3, 3), kE_FAIL);
    EXPECT_EQ(api->MAPI_delayTimeConvertParamToStep(io, 3, 0), kE_FAIL);
    // Both refused conversions left the caller's value alone.
    EXPECT_EQ(io, 9);
}

TEST_F(ValueDisplayTest, EffectValuesThroughTheEngine) {
    StubEffectDisplay* fx = installStub();
    // Outer blanks go and inner runs shrink to one, turning this into "1.2 s".
    std::strcpy(fx->record.text, " 1.2  s ");
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 11, 2), "1.2 s");
    EXPECT_EQ(fx->lastPosition, 3);
    EXPECT_EQ(fx->lastUnit, 2);
    EXPECT_EQ(fx->lastFlags, 0xFFFFu);
    // Parameter 11 shows at positions 3 and 4. Id 0 asked for the first, and 4096 reaches the
    // second.
    show(4096, 0, 0, elem::kEffect, 11, 2);
    EXPECT_EQ(fx->lastPosition, 4);
    // The two control bytes together stand for one infinity sign in the engine's text, and the
    // minus in front is kept.
    std::strcpy(fx->record.text, "-\x10\x11");
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 12, 2), "-" + kInf);
    // The record still holds the text with the minus, so a bare infinity sign shows that this
    // result overrides the text.
    fx->result = IEffectDisplay::kFxNoType;
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 12, 2), kInf);
    // These results choose a picture path in place of a text. The value fills the last two digits,
    // 7 giving 07, and the result sets the digit before them: 1 for 0x41, 2 for 0x81 and 0 for
    // 0x21.
    fx->result = 0x41;
    fx->record.value = 7;
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 12, 2), ":/img/k9rx_107.png");
    fx->result = 0x81;
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 12, 2), ":/img/k9rx_207.png");
    fx->result = 0x21;
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 12, 2), ":/img/k9rx_007.png");
    // The stub knows no position for parameter 20, so the text is empty whatever result is still
    // set.
    EXPECT_EQ(show(0, 0, 0, elem::kEffect, 20, 2), "");
    EXPECT_EQ(api->MAPI_getDisplayStringForValue(2, 0, nullptr, nullptr, 0, 0, elem::kEffect, 11), kE_FAIL);
}

TEST_F(ValueDisplayTest, EffectParameterNames) {
    StubEffectDisplay* fx = installStub();
    struct Case {
        int position;
        int kind;
        int newPosition;
        const char* name;
        int32_t result;
    };
    // The kind tells how a position is shared: 1 for the first of a pair, -1 for the second and 0
    // for one that stands alone. Unknown positions keep the 99 put in beforehand. Position 9 still
    // advances to 10 although it has no name, while 70 has no successor in the stub and stays.
    const Case cases[] = {{3, 1, 4, "Rev Tm", 0},
                          {4, -1, 5, "Rev Tm", 0},
                          {5, 0, 6, "Delay", 0},
                          {9, 99, 10, "", kE_FAIL},
                          {70, 99, 70, "", kE_FAIL}};
    for (const Case& c : cases) {
        int kind = 99;
        int position = c.position;
        // A failing lookup must clear this old name, since the failing cases expect an empty one.
        QString name = "old";
        short element = -1;
        short param = -1;
        // Existence is answered apart from the name, so valid is expected true even where the
        // lookup fails. The flags check below shows that the engine was asked for this alone.
        fx->record.exists = 1;
        bool valid = false;
        EXPECT_EQ(api->MAPI_getParamName(kind, position, name, element, param, 2, &valid), c.result)
            << c.position;
        EXPECT_EQ(kind, c.kind) << c.position;
        EXPECT_EQ(position, c.newPosition) << c.position;
        EXPECT_EQ(name, c.name) << c.position;
        EXPECT_TRUE(valid);
        EXPECT_EQ(fx->lastFlags, FX_PRMINFO::kFxExists);
        // The stub fills in the element even when it refuses a position, so -1 here shows that the
        // leftover did not reach the caller.
        if (c.result == 0)
            EXPECT_EQ(element, elem::kEffect);
        else
            EXPECT_EQ(element, -1);
    }
}

TEST_F(ValueDisplayTest, DelayUnits) {
    installStub();
    // Fixes the rate at 48000 Hz, which the sample unit needs: step 5 becomes 5 + 48000 = 48005.
    setFs(1);
    struct Case {
        int unit;
        int step;
        int param;
        float scale;
    };
    // Units 0 to 3 are metres, feet, samples and milliseconds, told apart by the stub's
    // arithmetic. Each case converts a step to a parameter and back, so both directions must pick
    // the same unit.
    for (const Case& c :
         {Case{0, 5, 15, 0.1f}, Case{1, 5, 20, 0.1f}, Case{2, 5, 48005, 1.0f}, Case{3, 5, 10, 0.02f}}) {
        int io = 0;
        EXPECT_EQ(api->MAPI_delayTimeConvertStepToParam(io, c.step, c.unit), 0);
        EXPECT_EQ(io, c.param) << c.unit;
        EXPECT_EQ(api->MAPI_delayTimeConvertParamToStep(io, c.param, c.unit), 0);
        EXPECT_EQ(io, c.step) << c.unit;
        float scale = 0;
        EXPECT_EQ(api->MAPI_delayTimeScale(scale, c.unit), 0);
        EXPECT_FLOAT_EQ(scale, c.scale);
    }
    // Units 4 and -1 lie just outside the valid range on either side. The odd starting values show
    // that a refused call writes nothing.
    int io = 9;
    float scale = 7;
    EXPECT_EQ(api->MAPI_delayTimeConvertStepToParam(io, 1, 4), kE_FAIL);
    EXPECT_EQ(api->MAPI_delayTimeScale(scale, -1), kE_FAIL);
    EXPECT_EQ(io, 9);
    EXPECT_EQ(scale, 7);
}

} // namespace
