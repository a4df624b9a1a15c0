#include "SyncTables.h"

#include <cstring>

namespace NS_SyncTables {

const TCAT_ID_Plus_LibKind* libInfoTable() {
    return gLibInfoTable;
}

const TCAT_ID_Plus_LibKind* findLibInfo(int libKind) {
    if (libKind < 0)
        return nullptr;
    for (const auto* row = gLibInfoTable; row->category != kEndCategory; ++row)
        if (row->libKind == libKind)
            return row;
    return nullptr;
}

const TCAT_ID_Plus_LibKind* findLibInfoForCurrentData(int libKind, int entry) {
    for (const auto* row = gLibInfoTable; row->category != kEndCategory; ++row)
        if (row->libKind == libKind && row->firstEntry <= entry && row->firstEntry + row->count > entry)
            return row;
    return nullptr;
}

const TCAT_ID_Plus_LibKind* findByTransferName(const char* name) {
    if (!name)
        return nullptr;
    for (const auto* row = gLibInfoTable; row->category != kEndCategory; ++row)
        if (std::strncmp(row->transferName, name, 8) == 0)
            return row;
    return nullptr;
}

const char* transferName(int libKind) {
    const auto* row = findLibInfo(libKind);
    return row ? row->transferName : nullptr;
}

} // namespace NS_SyncTables
