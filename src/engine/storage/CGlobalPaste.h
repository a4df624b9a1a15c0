#pragma once
// The console's global paste: the current scene copied once, then chosen groups of its parameters,
// for chosen channels, pasted into stored scenes through the scene library's delivery with one of
// four deliver filters installed.

#include "MemCallback.h"

#include <cstdint>

class CElement;
class CLibraryBase;
class CMixerMemory;

class CGlobalPaste {
public:
    // Paste kinds, each with its deliver filter.
    enum Kind : int { kIn = 0, kOut = 1, kOthers = 2, kPatchName = 3 };

    // Where a pasted channel's head-amp settings go: the patch element whose sources name the head
    // amps, the selection element and the first selection channel of its channels.
    struct LinkedChannelHAParams {
        uint32_t patchElement;
        uint32_t selectionElement;
        uint32_t firstSelectionChannel;
    };
    // The head-amp values of up to 56 channels, then their patch sources.
    struct VectorSuite {
        int32_t phantom[56];
        int32_t gain[56];
        int32_t hpfOn[56];
        int32_t hpfFreq[56];
        int32_t patch[56];
    };

    explicit CGlobalPaste(CMixerMemory* memory) : mMemory(memory) {}
    CGlobalPaste(const CGlobalPaste&) = delete;
    CGlobalPaste& operator=(const CGlobalPaste&) = delete;
    virtual ~CGlobalPaste();

    virtual int16_t Initialize();
    virtual bool HasValidData() const { return mValid; }
    virtual int16_t Copy(uint32_t mask, int source);
    virtual int16_t Paste(int kind, uint16_t scene, uint32_t mask, int source);
    // Callback registration: the paste kind, or any kind, on the memory's stacks.
    virtual bool SetPasteCallbackProc(uint32_t mask, MemAPICallbackProc proc);
    virtual bool SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual bool RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc);
    virtual const uint8_t* GetBufferPointer() const { return mBuffer; }

    // The copied value of a parameter (0 when the image does not hold it).
    int32_t Source(uint32_t element, uint32_t param, uint32_t channel) const;

private:
    void LinkedChannelHA_Sub(uint16_t scene, const LinkedChannelHAParams& record, VectorSuite& suite,
                             uint32_t mask);
    CLibraryBase* Scenes() const;

    CMixerMemory* mMemory;
    uint32_t mBufferSize = 0;
    bool mValid = false;
    uint8_t* mBuffer = nullptr;
};
