#pragma once

#include <QtGlobal>

// One variant of a value table: count texts followed by a null pointer.
struct TValueTable {
    const char* const* strings;
    int count;
};

// The physical values of a value table, in the order of its texts.
struct TFloatTable {
    const float* values;
    int count;
};

// The compiled-in value tables (generated from src/memapi/data/valuetables.txt): texts by table id
// and selector, physical values, meter thresholds and the texts of result codes.
class ValueTables {
public:
    // The variant for the selector (0 to 3), variant 0 when that slot is empty or the selector is
    // outside 0 to 3; null for an id without a table.
    static const TValueTable* StringTableForTableId(int id, int selector);
    static const TFloatTable* FloatTableForTableId(int id, int selector);
    // The threshold table of a meter table id, ascending and ending in 0xFFFF; null when none.
    static const quint16* meterTable(int id, int* count);
    // The text of a result code; null when it has none.
    static const char* errorText(int code);

    struct StringRow {
        int id;
        const TValueTable* variants[4];
    };
    struct FloatRow {
        int id;
        const TFloatTable* table;
    };
    struct MeterRow {
        int id;
        const quint16* values;
        int count;
    };
    struct ErrorRow {
        qint32 code;
        const char* text;
    };
    // Sorted by id.
    static const StringRow kStringRows[];
    static const int kStringRowCount;
    static const FloatRow kFloatRows[];
    static const int kFloatRowCount;
    static const MeterRow kMeterRows[];
    static const int kMeterRowCount;
    static const ErrorRow kErrorRows[];
    static const int kErrorRowCount;
};
