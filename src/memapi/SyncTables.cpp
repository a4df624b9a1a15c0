/*
 * Looks things up in the generated tables by walking them from the front until their end marker,
 * so every search is linear and the first matching row wins. The job count joins a parameter list
 * with the sizes the memory reports, turning each kAll into a real count.
 */
#include "SyncTables.h"

#include "IMemAPI.h"
#include "MemIds.h"

#include <cstring>

namespace NS_SyncTables {

int rowCount(const TCAT_ID_Plus_LibKind* table) {
    int n = 0;
    while (table && table[n].category != kEndCategory)
        ++n;
    return n;
}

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
    // The range is half open: firstEntry 10 with count 5 holds entries 10 to 14, and a count of 0
    // holds none.
    for (const auto* row = gLibInfoTable; row->category != kEndCategory; ++row)
        if (row->libKind == libKind && row->firstEntry <= entry && row->firstEntry + row->count > entry)
            return row;
    return nullptr;
}

const TCAT_ID_Plus_LibKind* findByTransferName(const char* name) {
    if (!name)
        return nullptr;
    // At most eight characters are compared, so a longer name matches on its first eight, while a
    // shorter one must equal the row's name in full.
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

namespace SyncLibMappings {

int rowCount(const TPrePostParams* list) {
    int n = 0;
    while (list && list[n].element >= 0)
        ++n;
    return n;
}

int paramCount(const TPrePostParams& row, int numParams) {
    return row.param == kAll ? numParams : 1;
}

int channelCount(const TPrePostParams& row, int numChannels) {
    if (row.channel != kAll)
        return 1;
    // With 72 channels reported, a kAll row gives 72, or 76 for the cue input; a row naming one
    // channel has already returned 1.
    return numChannels + (row.element == elem::kSetupCueInput ? NS_SyncTables::kCueInputExtraChannels : 0);
}

int jobCount(const TPrePostParams* list, IMemAPI& memAPI) {
    int jobs = 0;
    for (int i = 0; list && list[i].element >= 0; ++i) {
        const TPrePostParams& row = list[i];
        jobs += paramCount(row, memAPI.MAPI_getNumParams(row.element, nullptr)) *
                channelCount(row, memAPI.MAPI_getNumChannels(row.element, nullptr));
    }
    return jobs;
}

const TCAT_ID_Plus_LibKind* LibMappings(int kind) {
    switch (kind) {
    case 1:
        return NS_SyncTables::gConsoleFileTable;
    case 2:
        return NS_SyncTables::gUserKeyTable;
    default:
        return NS_SyncTables::gLibInfoTable;
    }
}

} // namespace SyncLibMappings
