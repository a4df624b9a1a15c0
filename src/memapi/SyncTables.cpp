#include "SyncTables.h"

#include <cstring>

namespace NS_SyncTables {

namespace {

// Flags: 0x2 library entries and 0x6 current data in a whole synchronisation; 0x10 and 0x20 the
// same in a partial one.
const TCAT_ID_Plus_LibKind kLibInfo[] = {
    {0, 0, "Mixer Setting", 0x53, "MIXERSET", 81, -23, 513, 512, 1, 0x36},
    {0, 0, "Output Port", 0x53, "OUT_PORT", 82, -24, 514, 512, 1, 0x36},
    {0, 0, "Monitor", 0x53, "MONITOR_", 83, -25, 515, 512, 1, 0x36},
    {0, 0, "MIDI Setting", 0x53, "MIDI_SET", 84, -26, 516, 512, 1, 0x36},
    {0, 0, "Library Number", 0x53, "LIB_NUM_", 18, -29, 517, 512, 1, 0x36},
    {0, 0, "Scene", 0x4D, "SCENE___", 16, 0, 512, 512, 1, 0x36},
    {0, 0, "Program Change", 0x50, "PRGMCHG_", 96, -5, 512, 512, 1, 0x36},
    {0, 0, "Control Change", 0x43, "CTRLCHG_", 112, -6, 512, 512, 1, 0x36},
    {0, 0, "Current User Levels", 0x73, "UKEY_CUR", 64, -30, 525, 512, 1, 0x36},
    {0, 0, "Guest User Levels", 0x73, "UKEY_GST", 74, -32, 526, 512, 1, 0x36},
    {0, 0, "Admin Preferences", 0x73, "PREF_ADM", 71, -33, 528, 512, 1, 0x36},
    {0, 0, "Guest Preferences", 0x73, "PREF_GST", 73, -34, 527, 512, 1, 0x36},
    {0, 0, "Current Preferences", 0x73, "PREFEREN", 69, -27, 524, 512, 1, 0x36},
    {0, 0, "Admin UDEF Keys", 0x73, "UDEF_ADM", 70, -35, 520, 512, 4, 0x36},
    {0, 0, "Guest UDEF Keys", 0x73, "UDEF_GST", 72, -36, 516, 512, 4, 0x36},
    {0, 0, "Current UDEF Keys", 0x73, "USERDEF_", 67, -2, 512, 512, 4, 0x36},
    {0, 1, "Input EQ Library", 0x51, "INEQ____", 49, 5, 512, 512, 56, 0x32},
    {0, 1, "Dynamics Library", 0x59, "DYNA____", 62, 7, 512, 512, 56, 0x32},
    {2, 1, "Dynamics Library", 0x59, "DYNA____", 62, 7, 768, 768, 16, 0x20},
    {3, 1, "Dynamics Library", 0x59, "DYNA____", 62, 7, 1024, 1024, 8, 0x20},
    {4, 1, "Dynamics Library", 0x59, "DYNA____", 62, 7, 1280, 1280, 3, 0x20},
    {1, 1, "Dynamics Library", 0x59, "DYNA____", 62, 7, 1536, 1536, 56, 0x20},
    {0, 1, "Effects Library", 0x45, "EFFECT__", 52, 9, 512, 512, 4, 0x32},
    {0, 0, "GEQ Library", 0x46, "GEQ_____", 54, 8, 512, 512, 8, 0x32},
    {0, 1, "Output EQ Library", 0x71, "OUTEQ___", 60, 6, 768, 768, 16, 0x32},
    {1, 1, "Output EQ Library", 0x71, "OUTEQ___", 60, 6, 1024, 1024, 8, 0x20},
    {2, 1, "Output EQ Library", 0x71, "OUTEQ___", 60, 6, 1280, 1280, 3, 0x20},
    {0, 0, "Input Channel Library", 0x48, "INCHNNL_", 53, 3, 512, 512, 56, 0x32},
    {0, 0, "Output Channel Library", 0x68, "OUTCHNNL", 61, 4, 768, 768, 16, 0x32},
    {1, 0, "Output Channel Library", 0x68, "OUTCHNNL", 61, 4, 1024, 1024, 8, 0x20},
    {2, 0, "Output Channel Library", 0x68, "OUTCHNNL", 61, 4, 1280, 1280, 3, 0x20},
    {0, 0, "", 0, "", kEndCategory, 0, 0, 0, 0, 0},
};

} // namespace

const TCAT_ID_Plus_LibKind* libInfoTable() {
    return kLibInfo;
}

const TCAT_ID_Plus_LibKind* findLibInfo(int libKind) {
    if (libKind < 0)
        return nullptr;
    for (const auto* row = kLibInfo; row->category != kEndCategory; ++row)
        if (row->libKind == libKind)
            return row;
    return nullptr;
}

const TCAT_ID_Plus_LibKind* findLibInfoForCurrentData(int libKind, int entry) {
    for (const auto* row = kLibInfo; row->category != kEndCategory; ++row)
        if (row->libKind == libKind && row->firstEntry <= entry && row->firstEntry + row->count > entry)
            return row;
    return nullptr;
}

const TCAT_ID_Plus_LibKind* findByTransferName(const char* name) {
    if (!name)
        return nullptr;
    for (const auto* row = kLibInfo; row->category != kEndCategory; ++row)
        if (std::strncmp(row->transferName, name, 8) == 0)
            return row;
    return nullptr;
}

const char* transferName(int libKind) {
    const auto* row = findLibInfo(libKind);
    return row ? row->transferName : nullptr;
}

} // namespace NS_SyncTables
