#pragma once
// The effect parameter engine: gives the 32 untyped parameter words of each effect unit their meaning.
// It reads and writes them by display position (0-31 main parameters, 64-131 the feature positions),
// applies the edit rules and tempo links of the unit's type and writes back only what changed. It holds
// no lock: callers hold the memory lock.

#include "FxTypes.h"

#include <cstdint>

class IEffectStore;

class CEffectDisp {
public:
    CEffectDisp() = default;
    void Initialize(IEffectStore* store) { mStore = store; }

    int GetParam(int unit, int position, FX_PRMINFO* info, uint32_t flags);
    int SetParam(int unit, int position, int32_t value, uint32_t mask, int source);
    int SetParam2(int unit, int position, int32_t step, uint32_t mask, int source);
    int SetParam3(int unit, int position, int32_t request, uint32_t mask, int source);
    int GetParamDirty(int unit, int position, uint32_t mask, bool* dirty);
    int SetParamDirty(int unit, int position, uint32_t mask, int source);
    int ResetParamDirty(int unit, int position, uint32_t mask, int source);
    int UpdateMemory(int unit, const FX_PRM& buffer, uint32_t mask, int source);
    int UpdateMemoryEditor(int unit, int editedOffset, const FX_PRM& buffer, uint32_t mask, int source);
    void InitTempoPrmBase(int unit);

    int GetMainParam(int unit, int position, FX_PRMINFO* info, uint32_t flags);
    int GetSubParam(int unit, int position, FX_PRMINFO* info, uint32_t flags);
    int SetMainParam(int unit, int position, int32_t value, uint32_t mask, int source);
    int SetSubParam(int unit, int position, int32_t value, uint32_t mask, int source);

    void SetPrmBuf(int unit, FX_PRM* buffer);
    void SetPrmBufFast(int unit, FX_PRM* buffer, int count);
    int GetDispPrmName(int type, int offset, char out[9]) const;
    int GetDispPrmData(int offset, const FX_PRM& buffer, char out[9]);
    int GetDispPrmMax(int type, int offset, uint32_t* out);
    int GetDispPrmValue(int offset, const FX_PRM& buffer, uint32_t* out);
    int GetMainParamDefault(int type, int param, int32_t* out);

    // Edit rules and tempo links.
    int UpdateDispPrmData(int unit, int offset, uint32_t value, FX_PRM* buffer, int source);
    int SyncStart(int unit, FX_PRM* buffer, int source);
    uint32_t CheckTempoPrm(int unit, int offset, uint32_t value, FX_PRM* buffer, int source);
    int UpdateTempoData(int unit, int32_t bpm, FX_PRM* buffer, int source);
    int SetBPMData(int unit, int position, int32_t bpm, uint32_t mask, int source);

    // Surround position maths.
    int UpdateErxDispPrmData(int unit, int offset, FX_PRM* buffer, int source);
    int UpdateAdopDispPrmData(int unit, int offset, FX_PRM* buffer, int source);
    int UpdateFrotDispPrmData(int unit, int offset, FX_PRM* buffer, int source);
    static int issp_Atan2(int a, int b);
    static void issp_setAdopTime(int offset, FX_PRM* buffer);
    static void issp_setAdopPos(FX_PRM* buffer);
    static double issp_cuberoot(double x);
    static double issp_lcuberoot(double x);
    static int ErxExtent(int aspect, bool leftRight);

    // The corrected value of a tempo-linked edit: mode 1 a note, mode 0 a new BPM.
    static uint32_t checkTempoRange(int mode, const FX_PRM& buffer, uint32_t value, int32_t baseBpm);

private:
    int unitType(int unit);
    int currentFs();
    int writeOk(int16_t code) const;
    int subExists(int unit, int type, int position, FX_PRMINFO* info, uint32_t flags);
    int writeBack(int unit, int editedOffset, const FX_PRM& buffer, uint32_t mask, uint32_t otherMask,
                  int source);
    void linkRules(int unit, int type, int offset, FX_PRM* buffer, bool linkSwitched);
    // The lowest value an edit rule lets the offset hold, given the other values of the buffer.
    static uint32_t editFloor(int type, int offset, const uint32_t* values);
    void fillFromMain(int unit, int type, int mainPosition, FX_PRMINFO* info, uint32_t flags);
    bool subAddress(int unit, int type, int position, int* element, int* ch, int* param);

    IEffectStore* mStore = nullptr;
    uint32_t mCache[32] = {};
    uint8_t mCacheType = 0;
    uint16_t mCacheBpm = 0;
};
