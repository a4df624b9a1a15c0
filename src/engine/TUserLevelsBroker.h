#pragma once
// Console user-level permissions. For now every change is permitted.

#include <cstdint>

class CMixerMemory;

class TUserLevelsBroker {
public:
    struct TParamChngMappings {
        uint16_t element;
        int16_t param; // -1: every parameter of the element
        uint32_t zero;
    };

    explicit TUserLevelsBroker(CMixerMemory* memory) : mMemory(memory) {}
    TUserLevelsBroker(const TUserLevelsBroker&) = delete;
    TUserLevelsBroker& operator=(const TUserLevelsBroker&) = delete;
    virtual ~TUserLevelsBroker() = default;

    virtual bool check_isPermitted(int level, int kind, const TParamChngMappings& change, uint32_t channel,
                                   int value);

protected:
    CMixerMemory* mMemory;
};
