/*
 * Reads and edits a unit's effect parameters through the store, turning display positions into
 * stored parameters on the way. Positions up to 63 are the type's own parameters, mapped to a
 * storage offset; 64 to 131 are feature positions, which describe() resolves to an element, a
 * parameter and a control. A main edit loads the values with SetPrmBufFast, which also fills
 * mCache, passes them through UpdateDispPrmData and the type's link rules, and ends in writeBack,
 * which stores the values that differ from mCache. Load, edit and write must therefore follow each
 * other for the same unit. Tempo changes are calculated from a base copy of the values and BPM in
 * the backup element.
 */
#include "CEffectDisp.h"

#include "EffectStore.h"
#include "FxVocabulary.h"
#include "MemIds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Storage offsets count from kParam1: offset o lives at kParam1 + o, and its tempo base copy at
// kBaseParam1 + o. One offset thus addresses both blocks, which the tempo code relies on when it
// copies between them.
constexpr int kParam1 = param::kEffect::kEffectParam1;
constexpr int kBaseParam1 = param::kBackupEffect::kEffectTempoBasePrm1;
constexpr int kBaseBpm = param::kBackupEffect::kEffectTempoBaseBPM;
// Offsets of the vintage equaliser's high band: its filter type and its frequency.
constexpr int kTone9HiType = 20;
constexpr int kTone9HiFreq = 21;

// A relative step never wraps: the sum stops at the ends of the 32-bit range.
int32_t saturatedSum(int64_t value, int32_t step) {
    // Adding in 64 bits keeps the sum from overflowing before the clamp: 2147483647 plus 10 stays
    // 2147483647. A sum below zero is passed on as it is, and SetMainParam raises it to 0.
    const int64_t sum = value + step;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(sum, INT32_MIN), INT32_MAX));
}

// Kinds whose upper limit in the freeze type depends on the sample rate. writeBack also copies
// values of these kinds to the slot seven offsets higher, so a change to this range affects both
// limits and writes.
bool isFreezeKind(int kind) {
    return kind >= 139 && kind <= 141;
}

void copyName(char out[9], const char* name) {
    // strncpy adds no terminator when the name has eight or more characters, so all nine bytes are
    // cleared first and the last one stays zero.
    std::memset(out, 0, 9);
    std::strncpy(out, name, 8);
}

void onOff(char out[9], int32_t v) {
    // Exactly 1 reads as ON; any other number, negative ones included, reads as OFF.
    copyName(out, v == 1 ? "ON" : "OFF");
}

bool isDynamics(int type) {
    return fx::hasDynSolo(type);
}

// The two crossover offsets (lower, upper) of the multiband types, or false.
bool crossovers(int type, int* lower, int* upper) {
    // The outputs are left untouched when the result is false, so a caller must test the result
    // before it reads them.
    switch (type) {
    case fx::kMBandDyna:
        *lower = 20, *upper = 21;
        return true;
    case fx::kComp51:
    case fx::kMBandComp:
        *lower = 11, *upper = 12;
        return true;
    case fx::kCompand51:
        *lower = 12, *upper = 13;
        return true;
    default:
        return false;
    }
}

// Gives the last matching offset, or -1 for an unknown type or one with no sync parameter. The
// callers treat -1 differently: CheckTempoPrm then updates no partner value, while UpdateTempoData
// rescales on each tempo change as if sync were on.
int syncOffset(int type) {
    const fxdata::TypeRow* row = fx::typeRow(type);
    int found = -1;
    for (int o = 0; row && o < row->count; ++o)
        if (fx::kindAt(type, o) == fx::kKindSync)
            found = o;
    return found;
}

// A link packs two numbers: the high byte is the link kind and the low byte the offset of the
// partner parameter. 0x0205, for example, means kind 2 with its partner at offset 5. Kinds 1 and 2
// are delays, 4 and 5 notes tied to a delay, 6 and 7 modulation rates, 9 and 10 notes tied to a
// rate.
uint16_t linkOf(int type, int offset) {
    const fxdata::TypeRow* row = fx::typeRow(type);
    if (!row || row->tempoRow >= fxdata::kNumTempoRows || offset < 0 || offset >= 32)
        return fxdata::kNoLink;
    return fxdata::kTempoLinks[row->tempoRow][offset];
}

// An offset without a kind has a maximum of 0, so clamping against it gives 0 and not an unbounded
// value.
uint32_t kindMax(int type, int offset) {
    const fxdata::KindRow* k = fx::kindRow(fx::kindAt(type, offset));
    return k ? k->max : 0;
}

} // namespace

int CEffectDisp::unitType(int unit) {
    return mStore->get(elem::kEffect, unit, param::kEffect::kEffectType);
}
int CEffectDisp::currentFs() {
    // The rate is read from channel 0 whatever the unit, so one sample rate governs the limits of
    // all units.
    return mStore->get(elem::kBackupCurrentFs, 0, param::kBackupCurrentFs::kCurrentFs);
}
// Folds the store's codes into the result flags: 0, -4 and -10 all count as success, the rest as
// refused. writeBack still needs the raw code, because it makes its second copy of a freeze value
// on 0 alone.
int CEffectDisp::writeOk(int16_t code) const {
    return (code == 0 || code == -4 || code == -10) ? 1 : 16;
}

// --- Reads ---------------------------------------------------------------------------------------

int CEffectDisp::GetParam(int unit, int position, FX_PRMINFO* info, uint32_t flags) {
    // A null info works as long as flags asks for no field other than kResult, since both readers
    // touch info just for requested fields. The result is stored last, so it also reports a failed
    // read.
    const int r =
        position > 63 ? GetSubParam(unit, position, info, flags) : GetMainParam(unit, position, info, flags);
    if (info && (flags & fxinfo::kResult))
        info->result = r;
    return r;
}

void CEffectDisp::SetPrmBuf(int unit, FX_PRM* buffer) {
    using namespace param::kEffect;
    // Takes a full copy of the unit, including bypass, mix and utility, and leaves mCache alone. A
    // buffer filled here is no basis for writeBack, which compares with mCache; edits start from
    // SetPrmBufFast.
    buffer->type = static_cast<uint8_t>(mStore->get(elem::kEffect, unit, kEffectType));
    buffer->bypass = static_cast<uint8_t>(mStore->get(elem::kEffect, unit, kEffectBypass));
    buffer->bpm = static_cast<uint16_t>(mStore->get(elem::kEffect, unit, kEffectBPM));
    buffer->mix = static_cast<uint8_t>(mStore->get(elem::kEffect, unit, kEffectMix));
    buffer->utility = static_cast<uint8_t>(mStore->get(elem::kEffect, unit, kEffectUtility));
    for (int i = 0; i < 32; ++i)
        buffer->values[i] = static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + i));
}

// Loads what an edit needs and records the same numbers in mCache as the reference for writeBack.
// Values past count stay as the caller's buffer had them, apart from the extra ranges below.
// mCache holds one unit at a time and is not refreshed by a write, so each edit has to begin with
// a new call.
void CEffectDisp::SetPrmBufFast(int unit, FX_PRM* buffer, int count) {
    using namespace param::kEffect;
    buffer->type = static_cast<uint8_t>(mStore->get(elem::kEffect, unit, kEffectType));
    buffer->bpm = static_cast<uint16_t>(mStore->get(elem::kEffect, unit, kEffectBPM));
    mCacheType = buffer->type;
    mCacheBpm = buffer->bpm;
    // Both ends are clipped to 0..32, so a count outside the table cannot index past either array.
    // Buffer and cache receive the same number from a single read and so start out equal.
    const auto load = [&](int from, int to) {
        for (int i = std::max(0, from); i < std::min(32, to); ++i)
            mCache[i] = buffer->values[i] =
                static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + i));
    };
    load(0, count);
    const int type = buffer->type;
    // Offsets 29 to 31 back the band switches at positions 81 to 83, and offsets 11 and 12 of
    // kReelPair hold what linkRules remembers between edits. writeBack compares these words with
    // mCache too, so a stale entry would trigger a needless write or hide a real change.
    if (isDynamics(type))
        load(29, 32);
    else if (type == fx::kReelPair)
        load(11, 13);
    // The surround types keep their automation words beyond the shown offsets; their rules read them.
    else if (type == fx::kRoomEr)
        load(27, 32);
    else if (type == fx::kAutoDoppler)
        load(16, 30);
    else if (type == fx::kFldRotation)
        load(29, 30);
}

int CEffectDisp::GetDispPrmName(int type, int offset, char out[9]) const {
    const fxdata::KindRow* k = fx::kindRow(fx::kindAt(type, offset));
    // The name is emptied on failure, so the caller gets a valid string either way.
    if (!k) {
        out[0] = 0;
        return fxresult::kRange;
    }
    copyName(out, k->name);
    return fxresult::kOk;
}

// Fetches the number to show at an offset, which need not be the one stored there. out is left
// unwritten when the offset has no kind.
int CEffectDisp::GetDispPrmValue(int offset, const FX_PRM& buffer, uint32_t* out) {
    int kind = fx::kindAt(buffer.type, offset);
    if (kind < 0)
        return fxresult::kRange;
    int source = offset;
    // A sample kind at offset 7 or above shows the parameter seven places lower, so offset 12
    // reads values[5]. The kind is switched as well, because the limit test below must judge the
    // source parameter. GetMainParam has to load that source slot for this to work.
    if (kind == fx::kKindSample && offset >= 7) {
        source = offset - 7;
        kind = fx::kindAt(buffer.type, source);
    }
    uint32_t v = buffer.values[source];
    // At the lower rates a freeze point stored above 131000 is shown as 131000. The buffer keeps
    // the larger number; the clamp applies to the returned value.
    if (buffer.type == fx::kFreeze && isFreezeKind(kind) && v > 131000u && !fx::isDoubleRate(currentFs()))
        v = 131000u;
    *out = v;
    return fxresult::kOk;
}

int CEffectDisp::GetDispPrmMax(int type, int offset, uint32_t* out) {
    int kind = fx::kindAt(type, offset);
    // Uses the same step back by seven as GetDispPrmValue, so that value and maximum describe the
    // same parameter.
    if (kind == fx::kKindSample && offset >= 7)
        kind = fx::kindAt(type, offset - 7);
    const fxdata::KindRow* k = fx::kindRow(kind);
    if (!k)
        return fxresult::kRange;
    uint32_t m = k->max;
    if (type == fx::kFreeze && isFreezeKind(kind))
        m = fx::freezeLimit(currentFs());
    // These kinds of the vintage equaliser have a lower top below double rate: 124 where double
    // rate allows 136. linkRules applies the same pair of numbers to edits, so the two places must
    // change together.
    if (type == fx::kTone9 &&
        (kind == 246 || kind == 250 || kind == 254 || kind == 258 || kind == 262 || kind == 266))
        m = fx::isDoubleRate(currentFs()) ? 136u : 124u;
    *out = m;
    return fxresult::kOk;
}

int CEffectDisp::GetDispPrmData(int offset, const FX_PRM& buffer, char out[9]) {
    uint32_t v = 0;
    const int r = GetDispPrmValue(offset, buffer, &v);
    if (r != fxresult::kOk) {
        out[0] = 0;
        return r;
    }
    // The value comes from the source parameter, but the text is formatted with the kind of the
    // offset asked for. values[5] goes along for the kinds whose text depends on it, so the buffer
    // must have that slot loaded for kKindHalo7RevTime.
    return fx::displayText(fx::kindAt(buffer.type, offset), v, buffer.type,
                           static_cast<int32_t>(buffer.values[5]), *mStore, out);
}

// param is a store parameter number such as kParam1 + o, not an offset. out is set to 0 before the
// checks, so a caller that ignores the result still gets a defined default.
int CEffectDisp::GetMainParamDefault(int type, int param, int32_t* out) {
    *out = 0;
    if (!fx::validType(type))
        return fxresult::kNoType;
    // Entry 0 means that the type has no preset to take defaults from.
    const int entry = fxdata::kPresetEntry[type];
    if (entry == 0 || !mStore->libraryValue(entry, param, out))
        return fxresult::kRange;
    return fxresult::kOk;
}

uint32_t CEffectDisp::editFloor(int type, int offset, const uint32_t* values) {
    // A high shelf of the vintage equaliser turns at 1 kHz or above.
    constexpr uint32_t kShelfLowestFreq = 72;
    // The floor depends on the band's filter type, so values must hold a loaded kTone9HiType
    // whenever offset is kTone9HiFreq. For filter types 2 and 3 the result is 72; other cases give
    // 0.
    if (type == fx::kTone9 && offset == kTone9HiFreq &&
        (values[kTone9HiType] == 2 || values[kTone9HiType] == 3))
        return kShelfLowestFreq;
    return 0;
}

// Builds a buffer with just the slots the helpers will read, then fills the requested fields of
// info one by one. Fields that were not requested keep their content. Positions 32 to 63 are
// routed here by GetParam and end in kRange.
int CEffectDisp::GetMainParam(int unit, int position, FX_PRMINFO* info, uint32_t flags) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position < 0 || position > 31)
        return fxresult::kRange;
    const int o = fx::dispToAdrOfs(type, position);
    if (o == fx::kNoPosition) {
        // Asking whether an unused position exists is a valid question: it succeeds with exists
        // set to 0. Without that flag the same position is a range error.
        if (flags & fxinfo::kExists) {
            info->exists = 0;
            return fxresult::kOk;
        }
        return fxresult::kRange;
    }
    if (o >= fxdata::kTypes[type].count)
        return fxresult::kRange;
    const int kind = fx::kindAt(type, o);
    FX_PRM buf;
    buf.type = static_cast<uint8_t>(type);
    buf.values[o] = static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + o));
    // Some values cannot be shown from their own slot alone: the reverb time needs offset 5, a
    // sample kind its source seven places lower, and the high frequency its filter type. A helper
    // that starts reading another slot needs a matching load here.
    if (kind == fx::kKindHalo7RevTime)
        buf.values[5] = static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + 5));
    if (kind == fx::kKindSample && o >= 7)
        buf.values[o - 7] = static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + o - 7));
    if (type == fx::kTone9 && o == kTone9HiFreq)
        buf.values[kTone9HiType] =
            static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + kTone9HiType));
    int result = fxresult::kOk;
    // Results are bit flags. One with an error bit and without bit 0 stops the read; any other is
    // merged into result, so a successful read can still carry extra information to the caller.
    const auto step = [&](int r) {
        if (r != fxresult::kOk && (r & (fxresult::kNoType | fxresult::kRange | fxresult::kRefused)) &&
            !(r & 0x01))
            return false;
        result |= r;
        return true;
    };
    if (flags & fxinfo::kValue) {
        uint32_t v = 0;
        if (!step(GetDispPrmValue(o, buf, &v)))
            return GetDispPrmValue(o, buf, &v);
        info->value = static_cast<int32_t>(v);
    }
    if (flags & fxinfo::kMax) {
        uint32_t m = 0;
        const int r = GetDispPrmMax(type, o, &m);
        if (!step(r))
            return r;
        info->max = static_cast<int32_t>(m);
    }
    if (flags & fxinfo::kMin)
        info->min = static_cast<int32_t>(editFloor(type, o, buf.values));
    if (flags & fxinfo::kName) {
        const int r = GetDispPrmName(type, o, info->name);
        if (!step(r))
            return r;
    }
    if (flags & fxinfo::kText) {
        const int r = GetDispPrmData(o, buf, info->text);
        // Text results without bit 0 end the call at once, so the fields handled further down stay
        // unfilled. The earlier ones, value and limits among them, have already been written by
        // then.
        if (r & 1)
            result |= r;
        else
            return r;
    }
    if (flags & fxinfo::kElement)
        info->element = elem::kEffect;
    if (flags & fxinfo::kChannel)
        info->channel = unit;
    if (flags & fxinfo::kParam)
        info->parameter = kParam1 + o;
    if (flags & fxinfo::kExists)
        info->exists = 1;
    if (flags & fxinfo::kControl)
        info->controlKind = fxcontrol::kPlain;
    if (flags & fxinfo::kType)
        info->type = static_cast<uint8_t>(type);
    if (flags & fxinfo::kCategory)
        info->category = fxdata::kPrmCategory[type][position];
    if (flags & (fxinfo::kMaxLabel | fxinfo::kMinLabel)) {
        const fxdata::KindRow* k = fx::kindRow(kind);
        // The label lookup takes one selector with two meanings: values[5] for the reverb time
        // kind, the current sample rate for the others. Freeze kinds replace their maximum label
        // alone, as their minimum does not vary.
        const int selector = kind == fx::kKindHalo7RevTime ? static_cast<int>(buf.values[5]) : currentFs();
        // Rate- or room-dependent labels for these kinds; every other kind has its own.
        const bool rateLimits = kind == 12 || kind == 13 || (kind >= 173 && kind <= 175) || kind == 296 ||
                                kind == fx::kKindHalo7RevTime;
        if (flags & fxinfo::kMaxLabel) {
            info->maxLabel = k->maxLabel;
            if (rateLimits || isFreezeKind(kind))
                fx::getPrmMaxMinStr(kind, type, selector, &info->maxLabel, true);
        }
        if (flags & fxinfo::kMinLabel) {
            info->minLabel = k->minLabel;
            if (rateLimits)
                fx::getPrmMaxMinStr(kind, type, selector, &info->minLabel, false);
        }
    }
    if (flags & fxinfo::kDefault) {
        int32_t d = 0;
        // The default is placed in a copy of the buffer and read back through GetDispPrmValue, so
        // it gets the same source redirection and freeze clamp as the live value. A library
        // default of 200000 for a freeze point would thus appear as 131000 below double rate.
        const int src = kind == fx::kKindSample && o >= 7 ? o - 7 : o;
        GetMainParamDefault(type, kParam1 + src, &d);
        FX_PRM dbuf = buf;
        dbuf.values[src] = static_cast<uint32_t>(d);
        uint32_t v = 0;
        GetDispPrmValue(o, dbuf, &v);
        info->defaultValue = static_cast<int32_t>(v);
    }
    return result;
}

// --- Feature positions ---------------------------------------------------------------------------

namespace {

// Answer of describe() for one feature position. The initial values stand for a position that does
// not exist, and exists must be checked before the rest is used. A position can exist with element
// at -1: it is then a control without a number behind it.
struct SubDesc {
    bool exists = false;
    int element = -1; // -1: no stored value
    bool channelZero = false;
    int param = 0;
    int control = fxcontrol::kPlain;
    bool writable = false;
    bool dirty = false;    // get / reset
    bool dirtySet = false; // set
    int mainPosition = -1; // 73-78: the main position shown
};

// The single table behind reading, writing and the dirty calls for positions 64 to 131. It depends
// on type and position alone and reads nothing from the store. The store address is filled in even
// when the type lacks the position, so exists decides whether it means anything.
SubDesc describe(int type, int p) {
    using namespace param::kEffect;
    namespace be = param::kBackupEffect;
    SubDesc d;
    const bool tempo = fx::hasTempo(type);
    // Ties both dirty flags to writable, so a writable position can be marked and reset too. Cases
    // that need another combination change the flags after this call.
    const auto stored = [&](bool exists, int element, int param, bool writable, bool zero = false) {
        d.exists = exists;
        d.element = element;
        d.param = param;
        d.writable = writable;
        d.dirty = d.dirtySet = writable;
        d.channelZero = zero;
    };
    // For controls such as meters and buttons: element stays -1, so GetSubParam returns no value
    // and the dirty calls find nothing to do at the address.
    const auto marker = [&](bool exists, int control) {
        d.exists = exists;
        d.control = control;
    };
    switch (p) {
    case 64:
        stored(true, elem::kEffect, kEffectMix, true);
        break;
    case 65:
        stored(true, elem::kEffect, kEffectBypass, true);
        break;
    case 66:
        stored(tempo, elem::kEffect, kEffectBPM, true);
        break;
    case 67:
        stored(tempo, elem::kBackupEffect, be::kEffectMidiClkFlag, true);
        break;
    case 68:
        marker(tempo, fxcontrol::kTapTempo);
        break;
    case 69:
    case 70:
    case 71:
        stored(type == fx::kFreeze, elem::kBackupEffect, be::kEffectPlayFlag + (p - 69), false);
        // The freeze flags are read-only, yet their dirty bits can be read and reset. dirtySet
        // stays false, so SetParamDirty succeeds without marking them.
        d.dirty = true;
        d.control = p == 69 ? fxcontrol::kFreezePlay : p == 70 ? fxcontrol::kFreezeRecord : fxcontrol::kPlain;
        break;
    case 72:
        // The last argument selects channel 0: the key selection link is a single shared setting,
        // so changing it from one unit changes what the others show.
        stored(type == fx::kReverb51, elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEffLink,
               true, true);
        break;
    case 73:
    case 74:
    case 75:
    case 76:
    case 77:
    case 78: {
        // Positions 73 to 78 are windows onto main positions of the same unit; 75, for example,
        // shows main position 12. They have no address of their own, and fillFromMain supplies
        // their value.
        static const int mains[] = {9, 10, 12, 13, 16, 17};
        d.exists = type == fx::kReverb51;
        d.mainPosition = mains[p - 73];
        d.control = p <= 74   ? fxcontrol::kSurroundPosition
                    : p <= 76 ? fxcontrol::kEarlyLevel
                              : fxcontrol::kReverbLevel;
        break;
    }
    case 79:
        stored(type == fx::kAutoPan51, elem::kBackupEffect, be::kEffectPanTrig, true);
        break;
    case 80:
        marker(type == fx::kAutoPan51, fxcontrol::kPanReset);
        break;
    case 81:
    case 82:
    case 83:
        stored(isDynamics(type), elem::kEffect, kEffectParam30 + (p - 81), true);
        break;
    case 84:
        marker(isDynamics(type), fxcontrol::kGrMeter);
        break;
    case 85:
        stored(type == fx::kComp51 || type == fx::kCompand51, elem::kBackupEffect, be::kEffectGRSelect, true);
        break;
    case 86:
        marker(type == fx::kTone9, fxcontrol::kEqFlat);
        break;
    case 87:
    case 88:
        // Both positions resolve to the same parameter, so a write through one changes what the
        // other reads.
        stored(type == fx::kTone9, elem::kEffect, kEffectParam27, true);
        break;
    case 89:
        marker(type == fx::kTone9, fxcontrol::kEqCurve);
        break;
    case 90:
        marker(type == fx::kKnee41S || type == fx::kKnee43S, fxcontrol::kStereoGrMeter);
        break;
    case 91:
        marker(type == fx::kKnee41 || type == fx::kKnee43, fxcontrol::kDualGrMeter);
        break;
    case 92:
        marker(type == fx::kRoomEr || type == fx::kAutoDoppler, fxcontrol::kPlain);
        break;
    case 93:
        // The test needs the ids from kRoomEr to kFldRotation to be adjacent, with nothing but
        // surround types between them.
        stored(type >= fx::kRoomEr && type <= fx::kFldRotation, elem::kBackupKeySelect,
               param::kBackupKeySelect::kKeySelectEffLink, true, true);
        break;
    case 94:
    case 95:
    case 96:
        // Three positions share one parameter as a one-of-three choice. GetSubParam and
        // SetSubParam translate between the chosen position and the stored number.
        stored(type >= fx::kRoomEr && type <= fx::kFldRotation, elem::kEffect,
               type == fx::kRoomEr ? kEffectParam17 : kEffectParam9, true);
        break;
    case 97:
        // This switch is bit 13 of a word whose lower 13 bits belong to the automation time at
        // position 103 or 104. A writer of either part must preserve the other.
        stored(type == fx::kRoomEr || type == fx::kAutoDoppler, elem::kEffect,
               type == fx::kRoomEr ? kEffectParam28 : kEffectParam17, true);
        break;
    case 98:
        stored(type == fx::kRoomEr || type == fx::kAutoDoppler, elem::kEffect,
               type == fx::kRoomEr ? kEffectParam20 : kEffectParam11, true);
        break;
    case 99:
    case 100:
    case 101:
        marker(type == fx::kRoomEr, fxcontrol::kPlain);
        break;
    case 102:
        stored(type == fx::kAutoDoppler, elem::kEffect, kEffectParam10, true);
        break;
    case 103:
        // Positions 103 to 106 each span two parameters, and param names the first. writable stays
        // false because a plain single write would not fit; SetSubParam admits them by number and
        // splits the value itself. Their dirty flags stay false as well.
        d.exists = type == fx::kRoomEr;
        d.element = elem::kEffect;
        d.param = kEffectParam28;
        break;
    case 104:
    case 105:
    case 106:
        d.exists = type == fx::kAutoDoppler;
        d.element = elem::kEffect;
        d.param = kEffectParam17 + 2 * (p - 104);
        break;
    case 107:
    case 108:
        stored(type == fx::kFldRotation, elem::kEffect, kEffectParam30, true);
        break;
    case 109:
        marker(type == fx::kRoomEr, fxcontrol::kPlain);
        break;
    case 110:
        marker(type == fx::kAutoDoppler, fxcontrol::kPlain);
        break;
    case 111:
        marker(type == fx::kFldRotation, fxcontrol::kPlain);
        break;
    default:
        // The remaining automation words run in step with the positions, so the parameter number
        // is the position less a constant: 112 gives 38 and 117 gives 27.
        if (p >= 112 && p <= 116)
            stored(type == fx::kRoomEr, elem::kEffect, p - 74, true);
        else if (p >= 117 && p <= 130)
            stored(type == fx::kAutoDoppler, elem::kEffect, p - 90, true);
        else if (p == 131)
            stored(type == fx::kFldRotation, elem::kEffect, kEffectParam30, true);
        break;
    }
    return d;
}

// Joins a 27-bit time from two parameters: 13 high bits, then 14 low bits. A first word of 1 and a
// second of 5 give 16384 + 5 = 16389. The mask 0x1FFF drops bit 13 of the first word, where the
// switch of position 97 sits.
int32_t autoTime(IEffectStore& s, int unit, int firstParam) {
    return ((s.get(elem::kEffect, unit, firstParam) & 0x1FFF) << 14) |
           (s.get(elem::kEffect, unit, firstParam + 1) & 0x3FFF);
}

} // namespace

void CEffectDisp::fillFromMain(int unit, int type, int mainPosition, FX_PRMINFO* info, uint32_t flags) {
    (void)type;
    FX_PRMINFO main;
    // Reads into a separate structure, so the name, control kind and minimum that GetSubParam has
    // already set for the feature position are not replaced by those of the main parameter. Just
    // the requested fields are copied over.
    GetMainParam(unit, mainPosition, &main, fxinfo::kValue | fxinfo::kMax | fxinfo::kText | fxinfo::kParam);
    if (flags & fxinfo::kValue)
        info->value = main.value;
    if (flags & fxinfo::kMax)
        info->max = main.max;
    if (flags & fxinfo::kText)
        std::memcpy(info->text, main.text, sizeof main.text);
    if (flags & fxinfo::kParam)
        info->parameter = main.parameter;
    if (flags & fxinfo::kElement)
        info->element = elem::kEffect;
    if (flags & fxinfo::kChannel)
        info->channel = unit;
}

// Fills the fields known from the position first, then hands over to fillFromMain for windows,
// stops for controls without an address, and otherwise reads the store. Several positions show a
// number derived from the stored one, so value and stored are kept apart.
int CEffectDisp::GetSubParam(int unit, int position, FX_PRMINFO* info, uint32_t flags) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position < 64 || position > 131)
        return fxresult::kRange;
    const SubDesc d = describe(type, position);
    // As in GetMainParam, a position the type lacks is an answer when kExists is requested and an
    // error otherwise. SetSubParam uses this as its existence probe.
    if (!d.exists) {
        if (flags & fxinfo::kExists) {
            info->exists = 0;
            return fxresult::kOk;
        }
        return fxresult::kNoType;
    }
    static const char* const kNames[] = {
        "MIX BAL.", "BYPASS", "BPM",      "MIDI CLK", "TAPTEMPO", "PLAY",    "REC",  "PROGRESS",
        "JOY CTRL", "POS",    "POS",      "ER",       "ER",       "REV",     "REV",  "TRIGGER",
        "RESET",    "LOW",    "MID",      "HIGH",     "GR METER", "GR SEL",  "FLAT", "CLEAN",
        "DRIVE",    "",       "GR METER", "GR METER", "",         "JOY CTRL"};
    // The table covers the thirty positions 64 to 93; later ones get an empty name. A new entry
    // has to keep the order, since the index is position - 64.
    if (flags & fxinfo::kName)
        copyName(info->name, position - 64 < 30 ? kNames[position - 64] : "");
    if (flags & fxinfo::kExists)
        info->exists = 1;
    if (flags & fxinfo::kControl)
        info->controlKind = d.control;
    if (flags & fxinfo::kType)
        info->type = static_cast<uint8_t>(type);
    // 25 is the lowest BPM that UpdateTempoData accepts; the two must stay equal.
    if (flags & fxinfo::kMin)
        info->min = position == 66 ? 25 : 0;
    if (d.mainPosition >= 0) {
        fillFromMain(unit, type, d.mainPosition, info, flags);
        return fxresult::kOk;
    }
    if (d.element < 0)
        return fxresult::kOk;
    const int ch = d.channelZero ? 0 : unit;
    if (flags & fxinfo::kElement)
        info->element = d.element;
    if (flags & fxinfo::kChannel)
        info->channel = ch;
    if (flags & fxinfo::kParam)
        info->parameter = d.param;
    int32_t stored = mStore->get(d.element, ch, d.param);
    // Maximum and default start as the store's own numbers. The cases below replace them where the
    // position shows a derived value.
    int32_t max = mStore->maximum(d.element, ch, d.param);
    int32_t def = mStore->initial(d.element, ch, d.param);
    int32_t value = stored;
    int result = fxresult::kOk;
    char text[9] = {};
    switch (position) {
    case 64:
        std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(stored));
        break;
    case 66:
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(stored));
        break;
    case 71:
        max = fx::isDoubleRate(currentFs()) ? 0x3FFFF : 0x1FFFF;
        break;
    case 81:
    case 82:
    case 83:
    case 87:
    case 88:
        max = 1;
        // The default of these switches comes from the library preset of the type. If none is
        // found, GetMainParamDefault sets def to 0, which replaces the store's initial value.
        GetMainParamDefault(type, d.param, &def);
        onOff(text, stored);
        break;
    case 85: {
        static const char* const kSel[] = {"L + R", "LS+RS", "  C  ", " LFE "};
        // A selection outside 0..3 has no label. It is an error when text is requested; otherwise
        // the number is returned as it is.
        if (stored >= 0 && stored < 4)
            copyName(text, kSel[stored]);
        else if (flags & fxinfo::kText)
            return fxresult::kRange;
        break;
    }
    case 94:
    case 95:
    case 96: {
        // Each position reads 1 when its own number is stored: 2 for 94, 0 for 95 and 1 for 96.
        // With 0 stored, 94 and 96 read 0 and 95 reads 1. SetSubParam has the same table for the
        // way back.
        static const int32_t kMatch[] = {2, 0, 1};
        value = stored == kMatch[position - 94] ? 1 : 0;
        max = 1;
        break;
    }
    case 97:
        value = (stored >> 13) & 1;
        max = 1;
        break;
    case 103:
    case 104:
    case 105:
    case 106:
        value = autoTime(*mStore, unit, d.param);
        max = 0x7FFFFFF;
        break;
    case 107:
        // Positions 107 and 108 show one word from opposite sides: a stored 0 turns on 107, a
        // stored 1 turns on 108. Any other number leaves both at 0.
        value = stored == 0 ? 1 : 0;
        max = 1;
        break;
    case 108:
        value = stored == 1 ? 1 : 0;
        max = 1;
        break;
    default:
        if (position == 65 || position == 67 || position == 69 || position == 70 || position == 72 ||
            position == 79 || position == 93)
            onOff(text, stored);
        break;
    }
    if (flags & fxinfo::kValue)
        info->value = value;
    if (flags & fxinfo::kMax)
        info->max = max;
    if (flags & fxinfo::kDefault)
        info->defaultValue = def;
    if (flags & fxinfo::kText)
        std::memcpy(info->text, text, sizeof text);
    return result;
}

// --- Writes --------------------------------------------------------------------------------------

int CEffectDisp::SetParam(int unit, int position, int32_t value, uint32_t mask, int source) {
    return position > 63 ? SetSubParam(unit, position, value, mask, source)
                         : SetMainParam(unit, position, value, mask, source);
}

int CEffectDisp::SetMainParam(int unit, int position, int32_t value, uint32_t mask, int source) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    const int count = fxdata::kTypes[type].count;
    const int o = fx::dispToAdrOfs(type, position);
    if (o == fx::kNoPosition || o >= count)
        return fxresult::kRange;
    FX_PRM buf;
    // The load must precede the rules: they edit this buffer, and writeBack later compares it with
    // the mCache filled here.
    SetPrmBufFast(unit, &buf, count);
    const int r =
        UpdateDispPrmData(unit, o, static_cast<uint32_t>(std::max<int32_t>(value, 0)), &buf, source);
    if (r != fxresult::kOk)
        return r;
    // UpdateDispPrmData redirects a sample kind to its source, so the edited offset is redirected
    // the same way here. Otherwise writeBack would treat the changed source as a side effect and
    // withhold kSend from it.
    const int edited = fx::kindAt(type, o) == fx::kKindSample && o >= 7 ? o - 7 : o;
    return UpdateMemoryEditor(unit, edited, buf, mask, source);
}

// Resolves a feature position to a store address. The three outputs are written on success alone,
// and controls or windows without an address fail.
bool CEffectDisp::subAddress(int unit, int type, int position, int* element, int* ch, int* param) {
    const SubDesc d = describe(type, position);
    if (!d.exists || d.element < 0)
        return false;
    *element = d.element;
    *ch = d.channelZero ? 0 : unit;
    *param = d.param;
    return true;
}

int CEffectDisp::SetSubParam(int unit, int position, int32_t value, uint32_t mask, int source) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position < 64 || position > 131)
        return fxresult::kRange;
    FX_PRMINFO probe;
    GetSubParam(unit, position, &probe, fxinfo::kExists);
    if (!probe.exists)
        return fxresult::kRange;
    const SubDesc d = describe(type, position);
    // Meters, buttons, windows and the freeze flags are turned away here. The four automation
    // times are let through despite their read-only mark, because they have a two-word write of
    // their own below.
    if (!d.writable && !(position >= 103 && position <= 106))
        return fxresult::kRange;
    using namespace param::kEffect;
    const int ch = d.channelZero ? 0 : unit;
    switch (position) {
    case 66:
        return SetBPMData(unit, position, value, mask, source);
    case 81:
    case 82:
    case 83:
    case 93:
        return writeOk(
            mStore->set(d.element, ch, d.param, std::min<int32_t>(std::max(value, 0), 1), mask, source));
    case 87:
    case 88:
        return writeOk(
            mStore->set(d.element, ch, d.param, std::min<int32_t>(std::max(value, 0), 1), mask, source));
    case 94:
    case 95:
    case 96: {
        // Choosing is done by sending 1 to the wanted position. Sending 0 is refused, since it
        // would not say which of the other two should take over.
        if (value != 1)
            return fxresult::kRange;
        static const int32_t kStore[] = {2, 0, 1};
        return writeOk(mStore->set(d.element, ch, d.param, kStore[position - 94], mask, source));
    }
    case 97: {
        // Just bit 0 of value ends up in bit 13; the old lower 13 bits are written back with it so
        // that the time keeps its high part. Turning the switch on over a word of 1 stores 0x2001.
        const int32_t old = mStore->get(d.element, ch, d.param);
        return writeOk(mStore->set(d.element, ch, d.param,
                                   static_cast<int32_t>(((static_cast<uint32_t>(value) << 13) & 0x2000u) |
                                                        (static_cast<uint32_t>(old) & 0x1FFFu)),
                                   mask, source));
    }
    case 103: {
        // The time is cut to 27 bits and split: 16389 gives a high part of 1 and a low part of 5.
        // Bit 13 of the old first word is carried over, as it holds the switch of position 97.
        // Both words are attempted, and a refusal of either one is reported.
        const uint32_t t = static_cast<uint32_t>(value) & 0x7FFFFFF;
        const int32_t old = mStore->get(elem::kEffect, unit, kEffectParam28);
        int r =
            writeOk(mStore->set(elem::kEffect, unit, kEffectParam28,
                                static_cast<int32_t>(((t >> 14) & 0x1FFF) | (old & 0x2000)), mask, source));
        r |= writeOk(
            mStore->set(elem::kEffect, unit, kEffectParam29, static_cast<int32_t>(t & 0x3FFF), mask, source));
        return (r & fxresult::kRefused) ? fxresult::kRefused : fxresult::kOk;
    }
    case 104:
    case 105:
    case 106: {
        FX_PRM buf;
        SetPrmBufFast(unit, &buf, fxdata::kTypes[type].count);
        const int first = 16 + 2 * (position - 104);
        const uint32_t t = static_cast<uint32_t>(value) & 0x7FFFFFF;
        uint32_t high = (t >> 14) & 0x1FFF;
        // Only the first of the three times shares its high word with the switch of position 97,
        // so bit 13 is kept for 104 alone.
        if (position == 104)
            high |= buf.values[16] & 0x2000;
        buf.values[first] = high;
        buf.values[first + 1] = t & 0x3FFF;
        UpdateAdopDispPrmData(unit, first, &buf, source);
        // The rules may have changed more words than the two set here. UpdateMemory compares the
        // whole buffer with mCache and writes them all with the caller's mask.
        return UpdateMemory(unit, buf, mask, source);
    }
    case 107:
        // The inverse of the reading side: 107 stores 0 for a nonzero value and 1 for zero, while
        // 108 stores 1 for a positive value. Turning one on therefore turns the other off.
        return writeOk(mStore->set(d.element, ch, d.param, value == 0 ? 1 : 0, mask, source));
    case 108:
        return writeOk(mStore->set(d.element, ch, d.param, value > 0 ? 1 : 0, mask, source));
    default:
        if (position >= 117 && position <= 130) {
            // The automation words of AUTO DOPPLER go through its rules like any edit.
            FX_PRM buf;
            SetPrmBufFast(unit, &buf, fxdata::kTypes[type].count);
            // Turns the store parameter back into a buffer offset. SetPrmBufFast has loaded
            // offsets 16 to 29 for this type beyond its count, so the rules work on current
            // numbers.
            const int o = d.param - kParam1;
            buf.values[o] = static_cast<uint32_t>(std::max(value, 0));
            UpdateAdopDispPrmData(unit, o, &buf, source);
            return UpdateMemory(unit, buf, mask, source);
        }
        return writeOk(mStore->set(d.element, ch, d.param, value, mask, source));
    }
}

int CEffectDisp::SetParam2(int unit, int position, int32_t step, uint32_t mask, int source) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position <= 63) {
        const int o = fx::dispToAdrOfs(type, position);
        if (o == fx::kNoPosition || o >= fxdata::kTypes[type].count)
            return fxresult::kRange;
        FX_PRM buf;
        buf.type = static_cast<uint8_t>(type);
        // The step starts from the displayed number, so the slots GetDispPrmValue reads are loaded
        // here first. SetMainParam then loads its own full buffer and applies the limits and
        // rules, as for an absolute value.
        const int src = fx::kindAt(type, o) == fx::kKindSample && o >= 7 ? o - 7 : o;
        buf.values[src] = static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + src));
        if (fx::kindAt(type, o) == fx::kKindHalo7RevTime)
            buf.values[5] = static_cast<uint32_t>(mStore->get(elem::kEffect, unit, kParam1 + 5));
        uint32_t v = 0;
        GetDispPrmValue(o, buf, &v);
        return SetMainParam(unit, position, saturatedSum(v, step), mask, source);
    }
    switch (position) {
    case 64:
    case 65:
    case 66:
    case 67:
    case 72:
    case 79:
    case 81:
    case 82:
    case 83:
    case 85: {
        int element, ch, param;
        if (!subAddress(unit, type, position, &element, &ch, &param))
            return fxresult::kRange;
        // Steps go through SetSubParam, so the limits there still hold: a BPM of 120 stepped by
        // 1000 arrives as 1120 and is brought down to 300 before any tempo limit of the type.
        return SetSubParam(unit, position, saturatedSum(mStore->get(element, ch, param), step), mask, source);
    }
    default:
        return fxresult::kRange;
    }
}

// Treats the parameter as a switch: request 1 turns 0 into 1, and request 0 turns 1 into 0.
// Another request, or a current number such as 5, leaves the value as read. SetParam is called in
// each case, so the call still reports whether the write was accepted.
int CEffectDisp::SetParam3(int unit, int position, int32_t request, uint32_t mask, int source) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    int32_t current = 0;
    if (position <= 63) {
        FX_PRMINFO info;
        const int r = GetMainParam(unit, position, &info, fxinfo::kValue);
        if (r != fxresult::kOk)
            return r;
        current = info.value;
    } else {
        static const int kSwitches[] = {65, 67, 72, 79, 81, 82, 83, 85};
        if (std::find(std::begin(kSwitches), std::end(kSwitches), position) == std::end(kSwitches))
            return fxresult::kRange;
        int element, ch, param;
        if (!subAddress(unit, type, position, &element, &ch, &param))
            return fxresult::kRange;
        current = mStore->get(element, ch, param);
    }
    int32_t next = current;
    if (request == 1 && current == 0)
        next = 1;
    else if (request == 0 && current == 1)
        next = 0;
    return SetParam(unit, position, next, mask, source);
}

// --- Dirty planes --------------------------------------------------------------------------------

int CEffectDisp::GetParamDirty(int unit, int position, uint32_t mask, bool* dirty) {
    *dirty = false;
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position <= 31) {
        const int o = fx::dispToAdrOfs(type, position);
        if (o == fx::kNoPosition || o >= fxdata::kTypes[type].count)
            return fxresult::kRange;
        *dirty = mStore->dirty(elem::kEffect, unit, kParam1 + o, mask);
        return fxresult::kOk;
    }
    if (position < 64 || position > 131)
        return fxresult::kRange;
    const SubDesc d = describe(type, position);
    if (!d.exists)
        return fxresult::kRange;
    // The equaliser curve has no parameter of its own and counts as dirty when any parameter from
    // kParam1 to kEffectParam24 is. Resetting position 89 clears nothing; the bits go away when
    // the parameters behind the curve are reset.
    if (position == 89) {
        for (int p = kParam1; p <= param::kEffect::kEffectParam24; ++p)
            if (mStore->dirty(elem::kEffect, unit, p, mask))
                *dirty = true;
        return fxresult::kOk;
    }
    if (!d.dirty || d.element < 0)
        return fxresult::kOk;
    *dirty = mStore->dirty(d.element, d.channelZero ? 0 : unit, d.param, mask);
    return fxresult::kOk;
}

int CEffectDisp::SetParamDirty(int unit, int position, uint32_t mask, int) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position <= 31) {
        const int o = fx::dispToAdrOfs(type, position);
        if (o == fx::kNoPosition || o >= fxdata::kTypes[type].count)
            return fxresult::kRange;
        // While the store is redirecting, nothing is marked for a main position and the call still
        // succeeds.
        if (mStore->redirect())
            return fxresult::kOk;
        return mStore->setDirty(elem::kEffect, unit, kParam1 + o, mask) < 0 ? fxresult::kRefused
                                                                            : fxresult::kOk;
    }
    if (position < 64 || position > 131)
        return fxresult::kRange;
    const SubDesc d = describe(type, position);
    if (!d.exists)
        return fxresult::kRange;
    if (!d.dirtySet || d.element < 0)
        return fxresult::kOk;
    return mStore->setDirty(d.element, d.channelZero ? 0 : unit, d.param, mask) < 0 ? fxresult::kRefused
                                                                                    : fxresult::kOk;
}

int CEffectDisp::ResetParamDirty(int unit, int position, uint32_t mask, int) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (position <= 31) {
        const int o = fx::dispToAdrOfs(type, position);
        if (o == fx::kNoPosition || o >= fxdata::kTypes[type].count)
            return fxresult::kRange;
        return mStore->resetDirty(elem::kEffect, unit, kParam1 + o, mask) < 0 ? fxresult::kRefused
                                                                              : fxresult::kOk;
    }
    if (position < 64 || position > 131)
        return fxresult::kRange;
    const SubDesc d = describe(type, position);
    if (!d.exists)
        return fxresult::kRange;
    // This tests dirty, where SetParamDirty tests dirtySet. The freeze flags can therefore be
    // acknowledged here although they cannot be marked there.
    if (!d.dirty || d.element < 0)
        return fxresult::kOk;
    return mStore->resetDirty(d.element, d.channelZero ? 0 : unit, d.param, mask) < 0 ? fxresult::kRefused
                                                                                      : fxresult::kOk;
}

// --- Write-back ----------------------------------------------------------------------------------

int CEffectDisp::writeBack(int unit, int editedOffset, const FX_PRM& buffer, uint32_t mask,
                           uint32_t otherMask, int source) {
    const int type = buffer.type;
    if (!fx::validType(type))
        return fxresult::kNoType;
    int result = fxresult::kOk;
    const int count = fxdata::kTypes[type].count;
    for (int i = 0; i < count; ++i) {
        if (buffer.values[i] == mCache[i])
            continue;
        // The edited value gets the caller's mask and values changed by a rule get otherMask. An
        // editedOffset of 66, the BPM position, gives the full mask to all of them, because a
        // tempo change has no single edited value.
        const uint32_t m = (i == editedOffset || editedOffset == 66) ? mask : otherMask;
        const int16_t code =
            mStore->set(elem::kEffect, unit, kParam1 + i, static_cast<int32_t>(buffer.values[i]), m, source);
        // Freeze points are kept twice, at their offset and seven places higher. The copy follows
        // a code of exactly 0, so the other success codes leave the second slot alone. The bound i
        // + 7 < 32 keeps it inside the parameter block.
        if (writeOk(code) != fxresult::kOk)
            result = fxresult::kRefused;
        else if (code == 0 && isFreezeKind(fx::kindAt(type, i)) && i + 7 < 32)
            mStore->set(elem::kEffect, unit, kParam1 + i + 7, static_cast<int32_t>(buffer.values[i]), m,
                        source);
    }
    const auto extras = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            if (buffer.values[i] == mCache[i])
                continue;
            if (writeOk(mStore->set(elem::kEffect, unit, kParam1 + i, static_cast<int32_t>(buffer.values[i]),
                                    mask, source)) != fxresult::kOk)
                result = fxresult::kRefused;
        }
    };
    // Words past the type's count are not reached by the loop above and are written here with the
    // full mask. These ranges lie within what SetPrmBufFast loads, which the comparison with
    // mCache requires.
    if (isDynamics(type))
        extras(29, 31);
    else if (type == fx::kReelPair)
        extras(11, 12);
    else if (type == fx::kAutoDoppler)
        extras(16, 29);
    return result;
}

int CEffectDisp::UpdateMemory(int unit, const FX_PRM& buffer, uint32_t mask, int source) {
    return writeBack(unit, -1, buffer, mask, mask, source);
}

int CEffectDisp::UpdateMemoryEditor(int unit, int editedOffset, const FX_PRM& buffer, uint32_t mask,
                                    int source) {
    // Values the rules changed alongside the edited one lose the kSend bit and keep the rest of
    // the mask.
    return writeBack(unit, editedOffset, buffer, mask, mask & ~fxmask::kSend, source);
}

// Takes the current values and BPM as the new tempo base, from which UpdateTempoData later scales.
// The values and the BPM belong together: a value stored under one tempo and scaled from another
// would come out wrong.
void CEffectDisp::InitTempoPrmBase(int unit) {
    const int type = unitType(unit);
    if (!fx::hasTempo(type))
        return;
    // The previous recall state is saved and restored, not just switched off, so a call made in
    // the middle of a recall does not end it.
    const bool was = mStore->setRecalling(true);
    for (int i = 0; i < fxdata::kTypes[type].count; ++i)
        mStore->set(elem::kBackupEffect, unit, kBaseParam1 + i, mStore->get(elem::kEffect, unit, kParam1 + i),
                    fxmask::kNoSend, 0);
    mStore->set(elem::kBackupEffect, unit, kBaseBpm,
                mStore->get(elem::kEffect, unit, param::kEffect::kEffectBPM), fxmask::kNoSend, 0);
    mStore->setRecalling(was);
}

// --- Edit rules ----------------------------------------------------------------------------------

int CEffectDisp::UpdateDispPrmData(int unit, int offset, uint32_t value, FX_PRM* buffer, int source) {
    const int type = buffer->type;
    if (!fx::validType(type))
        return fxresult::kNoType;
    if (offset < 0 || offset >= fxdata::kTypes[type].count)
        return fxresult::kRange;
    if (fx::kindAt(type, offset) == fx::kKindSample && offset >= 7)
        offset -= 7;
    const int kind = fx::kindAt(type, offset);
    const int fs = currentFs();
    uint32_t max = kindMax(type, offset);
    if (type == fx::kFreeze && isFreezeKind(kind))
        max = fx::freezeLimit(fs);
    value = std::min(value, max);
    // After clamping, an edit that changes nothing ends here, so no rule runs and no partner value
    // moves. A value of 500 sent to a parameter already at its maximum of 127 is such a case.
    if (value == buffer->values[offset])
        return fxresult::kOk;
    if (fx::hasTempo(type)) {
        if (kind == fx::kKindSync) {
            // SyncStart derives the notes from the buffer, and the switch is put in place before
            // it runs. CheckTempoPrm may return a shorter note than requested, so its result
            // replaces value for the steps that follow.
            buffer->values[offset] = value;
            SyncStart(unit, buffer, source);
        } else {
            value = CheckTempoPrm(unit, offset, value, buffer, source);
        }
    }
    int lower, upper;
    if (type == fx::kFreeze && offset >= 5 && offset <= 7) {
        // Offset 7 is held between offsets 5 and 6, whichever of the two is larger. With 1000 and
        // 5000, a 7000 becomes 5000; with 5000 and 1000, a 500 becomes 1000. All three are first
        // cut to the limit of the current rate.
        const uint32_t limit = fx::freezeLimit(fs);
        uint32_t s = std::min(buffer->values[5], limit), e = std::min(buffer->values[6], limit),
                 l = std::min(buffer->values[7], limit);
        (offset == 5 ? s : offset == 6 ? e : l) = value;
        l = s < e ? std::min(e, std::max(l, s)) : std::max(e, std::min(s, l));
        buffer->values[5] = s;
        buffer->values[6] = e;
        buffer->values[7] = l;
    } else if (crossovers(type, &lower, &upper) && (offset == lower || offset == upper)) {
        // The edited crossover wins and pushes the other, so the lower never passes the upper.
        // With 30 and 40, setting the upper to 25 also moves the lower to 25.
        if (offset == upper)
            buffer->values[lower] = std::min(buffer->values[lower], value);
        else
            buffer->values[upper] = std::max(buffer->values[upper], value);
        buffer->values[offset] = value;
    } else {
        // Offsets 8 and 14 may lie at most 120 apart in this direction. If a kind 170 edit to 10
        // meets 200 at offset 8, that becomes 130; if a kind 169 edit to 200 meets 10 at offset
        // 14, that becomes 80.
        if (type == fx::kMBandDyna && kind == 170 && buffer->values[8] >= value + 120)
            buffer->values[8] = value + 120;
        if (type == fx::kMBandDyna && kind == 169 && value >= buffer->values[14] + 120)
            buffer->values[14] = value - 120;
        // The reverb time kind is shown with the help of offset 5. A change there alters the
        // display without altering the stored time, so the first parameter is marked for the LCD
        // by hand.
        if (type >= fx::kHalo7Hall && type <= fx::kHalo7Plate && offset == 5)
            mStore->setDirty(elem::kEffect, unit, kParam1, fxmask::kLcd);
        buffer->values[offset] = value;
    }
    // Comes last because the rules read the edited value from the buffer.
    linkRules(unit, type, offset, buffer, false);
    return fxresult::kOk;
}

void CEffectDisp::linkRules(int unit, int type, int offset, FX_PRM* b, bool) {
    uint32_t* v = b->values;
    switch (type) {
    case fx::kKnee43:
        // With the link at offset 12 on, offsets 0 to 4 and 6 to 10 mirror each other, and an edit
        // on either side is copied across. Switching the link on copies the first group over the
        // second. Offsets 5 and 11 are not linked.
        if (v[12] == 1) {
            if (offset <= 4)
                v[offset + 6] = v[offset];
            else if (offset >= 6 && offset <= 10)
                v[offset - 6] = v[offset];
            else if (offset == 12)
                for (int i = 0; i <= 4; ++i)
                    v[i + 6] = v[i];
        }
        break;
    case fx::kTone9: {
        // Offsets 1, 5, 9, 13, 17 and 21 are capped here by sample rate, since the earlier clamp
        // used the fixed maximum of the kind.
        if (offset % 4 == 1 && offset <= 21)
            v[offset] = std::min(v[offset], fx::isDoubleRate(currentFs()) ? 136u : 124u);
        // Runs for the filter type as well as the frequency: choosing type 2 while the frequency
        // is 60 raises it to 72, so the floor holds whichever of the two was edited last.
        if (offset == kTone9HiType || offset == kTone9HiFreq)
            v[kTone9HiFreq] = std::max(v[kTone9HiFreq], editFloor(type, kTone9HiFreq, v));
        break;
    }
    case fx::kReelPair:
        if (offset == 1 || offset == 5 || offset == 10) {
            uint32_t rec = v[1], rep = v[5], makeUp = v[10], sum = rec + rep;
            // Offset 12 keeps the sum of offsets 1 and 5, and offset 11 the last value of offset
            // 1. With offset 10 at 1, a change of offset 1 is balanced by offset 5: with a sum of
            // 1000, moving offset 1 from 300 to 400 sets offset 5 to 600. The result is held
            // within 0..1140.
            if (makeUp == 1) {
                const uint32_t f = v[12];
                const uint32_t g = f > rec ? std::min<uint32_t>(f - rec, 1140) : 0;
                // An unchanged offset 1 with a matching offset 5 keeps the stored sum, even where
                // the clamp makes the real sum differ. If offset 5 no longer matches, it was
                // edited directly, so the link is switched off and the new sum taken.
                if (rec == v[11] && rep == g)
                    sum = f;
                else if (rec == v[11])
                    makeUp = 0;
                else {
                    rep = g;
                    sum = f;
                }
            }
            v[12] = sum & 0xFFFF;
            v[11] = rec;
            v[5] = rep;
            v[10] = makeUp;
        }
        break;
    case fx::kRoomEr:
        UpdateErxDispPrmData(unit, offset, b, 0);
        break;
    case fx::kAutoDoppler:
        UpdateAdopDispPrmData(unit, offset, b, 0);
        break;
    case fx::kFldRotation:
        UpdateFrotDispPrmData(unit, offset, b, 0);
        break;
    default:
        break;
    }
}

// --- Tempo ---------------------------------------------------------------------------------------

uint32_t CEffectDisp::checkTempoRange(int mode, const FX_PRM& buffer, uint32_t value, int32_t baseBpm) {
    const int type = buffer.type;
    if (!fx::hasTempo(type))
        return value;
    uint32_t maxDelay = 0, largest = 0, modValue = 0, maxMod = 0;
    bool anyDelay = false, anyMod = false;
    for (int i = 0; i < fxdata::kTypes[type].count; ++i) {
        const int lk = linkOf(type, i) >> 8;
        if (lk == 1 || lk == 2) {
            anyDelay = true;
            // When the tempo drops, the longest delay meets its maximum first, so that one
            // decides.
            largest = std::max(largest, buffer.values[i]);
            maxDelay = kindMax(type, i);
        } else if (lk == 6 || lk == 7) {
            anyMod = true;
            modValue = buffer.values[i];
            maxMod = kindMax(type, i);
        }
    }
    const int32_t bpm = buffer.bpm;
    if (mode == 1) {
        if (static_cast<uint32_t>(fx::noteToDelay(static_cast<int32_t>(value), bpm)) > maxDelay)
            return maxDelay == 0 ? 0u
                                 : static_cast<uint32_t>(fx::dlyToNote(static_cast<int32_t>(maxDelay), bpm));
        return value;
    }
    // Zero is returned early because the BPM is a divisor below.
    if (value == 0)
        return value;
    if (anyDelay && maxDelay > 0) {
        // Delays grow as the tempo falls. 500 at a base of 120 becomes 500 * 120 / 60 = 1000 at 60
        // BPM; with a maximum of 800 the request is raised to 500 * 120 / 800 = 75. The factor 10
        // and the added 5 round the delay on its first decimal.
        const int64_t d = (static_cast<int64_t>(largest) * baseBpm * 10 / value + 5) / 10;
        if (d > static_cast<int64_t>(maxDelay))
            return static_cast<uint32_t>(static_cast<int64_t>(largest) * baseBpm / maxDelay);
        return value;
    }
    // Rates grow with the tempo, so here the BPM is lowered. The scaling works on the value plus
    // one: a rate of 49 at a base of 120 with a maximum of 99 gives 100 * 120 / 50 = 240 as the
    // highest tempo. Types with a delay link have returned before this.
    if (anyMod && static_cast<uint32_t>(fx::bpmToMod(static_cast<int32_t>(value), baseBpm,
                                                     static_cast<int32_t>(modValue))) > maxMod)
        return static_cast<uint32_t>((static_cast<int64_t>(maxMod) + 1) * baseBpm /
                                     (static_cast<int64_t>(modValue) + 1));
    return value;
}

// Runs on an edit of the sync parameter: sets each partner note from the current delay or rate,
// and stores those values with the BPM as the new tempo base. Note parameters are skipped, as they
// are results here and not sources.
int CEffectDisp::SyncStart(int unit, FX_PRM* buffer, int source) {
    const int type = buffer->type;
    for (int i = 0; i < fxdata::kTypes[type].count; ++i) {
        const uint16_t link = linkOf(type, i);
        const int lk = link >> 8, partner = link & 0xFF;
        if (lk == 1 || lk == 2)
            buffer->values[partner] =
                static_cast<uint32_t>(fx::dlyToNote(static_cast<int32_t>(buffer->values[i]), buffer->bpm));
        else if (lk == 6 || lk == 7)
            buffer->values[partner] =
                static_cast<uint32_t>(fx::modToNote(static_cast<int32_t>(buffer->values[i]), buffer->bpm));
        else
            continue;
        mStore->set(elem::kBackupEffect, unit, kBaseParam1 + i, static_cast<int32_t>(buffer->values[i]),
                    fxmask::kNoSend, source);
    }
    mStore->set(elem::kBackupEffect, unit, kBaseBpm, buffer->bpm, fxmask::kNoSend, source);
    return fxresult::kOk;
}

// Keeps a delay or rate and its partner note in agreement when either is edited, and renews the
// tempo base. It returns the value to store, which may be lower than the one requested. The caller
// must write it to the buffer, because the note cases change just the partner.
uint32_t CEffectDisp::CheckTempoPrm(int unit, int offset, uint32_t value, FX_PRM* buffer, int source) {
    const int type = buffer->type;
    const int sync = syncOffset(type);
    const int32_t bpm = buffer->bpm;
    if (sync < 0 || (buffer->values[sync] & 0xFFFF) == 0) {
        buffer->values[offset] = value;
    } else {
        const uint16_t link = linkOf(type, offset);
        // An unlinked parameter has no bearing on the tempo base, so it is returned before the
        // base is written.
        if (link == fxdata::kNoLink)
            return value;
        const int lk = link >> 8, partner = link & 0xFF;
        const int32_t v = static_cast<int32_t>(value);
        const auto setPartner = [&](int32_t x) {
            // The converted number is held within 0 and the partner's own maximum, as a conversion
            // may fall outside either end.
            buffer->values[partner] = std::min(static_cast<uint32_t>(std::max(x, 0)), kindMax(type, partner));
        };
        switch (lk) {
        case 1:
        case 2:
            setPartner(fx::dlyToNote(v, bpm));
            buffer->values[offset] = value;
            break;
        case 4:
        case 5: {
            const int32_t base = mStore->get(elem::kBackupEffect, unit, kBaseBpm);
            // The note is shortened before the conversion, so the delay calculated from it matches
            // the note that will be stored.
            value = checkTempoRange(1, *buffer, value, base);
            setPartner(fx::noteToDelay(static_cast<int32_t>(value), bpm));
            break;
        }
        case 6:
        case 7:
            setPartner(fx::modToNote(v, bpm));
            buffer->values[offset] = value;
            break;
        case 9:
        case 10:
            setPartner(fx::noteToMod(v, bpm));
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < fxdata::kTypes[type].count; ++i)
        if (linkOf(type, i) > 0xFF)
            mStore->set(elem::kBackupEffect, unit, kBaseParam1 + i,
                        static_cast<int32_t>(i == offset ? value : buffer->values[i]), fxmask::kNoSend,
                        source);
    mStore->set(elem::kBackupEffect, unit, kBaseBpm, bpm, fxmask::kNoSend, source);
    return value;
}

// Scales from the base copy instead of the buffer, so a run of tempo changes does not add up
// rounding errors, and returning to the base BPM starts from the original numbers. The base itself
// is left unchanged.
int CEffectDisp::UpdateTempoData(int unit, int32_t bpm, FX_PRM* buffer, int) {
    const int type = buffer->type;
    if (!fx::hasTempo(type))
        return fxresult::kNoType;
    bpm = std::min(std::max(bpm, 25), 300);
    // The copy keeps the type, which checkTempoRange needs, while its values are replaced by the
    // stored base.
    FX_PRM base = *buffer;
    for (int i = 0; i < fxdata::kTypes[type].count; ++i)
        base.values[i] = static_cast<uint32_t>(mStore->get(elem::kBackupEffect, unit, kBaseParam1 + i));
    const int32_t baseBpm = mStore->get(elem::kBackupEffect, unit, kBaseBpm);
    bpm = static_cast<int32_t>(checkTempoRange(0, base, static_cast<uint32_t>(bpm), baseBpm));
    const int sync = syncOffset(type);
    // With sync off the values stay put and just the BPM changes. The range check above has run in
    // both cases, so the BPM may be limited even then.
    if (sync < 0 || buffer->values[sync] == 1) {
        for (int i = 0; i < fxdata::kTypes[type].count; ++i) {
            const int lk = linkOf(type, i) >> 8;
            if (lk == 1 || lk == 2)
                buffer->values[i] =
                    std::min(kindMax(type, i),
                             static_cast<uint32_t>(std::max(
                                 fx::bpmToDelay(bpm, baseBpm, static_cast<int32_t>(base.values[i])), 0)));
            else if (lk == 6 || lk == 7)
                buffer->values[i] =
                    std::min(kindMax(type, i),
                             static_cast<uint32_t>(std::max(
                                 fx::bpmToMod(bpm, baseBpm, static_cast<int32_t>(base.values[i])), 0)));
        }
    }
    buffer->bpm = static_cast<uint16_t>(bpm);
    return fxresult::kOk;
}

// Changes the BPM and the values that follow it. Types without tempo are turned down by
// UpdateTempoData before anything is written.
int CEffectDisp::SetBPMData(int unit, int, int32_t bpm, uint32_t mask, int source) {
    const int type = unitType(unit);
    if (!fx::validType(type))
        return fxresult::kNoType;
    FX_PRM buf;
    SetPrmBufFast(unit, &buf, fxdata::kTypes[type].count);
    const int r = UpdateTempoData(unit, bpm, &buf, source);
    if (r != fxresult::kOk)
        return r;
    const int w = UpdateMemoryEditor(unit, 66, buf, mask, source);
    if (w != fxresult::kOk)
        return w;
    // writeBack compares parameter values alone, so the BPM needs a write of its own. It comes
    // after them and is left out if one was refused. buf.bpm is the limited tempo, which may
    // differ from the request.
    return writeOk(mStore->set(elem::kEffect, unit, param::kEffect::kEffectBPM, buf.bpm, mask, source));
}
