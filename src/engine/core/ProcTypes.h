#pragma once
// Records and signatures of the rule procedures that descriptor rows name by index.

#include <cstddef>
#include <cstdint>

class CElement;
class CLibraryBase;

// Address and value of one parameter; procedures may change every field.
struct ElemParamRec {
    uint32_t element;
    uint32_t channel;
    uint32_t param;
    int32_t value;
};
static_assert(sizeof(ElemParamRec) == 16, "parameter records are 16 bytes");

// A count followed by that many records.
struct BlockParamRec {
    uint32_t count;
    ElemParamRec entries[1]; // `count` entries follow in the caller's storage
};

// One entry of a vector write.
struct TMemValueChDesc {
    int32_t value;
    uint32_t channel;
};

// The record of the store and recall procedures.
struct LibParamRec {
    uint16_t variant;
    uint16_t channel; // or part
    uint16_t number;  // 0xffff: data from a buffer
    uint16_t storedVariant;
    uint8_t* image;
};

using DefaultProc = int32_t (*)(CElement** elements, CLibraryBase** libraries, uint32_t element,
                                uint32_t param, uint32_t channel);
using MinMaxProc = int32_t (*)(CElement** elements, ElemParamRec* rec, bool wantMax);
using ExceptionProc = int16_t (*)(CElement** elements, ElemParamRec* rec, uint32_t mask);
using GetProc = int16_t (*)(CElement** elements, ElemParamRec* rec);
using RelatedProc = bool (*)(CElement** elements, ElemParamRec* rec, uint32_t mask);
using DeliverFilter = bool (*)(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                               uint32_t extra);
using PreStoreProc = void (*)(CElement** elements, LibParamRec* rec, uint32_t mask);
using PostStoreProc = void (*)(CElement** elements, LibParamRec* rec, uint32_t mask);
using PreRecallProc = void (*)(CElement** elements, LibParamRec* rec, uint32_t mask, bool undo,
                               bool applySafe);
using PostRecallProc = void (*)(CElement** elements, LibParamRec* rec, uint32_t mask, bool undo,
                                bool applySafe);

// Entries of each procedure table; index 0 is the procedure that does nothing, and an index at
// or beyond the count counts as 0.
constexpr std::size_t kMinMaxProcCount = 26;
constexpr std::size_t kDefaultProcCount = 20;
constexpr std::size_t kRelatedProcCount = 133;
constexpr std::size_t kExceptionProcCount = 59;
constexpr std::size_t kGetProcCount = 15;
constexpr std::size_t kDeliverFilterCount = 7;
constexpr std::size_t kPreStoreProcCount = 9;
constexpr std::size_t kPostStoreProcCount = 3;
constexpr std::size_t kPreRecallProcCount = 9;
constexpr std::size_t kPostRecallProcCount = 26;

extern const MinMaxProc gMinMaxProcTable[kMinMaxProcCount];
extern const DefaultProc gDefaultProcTable[kDefaultProcCount];
extern const RelatedProc gRelatedProcTable[kRelatedProcCount];
extern const ExceptionProc gExceptionProcTable[kExceptionProcCount];
extern const GetProc gGetProcTable[kGetProcCount];
extern const DeliverFilter gDeliverFilterTable[kDeliverFilterCount];
extern const PreStoreProc gPreStoreProcTable[kPreStoreProcCount];
extern const PostStoreProc gPostStoreProcTable[kPostStoreProcCount];
extern const PreRecallProc gPreRecallProcTable[kPreRecallProcCount];
extern const PostRecallProc gPostRecallProcTable[kPostRecallProcCount];

// The index-0 procedures.
int32_t DummyDefaultProc(CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t);
int32_t DummyMinMaxProc(CElement**, ElemParamRec*, bool);
int16_t DummyExceptionProc(CElement**, ElemParamRec*, uint32_t);
int16_t DummyGetProc(CElement**, ElemParamRec*);
bool DummyRelatedProc(CElement**, ElemParamRec*, uint32_t);
bool DummyDeliverFilter(CElement**, uint32_t, uint32_t, uint32_t, uint32_t);
void DummyPreStoreProc(CElement**, LibParamRec*, uint32_t);
void DummyPostStoreProc(CElement**, LibParamRec*, uint32_t);
void DummyPreRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool);
void DummyPostRecallProc(CElement**, LibParamRec*, uint32_t, bool, bool);

// Exception procedures that relative writes step one unit at a time.
constexpr uint8_t kGainExceptionProcIndex = 22;
constexpr uint8_t kMul10ExceptionProcIndex = 35;
