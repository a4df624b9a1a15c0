/*
 * Builds small descriptor tables in memory and starts a mixer memory over them. The constructor
 * gives each element index a tag and one byte parameter, Set reshapes single elements, and Build
 * packs the result into flat vectors and hands out raw pointers into them. ScratchMemory calls
 * Build once while it is constructed, so elements and procedure arrays must be shaped before that.
 * The pointers hold only while the SyntheticTables object lives and until its next Build.
 */
#include "SyntheticTables.h"

#include "CElement.h"
#include "RecordingCallback.h"

ParamDesc MakeParam(uint8_t kind, int32_t min, int32_t max, int32_t def, uint8_t fill) {
    ParamDesc d{};
    d.min = min;
    d.max = max;
    d.def = def;
    d.kind = kind;
    d.fill = fill;
    return d;
}

SyntheticTables::SyntheticTables(uint32_t count) : mElements(count) {
    for (uint32_t i = 0; i < count; ++i) {
        auto& e = mElements[i];
        // The first bound is inclusive and the other two exclusive, so kWK370 itself still counts
        // as a scene element.
        e.tag = i <= elem::kWK370            ? kTagScene
                : i < elem::kBackupLCDWindow ? kTagSetup
                : i < elem::kMeterInputRaw   ? kTagBackup
                                             : kTagNoStorage;
        e.params.push_back(SyntheticParam{MakeParam(kKindByte, 0, 127, 0), 0});
    }
    minMax.fill(DummyMinMaxProc);
    defaults.fill(DummyDefaultProc);
    related.fill(DummyRelatedProc);
    exceptions.fill(DummyExceptionProc);
    gets.fill(DummyGetProc);
}

SyntheticElement& SyntheticTables::Set(uint32_t index, uint32_t channels, std::vector<ParamDesc> params,
                                       uint32_t planeMask) {
    auto& e = mElements[index];
    e.channels = channels;
    // The tag follows from the index and Set never changes it, so a no-storage element gets mask 0
    // whatever the caller passes.
    e.planeMask = e.tag == kTagNoStorage ? 0 : planeMask;
    e.params.clear();
    for (const auto& p : params)
        e.params.push_back(SyntheticParam{p, 0});
    e.groups = 1;
    return e;
}

TableGlobal SyntheticTables::Build() {
    // Clearing first makes a second Build start afresh; pointers from the earlier one must no
    // longer be used.
    mWords.clear();
    mParamRows.clear();
    mWords.push_back(static_cast<uint32_t>(mElements.size()));
    for (const auto& e : mElements) {
        // Three words head each element, followed by one word per parameter with its group above
        // its row number.
        mWords.push_back((e.tag << 24) | (e.planeMask & 0x7ffu));
        mWords.push_back((e.related << 16) | e.channels);
        mWords.push_back((e.groups << 16) | static_cast<uint32_t>(e.params.size()));
        for (const auto& p : e.params) {
            // The size is read before the push, so it is the index of the row added next.
            mWords.push_back((uint32_t(p.group) << 16) | static_cast<uint32_t>(mParamRows.size()));
            mParamRows.push_back(p.desc);
        }
    }
    TableGlobal t;
    // Pointers are taken only now because a growing vector may move its storage.
    t.elementDesc = mWords.data();
    t.paramDesc = mParamRows.data();
    t.minMaxProcTable = minMax.data();
    t.defaultProcTable = defaults.data();
    t.relatedProcTable = related.data();
    t.exceptionProcTable = exceptions.data();
    t.getProcTable = gets.data();
    return t;
}

ScratchMemory::ScratchMemory(SyntheticTables& tables, uint8_t clients, CurrentClientProc current,
                             CMemAPIFactory* factory)
    : mGlobal(mBuffers.Global()), mMemory(std::make_unique<CMixerMemory>()) {
    mResult = mMemory->Initialize(tables.Build(), mGlobal, clients, current, factory);
    if (mResult == 0) {
        mMemory->SetCallbackProcForAllEvents(kPlaneMaskNotPeer, RecordingCallback);
        for (uint32_t i = 0; i < mMemory->GetNumElements(); ++i)
            mMemory->GetElement(i)->ResetAllParamDirty(kPlaneMaskAll);
    }
    // Drops whatever was recorded during the start, so a test sees only its own callbacks.
    RecordedCallbacks().clear();
}
