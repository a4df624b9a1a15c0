// Procedures around library and stored-block store and recall, by the index a descriptor row names.
#include "LibraryBlockProcs.h"
#include "ProcTypes.h"
#include "SceneStoreRecallProcs.h"

// Entry 0 does nothing, so a descriptor row with no work before a store can still name a callable
// procedure.
void DummyPreStoreProc(CElement**, LibParamRec*, uint32_t) {}

// A descriptor row holds a position in this list, so moving or inserting an entry sends existing
// rows to other procedures. Scene is 1 here and InCh is 2.
const PreStoreProc gPreStoreProcTable[kPreStoreProcCount] = {
    DummyPreStoreProc, ScenePreStoreProc,  InChPreStoreProc, OutChPreStoreProc,      OutEQPreStoreProc,
    DynaPreStoreProc,  EffectPreStoreProc, HAPreStoreProc,   MIDIRemotePreStoreProc,
};

// The empty choice for the step after a store.
void DummyPostStoreProc(CElement**, LibParamRec*, uint32_t) {}

// Positions are separate for each table.
const PostStoreProc gPostStoreProcTable[kPostStoreProcCount] = {
    DummyPostStoreProc,
    ScenePostStoreProc,
    InChPostStoreProc,
};

// The empty choice for the step before a recall; it ignores both flags.
void DummyPreRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool) {}

// HA sits at 5 here but at 7 in the pre-store and post-recall tables, so an index can't be carried
// from one table to another.
const PreRecallProc gPreRecallProcTable[kPreRecallProcCount] = {
    DummyPreRecallProc, ScenePreRecallProc, InChPreRecallProc,    OutChPreRecallProc,    GEQPreRecallProc,
    HAPreRecallProc,    SetupPreRecallProc, GEQLeftPreRecallProc, GEQRightPreRecallProc,
};

// The empty choice for the step after a recall.
void DummyPostRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool) {}

// Read the list across, two to a line: OutEQ is 4, Dyna is 5 and InEQCol is 11.
const PostRecallProc gPostRecallProcTable[kPostRecallProcCount] = {
    DummyPostRecallProc,         ScenePostRecallProc,
    InChPostRecallProc,          OutChPostRecallProc,
    OutEQPostRecallProc,         DynaPostRecallProc,
    EffectPostRecallProc,        HAPostRecallProc,
    SetupPostRecallProc,         UserDefinePostRecallProc,
    TCEventPostRecallProc,       InEQColPostRecallProc,
    MixEQColPostRecallProc,      MatrixEQColPostRecallProc,
    StereoEQColPostRecallProc,   InDyna1ColPostRecallProc,
    InDyna2ColPostRecallProc,    MixDynaColPostRecallProc,
    MatrixDynaColPostRecallProc, StereoDynaColPostRecallProc,
    EffectColPostRecallProc,     UKGuestColPostRecallProc,
    PrefAdminColPostRecallProc,  PrefGuestColPostRecallProc,
    UdefAdminColPostRecallProc,  UdefGuestColPostRecallProc,
};
