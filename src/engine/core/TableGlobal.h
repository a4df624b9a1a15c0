#pragma once
// The 16 compiled-in tables a memory is built from, passed by value to CMixerMemory::Initialize.

#include "MemTableTypes.h"
#include "ProcTypes.h"

struct TableGlobal {
    const uint32_t* elementDesc = nullptr; // null: take the built-in set
    const ParamDesc* paramDesc = nullptr;
    const CollectionDescTable* collectionDesc = nullptr;
    const LibraryDescTable* libraryDesc = nullptr;
    const MinMaxProc* minMaxProcTable = nullptr;
    const DefaultProc* defaultProcTable = nullptr;
    const RelatedProc* relatedProcTable = nullptr;
    const ExceptionProc* exceptionProcTable = nullptr;
    const GetProc* getProcTable = nullptr;
    const DeliverFilter* deliverFilterTable = nullptr;
    const uint8_t* const* defaultTable = nullptr; // factory images
    const VerTable* const* versionTable = nullptr;
    const PreStoreProc* preStoreProcTable = nullptr;
    const PostStoreProc* postStoreProcTable = nullptr;
    const PreRecallProc* preRecallProcTable = nullptr;
    const PostRecallProc* postRecallProcTable = nullptr;
};
static_assert(sizeof(TableGlobal) == 16 * sizeof(void*), "sixteen table pointers");

// The built-in set: the generated descriptor tables and the procedure tables.
TableGlobal GetBuiltinTableGlobal();
