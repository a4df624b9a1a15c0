// Procedures around library and stored-block store and recall.
#include "ProcTypes.h"

void DummyPreStoreProc(CElement**, LibParamRec*, uint32_t) {}

const PreStoreProc gPreStoreProcTable[kPreStoreProcCount] = {
    DummyPreStoreProc, DummyPreStoreProc, DummyPreStoreProc, DummyPreStoreProc, DummyPreStoreProc,
    DummyPreStoreProc, DummyPreStoreProc, DummyPreStoreProc, DummyPreStoreProc,
};

void DummyPostStoreProc(CElement**, LibParamRec*, uint32_t) {}

const PostStoreProc gPostStoreProcTable[kPostStoreProcCount] = {
    DummyPostStoreProc,
    DummyPostStoreProc,
    DummyPostStoreProc,
};

void DummyPreRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool) {}

const PreRecallProc gPreRecallProcTable[kPreRecallProcCount] = {
    DummyPreRecallProc, DummyPreRecallProc, DummyPreRecallProc, DummyPreRecallProc, DummyPreRecallProc,
    DummyPreRecallProc, DummyPreRecallProc, DummyPreRecallProc, DummyPreRecallProc,
};

void DummyPostRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool) {}

const PostRecallProc gPostRecallProcTable[kPostRecallProcCount] = {
    DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc,
    DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc,
    DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc,
    DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc,
    DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc, DummyPostRecallProc,
    DummyPostRecallProc,
};
