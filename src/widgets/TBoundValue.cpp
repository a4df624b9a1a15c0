/*
 * Reads, writes and formats the parameter that a proxy addresses by element, param and channel,
 * and converts typed numbers into its values. No state is kept here; it all lies in the proxy and
 * the memory interface behind it. Storing is separate from working a value out: valueForOperation
 * and typedValue only return one, and writeAndReadBack stores it. Apart from readRange,
 * runsDownward and narrowToTexts, the functions that use the memory interface do not test the
 * pointer, so the proxy must have one before they are called.
 */
#include "TBoundValue.h"

#include "CNumEdit.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MemIds.h"
#include "TParamInfo.h"
#include "TypedValue.h"
#include "ValueDisplay.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace TBoundValue {

// True means that an observer event has been posted in place of the current call, and the caller
// should stop there.
bool repostOffGuiThread(TMemProxyBasic& proxy) {
    if (NS_Utilities::mainThreadRunning())
        return false;
    MAPI_postObserverEvent(proxy.mMemAPI, &proxy);
    return true;
}

bool repostOffGuiThread(TMemProxy& proxy, int operation, quint32 extra, std::atomic<int>* pendingEmits) {
    if (NS_Utilities::mainThreadRunning())
        return false;
    // Counted before the post, so that the main thread cannot handle the event while the count is
    // still too low. The posted event is given neither operation nor extra.
    if (pendingEmits && operation == kRefresh && extra == 1)
        pendingEmits->fetch_add(1);
    return repostOffGuiThread(proxy);
}

// Starts from the stored value and returns it unless the operation supplies another. Nothing is
// written to the parameter; a pasted or default value takes effect only when the caller stores it.
int valueForOperation(TMemProxy& proxy, const quint8* data, int operation) {
    IMemAPI* api = proxy.mMemAPI;
    int value = api->MAPI_getIndParam(proxy.element, proxy.param, proxy.channel, false, nullptr);
    // Copy and paste hand the stream through the data pointer.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case kPaste:
        if (stream) {
            TParamInfoReader record(stream);
            // The status is tested after the reader has been built on the stream, so a failed read
            // keeps the stored value, as does a record of a parameter that does not match this
            // one.
            if (stream->status() == QDataStream::Ok &&
                api->MAPI_identicalElements(proxy.element, proxy.param, record.param, nullptr))
                value = record.value;
        }
        break;
    case kCopy:
        if (stream)
            TParamInfoWriter(proxy, value, stream);
        break;
    case kAltDefault: {
        int missing = 0;
        const int alternative =
            api->MAPI_getIndParamDefault(proxy.element, proxy.param, proxy.channel, true, &missing);
        // A nonzero missing means there is no alternative default, and the ordinary one takes its
        // place.
        value = missing == 0
                    ? alternative
                    : api->MAPI_getIndParamDefault(proxy.element, proxy.param, proxy.channel, false, nullptr);
        break;
    }
    case kDefault:
        value = api->MAPI_getIndParamDefault(proxy.element, proxy.param, proxy.channel, false, nullptr);
        break;
    default:
        break;
    }
    return value;
}

int shownValue(TMemProxy& proxy, const quint8* data, int operation) {
    switch (operation) {
    case kDefault:
    case kPaste:
    case kCopy:
        return valueForOperation(proxy, data, operation);
    // kAltDefault lands here too and gives the stored value, unlike in valueForOperation.
    default:
        return proxy.mMemAPI->MAPI_getIndParam(proxy.element, proxy.param, proxy.channel, false, nullptr);
    }
}

int writeAndReadBack(TMemProxy& proxy, int value) {
    IMemAPI* api = proxy.mMemAPI;
    api->MAPI_setIndParam(proxy.element, proxy.param, proxy.channel, value, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::ePostToConsole);
    // The caller gets what memory holds after the write, which need not be the value passed in.
    return api->MAPI_getIndParam(proxy.element, proxy.param, proxy.channel, false, nullptr);
}

namespace {

float toFloatSafe(double number) {
    if (!std::isfinite(number))
        return 0.0f;
    // Converting a double beyond the float range is undefined, so the number is held within 3.0e38
    // either way: 1e300 becomes 3.0e38.
    return static_cast<float>(std::fmax(std::fmin(number, 3.0e38), -3.0e38));
}

} // namespace

int indexForNumber(TMemProxy& proxy, int tableId, double number) {
    IMemAPI* api = proxy.mMemAPI;
    const int index = api->MAPI_getIndFloatParam(tableId, toFloatSafe(number), 0);
    // The snapshot has to precede the change; the index is only returned, so the caller's write
    // comes after it.
    if (proxy.isUndoEnable())
        api->MAPI_save4undo(&proxy);
    return index;
}

// Looks for the number among the display texts of low to high first and turns to the table's own
// lookup only when the match reports NoNumbers. An empty result means the number was refused as
// outside the range. A value is a table index plus offset: with offset -64, value 0 takes its text
// from index 64, and the fallback turns index 64 back into 0.
std::optional<int> typedValue(TMemProxy& proxy, QWidget* owner, int tableId, double number, int low, int high,
                              int offset, int variant, bool snapshot, int grid) {
    using NS_Utilities::TypedValue;
    const TypedValue::Match match = TypedValue::nearestOrInBase(number, low, high, [&](int v) {
        // A value off the grid has no text to be nearest to.
        if (grid > 1 && v % grid != 0)
            return QString();
        // Subtracted in 64 bits, because v - offset can leave the int range, and then clamped back
        // into it.
        return displayText(proxy, tableId, int(std::clamp<qint64>(qint64(v) - offset, INT_MIN, INT_MAX)),
                           variant, nullptr);
    });
    switch (match.kind) {
    case TypedValue::Match::Kind::Outside:
        NS_Utilities::CNumEdit::refuse(owner,
                                       NS_Utilities::CNumEdit::outsideText(match.lowest, match.highest));
        return std::nullopt;
    case TypedValue::Match::Kind::Found:
        // A value typed again changes nothing and leaves no undo step.
        if (snapshot && proxy.isUndoEnable() &&
            match.value !=
                proxy.mMemAPI->MAPI_getIndParam(proxy.element, proxy.param, proxy.channel, false, nullptr))
            proxy.mMemAPI->MAPI_save4undo(&proxy);
        return match.value;
    case TypedValue::Match::Kind::NoNumbers:
        break;
    }
    // Without a snapshot the same lookup is made directly, since indexForNumber would save an undo
    // step.
    const int index = snapshot ? indexForNumber(proxy, tableId, number)
                               : proxy.mMemAPI->MAPI_getIndFloatParam(tableId, toFloatSafe(number), 0);
    return int(std::clamp<qint64>(qint64(index) + offset, INT_MIN, INT_MAX));
}

QString displayText(TMemProxy& proxy, int tableId, int value, int variant, QPixmap* image) {
    QString text;
    // The display call takes first + channel, while reads and writes of the parameter take channel
    // alone.
    proxy.mMemAPI->MAPI_getDisplayStringForValue(static_cast<short>(proxy.first + proxy.channel), tableId,
                                                 &text, image, value, variant, proxy.element, proxy.param);
    return text;
}

// The outputs are written only when the result is true, so after false the caller's own values
// still stand.
bool readRange(TMemProxy& proxy, int* minimum, int* maximum) {
    if (!proxy.memAPIReady() || !proxy.mMemAPI)
        return false;
    *minimum = proxy.mMemAPI->MAPI_getIndParamMin(proxy.element, proxy.param, proxy.channel, nullptr);
    *maximum = proxy.mMemAPI->MAPI_getIndParamMax(proxy.element, proxy.param, proxy.channel, nullptr);
    return true;
}

bool runsDownward(TMemProxy& proxy, int tableId, int minimum, int maximum) {
    if (!proxy.mMemAPI)
        return false;
    if (proxy.element == elem::kEffect) {
        // The engine shows only the stored value; the labels of its ends tell the way it runs.
        const auto end = [&](int variant) {
            return NS_Utilities::TypedValue::shown(displayText(proxy, tableId, 0, variant, nullptr));
        };
        const std::optional<double> low = end(ValueDisplay::kEffectLowestLabel),
                                    high = end(ValueDisplay::kEffectHighestLabel);
        // If either end label yields no number, the direction is unknown and counts as upward.
        return maximum > minimum && low && high && *high < *low;
    }
    // The index the table gives a very large and a very small number: the ends of its order.
    constexpr float kFar = 1.0e6f;
    // In a rising table the large number gets the higher index; a lower one means the scale runs
    // downward, and equal indexes count as upward.
    return proxy.mMemAPI->MAPI_getIndFloatParam(tableId, kFar, 0) <
           proxy.mMemAPI->MAPI_getIndFloatParam(tableId, -kFar, 0);
}

// Cuts the range down to the stretch from the first to the last table entry with a text; empty
// entries in between stay inside. Whenever no sensible range results, the limits are left as they
// were.
void narrowToTexts(TMemProxy& proxy, int tableId, int* minimum, int* maximum) {
    if (!proxy.mMemAPI || tableId < 0 || proxy.element == elem::kEffect || *maximum < *minimum)
        return;
    QStringList texts;
    if (proxy.mMemAPI->MAPI_stringList(tableId, &texts) != 0 || texts.isEmpty())
        return;
    const auto hasText = [](const QString& t) { return !t.isEmpty(); };
    const int first = int(std::find_if(texts.cbegin(), texts.cend(), hasText) - texts.cbegin());
    // The distance from a reverse iterator to crend is the position plus 1, hence the -1. With
    // only the entries 1 and 3 of five filled, first is 1 and last is 3; with none filled, last is
    // -1 and the function returns below.
    const int last = int(texts.crend() - std::find_if(texts.crbegin(), texts.crend(), hasText)) - 1;
    if (first > last)
        return;
    // With a negative minimum, entry 0 belongs to that minimum: filled entries 1 to 3 narrow the
    // range -2..2 to -1..1.
    const qint64 offset = *minimum < 0 ? *minimum : 0;
    const qint64 low = std::max<qint64>(*minimum, first + offset);
    const qint64 high = std::min<qint64>(*maximum, last + offset);
    if (low > high)
        return;
    *minimum = int(low);
    *maximum = int(high);
}

int toIntSafe(double value, int fallback) {
    if (!std::isfinite(value))
        return fallback;
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined. In between the fraction is dropped towards zero, so -2.7 gives -2; infinities
    // have already taken the fallback, not a limit.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace TBoundValue
