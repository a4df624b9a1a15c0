#pragma once
// Small descriptor tables built inside a test: every element index of the real set exists
// (so the engine's named elements resolve), but each is one channel by one byte parameter
// unless a test describes it.

#include "CMixerMemory.h"
#include "MemIds.h"
#include "TableGlobal.h"

#include <array>
#include <memory>
#include <vector>

// Fixture slots: a scene element and a setup element of the synthetic tables.
constexpr uint32_t kScene = 3;
constexpr uint32_t kSetup = 200;

struct SyntheticParam {
    ParamDesc desc;
    uint16_t group = 0;
};

struct SyntheticElement {
    uint32_t tag = 0;
    uint32_t planeMask = 0;
    uint32_t channels = 1;
    uint32_t related = 0;
    uint32_t groups = 1;
    std::vector<SyntheticParam> params;
};

ParamDesc MakeParam(uint8_t kind, int32_t min, int32_t max, int32_t def, uint8_t fill = 3);

class SyntheticTables {
public:
    explicit SyntheticTables(uint32_t count = elem::kCount);

    SyntheticElement& Element(uint32_t index) { return mElements[index]; }
    // Replaces an element with `channels` channels and the given parameters.
    SyntheticElement& Set(uint32_t index, uint32_t channels, std::vector<ParamDesc> params,
                          uint32_t planeMask = 0x7ff);

    std::array<MinMaxProc, kMinMaxProcCount> minMax;
    std::array<DefaultProc, kDefaultProcCount> defaults;
    std::array<RelatedProc, kRelatedProcCount> related;
    std::array<ExceptionProc, kExceptionProcCount> exceptions;
    std::array<GetProc, kGetProcCount> gets;

    TableGlobal Build();

private:
    std::vector<SyntheticElement> mElements;
    std::vector<uint32_t> mWords;
    std::vector<ParamDesc> mParamRows;
};

// A memory over its own buffers, built from synthetic tables, with the recording callback on
// every stack and group/pair handling as after a real start.
class ScratchMemory {
public:
    explicit ScratchMemory(SyntheticTables& tables, uint8_t clients = 1, CurrentClientProc current = nullptr,
                           CMemAPIFactory* factory = nullptr);
    CMixerMemory& memory() { return *mMemory; }
    CElement& operator[](uint32_t index) { return *mMemory->GetElement(index); }
    int16_t result() const { return mResult; }

private:
    MemoryBuffers mBuffers;
    MemoryGlobal mGlobal;
    std::unique_ptr<CMixerMemory> mMemory;
    int16_t mResult;
};
