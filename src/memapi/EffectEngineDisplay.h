#pragma once
// The effect display seam answered by the effect parameter engine over the console memory: display
// positions, reads, the effect-aware reads and writes of the memory interface and the delay steps.

#include "IEffectDisplay.h"

#include <memory>

class CEffectDisp;
class CMixerMemory;
class IMemAPI;
class IEffectStore;

class EffectEngineDisplay : public IEffectDisplay {
public:
    // `api` provides the memory lock that every read and write holds.
    EffectEngineDisplay(CMixerMemory* memory, IMemAPI& api);
    ~EffectEngineDisplay() override;

    int fx_cnvAdrToDispPos(int type, int element, int param, int& first, int& second) override;
    int fx_cnvDispToAdrOfs(int type, int position, int& element, int& param) override;
    int fx_DispToAdrOfs(int type, int position) override;
    int GetParam(int unit, int position, FX_PRMINFO& info, quint32 flags) override;
    bool getFxParam(FX_PRMINFO& info, int element, int param, int unit, quint32 flags) override;
    // The effect-aware write: true when the engine shows the address (and took the write).
    bool setFxParam(int element, int param, int unit, int value, quint32 mask);
    // The stored write of an effect word (kEffectParam1-32) through its display position: the value set
    // and its planes marked with exactly `mask`; 0, or -108 when the word has no position. `shownTwice`
    // tells whether the word also shows at a second position.
    int storeFxParamAndDirty(int param, int unit, int value, quint32 mask, bool* shownTwice);
    // After a rack's mount changes: which units can run, as a recall settles it. Answers the units
    // whose utility word changed, one bit each.
    int settleUtility();
    // True when the display position does not exist for the unit's effect type.
    bool isHiddenFxParam(int unit, int position);

    bool msecStepToParam(int step, int& param) override;
    bool meterStepToParam(int step, int& param) override;
    bool feetStepToParam(int step, int& param) override;
    bool sampleStepToParam(int step, int rate, int& param) override;
    bool paramToMsecStep(int param, int& step) override;
    bool paramToMeterStep(int param, int& step) override;
    bool paramToFeetStep(int param, int& step) override;
    bool paramToSampleStep(int param, int rate, int& step) override;

    CEffectDisp& engine() { return *mEngine; }

private:
    // The display position an address of a unit maps to, or -1.
    int positionOf(int element, int param, int unit);

    IMemAPI& mApi;
    std::unique_ptr<IEffectStore> mStore;
    std::unique_ptr<CEffectDisp> mEngine;
};
