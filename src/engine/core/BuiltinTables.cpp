// The built-in table set: the generated descriptor tables and the procedure tables.
#include "ProcTypes.h"
#include "TableGlobal.h"

// Collects pointers and copies no table, so the result is cheap to pass by value. The descriptors
// hold indexes into the procedure tables, for example minMaxProc into gMinMaxProcTable, so the
// members belong together as one set.
TableGlobal GetBuiltinTableGlobal() {
    TableGlobal t;
    t.elementDesc = gElementDesc;
    t.paramDesc = gParamDesc;
    t.collectionDesc = &gCollectionDesc;
    t.libraryDesc = &gLibraryDesc;
    t.versionTable = gVersionTable;
    t.defaultTable = gDefaultTable;
    t.minMaxProcTable = gMinMaxProcTable;
    t.defaultProcTable = gDefaultProcTable;
    t.relatedProcTable = gRelatedProcTable;
    t.exceptionProcTable = gExceptionProcTable;
    t.getProcTable = gGetProcTable;
    t.deliverFilterTable = gDeliverFilterTable;
    t.preStoreProcTable = gPreStoreProcTable;
    t.postStoreProcTable = gPostStoreProcTable;
    t.preRecallProcTable = gPreRecallProcTable;
    t.postRecallProcTable = gPostRecallProcTable;
    return t;
}
