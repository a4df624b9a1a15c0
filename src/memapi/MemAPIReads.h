#pragma once

#include <cstdint>

class ToralIMemAPI;

// The read side of the memory interface: counts, values, ranges, defaults and dirty flags of the
// console memory, with the effect element read through the effect engine.
class MemAPIReads {
public:
    explicit MemAPIReads(ToralIMemAPI& api) : mApi(api) {}
    MemAPIReads(const MemAPIReads&) = delete;
    MemAPIReads& operator=(const MemAPIReads&) = delete;

    int numElements(int* code);
    int numParams(short element, int* code);
    int numChannels(short element, int* code);
    int indParam(short element, short param, short channel, bool, int* code);
    int32_t indParamDirect(int& value, short element, short param, short channel);
    int indParamMin(short element, short param, short channel, int* code);
    int indParamMax(short element, short param, short channel, int* code);
    int indParamDefault(short element, short param, short channel, bool alternative, int* code);
    bool identicalElements(short element, short param, short otherParam, int* code);
    int32_t indParamDirty(short element, short param, short channel, unsigned flags, bool clear);
    int32_t elementDirty(short element, unsigned flags);

private:
    ToralIMemAPI& mApi;
};
