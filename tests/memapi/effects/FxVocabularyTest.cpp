// The vocabulary of the effect units: types, kinds, lists, formatters, tempo arithmetic, delay steps.
#include "FxVocabulary.h"
#include "CEffectDisp.h"
#include "FakeEffectStore.h"
#include "MemIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The position in this list is the kind number, so an entry inserted or removed shifts every kind
// after it. The same name may stand for several kinds, which is why the tests look names up by
// number. The closing bar adds no entry, because getline gives no empty last item.
const char* const kKindNames =
    "REV TIME|INI.DLY|HI.RATIO|LO.RATIO|DIFF.|DENSITY|E/R DLY|E/R BAL.|HPF|LPF|GATE LVL|ATTACK|"
    "HOLD|DECAY|TYPE|TYPE|ROOMSIZE|LIVENESS|ER NUM.|FB.GAIN|FB.G L|FB.G R|L->R FBG|R->L FBG|"
    "DELAY|DELAY|DELAY L|DELAY C|DELAY R|FB.DLY|DELAY L|DELAY R|FB.DLY L|FB.DLY R|DELAY L|"
    "DELAY R|FB.DLY|NOTE|NOTE|SYNC|NOTE L|NOTE C|NOTE R|DLY.NOTE|MOD.NOTE|NOTE FB|NOTE FBL|"
    "NOTE FBR|FREQ.|SLOW|FAST|FM FREQ.|OSC FREQ|DEPTH|WAVE|WAVE|LEVEL L|LEVEL C|LEVEL R|"
    "MOD.DLY|LSH F|LSH G|EQ F|EQ G|EQ Q|HSH F|HSH G|AM DEPTH|PM DEPTH|OFFSET|PHASE|STAGE|DIR.|"
    "DIR.|PITCH|PITCH 1|PITCH 2|FINE|FINE 1|FINE 2|LEVEL 1|LEVEL 2|FB.G 1|FB.G 2|NOTE 1|NOTE 2|"
    "MODE|DELAY|DELAY 1|DELAY 2|PAN 1|PAN 2|ROTATE|SPEED|LOW|HIGH|ACCEL|DRIVE|SOURCE|SOURCE|"
    "FM DEPTH|FM NOTE|TYPE|RESO.|LEVEL|DST TYPE|AMP TYPE|MASTER|TONE|N.GATE|BASS|MIDDLE|TREBLE|"
    "CAB DEP|SENSE|REV.BAL|REV/CHO|REV/FLG|REV/SYM|DLY.BAL|DLY/ER|DLY/REV|TYPE 1|TYPE 2|TYPE 3|"
    "FREQ. 1|FREQ. 2|FREQ. 3|LEVEL 1|LEVEL 2|LEVEL 3|RESO. 1|RESO. 2|RESO. 3|REC MODE|REC DLY|"
    "TRG LVL|TRG MASK|PLY MODE|START|END|LOOP|[SAMPLE]|LOOP NUM|MIDI TRG|INI.DLY|REV TYPE|DIV.|"
    "POS L/R|POS F/R|ER L/R|ER F/R|REV L/R|REV F/R|ER LVL|REV LVL|POS CTRL|ER CTRL|REV CTRL|"
    "SOURCE|TIME|SPEED|DIR.|OFFSET|LOW GAIN|MID GAIN|HI. GAIN|PRESENCE|EXP.THRE|CMP.THRE|"
    "LIM.THRE|EXP.RAT|CMP.RAT|EXP.REL|CMP.REL|LIM.REL|CMP.ATK|LIM.ATK|CMP.KNEE|LIM.KNEE|"
    "EXP.BYP|CMP.BYP|LIM.BYP|LOOKUP|KEY LINK|L-M XOVR|M-H XOVR|SLOPE|CEILING|THRE.|RELEASE|"
    "KNEE|RATIO|RATIO|TYPE|MOD.DLY|WIDTH|NOTE L|NOTE R|NOTE FB|NOTE|DELAY HI|REV HI|POS RAD.|"
    "ER RAD.|REV RAD.|REV TIME|ROOMSIZE|INI.DLY|LO.RATIO|DECAY|HPF|LPF|LO.FREQ.|INPUT|RATIO|"
    "ATTACK|RELEASE|OUTPUT|MAKE UP|SIDE HPF|INPUT 1|RATIO 1|ATTACK 1|RELEASE1|OUTPUT 1|"
    "MAKE UP1|SIDEHPF1|INPUT 2|RATIO 2|ATTACK 2|RELEASE2|OUTPUT 2|MAKE UP2|SIDEHPF2|REC DEC|"
    "REC LVL|REC HI|REC BIAS|REPR DEC|REPR LVL|REPR HI|REPR LO|TP SPEED|TP KIND|LO  TYPE|"
    "LO   F|LO   G|LO   SW|MID1 Q|MID1 F|MID1 G|MID1 SW|MID2 Q|MID2 F|MID2 G|MID2 SW|MID3 Q|"
    "MID3 F|MID3 G|MID3 SW|MID4 Q|MID4 F|MID4 G|MID4 SW|HI  TYPE|HI   F|HI   G|HI   SW|INPUT|"
    "OUTPUT|ALGOTYPE|THRE.|KNEE|ATTACK|RELEASE|RATIO|OUTPUT|THRE. 1|KNEE 1|ATTACK 1|RELEASE1|"
    "RATIO 1|OUTPUT 1|THRE. 2|KNEE 2|ATTACK 2|RELEASE2|RATIO 2|OUTPUT 2|ST LINK|LOW THRE|"
    "MID THRE|HI. THRE|RATIO|ATTACK|RELEASE|KNEE|BYPASS|SRC L/R|SRC F/R|SRC DIR|SRC TYPE|"
    "LIS L/R|LIS F/R|LIS DIR|JOYSTICK|SCALE|ASPECT|WALL REF|REF LPF|SRC MODE|LIS MODE|DELAY|"
    "INI.DIR|AUTO|PB MODE|FRM LEN|KEY1FRM|KEY2FRM|SMOOTH|SPEED|DOPPLER|DISTANCE|INFL L/R|"
    "INFL F/R|ANGLE|CURVE|AUTOMUTE|PB MODE|FADETIME|DEGREE|DEG STEP|DISTANCE|JOYSTICK|RADIUS|"
    "R.RATIO|X OFFSET|Y OFFSET|DEG  SPD|DEG  PB|RADI KY1|RADI KY2|RADI SPD|RADI PB|RRAT KY1|"
    "RRAT KY2|RRAT SPD|RRAT PB|XOFS KY1|YOFS KY1|OFS  SPD|OFS  PB|XOFS KY2|YOFS KY2|OFS  IP|"
    "AIR ABS|AUTO STA|DIV F|DIV R|F/R LINK|MODE|SPEED|SPEED|MANUAL|DEPTH|FEEDBACK|COLOR|MODE|"
    "STAGE|RATE 1|SHAPE 1|RATE 2|SHAPE 2|DEPTH A|FB A|SW A|DEPTH B|FB B|SW B|SWEEP B|SYNC B|"
    "IN MODE|";

// Indexed by type number, from 0 to 69, and written without the trailing spaces that padded()
// adds.
const char* const kTypeNames[] = {
    "REVERB HALL",  "REVERB ROOM",  "REVERB STAGE", "REVERB PLATE", "EARLY REF.",   "GATE REVERB",
    "REVERSE GATE", "MONO DELAY",   "STEREO DELAY", "MOD.DELAY",    "DELAY LCR",    "ECHO",
    "CHORUS",       "FLANGE",       "SYMPHONIC",    "PHASER",       "AUTO PAN",     "TREMOLO",
    "HQ.PITCH",     "DUAL PITCH",   "ROTARY",       "RING MOD.",    "MOD.FILTER",   "DISTORTION",
    "AMP SIMULATE", "DYNA.FILTER",  "DYNA.FLANGE",  "DYNA.PHASER",  "REV+CHORUS",   "REV->CHORUS",
    "REV+FLANGE",   "REV->FLANGE",  "REV+SYMPHO.",  "REV->SYMPHO.", "REV->PAN",     "DELAY+ER.",
    "DELAY->ER.",   "DELAY+REV",    "DELAY->REV",   "DIST->DELAY",  "MULTI FILTER", "FREEZE",
    "ST REVERB",    "REVERB 5.1",   "OCTA REVERB",  "AUTO PAN 5.1", "CHORUS 5.1",   "FLANGE 5.1",
    "SYMPHO. 5.1",  "M.BAND DYNA.", "COMP 5.1",     "COMPAND 5.1",  "KNEE41",       "KNEE41S",
    "KNEE43",       "KNEE43S",      "TONE9SHAPER",  "REELPAIR",     "HALO-7 HALL",  "HALO-7 ROOM",
    "HALO-7 PLATE", "M.BAND COMP",  "ROOM ER",      "AUTO DOPPLER", "FLD ROTATION", "PHS300",
    "VNTG PHASER",  "DUAL PHASER",  "31BAND GEQ",   "15BAND GEQ"};
// In the same order as kTypeNames: how many parameter offsets, counted from 0, a type has. Type 7,
// MONO DELAY, has 7, so its offsets run from 0 to 6.
const int kCounts[] = {14, 14, 14, 14, 11, 11, 11, 7,  10, 11, 16, 16, 14, 14, 13, 12, 13, 12,
                       7,  16, 8,  6,  9,  5,  12, 8,  13, 11, 15, 15, 15, 15, 14, 14, 14, 19,
                       19, 17, 17, 14, 12, 15, 10, 23, 10, 9,  9,  9,  8,  24, 15, 16, 14, 7,
                       13, 6,  27, 11, 10, 10, 10, 16, 27, 16, 29, 2,  7,  13, 31, 31};

// The vocabulary holds type names as 16 characters filled up with spaces, both in what it returns
// and in what the lookup accepts. A name longer than 16 would be cut here.
std::string padded(const char* name) {
    std::string s(name);
    s.resize(16, ' ');
    return s;
}

// Checks each type's name and count against the tables above, then the first number past the end.
TEST(FxVocabulary, TypesNamesAndCounts) {
    for (int t = 0; t < fx::kNumTypes; ++t) {
        // 16 characters and the terminating null.
        char name[17];
        ASSERT_EQ(fx::getTypeName(t, name), 1);
        EXPECT_EQ(std::string(name), padded(kTypeNames[t])) << t;
        EXPECT_EQ(fx::typeRow(t)->count, kCounts[t]) << t;
        // The offsets in use must be contiguous: each one below the count has a kind and each one
        // from the count up to 31 gives a negative number.
        for (int o = 0; o < 32; ++o)
            EXPECT_EQ(fx::kindAt(t, o) >= 0, o < kCounts[t]) << t << " offset " << o;
    }
    // Type 70 is the first number outside the table: the answer is 2 and the text is emptied
    // instead of being left unset.
    char name[17];
    EXPECT_EQ(fx::getTypeName(70, name), 2);
    EXPECT_EQ(name[0], 0);
}

// Splits the list at its bars and compares it with the kind table number by number.
TEST(FxVocabulary, KindNamesEqualTheList) {
    std::vector<std::string> names;
    std::stringstream in(kKindNames);
    for (std::string n; std::getline(in, n, '|');)
        names.push_back(n);
    // Asserted, not just expected, because the loop below indexes names up to 382.
    ASSERT_EQ(names.size(), 383u);
    for (int k = 0; k < 383; ++k)
        EXPECT_EQ(std::string(fx::kindRow(k)->name), names[k]) << k;
    // One past the last kind and a negative number both give a null row, so a caller has to test
    // the pointer before reading it.
    EXPECT_EQ(fx::kindRow(383), nullptr);
    EXPECT_EQ(fx::kindRow(-1), nullptr);
}

// An offset has a meaning only together with its type: L-M XOVR sits at 20 in type 49 but at 11 in
// type 50. These pairs pin single positions that the count check cannot tell apart.
TEST(FxVocabulary, NamedKindsSitAtTheirOffsets) {
    struct Case {
        int type, offset;
        const char* name;
    } cases[] = {{41, 5, "START"},     {41, 6, "END"},       {41, 7, "LOOP"},      {41, 12, "[SAMPLE]"},
                 {56, 20, "HI  TYPE"}, {56, 21, "HI   F"},   {49, 20, "L-M XOVR"}, {49, 21, "M-H XOVR"},
                 {50, 11, "L-M XOVR"}, {51, 13, "M-H XOVR"}, {54, 0, "THRE. 1"},   {54, 6, "THRE. 2"},
                 {54, 12, "ST LINK"},  {62, 9, "ASPECT"},    {64, 1, "DEG STEP"},  {58, 5, "ROOMSIZE"},
                 {58, 0, "REV TIME"},  {59, 6, "DECAY"},     {60, 8, "HPF"},       {58, 9, "LPF"},
                 {57, 0, "REC DEC"},   {57, 10, "MAKE UP"},  {56, 26, "ALGOTYPE"}, {56, 24, "INPUT"},
                 {7, 5, "SYNC"}};
    for (const Case& c : cases)
        EXPECT_STREQ(fx::kindRow(fx::kindAt(c.type, c.offset))->name, c.name) << c.type << "/" << c.offset;
}

// Looks a type up by name, or by number when the name is null. A match answers 1 and a miss
// answers 2 with the type set to -1.
TEST(FxVocabulary, NameLookup) {
    // Starting values that no successful lookup gives, so the checks show that the call wrote the
    // results.
    int type = 99, category = -1;
    EXPECT_EQ(fx::typeName2Index(padded("REVERB HALL").c_str(), &type, &category), 1);
    EXPECT_EQ(type, 0);
    // The same name without its trailing spaces does not match, because the comparison covers the
    // padded form.
    char unpadded[17] = "REVERB HALL";
    EXPECT_EQ(fx::typeName2Index(unpadded, &type, nullptr), 2);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(fx::typeName2Index(padded("FREEZE").c_str(), &type, &category), 1);
    EXPECT_EQ(type, 41);
    // The category is a number of its own and need not equal the type: type 41 gives 37 and type
    // 58 gives 54.
    EXPECT_EQ(category, 37);
    // Letter case counts as well.
    EXPECT_EQ(fx::typeName2Index(padded("freeze").c_str(), &type, nullptr), 2);
    EXPECT_EQ(type, -1);
    // With a null name the type is an input: the call takes 58 from it and fills in only the
    // category.
    type = 58;
    EXPECT_EQ(fx::typeName2Index(nullptr, &type, &category), 1);
    EXPECT_EQ(category, 54);
    // The offered order is not the type order: type 43 comes at 54, after type 58 at 45. An
    // offered position must therefore not be used as a type number.
    EXPECT_EQ(fx::offeredIndex(58), 45);
    EXPECT_EQ(fx::offeredIndex(43), 54);
    EXPECT_EQ(fx::offeredIndex(0), 0);
    EXPECT_EQ(fx::offeredIndex(57), 53);
}

// The output count of type 62 is not fixed; it is read from the store on each call, so the text
// changes when the scene's surround mode does.
TEST(FxVocabulary, IoTypeFollowsTheSurroundMode) {
    FakeEffectStore s;
    char text[9];
    // Mode 3 gives six outputs and mode 1, set below, gives four.
    s.values[{elem::kSceneSurroundMode, 0, 0}] = 3;
    fx::getIOType(s, 62, text);
    EXPECT_STREQ(text, "1IN/6OUT");
    s.values[{elem::kSceneSurroundMode, 0, 0}] = 1;
    fx::getIOType(s, 62, text);
    EXPECT_STREQ(text, "1IN/4OUT");
    // A type past the table answers 2, as getTypeName does.
    EXPECT_EQ(fx::getIOType(s, 70, text), 2);
}

// Reads the unit's type and its utility flag from the store and writes a 12 character text.
TEST(FxVocabulary, UnitTypeName) {
    FakeEffectStore s;
    char text[13];
    // The utility flag has not been set yet and so reads 0, which gives the "Not Work !! " text
    // whatever the valid type is.
    s.values[{elem::kEffect, 1, param::kEffect::kEffectType}] = 7;
    fx::getTypeName2(s, 1, text);
    EXPECT_STREQ(text, "Not Work !! ");
    s.values[{elem::kEffect, 1, param::kEffect::kEffectUtility}] = 1;
    fx::getTypeName2(s, 1, text);
    EXPECT_STREQ(text, "MONO DELAY  ");
    // Type 66 has a name in the type table, yet this text stays blank: 12 spaces and not an empty
    // string.
    s.values[{elem::kEffect, 1, param::kEffect::kEffectType}] = 66;
    fx::getTypeName2(s, 1, text);
    EXPECT_STREQ(text, "            ");
    s.values[{elem::kEffect, 1, param::kEffect::kEffectType}] = 200;
    EXPECT_EQ(fx::getTypeName2(s, 1, text), 2);
}

// tsmDecimal puts the point into a right-aligned field in place. The width stays at 6, so the
// digits and the sign move left and zeros fill the gap: "    -5" with 2 decimals becomes " -0.05".
// With 0 decimals the text is left as it is.
TEST(FxVocabulary, DecimalPoint) {
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {{"     0", 1, "   0.0"}, {"     5", 1, "   0.5"}, {"    -5", 2, " -0.05"},
                 {"   123", 0, "   123"}, {"  1234", 2, " 12.34"}, {"    +5", 1, "  +0.5"}};
    for (const Case& c : cases) {
        char text[8] = {};
        // Only the 6 characters of the field are copied; the zeros already in the buffer end the
        // string.
        std::memcpy(text, c.in, 6);
        fx::tsmDecimal(6, c.decimals, text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

// Pins one value and its exact 8 character text for each case, spaces included, since the readouts
// are fixed-width fields. The low bit of the result says that a text was written. Kinds 37 and 38
// set a further bit beside it, so a caller that only wants success must test the bit and not
// compare with 1.
TEST(FxVocabulary, DisplayTexts) {
    FakeEffectStore s;
    struct Case {
        int kind;
        uint32_t value;
        const char* text;
        int result;
    } cases[] = {
        {0, 0, "   0.3s ", 1},
        {0, 83, "  99.0s ", 1},
        {0, 500, "  99.0s ", 1}, // limited to the maximum
        {1, 5000, " 500.0ms", 1},
        {19, 99, "     0% ", 1},
        {19, 198, "   +99% ", 1},
        {39, 1, "    ON  ", 1},
        {39, 0, "   OFF  ", 1},
        {10, 0, "   OFF  ", 1},
        {148, 63, "CENTER  ", 1},
        {148, 0, "   L63  ", 1},
        {139, 48000, "1000.0ms", 1},
        {37, 9, "  \x92\x93    ", 0x21},
        {38, 0, " ----   ", 0x41},
        {9, 101, "  Thru  ", 1},
        // Readouts that the add-on editors show without their last two characters carry a unit there.
        {275, 0, "    10ms", 1},
        {281, 127, "  5000ms", 1},
        {217, 63, "   218ms", 1},
        {231, 127, "  5000ms", 1},
        {236, 960, "   0.0dB", 1},
        {240, 0, " -96.0dB", 1},
        {236, 1140, " +18.0dB", 1},
        {237, 0, "   -10dB", 1},
        {241, 10, "     0dB", 1},
        {242, 20, "   +10dB", 1},
    };
    for (const Case& c : cases) {
        char text[9];
        // The rate code that goes with the 139 case, where 48000 samples read 1000.0ms, or 48
        // samples to the millisecond.
        s.values[{elem::kBackupCurrentFs, 0, 0}] = 1;
        EXPECT_EQ(fx::displayText(c.kind, c.value, 0, 0, s, text), c.result) << c.kind;
        EXPECT_STREQ(text, c.text) << c.kind << " " << c.value;
    }
}

// Formatters that place the milli prefix themselves take the bare unit: "16.9ms", never "16.9mms".
TEST(FxVocabulary, NoTextWritesItsUnitTwice) {
    FakeEffectStore s;
    s.values[{elem::kBackupCurrentFs, 0, 0}] = 1;
    const std::vector<std::string> doubled = {"mms", "mss", "HzHz", "kHzHz", "dBdB", "%%"};
    for (int kind = 0; kind < fxdata::kNumKinds; ++kind) {
        const fxdata::KindRow* row = fx::kindRow(kind);
        ASSERT_NE(row, nullptr) << kind;
        // Kinds with up to 600 values are read in full. Longer ones are sampled at about 300
        // points: a maximum of 6000 gives a step of 20.
        const uint32_t step = row->max > 600 ? row->max / 300 : 1;
        for (uint32_t v = 0; v <= row->max; v += step) {
            char text[9];
            // Type 58 and room size 10 are passed for the sake of kind 206, which depends on both.
            // The result is ignored, as only the text matters here.
            fx::displayText(kind, v, 58, 10, s, text);
            for (const std::string& d : doubled)
                EXPECT_EQ(std::string(text).find(d), std::string::npos)
                    << "kind " << kind << " (" << row->name << ") value " << v << " reads \"" << text << "\"";
        }
    }
    // Kinds 12 and 13 change from milliseconds to seconds within their range, so both ends are
    // pinned: kind 12 reads 0.02ms at 0 and 2.14s at 215.
    struct Case {
        int kind;
        uint32_t value;
        const char* text;
    } cases[] = {
        {12, 0, " 0.02ms "},   {12, 215, "  2.14s "},  {13, 0, "    6ms "},
        {13, 159, "  46.0s "}, {190, 100, "  1.67s "},
    };
    for (const Case& c : cases) {
        char text[9];
        EXPECT_EQ(fx::displayText(c.kind, c.value, 0, 0, s, text), 1) << c.kind;
        EXPECT_STREQ(text, c.text) << c.kind << " " << c.value;
    }
}

// Every stored value a kind allows reads a text: its formatter's table reaches the kind's maximum.
TEST(FxVocabulary, EveryValueUpToTheMaximumReadsAText) {
    FakeEffectStore s;
    // The rate is read from the store, so the whole sweep is repeated for each of the codes 0 to
    // 3.
    for (int fs = 0; fs <= 3; ++fs) {
        s.values[{elem::kBackupCurrentFs, 0, 0}] = fs;
        for (int kind = 0; kind < fxdata::kNumKinds; ++kind) {
            const fxdata::KindRow* row = fx::kindRow(kind);
            ASSERT_NE(row, nullptr) << kind;
            const int type = kind == 206 ? 58 : 0; // the HALO-7 reverb time reads its type
            const uint32_t step = row->max > 600 ? row->max / 300 : 1;
            // The step is clamped so that the maximum itself is read even when the steps miss it.
            // With a maximum of 1000 the step is 3: 999 is followed by 1000, not 1002, and the
            // loop then ends. The end test sits at the bottom for this reason, since v can never
            // pass the maximum.
            for (uint32_t v = 0;; v = std::min(v + step, row->max)) {
                char text[9];
                const int r = fx::displayText(kind, v, type, 10, s, text);
                // Both halves are needed: the low bit says that the formatter succeeded, and the
                // search rejects a text made only of spaces.
                EXPECT_TRUE((r & 1) && std::string(text).find_first_not_of(' ') != std::string::npos)
                    << "kind " << kind << " (" << row->name << ") value " << v << " at rate " << fs;
                if (v == row->max)
                    break;
            }
        }
    }
}

// The HALO-7 filters: the low-pass runs from 1.0 to 20 kHz (its top reads "Thru"), the high-pass from
// "Thru" to 8 kHz and the low frequency from 22 Hz to 18 kHz, as the reverb graph's tracks do.
TEST(FxVocabulary, Halo7FrequenciesSpanTheGraphsTracks) {
    // Each kind is read at its two ends and at a point between them. The low-pass is also read at
    // 25, one below its top, because 26 no longer shows a frequency.
    FakeEffectStore s;
    struct Case {
        int kind;
        uint32_t value;
        const char* text;
    } cases[] = {
        {212, 0, " 1.00kHz"},  {212, 13, " 4.50kHz"}, {212, 25, " 18.0kHz"},
        {212, 26, "  Thru  "}, {211, 0, "  Thru  "},  {211, 52, " 8.00kHz"},
        {213, 0, " 22.0 Hz"},  {213, 29, "  630 Hz"}, {213, 58, " 18.0kHz"},
    };
    for (const Case& c : cases) {
        char text[9];
        EXPECT_EQ(fx::displayText(c.kind, c.value, 58, 10, s, text), 1) << c.kind;
        EXPECT_STREQ(text, c.text) << c.kind << " " << c.value;
    }
    // The stored ranges are the graph's: LPF index 34 to 60, HPF 0 to 52, low frequency 1 to 59, low
    // ratio 1 to 14, decay 0 to 63.
    EXPECT_EQ(fx::kindRow(212)->max, 26u);
    // The offset turns a stored value into the graph's index: 0 + 34 is 34 and 26 + 34 is 60.
    EXPECT_EQ(fx::kindRow(212)->offset, 34);
    EXPECT_EQ(fx::kindRow(211)->max, 52u);
    EXPECT_EQ(fx::kindRow(213)->max, 58u);
    // Here 0 + 1 is 1 and 58 + 1 is 59.
    EXPECT_EQ(fx::kindRow(213)->offset, 1);
    EXPECT_EQ(fx::kindRow(209)->max, 13u);
    EXPECT_EQ(fx::kindRow(210)->max, 63u);
}

// A stored index from a file may lie outside its table. The formatters must answer 4 then and not
// read past the end.
TEST(FxVocabulary, StoredIndexesOutsideTheirTablesGiveNoText) {
    FakeEffectStore s;
    // A copy, so that the table number can be changed further down without touching the shared
    // row. The entries are 0 to 2, which makes 3 the first index outside.
    fxdata::KindRow list = *fx::kindRow(54); // WAVE, three entries
    char text[9];
    EXPECT_EQ(fx::prmFunc(3, text, list, s), 4);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(fx::prmFunc(-1, text, list, s), 4);
    fxdata::KindRow hold = *fx::kindRow(12);
    EXPECT_EQ(fx::prmFunc(100000, text, hold, s), 4);
    // A row that names a table the formatter does not have also answers 4, even though index 0
    // would be valid elsewhere.
    fxdata::KindRow unknown = list;
    unknown.table = 120;
    EXPECT_EQ(fx::prmFunc(0, text, unknown, s), 4);
    // Kind 206 takes the values 0 to 69 and needs a type that has such a reverb time: 70 answers
    // 4, while type 0 answers 2 for a value that is in range.
    EXPECT_EQ(fx::prmFunc2(70, text, *fx::kindRow(206), 58, 10), 4);
    EXPECT_EQ(fx::prmFunc2(10, text, *fx::kindRow(206), 0, 10), 2);
    EXPECT_EQ(fx::prmFunc2(69, text, *fx::kindRow(206), 58, 0x7FFFFFFF), 1); // a damaged room size
    EXPECT_EQ(fx::prmFunc2(0, text, *fx::kindRow(206), 60, 15), 1);
    EXPECT_STREQ(text, "  0.30s ");
}

// Converts between delay times, modulation rates, note numbers and tempo. Delays count tenths of a
// millisecond, so 5000 is 500 ms, the length of one beat at 120.
TEST(FxVocabulary, TempoArithmetic) {
    EXPECT_EQ(fx::dlyToNote(0, 120), 0);
    EXPECT_EQ(fx::dlyToNote(1000, 120), 2);
    // The note is chosen by the product of delay and tempo, here 875 * 100.
    EXPECT_EQ(fx::dlyToNote(875, 100), 2); // exactly 87500: the bounds are strict
    EXPECT_EQ(fx::noteToDelay(9, 120), 5000);
    // A note number outside the table gives 0.
    EXPECT_EQ(fx::noteToDelay(99, 120), 0);
    EXPECT_EQ(fx::modToNote(0, 120), 12);
    EXPECT_EQ(fx::noteToMod(13, 120), 0); // past the table's end
    // Keeps the length in beats when the tempo goes from 120 to 60: 5000 * 120 / 60 is 10000.
    EXPECT_EQ(fx::bpmToDelay(60, 120, 5000), 10000);
    // With an old tempo of 0 there is no ratio to apply, so the current value comes back
    // unchanged.
    EXPECT_EQ(fx::bpmToMod(120, 0, 7), 7);
}

// Stored delays count hundredths of a millisecond, 100000 to the second, and one millisecond step
// is two of them.
TEST(FxVocabulary, DelaySteps) {
    EXPECT_EQ(fx::msecStepToParam(1), 2);
    EXPECT_EQ(fx::paramToMsecStep(3), 2);
    // Halves round away from zero: -3 is -1.5 steps and becomes -2, as 3 became 2 above. The
    // optional second argument receives the value before rounding.
    double exact = 0;
    EXPECT_EQ(fx::paramToMsecStep(-3, &exact), -2);
    EXPECT_NEAR(exact, -1.5, 1e-6);
    // A sample rate of 0 gives 0 in both directions, which avoids a division by it.
    EXPECT_EQ(fx::sampleStepToParam(10, 0), 0);
    EXPECT_EQ(fx::paramToSampleStep(1000, 0), 0);
    EXPECT_EQ(fx::paramToSampleStep(100000, 48000), 48000);
    // 48 samples at 48000 last one millisecond: 48 * 100000 / 48000 is 100.
    EXPECT_EQ(fx::sampleStepToParam(48, 48000), 100);
    EXPECT_EQ(fx::meterStepToParam(0), 0);
    // Metres and feet are checked as round trips: the rounding in the two directions must not lose
    // a step.
    EXPECT_EQ(fx::paramToMeterStep(fx::meterStepToParam(10)), 10);
    EXPECT_EQ(fx::paramToFeetStep(fx::feetStepToParam(10)), 10);
}

// Stored words and sample rates from a damaged file may give steps past 32 bits: they stop at the ends.
TEST(FxVocabulary, DelayStepsBeyondThirtyTwoBitsStopAtTheEnds) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The product of the two has to be formed in more than 32 bits before it is divided by 100000
    // and limited; it would wrap otherwise.
    EXPECT_EQ(fx::paramToSampleStep(kMax, kMax), kMax);
    EXPECT_EQ(fx::paramToSampleStep(kMin, kMax), kMin);
    // Steps convert to even values only, so the upper end is 2147483646. The lower end is already
    // even and is reached exactly.
    EXPECT_EQ(fx::msecStepToParam(kMax), kMax - 1) << "the largest even value";
    EXPECT_EQ(fx::msecStepToParam(kMin), kMin);
    EXPECT_EQ(fx::sampleStepToParam(kMax, 1), kMax - 1);
    EXPECT_EQ(fx::sampleStepToParam(kMin, 1), kMin);
}

// Converts between positions on the display and stored parameters, in both directions.
TEST(FxVocabulary, Positions) {
    EXPECT_EQ(fx::dispToAdrOfs(70, 0), 255);
    EXPECT_EQ(fx::dispToAdrOfs(0, 32), 255);
    // Type 0 has 14 parameters, so 13 is its last offset and 14 already answers 255, like a type
    // or an offset outside the tables.
    EXPECT_EQ(fx::dispToAdrOfs(0, 13), 13);
    EXPECT_EQ(fx::dispToAdrOfs(0, 14), 255);
    // Left unset on purpose of the interface: they are read below only after a call that answered
    // 1.
    int element, param, first, second;
    EXPECT_EQ(fx::cnvDispToAdrOfs(0, 66, &element, &param), 0);
    EXPECT_EQ(fx::cnvDispToAdrOfs(7, 66, &element, &param), 1);
    EXPECT_EQ(param, param::kEffect::kEffectBPM);
    EXPECT_EQ(fx::cnvDispToAdrOfs(41, 70, &element, &param), 256);
    EXPECT_EQ(fx::cnvDispToAdrOfs(70, 0, &element, &param), 2);
    // One stored parameter can show at two positions. Parameter 16 is 11 + 5, and for type 41 it
    // answers 5 and 12, which are START and [SAMPLE] in the offset cases above.
    EXPECT_EQ(fx::cnvAdrToDispPos(41, elem::kEffect, 16, &first, &second), 1);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 12);
    // Offset 20 lies beyond the 14 parameters of type 0, so no position is found and the answer is
    // 0.
    EXPECT_EQ(fx::cnvAdrToDispPos(0, elem::kEffect, 11 + 20, &first, &second), 0);
    EXPECT_EQ(fx::cnvAdrToDispPos(43, elem::kBackupKeySelect, 47, &first, &second), 1);
    EXPECT_EQ(first, 72);
}

// Kind 139 has a label when the last argument is true, taken from its table at the selector, here
// 1. With false the same kind answers 4, as do selectors outside a table and kinds without labels.
TEST(FxVocabulary, RangeLabels) {
    const char* label = nullptr;
    EXPECT_EQ(fx::getPrmMaxMinStr(139, 41, 1, &label, true), 1);
    EXPECT_STREQ(label, fxdata::kLabel_freeze_ms_max[1]);
    EXPECT_EQ(fx::getPrmMaxMinStr(139, 41, 1, &label, false), 4);
    EXPECT_EQ(fx::getPrmMaxMinStr(12, 0, 9, &label, true), 4); // a selector outside the table
    EXPECT_EQ(fx::getPrmMaxMinStr(206, 58, 31, &label, true), 4);
    EXPECT_EQ(fx::getPrmMaxMinStr(1, 0, 0, &label, true), 4);
}

// The bearing is counted from the second argument's axis towards the first, in whole degrees from
// 0 up: (0, 5) is 0, (5, 0) is 90 and (-5, 0) is 270, never negative. The point (0, 0) has no
// direction and answers 180.
TEST(FxSurroundMaths, BearingsExtentsAndRoots) {
    EXPECT_EQ(CEffectDisp::issp_Atan2(0, 5), 0);
    EXPECT_EQ(CEffectDisp::issp_Atan2(0, 0), 180);
    EXPECT_EQ(CEffectDisp::issp_Atan2(5, 0), 90);
    EXPECT_EQ(CEffectDisp::issp_Atan2(-5, 0), 270);
    EXPECT_EQ(CEffectDisp::issp_Atan2(5, 5), 45);
    EXPECT_EQ(CEffectDisp::issp_Atan2(-5, -5), 225);
    // The extent narrows towards both ends of the aspect range, and only on one axis at a time:
    // below 30 it is the axis asked for with false, from 30 on the one with true. The other axis
    // keeps the full 63. At 30 both are full.
    const int aspects[] = {0, 10, 20, 29, 30, 40, 50, 60};
    const int extents[] = {10, 16, 28, 57, 63, 28, 16, 10};
    for (int i = 0; i < 8; ++i) {
        const bool lr = aspects[i] > 29;
        EXPECT_EQ(CEffectDisp::ErxExtent(aspects[i], lr), extents[i]) << aspects[i];
        EXPECT_EQ(CEffectDisp::ErxExtent(aspects[i], !lr), 63) << aspects[i];
    }
    EXPECT_NEAR(CEffectDisp::issp_lcuberoot(27.0), 3.0, 1e-9);
    EXPECT_NEAR(CEffectDisp::issp_lcuberoot(-8.0), -2.0, 1e-9);
    EXPECT_EQ(CEffectDisp::issp_cuberoot(0.0), 0.0);
    // The tolerance is wider than for issp_lcuberoot above, so this function is held to about one
    // percent here.
    EXPECT_NEAR(CEffectDisp::issp_cuberoot(0.001), 0.1, 1e-3);
}

} // namespace
