/*
 * Translates effect parameters between stored words, screen positions and eight-character display
 * texts, and converts delays and modulation rates to and from tempo, notes and distances. A type
 * and an offset give a kind, the kind's row gives range, offset, unit and format, and displayText
 * passes the value on to prmFunc or prmFunc2, which end in the small text helpers. Nothing is
 * remembered between calls: sample rate, surround mode and frame rate are read from the store when
 * a text depends on them. Most lookups answer 1 for success, 2 for an unknown type and 4 for a
 * value without a text. The two position mappings mirror each other and have to be changed
 * together.
 */
#include "FxVocabulary.h"

#include "ClampedCast.h"
#include "EffectStore.h"
#include "MemIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fx {

using fxdata::KindRow;
using fxdata::Table16;
using fxdata::TextList;

const fxdata::TypeRow* typeRow(int type) {
    return validType(type) ? &fxdata::kTypes[type] : nullptr;
}

// Kinds are listed per category, so types of one category share a list and differ in how much of
// it their count exposes. An offset past that count gives -1, just like a kNoKind gap.
int kindAt(int type, int offset) {
    const fxdata::TypeRow* row = typeRow(type);
    if (!row || offset < 0 || offset >= row->count)
        return -1;
    const uint16_t k = fxdata::kCategoryKinds[row->category][offset];
    return k == fxdata::kNoKind ? -1 : k;
}

const KindRow* kindRow(int kind) {
    return kind >= 0 && kind < fxdata::kNumKinds ? &fxdata::kKinds[kind] : nullptr;
}

// A tempo row of 0xFF marks a type without tempo; an invalid type also answers false.
bool hasTempo(int type) {
    const fxdata::TypeRow* row = typeRow(type);
    return row && row->tempoRow != 0xFF;
}

bool hasDynSolo(int type) {
    return type == kMBandDyna || type == kComp51 || type == kCompand51 || type == kMBandComp;
}

// Bit 1 is set in rate indexes 2 and 3, which prmFunc treats as 88200 and 96000.
bool isDoubleRate(int currentFs) {
    return (currentFs & 2) != 0;
}
uint32_t freezeLimit(int currentFs) {
    return isDoubleRate(currentFs) ? 262000u : 131000u;
}

// Works in two directions. With a null name, *type is an input and just its category is looked up.
// With a name, *type is an output, set to -1 when nothing matches, while *category stays as it
// was. The comparison covers 16 raw bytes, so the name needs full padding and no terminator.
int typeName2Index(const char* name16, int* type, int* category) {
    if (!name16) {
        if (!type || !validType(*type))
            return 2;
        if (category)
            *category = fxdata::kTypes[*type].category;
        return 1;
    }
    for (int t = 0; t < kNumTypes; ++t) {
        if (std::memcmp(fxdata::kTypes[t].name, name16, 16) == 0) {
            if (type)
                *type = t;
            if (category)
                *category = fxdata::kTypes[t].category;
            return 1;
        }
    }
    if (type)
        *type = -1;
    return 2;
}

// The table name is copied as 16 raw bytes, so the terminator at index 16 has to be added here.
int getTypeName(int type, char out[17]) {
    if (!validType(type)) {
        out[0] = 0;
        return 2;
    }
    std::memcpy(out, fxdata::kTypes[type].name, 16);
    out[16] = 0;
    return 1;
}

int getTypeName2(IEffectStore& store, int unit, char out[13]) {
    const int type = store.get(elem::kEffect, unit, param::kEffect::kEffectType);
    out[0] = 0;
    if (!validType(type))
        return 2;
    // A zero utility value takes priority over the usability check, so such a unit shows the
    // message even when its type would otherwise be blanked out.
    if (store.get(elem::kEffect, unit, param::kEffect::kEffectUtility) == 0)
        std::memcpy(out, "Not Work !! ", 12);
    else if (chkUsableFxType(unit, type) == 3)
        std::memset(out, ' ', 12);
    else
        std::memcpy(out, fxdata::kTypes[type].name, 12);
    out[12] = 0;
    return 1;
}

namespace {

// The high nibbles 0xD and 0xE mark counts that follow the surround mode; any other code carries
// its count in the low nibble. For example 0x02 gives 2, while 0xD0 gives 4 in mode 1, 6 in mode 3
// and 5 otherwise.
int channelsOf(uint8_t code, int surroundMode) {
    const int high = code >> 4;
    if (high == 0xD)
        return surroundMode == 1 ? 4 : surroundMode == 3 ? 6 : 5;
    if (high == 0xE)
        return surroundMode == 1 ? 4 : surroundMode == 3 ? 7 : 6;
    return code & 0x0F;
}

} // namespace

int getIOType(IEffectStore& store, int type, char out[9]) {
    out[0] = 0;
    if (!validType(type))
        return 2;
    const int mode = store.get(elem::kSceneSurroundMode, 0, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%dIN/%dOUT", channelsOf(fxdata::kTypes[type].in, mode),
                  channelsOf(fxdata::kTypes[type].out, mode));
    // Eight characters hold single-digit counts exactly, as in "2IN/2OUT"; a longer text is cut.
    // strncpy adds no terminator at that length, so the next line does.
    std::strncpy(out, text, 8);
    out[8] = 0;
    return 1;
}

// Returns 54, one past the last index, when the type is not offered; check for it before using the
// result as an index.
int offeredIndex(int type) {
    for (int i = 0; i < 54; ++i)
        if (fxdata::kOffered[i] == type)
            return i;
    return 54;
}

// The order of tests matters: a bad unit is refused first, then type 18 and kFreeze are decided by
// unit, giving 2 on units 1 and 3 and 0 on units 0 and 2. Result 3, for types 65 to 67, makes
// getTypeName2 show a blank name.
int chkUsableFxType(int unit, int type) {
    if (unit > 3 || unit < 0)
        return 1;
    if (type == 18 || type == kFreeze)
        return (unit == 1 || unit == 3) ? 2 : 0;
    if ((type >= 43 && type <= 48) || type == 50 || type == 51 || (type >= 62 && type <= 64) || type >= 68)
        return 1;
    if (type >= 65 && type <= 67)
        return 3;
    return type < 0 ? 1 : 0;
}

// Rewrites the first `width` characters of text in place and does not touch what follows. With
// width 6 and one decimal "   125" becomes "  12.5". Text stays as it is when no decimals are
// asked for or when the width leaves no room for a digit and the point.
void tsmDecimal(int width, int decimals, char* text) {
    if (decimals <= 0 || width <= decimals + 1 || width > 15)
        return;
    // Re-render the number with its point, keeping the field width: the digits that move left of the
    // point are the ones the field shifts, a lone point gets its leading zero and the sign stays in front.
    char field[16] = {};
    std::memcpy(field, text, static_cast<size_t>(width));
    long v = std::strtol(field, nullptr, 10);
    // strtol drops a plus sign, so it is looked up in the text and printed again.
    const bool plus = std::strchr(field, '+') != nullptr;
    long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The sign is printed apart from the digits because -5 with two decimals has a whole part of
    // 0, which would lose the minus.
    const long a = std::labs(v);
    char frac[16] = {};
    long rest = a % scale;
    // Filling from the right keeps inner zeros: a rest of 5 with two decimals becomes "05".
    for (int i = decimals - 1; i >= 0; --i, rest /= 10)
        frac[i] = static_cast<char>('0' + rest % 10);
    char body[64];
    std::snprintf(body, sizeof body, "%s%ld.%.15s", v < 0 ? "-" : (plus ? "+" : ""), a / scale, frac);
    char out[80];
    std::snprintf(out, sizeof out, "%*s", width, body);
    // Takes the last `width` characters, so a body that has outgrown the field by its point gives
    // up leading characters and the decimals stay aligned.
    std::memcpy(text, out + std::max<int>(0, static_cast<int>(std::strlen(out)) - width),
                static_cast<size_t>(width));
}

namespace {

// Pads or cuts to six characters, right-aligned, plus two for the unit, so the result is eight
// characters long whatever comes in. A null unit becomes two blanks.
void put8(char out[9], const char* six, const char* unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.6s%2.2s", six, unit ? unit : "  ");
    std::memcpy(out, buf, 8);
    out[8] = 0;
}

// The value is an integer already scaled by the decimals: 125 with one decimal shows 12.5. Zero
// gets no plus sign even when a sign is requested.
void number(char out[9], long v, int decimals, const char* unit, bool sign) {
    char six[16];
    std::snprintf(six, sizeof six, (sign && v != 0) ? "%+6ld" : "%6ld", v);
    tsmDecimal(6, decimals, six);
    put8(out, six, unit);
}

// The format word is packed: bits 8 to 11 hold the decimals, bits 4 to 7 the width, bit 3 selects
// the reverb time table and bits 0 to 2 the renderer in displayText. So 0x0161 means one decimal,
// width 6, signed number.
int decimalsOf(const KindRow& def) {
    return (def.format >> 8) & 0x0F;
}
int widthOf(const KindRow& def) {
    return (def.format >> 4) & 0x0F;
}

// Leaves *out alone when the index is outside the table, so a caller can preset a fallback.
bool entry(const Table16& t, long index, int32_t* out) {
    if (index < 0 || index >= t.size)
        return false;
    *out = t.values[index];
    return true;
}

const char* listEntry(int list, long index) {
    const TextList l = fxdata::textList(list);
    if (index < 0 || index >= l.size)
        return nullptr;
    return l.entries[index];
}

int fromList(char out[9], int list, long index, const char* unit) {
    const char* e = listEntry(list, index);
    if (!e) {
        out[0] = 0;
        return 4;
    }
    put8(out, e, unit);
    return 1;
}

// Keeps at most five characters of the entry behind a leading blank, so a long entry cannot push
// into the unit columns.
int frequency(char out[9], int list, long index, const char* unit) {
    const char* e = listEntry(list, index);
    if (!e) {
        out[0] = 0;
        return 4;
    }
    char six[8];
    std::snprintf(six, sizeof six, " %.5s", e);
    put8(out, six, unit);
    return 1;
}

int thru(char out[9]) {
    put8(out, "  Thru", "  ");
    return 1;
}

// An unknown rate index falls back to row 1, so the table pickers below, which do not check their
// row, get 0 to 3.
int rateRow(int currentFs) {
    return currentFs >= 0 && currentFs <= 3 ? currentFs : 1;
}

const Table16& holdTable(int row, int part) {
    static const Table16* const t[4][3] = {
        {&fxdata::kTable_hold_short_0, &fxdata::kTable_hold_mid_0, &fxdata::kTable_hold_long_0},
        {&fxdata::kTable_hold_short_1, &fxdata::kTable_hold_mid_1, &fxdata::kTable_hold_long_1},
        {&fxdata::kTable_hold_short_2, &fxdata::kTable_hold_mid_2, &fxdata::kTable_hold_long_2},
        {&fxdata::kTable_hold_short_3, &fxdata::kTable_hold_mid_3, &fxdata::kTable_hold_long_3}};
    return *t[row][part];
}

const Table16& decayTable(int row) {
    static const Table16* const t[4] = {&fxdata::kTable_decay_0, &fxdata::kTable_decay_1,
                                        &fxdata::kTable_decay_2, &fxdata::kTable_decay_3};
    return *t[row];
}

int tableDecimal(char out[9], const Table16& t, long index, int decimals, const char* unit) {
    int32_t v;
    if (!entry(t, index, &v)) {
        out[0] = 0;
        return 4;
    }
    number(out, v, decimals, unit, false);
    return 1;
}

// Three decimals up to and including the limit, two above it: with limit 104, index 104 shows
// three and 105 shows two. The limits in prmFunc must follow the scaling of the table entries.
int placesFor(int index, int limitThree) {
    return index <= limitThree ? 3 : 2;
}

} // namespace

// `value` already includes the kind's offset, and def.table selects the conversion. Table numbers
// without a case of their own are taken as text lists. Failures leave an empty text and return 4.
int prmFunc(int32_t value, char out[9], const KindRow& def, IEffectStore& store) {
    const char* unit = def.unit;
    const int dec = decimalsOf(def);
    const long v = value;
    switch (def.table) {
    case 1:
        if (v == 0) {
            put8(out, "   OFF", "  ");
            return 1;
        }
        // 0 is taken by OFF, so the numbers start at 1: 1 shows -60 and 61 shows 0.
        number(out, v - 61, 0, unit, false);
        return 1;
    case 2: {
        const long i = v + 20;
        // Subtracting the offset recovers the stored word. The top word, equal to def.max, reads
        // Thru, and the unsigned comparison sends values below the offset there too, since they
        // wrap to large numbers.
        if (static_cast<uint32_t>(value - def.offset) >= def.max)
            return thru(out);
        return frequency(out, 100, i, unit);
    }
    case 3:
        if (v == 0)
            return thru(out);
        return frequency(out, 100, v + 4, unit);
    // The hold range is spread over three tables: values 0 to 51, 52 to 179 and 180 upwards, each
    // indexed from its own zero. The rows differ by sample rate, so one stored word can show
    // different times.
    case 4: {
        const int row = rateRow(store.get(elem::kBackupCurrentFs, 0, 0));
        int32_t h = 0;
        bool ok;
        if (v < 52)
            ok = entry(holdTable(row, 0), v, &h);
        else if (v < 180)
            ok = entry(holdTable(row, 1), v - 52, &h);
        else {
            ok = entry(holdTable(row, 2), v - 180, &h);
            // The long table is ten times coarser than the others; scaling brings all three to
            // hundredths of a millisecond, so an entry of 1500 becomes 15000, or 150 ms.
            h *= 10;
        }
        if (!ok) {
            out[0] = 0;
            return 4;
        }
        char five[16];
        const double ms = h / 100.0;
        // Decimals shrink as the time grows so that the text fits. From 1000 ms on it changes to
        // seconds and drops the "m", which leaves the unit to follow the bare number.
        if (ms < 10)
            std::snprintf(five, sizeof five, "%4.2fm", ms);
        else if (ms < 100)
            std::snprintf(five, sizeof five, "%4.1fm", ms);
        else if (ms < 1000)
            std::snprintf(five, sizeof five, " %3ldm", std::lround(ms));
        else
            std::snprintf(five, sizeof five, " %4.2f", ms / 1000);
        char six[16];
        std::snprintf(six, sizeof six, " %.5s", five);
        put8(out, six, unit);
        return 1;
    }
    case 5: {
        int32_t ms;
        if (!entry(decayTable(rateRow(store.get(elem::kBackupCurrentFs, 0, 0))), v, &ms)) {
            out[0] = 0;
            return 4;
        }
        char four[16];
        // Entries are whole milliseconds: 999 shows as "999m", 1500 as "1.50" and 12500 as "12.5".
        if (ms < 1000)
            std::snprintf(four, sizeof four, "%3dm", static_cast<int>(ms));
        else if (ms < 10000)
            std::snprintf(four, sizeof four, "%4.2f", ms / 1000.0);
        else
            std::snprintf(four, sizeof four, "%4.1f", ms / 1000.0);
        char six[16];
        std::snprintf(six, sizeof six, "  %.4s", four);
        put8(out, six, unit);
        return 1;
    }
    case 8:
        number(out, 5 * v, dec, unit, false);
        return 1;
    case 10:
        return frequency(out, 100, v + 32, unit);
    case 11:
    case 51:
        number(out, 5 * v, dec, unit, true);
        return 1;
    case 13:
    case 39:
        return frequency(out, 100, v + 5, unit);
    case 14:
        return frequency(out, 100, v + 20, unit);
    case 15:
        // Each step is 562.5, rounded to an integer by adding 5 before the division: 1 gives 563
        // and 2 gives 1125.
        number(out, (v * 5625 + 5) / 10, dec, unit, false);
        return 1;
    case 27:
        return frequency(out, 100, v + 10, unit);
    case 28: {
        static const long rates[4] = {44100, 48000, 88200, 96000};
        const int fs = store.get(elem::kBackupCurrentFs, 0, 0);
        const long rate = fs >= 0 && fs <= 3 ? rates[fs] : 48000;
        // Converts a sample count to tenths of a millisecond: 480 samples at 48000 give 100, shown
        // as 10.0. An unknown rate index counts as 48000.
        number(out, std::lround(static_cast<double>(v) * 10000.0 / rate), 1, unit, false);
        return 1;
    }
    case 41:
        if (v == 1) {
            put8(out, "   OFF", "  ");
            return 1;
        }
        number(out, v, dec, unit, true);
        return 1;
    case 42:
        if (v == 0)
            return thru(out);
        return frequency(out, 101, v, unit);
    case 43:
        if (v == 60)
            return thru(out);
        return frequency(out, 101, v, unit);
    case 44:
        return frequency(out, 101, v, unit);
    case 46: {
        int32_t g;
        if (!entry(fxdata::kTable_gain_46, v, &g)) {
            out[0] = 0;
            return 4;
        }
        // The table stores positive amounts and the minus is added here. The first five entries
        // are scaled to one decimal, the rest to two.
        number(out, -g, v < 5 ? 1 : 2, unit, false);
        return 1;
    }
    case 48:
        return tableDecimal(out, fxdata::kTable_attack_48, v, placesFor(v, 104), unit);
    case 60:
        return tableDecimal(out, fxdata::kTable_attack_60, v, placesFor(v, 213), unit);
    case 49: // the compressors' release times, in whole milliseconds
    case 61:
        return tableDecimal(out, fxdata::kTable_release_ms, v, 0, unit);
    case 56:
        return frequency(out, 100, v, unit);
    case 58:
        number(out, 2 * v - 600, dec, unit, false);
        return 1;
    case 62: {
        // The last position has no number and shows two special character codes instead. Below it
        // the decimals fall from two to one after 85 and to none after 114, matching the entries'
        // scaling.
        if (v == 120) {
            put8(out, "    \x10\x11", "  ");
            return 1;
        }
        return tableDecimal(out, fxdata::kTable_ratio_62, v, v <= 85 ? 2 : v <= 114 ? 1 : 0, unit);
    }
    case 63:
        number(out, 2 * v - 200, dec, unit, false);
        return 1;
    case 69: {
        const int rate =
            store.get(elem::kSetupTCEventParams, 0, param::kSetupTCEventParams::kTCEventFrameRate);
        // Splits a frame count into seconds and frames: 75 at 25 frames per second shows "003.00".
        // Seconds wrap at 1000 to keep three digits.
        const long f = rate == 5 ? 24 : rate == 4 ? 25 : 30;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%03ld.%02ld", (v / f) % 1000, v % f);
        put8(out, buf, unit);
        return 1;
    }
    case 71:
        number(out, v, dec, unit, false);
        return 1;
    case 72:
    case 73: {
        // Positions are tenths around a centre of 3200. 3150 is 50 tenths below it and shows
        // "L5.0" with table 72 and "R5.0" with table 73.
        if (v == 3200) {
            put8(out, "CENTER", "  ");
            return 1;
        }
        const bool below = v < 3200;
        const long d = std::labs(v - 3200);
        const char side = def.table == 72 ? (below ? 'L' : 'R') : (below ? 'R' : 'F');
        char buf[16];
        std::snprintf(buf, sizeof buf, "%c%ld.%ld", side, d / 10, d % 10);
        char six[16];
        std::snprintf(six, sizeof six, "%6s", buf);
        put8(out, six, unit);
        return 1;
    }
    case 82:
    case 83:
    case 89:
    case 91: {
        // 0 is reserved for SYNC, so the table lookup below is shifted by one and value 1 reads
        // entry 0.
        if (v == 0) {
            put8(out, "  SYNC", "  ");
            return 1;
        }
        const Table16& t = def.table == 82   ? fxdata::kTable_speed_82
                           : def.table == 83 ? fxdata::kTable_speed_83
                           : def.table == 89 ? fxdata::kTable_rate_89
                                             : fxdata::kTable_rate_91;
        return tableDecimal(out, t, v - 1, 3, unit);
    }
    case 84:
    case 85:
    case 86:
    case 87:
    case 93:
        return tableDecimal(out, fxdata::kTable_percent_84, v, 1, unit);
    case 88:
        number(out, 2 * v + 4, 0, unit, false);
        return 1;
    case 92:
        return tableDecimal(out, fxdata::kTable_depth_92, v, 1, unit);
    default:
        // An empty list means that the table number is unknown, which ends in the same empty text
        // as an index outside a list.
        if (fxdata::textList(def.table).size > 0)
            return fromList(out, def.table, v, unit);
        out[0] = 0;
        return 4;
    }
}

// Scales a base time by room size. Each type has a size at which the factor is 1; smaller rooms
// shrink the time by 0.965 per step and larger ones stretch it by 1.035. For type 59 that size is
// 19, so size 20 turns a base of 100 into 1035, the extra factor of ten being for the decimal
// place.
int prmFunc2(int32_t value, char out[9], const KindRow& def, int type, int32_t roomSize) {
    out[0] = 0;
    if (def.table != 45)
        return 4;
    if (type < kHalo7Hall || type > kHalo7Plate)
        return 2;
    int32_t base;
    if (!entry(fxdata::kTable_halo7_reverb_time_base, value, &base))
        return 4;
    const int start = type == kHalo7Hall ? 30 : type == 59 ? 19 : 15;
    // The room size comes from a stored word: kept to the sizes the factor is defined for.
    const int k = start - std::min(std::max(roomSize, 0), 29);
    const double factor = k >= 1 ? std::pow(0.965, k) : std::pow(1.035, -k);
    number(out, static_cast<long>(base * factor * 10 + 0.5), decimalsOf(def), def.unit, false);
    return 1;
}

// Entry point for a stored word. It limits the word to the kind's range, adds the offset and lets
// the low three format bits choose the renderer. `type` and `roomSize` matter just to format 6.
int displayText(int kind, uint32_t value, int type, int32_t roomSize, IEffectStore& store, char out[9]) {
    const KindRow* def = kindRow(kind);
    out[0] = 0;
    if (!def)
        return 4;
    // The word is unsigned, so a negative number stored in it arrives as a huge value and is shown
    // as the maximum instead of indexing below a table.
    const uint32_t v = std::min(value, def->max);
    const int32_t shown = static_cast<int32_t>(v) + def->offset;
    switch (def->format & 7) {
    case 0: {
        long n = shown;
        // With bit 3 set the value is an index into the reverb time table rather than the number
        // itself.
        if (def->format & 8) {
            int32_t t;
            if (!entry(fxdata::kTable_reverb_time_tenths, shown, &t))
                return 4;
            n = t;
        }
        number(out, n, decimalsOf(*def), def->unit, false);
        (void)widthOf;
        return 1;
    }
    case 1:
        number(out, shown, decimalsOf(*def), def->unit, true);
        return 1;
    case 2: {
        const int r = prmFunc(shown, out, *def, store);
        // Puts the kind's unit back over the last two columns, also behind texts such as OFF that
        // were written with blanks there. This copies two raw bytes, so such a kind needs a unit
        // at least that long.
        if (r == 1 && std::strlen(out) == 8)
            std::memcpy(out + 6, def->unit, 2);
        return r;
    }
    case 3:
        return prmFunc(shown, out, *def, store);
    case 4: {
        const int r = prmFunc(shown, out, *def, store);
        if (r != 1)
            return r;
        // Success carries extra bits here, 0x41 in total for a maximum of 12 and 0x21 otherwise,
        // so callers must test bit 0 instead of comparing with 1.
        return def->max == 12 ? (r | 0x41) : (r | 0x20);
    }
    case 6:
        return prmFunc2(shown, out, *def, type, roomSize);
    default:
        return 4;
    }
}

// Picks the label for one end of a kind's range when that end depends on another setting, passed
// as `selector`. *out is written only when a label is found, so give it a value before the call.
// The pointer refers to table text and is not to be freed.
int getPrmMaxMinStr(int kind, int type, int selector, const char** out, bool maximum) {
    using namespace fxdata;
    const auto pick = [&](const char* const* table, int count) {
        if (selector < 0 || selector >= count)
            return 4;
        *out = table[selector];
        return 1;
    };
    switch (kind) {
    case 12:
        return maximum ? pick(kLabel_hold_max, kLabelCount_hold_max)
                       : pick(kLabel_hold_min, kLabelCount_hold_min);
    case 13:
    case 173:
    case 174:
    case 175:
    case 296:
        return maximum ? pick(kLabel_decay_max, kLabelCount_decay_max)
                       : pick(kLabel_decay_min, kLabelCount_decay_min);
    case 139:
    case 140:
    case 141:
        return maximum ? pick(kLabel_freeze_ms_max, kLabelCount_freeze_ms_max) : 4;
    case 246:
    case 250:
    case 254:
    case 258:
    case 262:
        return maximum ? pick(kLabel_tone9_freq_max, kLabelCount_tone9_freq_max) : 4;
    case 266:
        return maximum ? pick(kLabel_tone9_freq_max, kLabelCount_tone9_freq_max)
                       : pick(kLabel_tone9_hi_freq_min, kLabelCount_tone9_hi_freq_min);
    case kKindHalo7RevTime:
        // The 30 labels per type line up with the 30 room sizes, 0 to 29, that prmFunc2 accepts.
        if (type == kHalo7Hall)
            return maximum ? pick(kLabel_halo7_hall_max, 30) : pick(kLabel_halo7_hall_min, 30);
        if (type == 59)
            return maximum ? pick(kLabel_halo7_room_max, 30) : pick(kLabel_halo7_room_min, 30);
        if (type == kHalo7Plate)
            return maximum ? pick(kLabel_halo7_plate_max, 30) : pick(kLabel_halo7_plate_min, 30);
        return 1;
    default:
        return 4;
    }
}

int dispToAdrOfs(int type, int position) {
    if (!validType(type) || position < 0 || position > 31)
        return kNoPosition;
    return fxdata::kDispToAdrOfs[type][position];
}

// Returns 1 with an address, 0 when the type has nothing at that position, 2 for a bad type and
// 256 for a position that is shown but has no address. *element and *param are first set to the
// reserved word, so they are defined in every outcome.
int cnvDispToAdrOfs(int type, int position, int* element, int* param) {
    using namespace param::kEffect;
    *element = elem::kEffect;
    *param = kEffectReserved;
    if (!validType(type))
        return 2;
    if (position >= 0 && position <= 31) {
        const int o = dispToAdrOfs(type, position);
        // The position table alone is not enough: an offset at or past the type's count is also
        // treated as empty.
        if (o == kNoPosition || o >= fxdata::kTypes[type].count)
            return 0;
        *param = kEffectParam1 + o;
        return 1;
    }
    const bool tempo = hasTempo(type);
    const bool dyn = hasDynSolo(type);
    switch (position) {
    case 64:
        *param = kEffectMix;
        return 1;
    case 65:
        *param = kEffectBypass;
        return 1;
    case 66:
        if (!tempo)
            return 0;
        *param = kEffectBPM;
        return 1;
    case 67:
        if (!tempo)
            return 0;
        *element = elem::kBackupEffect;
        *param = param::kBackupEffect::kEffectMidiClkFlag;
        return 1;
    case 72:
        if (type != kReverb51)
            return 0;
        *element = elem::kBackupKeySelect;
        *param = param::kBackupKeySelect::kKeySelectEffLink;
        return 1;
    case 79:
        if (type != kAutoPan51)
            return 0;
        *element = elem::kBackupEffect;
        *param = param::kBackupEffect::kEffectPanTrig;
        return 1;
    // Positions 81, 82 and 83 map in order to parameter words 30, 31 and 32.
    case 81:
    case 82:
    case 83:
        if (!dyn)
            return 0;
        *param = kEffectParam30 + (position - 81);
        return 1;
    case 85:
        if (type != kComp51 && type != kCompand51)
            return 0;
        *element = elem::kBackupEffect;
        *param = param::kBackupEffect::kEffectGRSelect;
        return 1;
    // Both positions share one stored word, so writing through either changes the other.
    case 87:
    case 88:
        if (type != kTone9)
            return 0;
        *param = kEffectParam27;
        return 1;
    default:
        break;
    }
    // These positions exist on screen for the listed types without a memory word of their own, so
    // the caller gets 256 and must not use the address.
    const bool shown = (position == 68 && tempo) || (position >= 69 && position <= 71 && type == kFreeze) ||
                       (position >= 73 && position <= 78 && type == kReverb51) ||
                       (position == 80 && type == kAutoPan51) || (position == 84 && dyn) ||
                       ((position == 86 || position == 89) && type == kTone9) ||
                       (position == 90 && (type == kKnee41S || type == kKnee43S)) ||
                       (position == 91 && (type == kKnee41 || type == kKnee43));
    return shown ? 256 : 0;
}

// The reverse of cnvDispToAdrOfs for stored words. *second is filled just for freeze words that
// appear twice; otherwise it stays kNoPosition.
int cnvAdrToDispPos(int type, int element, int param, int* first, int* second) {
    using namespace param::kEffect;
    *first = kNoPosition;
    *second = kNoPosition;
    if (!validType(type))
        return 2;
    const bool tempo = hasTempo(type);
    if (element == elem::kEffect) {
        if (param >= kEffectParam1 && param <= kEffectParam32) {
            const int o = param - kEffectParam1;
            const int p = fxdata::kAdrOfsToPos[type][o];
            // The multi-band dynamics keep their three SOLO switches in the last three words, shown
            // as switches beside the knobs rather than at a main position.
            if (p == kNoPosition && hasDynSolo(type) && param >= kEffectParam30)
                return *first = 81 + (param - kEffectParam30), 1;
            if (p == kNoPosition)
                return 0;
            *first = p;
            // A freeze position is also shown at its sample twin, seven offsets higher.
            if (type == kFreeze && kindAt(type, o + 7) == kKindSample)
                *second = fxdata::kAdrOfsToPos[type][o + 7];
            return 1;
        }
        if (param == kEffectBPM && tempo)
            return *first = 66, 1;
        if (param == kEffectBypass)
            return *first = 65, 1;
        if (param == kEffectMix)
            return *first = 64, 1;
        return 0;
    }
    // The special numbers from here on, and 64 to 66 above, must equal the cases in
    // cnvDispToAdrOfs, with the same conditions on the type.
    if (element == elem::kBackupKeySelect && param == param::kBackupKeySelect::kKeySelectEffLink &&
        type == kReverb51)
        return *first = 72, 1;
    if (element == elem::kBackupEffect) {
        if (param == param::kBackupEffect::kEffectMidiClkFlag && tempo)
            return *first = 67, 1;
        if (param == param::kBackupEffect::kEffectPanTrig && type == kAutoPan51)
            return *first = 79, 1;
        if (param == param::kBackupEffect::kEffectGRSelect && (type == kComp51 || type == kCompand51))
            return *first = 85, 1;
    }
    return 0;
}

// True for a parameter word that the type does not show anywhere. With an invalid type the mapping
// returns 2, so its parameter words count as stored nowhere too.
bool storedNowhere(int type, int element, int param) {
    int first = kNoPosition, second = kNoPosition;
    return element == elem::kEffect && param >= param::kEffect::kEffectParam1 &&
           param <= param::kEffect::kEffectParam32 &&
           cnvAdrToDispPos(type, element, param, &first, &second) != 1;
}

namespace {
// A note outside the table has length 0, which noteToMod relies on to avoid dividing by zero.
int32_t noteLength(int32_t note) {
    int32_t v = 0;
    entry(fxdata::kTable_note_length, note, &v);
    return v;
}
} // namespace

// Delay shrinks as tempo rises: 500 at 120 BPM becomes 600 at 100 BPM. The factor 10 and the added
// 5 round to nearest, and the 64-bit product keeps large words from overflowing.
int32_t bpmToDelay(int32_t bpm, int32_t baseBpm, int32_t baseDelay) {
    if (bpm <= 0)
        return baseDelay;
    return static_cast<int32_t>((static_cast<int64_t>(baseBpm) * baseDelay * 10 / bpm + 5) / 10);
}

// A stored rate is one less than the rate it stands for, hence the +1 before scaling and the -1
// after. Value 9 at 120 BPM means 10, which halves to 5 at 60 BPM and is stored as 4. Results that
// would fall below zero stop at 0.
int32_t bpmToMod(int32_t bpm, int32_t baseBpm, int32_t baseValue) {
    if (baseBpm <= 0)
        return baseValue;
    const int64_t a = static_cast<int64_t>(bpm) * (baseValue + 1) * 10 / baseBpm + 5;
    return a <= 9 ? 0 : static_cast<int32_t>(a / 10 - 1);
}

// A note length of 48 at 120 BPM gives 5000. The division truncates, and a tempo of zero or less
// gives 0.
int32_t noteToDelay(int32_t note, int32_t bpm) {
    if (bpm <= 0)
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(noteLength(note)) * 600000 /
                                (static_cast<int64_t>(bpm) * 48));
}

// The rate list starts two entries into the shared length table, hence note + 2. Length 48 at 120
// BPM gives 40, stored as 39 because stored rates are one lower.
int32_t noteToMod(int32_t note, int32_t bpm) {
    const int32_t len = noteLength(note + 2);
    if (len == 0)
        return 0;
    const int64_t q = static_cast<int64_t>(bpm) * 960 / (static_cast<int64_t>(len) * 60);
    return q == 0 ? 0 : static_cast<int32_t>(q - 1);
}

// Delay times tempo is constant for a given note, so one list of bounds serves all tempos. 5000 at
// 120 BPM gives 600000, below the ninth bound and thus note 9; products past the last bound give
// 14. The 64-bit product avoids overflow.
int32_t dlyToNote(int32_t delay, int32_t bpm) {
    if (delay == 0)
        return 0;
    static const int64_t bounds[] = {87500,  137500, 187500,  212500,  287500,  387500, 437500,
                                     587500, 887500, 1187500, 1787500, 2387500, 4787500};
    const int64_t x = static_cast<int64_t>(delay) * bpm;
    for (int i = 0; i < 13; ++i)
        if (x < bounds[i])
            return i + 1;
    return 14;
}

// Divides the tempo by the rate to get a length and returns the first bound above it. Rate 40 at
// 120 BPM gives 48, which is note 7. Zero must be caught first, as it would be the divisor.
int32_t modToNote(int32_t value, int32_t bpm) {
    if (value == 0)
        return 12;
    static const int64_t bounds[] = {11, 15, 17, 23, 31, 35, 47, 71, 95, 143, 191, 383};
    const int64_t y = static_cast<int64_t>(bpm) * 960 / (static_cast<int64_t>(value) * 60);
    for (int i = 0; i < 12; ++i)
        if (y < bounds[i])
            return i;
    return 12;
}

namespace {
// The step sizes as the console computes them, in single precision.
const double kMsecStep = static_cast<double>(0.02f);
// Widening to double keeps the single-precision error, so 0.1f is not quite 0.1; writing the
// constants as doubles could change results near a rounding edge.
const double kDistStep = static_cast<double>(0.1f);
// Speed of sound in metres per second, which turns a delay into a distance.
constexpr double kSound = 343.59;
constexpr double kFeetPerMetre = 3.2808;

// Products of stored words and sample rates may pass the 32-bit range: they stop at its ends.
int32_t roundHalfAway(double x) {
    return clampedCast<int32_t>(x + (x < 0 ? -0.5 : 0.5));
}
// Moves an odd result up to the next even number. The largest 32-bit value is odd, so it goes down
// by one instead of overflowing.
int32_t evenUp(double x) {
    const int32_t v = clampedCast<int32_t>(x);
    if (v == std::numeric_limits<int32_t>::max())
        return v - 1;
    return (v & 1) ? v + 1 : v;
}
// Hands the unrounded step count to a caller that passes a non-null `exact`, and returns the
// rounded one.
int32_t step(double x, double* exact) {
    if (exact)
        *exact = x;
    return roundHalfAway(x);
}
} // namespace

// Stored delays are hundredths of a millisecond: 500 is 5 ms, or 250 steps of 0.02 ms.
int32_t paramToMsecStep(int32_t v, double* exact) {
    return step(v * 0.01 / kMsecStep, exact);
}
// 1000 is 10 ms, in which sound travels 3.4359 m, giving 34 steps of a tenth of a metre.
int32_t paramToMeterStep(int32_t v, double* exact) {
    return step(v * 0.01 * kSound / 1000 / kDistStep, exact);
}
int32_t paramToFeetStep(int32_t v, double* exact) {
    return step(v * 0.01 * kSound / 1000 * kFeetPerMetre / kDistStep, exact);
}
// `fs` is the rate in hertz, not the rate index: 1000 at 48000 gives 480 samples. A rate of 0
// yields 0 steps.
int32_t paramToSampleStep(int32_t v, int32_t fs, double* exact) {
    if (fs == 0)
        return step(0, exact);
    return step(fs * (v * 0.01) / 1000, exact);
}
// 250 steps come out just under 500 because 0.02f is slightly below 0.02; the cast leaves 499 and
// evenUp restores 500.
int32_t msecStepToParam(int32_t s) {
    return evenUp(s * kMsecStep / 0.01);
}
// 34 steps give 989.55, which becomes 990, and paramToMeterStep turns 990 back into 34.
int32_t meterStepToParam(int32_t s) {
    return evenUp(s * kDistStep * 1000 / kSound / 0.01);
}
int32_t feetStepToParam(int32_t s) {
    return evenUp(s * kDistStep / kFeetPerMetre * 1000 / kSound / 0.01);
}
// The zero check guards the division; 480 samples at 48000 give 1000 again.
int32_t sampleStepToParam(int32_t s, int32_t fs) {
    return fs == 0 ? 0 : evenUp(s * 1000.0 / fs / 0.01);
}

} // namespace fx
