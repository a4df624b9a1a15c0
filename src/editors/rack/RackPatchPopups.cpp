/*
 * Turns a patch type, a direction and the console model into the choices, grouping, rack output
 * and name address of a patch pop-up. The functions keep no state and work from fixed tables of
 * raw-value ranges. removedRanges and groupOverride must be asked with the same three arguments,
 * because the group sizes count exactly the choices the removals leave. The name lookups and the
 * search rules use the same raw numbering.
 */
#include "RackPatchPopups.h"

#include "CSearchablePopup.h"
#include "MemIds.h"

#include <cmath>

namespace NSRackPatch {

namespace {

// The types left out, kEffectL and kEffectR, take the effect branch in the functions below.
bool equaliserSide(PatchType type) {
    return type == k31GEQ || type == kFlex15A || type == kFlex15B;
}

// Name addresses by raw-value ranges; the channel is the offset in the range.
struct NameRange {
    int first;
    int last;
    const char* address;
};

// Raw values 28 to 78 and those above 153 have no name. Buses occur twice, so raw 1 and raw 127
// both give channel 0 of kNameMixModule.
constexpr NameRange kInputNames[] = {
    {1, 16, "kNameMixModule/kNameShort1"},          {17, 24, "kNameMatrixModule/kNameShort1"},
    {25, 27, "kNameStereoOutModule/kNameShort1"},   {79, 126, "kNameInputChannel/kNameShort1"},
    {127, 142, "kNameMixModule/kNameShort1"},       {143, 150, "kNameMatrixModule/kNameShort1"},
    {151, 153, "kNameStereoOutModule/kNameShort1"},
};

constexpr NameRange kOutputNames[] = {
    {1, 56, "kNameInputChannel/kNameShort1"},       {57, 104, "kNameInputChannel/kNameShort1"},
    {105, 120, "kNameMixModule/kNameShort1"},       {121, 128, "kNameMatrixModule/kNameShort1"},
    {129, 131, "kNameStereoOutModule/kNameShort1"},
};

// The two leading digits are hexadecimal: input raw 95 lies in 79 to 126, so the channel is 16 and
// the address starts with 10. The channel pointer may be null.
template <std::size_t N> QString nameAddress(const NameRange (&ranges)[N], int raw, int* channel) {
    for (const NameRange& range : ranges) {
        if (raw >= range.first && raw <= range.last) {
            const int ch = raw - range.first;
            if (channel)
                *channel = ch;
            return QString::asprintf("%02x", ch) + QLatin1String(range.address);
        }
    }
    if (channel)
        *channel = -1;
    return QString();
}

} // namespace

// Ranges are listed from high to low, so removing them in order never shifts one still to come.
QVector<RawRange> removedRanges(IODirection direction, PatchType type, bool is48Model) {
    const bool equaliser = equaliserSide(type);
    if (direction == kInputSide) {
        // Cascade outputs never; equalisers take only insert sends, effects also buses; the
        // 32-channel console has no channels 33-48.
        QVector<RawRange> ranges{{154, 182}};
        if (!is48Model)
            ranges.append({111, 126});
        ranges.append(equaliser ? RawRange{1, 78} : RawRange{28, 78});
        return ranges;
    }
    if (equaliser)
        return is48Model ? QVector<RawRange>{{1, 56}} : QVector<RawRange>{{89, 104}, {1, 56}};
    return is48Model ? QVector<RawRange>{} : QVector<RawRange>{{89, 104}, {33, 48}};
}

// Sizes must add up to what removedRanges leaves. For an equaliser input on the 48 model, raw 79
// to 153 remain, 75 choices, which is 48+16+8+3; the leading 1 is one further choice.
QString groupOverride(IODirection direction, PatchType type, bool is48Model) {
    const bool equaliser = equaliserSide(type);
    if (equaliser)
        return is48Model ? QStringLiteral("1;48;16;8;3") : QStringLiteral("1;32;16;8;3");
    if (is48Model)
        return QString();
    return direction == kInputSide ? QStringLiteral("1;16;8;3;32;16;8;3")
                                   : QStringLiteral("1;32;8;32;16;8;3");
}

QString formGroupOverride(IODirection direction) {
    return direction == kInputSide ? QStringLiteral("1;16;8;3;48;16;8;3")
                                   : QStringLiteral("1;48;8;48;16;8;3");
}

// Rack 3 gives output 6 for k31GEQ and 7 for kFlex15B, which a destination then holds as 105 + 7 =
// 112.
int rackOutput(PatchType type, int rack) {
    return 2 * rack + (type == kFlex15B || type == kEffectR ? 1 : 0);
}

// An unknown mount type yields an empty list, so a caller's loop does nothing.
QVector<PatchType> outputTypesOfMount(int mountType) {
    switch (mountType) {
    case 1:
        return {k31GEQ};
    case 2:
        return {kFlex15A, kFlex15B};
    case 3:
        return {kEffectL, kEffectR};
    default:
        return {};
    }
}

QString inputNameAddress(int raw, int* channel) {
    return nameAddress(kInputNames, raw, channel);
}

QString outputNameAddress(int raw, int* channel) {
    return nameAddress(kOutputNames, raw, channel);
}

bool pressOpensLower(double y, int boxHeight) {
    return static_cast<int>(std::lround(y)) > boxHeight / 2;
}

// The channel counts match the widths of the kOutputNames ranges, 131 in total, so the two tables
// must change together.
const QVector<SearchRule>& outputSearchRules() {
    static const QVector<SearchRule> rules{
        {elem::kPatchInInput, 56, "kPatchInInput/kPatchIn"},
        {elem::kPatchInInsertInput, 48, "kPatchInInsertInput/kPatchIn"},
        {elem::kPatchInInsertMix, 16, "kPatchInInsertMix/kPatchIn"},
        {elem::kPatchInInsertMatrix, 8, "kPatchInInsertMatrix/kPatchIn"},
        {elem::kPatchInInsertStereo, 3, "kPatchInInsertStereo/kPatchIn"},
    };
    return rules;
}

void appendOutputSearchRules(CSearchablePopup& search) {
    for (const SearchRule& rule : outputSearchRules())
        search.appendSearchRule(rule.element, 0, 1, rule.channels, QString::fromLatin1(rule.address),
                                kRackSourceBase);
}

} // namespace NSRackPatch
