/*
 * Converts between stored parameter values and what widgets show. displayString sends effect
 * parameters to the effect engine; for other elements it tries the number formats first and then a
 * text table, whose variant may follow the console model or the sampling frequency. stringList
 * applies the same variant rules to a whole table, and floatParam goes the other way, from a
 * physical value to a stored one. The fader conversions are pure integer arithmetic built on one
 * piecewise scale. Besides its reference to the memory interface, an instance holds just the
 * frequency notifier, which it creates on demand and deletes.
 */
#include "ValueDisplay.h"

#include "CSimpleNotifier.h"
#include "ClampedCast.h"
#include "DisplayTables.h"
#include "IEffectDisplay.h"
#include "IMemAPIWidgetSide.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"
#include "ValueTables.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace NS_MemAPIResult;

namespace {

// The infinity sign. The console's texts use U+20AC for it, which desktop fonts draw as a euro sign.
constexpr QChar kInfinity(0x221E);
// For these ids the console model picks the table variant, so displayString ignores the selector
// its caller passed.
constexpr int kModelTableIds[] = {NS_DisplayTables::kInputPortTable,
                                  NS_DisplayTables::kOutputSourceTable,
                                  NS_DisplayTables::kChannelTable,
                                  115,
                                  NS_DisplayTables::kRackDestinationTable,
                                  NS_DisplayTables::kOutputPortTable,
                                  153,
                                  154};
// Indexed by the sampling-frequency code 0 to 3, so code 2 means 88200 Hz. A code outside that
// range falls back to entry 1, 48000 Hz.
constexpr int kFrequencies[] = {44100, 48000, 88200, 96000};
constexpr int kDefaultFrequencyCode = 1;
// Result bits of an effect read that ask for an image instead of a text.
constexpr int kImageBits = 0x20 | 0x40 | 0x80;
constexpr int kEffectTextLength = 8;

bool followsModel(int tableId) {
    for (int id : kModelTableIds)
        if (id == tableId)
            return true;
    return false;
}

bool followsFrequency(int tableId) {
    return tableId == 4 || tableId == 5;
}

QString latin1(const char* text) {
    return QString::fromLatin1(text ? text : "");
}

// Trims, makes inner white space one blank and shows the engine's infinity mark.
QString effectText(QString text) {
    text = text.simplified();
    const int mark = text.indexOf(QLatin1String("\x10\x11"));
    if (mark >= 0)
        text.replace(mark, 2, kInfinity);
    return text;
}

// Reads at most eight bytes, so a text that fills its field needs no terminating null.
QString fixedText(const char* text) {
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, kEffectTextLength)));
}

// The place of a fader value on the fader's scale of 0 to 5046.
int faderPlace(int v) {
    // Four straight pieces that meet at their ends: 123 gives 246, 423 gives 2046 and 623 gives
    // 2646 from either side, and 1023 gives 5046. positionToFader inverts these pieces, so a slope
    // or limit changed here must be changed there too.
    if (v <= 123)
        return 2 * v;
    if (v <= 423)
        return 6 * v - 492;
    if (v <= 623)
        return 3 * v + 777;
    return 6 * v - 1092;
}

} // namespace

ValueDisplay::~ValueDisplay() {
    releaseFsNotifier();
}

bool ValueDisplay::isFaderElement(int element) {
    switch (element) {
    case elem::kInputFader:
    case elem::kInputToMix:
    case elem::kInputToMatrix:
    case elem::kMixFader:
    case elem::kMatrixFader:
    case elem::kStereoFader:
    case elem::kDCAFader:
        return true;
    default:
        return false;
    }
}

void ValueDisplay::replaceInf(QString& text) {
    const int at = text.indexOf(QLatin1String("Inf"));
    if (at >= 0)
        text.replace(at, 3, kInfinity);
}

bool ValueDisplay::formatNumber(int tableId, int v, QString& text) {
    char buffer[48];
    // The number conversions print a minus themselves, so only the plus is added here, and zero
    // gets no sign.
    const char* sign = v > 0 ? "+" : "";
    const float tenth = static_cast<float>(v) / 10.0f;
    switch (tableId) {
    case -11:
        std::snprintf(buffer, sizeof buffer, "%d", v);
        break;
    case -10:
        std::snprintf(buffer, sizeof buffer, "%d%%", v);
        break;
    case -9:
        // The text keeps "Inf" in plain letters because the buffer is Latin-1; displayString swaps
        // in the infinity character afterwards.
        if (v == -70)
            std::snprintf(buffer, sizeof buffer, "-InfdB");
        else
            std::snprintf(buffer, sizeof buffer, "%ddB", v);
        break;
    case -8:
        // Integer division drops the tenths instead of rounding them: 25 reads "+2dB" and -25
        // reads "-2dB".
        std::snprintf(buffer, sizeof buffer, "%s%ddB", sign, v / 10);
        break;
    case -7:
        std::snprintf(buffer, sizeof buffer, "%s%2.1f", sign, static_cast<double>(tenth));
        break;
    case -6:
        std::snprintf(buffer, sizeof buffer, "%4.2fms", static_cast<double>(static_cast<float>(v) / 100.0f));
        break;
    case -5:
        std::snprintf(buffer, sizeof buffer, "%s%2.1fdB", sign, static_cast<double>(tenth));
        break;
    case -4:
        std::snprintf(buffer, sizeof buffer, "%2.1fdB", static_cast<double>(tenth));
        break;
    // The stored value counts down from +10 dB: 4 reads "+6dB", 10 reads "0dB" and 15 reads
    // "-5dB".
    case -3:
        // Computed in 64 bits: 10 - v cannot overflow there.
        std::snprintf(buffer, sizeof buffer, "%s%llddB", v < 10 ? "+" : "", 10LL - v);
        break;
    case -2:
        std::snprintf(buffer, sizeof buffer, "%dms", v);
        break;
    case -1:
        std::snprintf(buffer, sizeof buffer, "%ddB", v);
        break;
    default:
        return false;
    }
    text = QString::fromLatin1(buffer);
    return true;
}

int ValueDisplay::frequencyCode() {
    const int code =
        mApi.MAPI_getIndParam(elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0, false, nullptr);
    return code >= 0 && code <= 3 ? code : kDefaultFrequencyCode;
}

int ValueDisplay::effectiveSelector(int tableId, int selector) {
    if (followsFrequency(tableId))
        return frequencyCode();
    if (followsModel(tableId))
        return mApi.MAPI_getModelType(nullptr);
    return selector;
}

// For an effect element, channel is the effect unit, and the value argument is not used because
// the engine supplies the text. A null text fails there but is accepted for other elements. An
// effect parameter without a display position gives an empty text and still kOk.
int32_t ValueDisplay::displayString(short channel, int tableId, QString* text, QPixmap* image, int value,
                                    int selector, short element, short param) {
    if (element == elem::kEffect) {
        if (!text)
            return kFail;
        const int type =
            mApi.MAPI_getIndParam(elem::kEffect, param::kEffect::kEffectType, channel, false, nullptr);
        int first = IEffectDisplay::kNoPosition;
        int second = IEffectDisplay::kNoPosition;
        if (mApi.effectDisplay().fx_cnvAdrToDispPos(type, elem::kEffect, param, first, second) ==
            IEffectDisplay::kFxOk) {
            // On this path tableId merely picks one of the two display positions, and selector
            // merely tells a label request from a value request.
            const int position = tableId == kSecondPosition ? second : first;
            if (selector == kEffectHighestLabel || selector == kEffectLowestLabel)
                effectLabel(channel, position, selector == kEffectHighestLabel, *text);
            else
                effectValue(channel, position, *text, image);
        } else {
            text->clear();
        }
        replaceInf(*text);
        return kOk;
    }
    if (!text)
        return kOk;
    if (formatNumber(tableId, value, *text)) {
        replaceInf(*text);
        return kOk;
    }
    const TValueTable* table =
        ValueTables::StringTableForTableId(tableId, effectiveSelector(tableId, selector));
    // The plain number is written even without a table, so a caller that gets kNoTable still has
    // something to show.
    if (!table) {
        *text = QString::number(value);
        return kNoTable;
    }
    // The value is the index into the table's texts; one outside the table gives an empty text and
    // kOk.
    if (value < 0 || value >= table->count)
        text->clear();
    else
        *text = latin1(table->strings[value]);
    replaceInf(*text);
    return kOk;
}

// The result bits of the engine decide the form: an image bit makes the text a resource path,
// kFxOk alone gives the engine's text, and neither gives the infinity sign.
void ValueDisplay::effectValue(int unit, int position, QString& text, QPixmap* image) {
    FX_PRMINFO info;
    const int r = mApi.effectDisplay().GetParam(unit, position, info, FX_PRMINFO::kFxAll);
    if (!(r & kImageBits)) {
        if (r & IEffectDisplay::kFxOk) {
            text = fixedText(info.text);
            if (position == kTempoPosition)
                text = QStringLiteral("%1 BPM").arg(text);
        } else {
            text = QString(kInfinity);
        }
    } else {
        // Each image kind has its own block of a hundred numbers: value 7 with bit 0x40 gives
        // k9rx_107.png, with 0x80 k9rx_207.png, and with 0x20 alone k9rx_007.png. The path is
        // returned as the text even when no image is asked for or no widget side exists.
        const int offset = (r & 0x40) ? 100 : (r & 0x80) ? 200 : 0;
        char path[40];
        std::snprintf(path, sizeof path, ":/img/k9rx_%03lld.png",
                      static_cast<long long>(info.value) + offset);
        text = QString::fromLatin1(path);
        if (image)
            if (IMemAPIWidgetSide* side = IMemAPIWidgetSide::current())
                side->loadImage(image, text);
    }
    text = effectText(text);
}

void ValueDisplay::effectLabel(int unit, int position, bool highest, QString& text) {
    FX_PRMINFO info;
    const quint32 flags = highest ? FX_PRMINFO::kFxMaxLabel : FX_PRMINFO::kFxMinLabel;
    const char* label = nullptr;
    if (mApi.effectDisplay().GetParam(unit, position, info, flags) & IEffectDisplay::kFxOk)
        label = highest ? info.maxLabel : info.minLabel;
    text = label ? effectText(fixedText(label)) : QString();
}

int32_t ValueDisplay::stringList(int tableId, QStringList* strings) {
    if (!strings)
        return kNoTable;
    // Cleared before the lookup, so an id without a table leaves an empty list rather than the old
    // entries.
    strings->clear();
    int selector = 0;
    if (followsModel(tableId))
        selector = mApi.MAPI_getModelType(nullptr);
    else if (followsFrequency(tableId))
        selector = frequencyCode();
    const TValueTable* table = ValueTables::StringTableForTableId(tableId, selector);
    if (!table)
        return kNoTable;
    strings->reserve(table->count);
    for (int i = 0; i < table->count; ++i)
        strings->append(latin1(table->strings[i]));
    return kOk;
}

// Inverse of formatNumber for the scaled formats: 3.5 under -5 becomes 35, and 6 under -3 becomes
// 4. Ids without a case here look for a table and return the index of the nearest entry, or the
// number cut to an integer when there is no table or it is empty.
int ValueDisplay::floatParam(int tableId, float x, int selector) {
    switch (tableId) {
    case -8:
    case -7:
    case -5:
    case -4:
        return clampedCast<int>(x * 10.0f);
    case -6:
        // The small addend lifts a product that float rounding left just under a whole number back
        // over it.
        return clampedCast<int>(x * 100.0f + 0.001f);
    case -3:
        return clampedCast<int>(10.0f - x);
    default:
        break;
    }
    const TFloatTable* table = ValueTables::FloatTableForTableId(tableId, selector);
    if (!table || table->count == 0)
        return static_cast<int>(x);
    // The nearest entry; a tie goes to the entry with the larger value, whichever way the table runs.
    int best = 0;
    // With entries 10 and 20, an x of 15 is equally far from both, so the index of 20 is returned.
    double bestDistance = std::fabs(static_cast<double>(table->values[0]) - x);
    for (int i = 1; i < table->count; ++i) {
        const double distance = std::fabs(static_cast<double>(table->values[i]) - x);
        if (distance < bestDistance || (distance == bestDistance && table->values[i] > table->values[best])) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Only the low byte of io is taken as the track length, so lengths run from 0 to 255. On failure
// io is left as it was.
int32_t ValueDisplay::faderToPosition(int& io, int element, int value) {
    if (!isFaderElement(element))
        return kFail;
    const int length = io & 0xFF;
    // A fader value below 0 sits at the bottom of the track.
    const int place = faderPlace(qMax(0, static_cast<int>(static_cast<qint16>(value))));
    // Full scale is handled apart because the formula would give length + 1 there. With length
    // 100, fader value 582 has place 2523, and 101 * 2523 / 5046 gives position 50.
    io = place >= kFaderScale ? length : (length + 1) * place / kFaderScale;
    return kOk;
}

int32_t ValueDisplay::positionToFader(int& io, int element, int position) {
    if (!isFaderElement(element))
        return kFail;
    const quint32 length = static_cast<quint32>(io) & 0xFF;
    const quint32 x = static_cast<quint32>(position) & 0xFF;
    // A track without length or a position beyond it has no fader value.
    if (length == 0 || x > length)
        return kFail;
    // w is the place on the fader scale times 16384. Dividing before multiplying by 16 keeps this
    // within 32 bits: x is at most 255, so the first product stays below 1.32 billion.
    const quint32 w = (x * 5167104u / length) * 16u;
    // Each branch undoes one piece of faderPlace, with half a divisor worked into its constants so
    // that the division rounds to the nearest value. For length 100 and position 50, w is
    // 41336832, which falls in the third piece: (41336832 - 33497088) / 49152 is 159, and adding
    // 423 gives 582.
    int v;
    if (w <= 4030464u)
        v = static_cast<int>((w + 16384u) >> 15);
    else if (w <= 33521664u)
        v = static_cast<int>((w - 3981312u) / 98304u + 123u);
    else if (w <= 43352064u)
        v = static_cast<int>((w - 33497088u) / 49152u + 423u);
    else if (w <= 82673664u)
        v = static_cast<int>((w - 43302912u) / 98304u + 623u);
    else
        v = kFaderMax;
    io = v;
    return kOk;
}

int ValueDisplay::frequency(int* code) {
    const int value =
        mApi.MAPI_getIndParam(elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0, false, code);
    return value >= 0 && value <= 3 ? kFrequencies[value] : kFrequencies[kDefaultFrequencyCode];
}

QObject* ValueDisplay::fsNotifier(int* code) {
    MemAPILockGuard lock(mApi);
    // Until MAPI_qself() returns an object nothing is created and the result is null; a later call
    // tries again. The lock covers both the test and the creation.
    if (!mFsNotifier && mApi.MAPI_qself()) {
        auto* notifier =
            CSimpleNotifier::Create(mApi, mApi.MAPI_qself(), QStringLiteral("00kBackupCurrentFs/kCurrentFs"),
                                    0, SLOT(doKillUndo(int)));
        QObject::connect(notifier, SIGNAL(valueChanged(int)), mApi.MAPI_qself(),
                         SLOT(doFrequencyChangedNotifications(int)));
        notifier->getValue();
        mFsNotifier = notifier;
    }
    if (code)
        *code = kOk;
    return mFsNotifier;
}

// Resetting the pointer makes a repeated call harmless and lets fsNotifier create a new one.
// Pointers handed out earlier are dead after this.
void ValueDisplay::releaseFsNotifier() {
    delete mFsNotifier;
    mFsNotifier = nullptr;
}

// Maps the display position to an address and that address back to positions, to learn how the two
// relate. Without an address the result is kFail and kind, element and param keep the caller's
// values, but name, position and, if asked for, valid are still written.
int32_t ValueDisplay::paramName(int& kind, int& position, QString& name, short& element, short& param,
                                int unit, bool* valid) {
    IEffectDisplay& fx = mApi.effectDisplay();
    const int type = mApi.MAPI_getIndParam(elem::kEffect, param::kEffect::kEffectType, unit, false, nullptr);
    const int p = position;
    int e = 0;
    int q = 0;
    const bool mapped = fx.fx_cnvDispToAdrOfs(type, p, e, q) == IEffectDisplay::kFxOk;
    if (mapped) {
        int first = IEffectDisplay::kNoPosition;
        int second = IEffectDisplay::kNoPosition;
        const int shown = fx.fx_cnvAdrToDispPos(type, e, q, first, second);
        if (shown == IEffectDisplay::kFxOk && second != IEffectDisplay::kNoPosition) {
            // One address shown at two positions: 1 marks the first of them and -1 the second.
            kind = p == first ? 1 : p == second ? -1 : 0;
        } else if (shown == IEffectDisplay::kFxOk) {
            int nextFirst = IEffectDisplay::kNoPosition;
            int nextSecond = IEffectDisplay::kNoPosition;
            // The reverse case: if the next address has the same first position, two addresses
            // share this one display position, and kind is 1.
            kind = fx.fx_cnvAdrToDispPos(type, e, q + 1, nextFirst, nextSecond) == IEffectDisplay::kFxOk &&
                           nextFirst == p
                       ? 1
                       : 0;
        } else {
            kind = 0;
        }
    }
    {
        MemAPILockGuard lock(mApi);
        FX_PRMINFO info;
        name = fx.getFxParam(info, e, q, unit, FX_PRMINFO::kFxName) ? effectText(fixedText(info.name))
                                                                    : QString();
    }
    if (mapped) {
        element = static_cast<short>(e);
        param = static_cast<short>(q);
    }
    const int offset = fx.fx_DispToAdrOfs(type, p);
    // A position above 63 without an address offset keeps its number; any other takes the offset,
    // even when that is kNoPosition.
    if (!(p > 63 && offset == IEffectDisplay::kNoPosition))
        position = offset;
    if (valid) {
        MemAPILockGuard lock(mApi);
        FX_PRMINFO info;
        fx.GetParam(unit, p, info, FX_PRMINFO::kFxExists);
        *valid = info.exists != 0;
    }
    return mapped ? kOk : kFail;
}

int32_t ValueDisplay::translateErrorCode(int code, QString* text) {
    if (!text)
        return kFail;
    // A code without a text still shows its number, as in "unknown error (5)".
    const char* known = ValueTables::errorText(code);
    *text = QStringLiteral("%1 (%2)")
                .arg(known ? QString::fromLatin1(known) : QStringLiteral("unknown error"))
                .arg(code);
    return kOk;
}

// Units 0 to 3 are metres, feet, samples and milliseconds. Only samples depend on the current
// sampling frequency, so the same step can give another parameter after a change of rate.
int32_t ValueDisplay::delayStepToParam(int& io, int step, int unit) {
    IEffectDisplay& fx = mApi.effectDisplay();
    int result = 0;
    bool converted = false;
    switch (unit) {
    case 0:
        converted = fx.meterStepToParam(step, result);
        break;
    case 1:
        converted = fx.feetStepToParam(step, result);
        break;
    case 2:
        converted = fx.sampleStepToParam(step, frequency(nullptr), result);
        break;
    case 3:
        converted = fx.msecStepToParam(step, result);
        break;
    default:
        break;
    }
    // The conversion wrote to a local, so io is unchanged on an unknown unit or a failed
    // conversion.
    if (!converted)
        return kFail;
    io = result;
    return kOk;
}

int32_t ValueDisplay::delayParamToStep(int& io, int param, int unit) {
    IEffectDisplay& fx = mApi.effectDisplay();
    int result = 0;
    bool converted = false;
    switch (unit) {
    case 0:
        converted = fx.paramToMeterStep(param, result);
        break;
    case 1:
        converted = fx.paramToFeetStep(param, result);
        break;
    case 2:
        converted = fx.paramToSampleStep(param, frequency(nullptr), result);
        break;
    case 3:
        converted = fx.paramToMsecStep(param, result);
        break;
    default:
        break;
    }
    if (!converted)
        return kFail;
    io = result;
    return kOk;
}

int32_t ValueDisplay::delayScale(float& scale, int unit) {
    // Indexed by the unit numbers of the delay conversions, so their order must match: unit 2,
    // samples, has 1.0 and unit 3, milliseconds, has 0.02.
    static constexpr float kScales[] = {0.1f, 0.1f, 1.0f, 0.02f};
    if (unit < 0 || unit > 3)
        return kFail;
    scale = kScales[unit];
    return kOk;
}
