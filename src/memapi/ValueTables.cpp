/*
 * Looks up compiled-in tables for value texts, physical values, meter thresholds and result codes.
 * The three lookups by table id share one binary search, while errorText scans its rows in order.
 * A miss gives null.
 */
#include "ValueTables.h"

#include <algorithm>

namespace {

template <typename Row> const Row* findRow(const Row* rows, int count, int id) {
    const Row* end = rows + count;
    // Needs rows ascending by id. lower_bound gives the first row whose id is not below the key,
    // which can be the end or a larger id, so both are ruled out before the row is returned.
    const Row* found = std::lower_bound(rows, end, id, [](const Row& row, int key) { return row.id < key; });
    return found != end && found->id == id ? found : nullptr;
}

bool validSelector(int selector) {
    return selector >= 0 && selector <= 3;
}

} // namespace

const TValueTable* ValueTables::StringTableForTableId(int id, int selector) {
    const StringRow* row = findRow(kStringRows, kStringRowCount, id);
    if (!row)
        return nullptr;
    // A selector outside the four slots reads variant 0, as an empty slot does.
    const TValueTable* variant = validSelector(selector) ? row->variants[selector] : nullptr;
    return variant ? variant : row->variants[0];
}

const TFloatTable* ValueTables::FloatTableForTableId(int id, int) {
    // Every float table has one variant, which every selector reads.
    const FloatRow* row = findRow(kFloatRows, kFloatRowCount, id);
    return row ? row->table : nullptr;
}

const quint16* ValueTables::meterTable(int id, int* count) {
    const MeterRow* row = findRow(kMeterRows, kMeterRowCount, id);
    if (count)
        *count = row ? row->count : 0;
    return row ? row->values : nullptr;
}

const char* ValueTables::errorText(int code) {
    for (int i = 0; i < kErrorRowCount; ++i)
        if (kErrorRows[i].code == code)
            return kErrorRows[i].text;
    return nullptr;
}
