#pragma once
// Channel link groups and channel copy. For now only what the memory root creates.

class CMixerMemory;

class TGrpMngr {
public:
    explicit TGrpMngr(CMixerMemory* memory) : mMemory(memory) {}
    TGrpMngr(const TGrpMngr&) = delete;
    TGrpMngr& operator=(const TGrpMngr&) = delete;
    virtual ~TGrpMngr() = default;

protected:
    CMixerMemory* mMemory;
};
