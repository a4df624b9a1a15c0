#pragma once

#include <QtGlobal>

#include <cstdint>

// The answer record of an effect parameter read (FX_PRMINFO) belongs to the effect engine.
#include "FxTypes.h"

// What the memory interface's display needs of the effect parameter engine: where an effect
// parameter is shown, what a display position reads, and the delay-step conversions of the delay
// editors. The memory interface holds one; until the engine provides its own, the default answers
// that nothing is shown.
class IEffectDisplay {
public:
    // Engine result codes.
    static constexpr int kFxOk = 1;
    static constexpr int kFxNoType = 2;
    // A display position that does not exist.
    static constexpr int kNoPosition = 255;

    virtual ~IEffectDisplay() = default;

    // The display positions of an address under an effect type: 1 when shown (second is
    // kNoPosition when there is only one), anything else when not.
    virtual int fx_cnvAdrToDispPos(int type, int element, int param, int& first, int& second) = 0;
    // The address a display position shows under an effect type: 1 mapped, 256 shown without
    // storage, 0 not present, 2 bad type.
    virtual int fx_cnvDispToAdrOfs(int type, int position, int& element, int& param) = 0;
    // The address offset at a display position, kNoPosition when none.
    virtual int fx_DispToAdrOfs(int type, int position) = 0;
    // Reads a display position of an effect unit into info (the fields named by flags); the
    // engine's result bits.
    virtual int GetParam(int unit, int position, FX_PRMINFO& info, quint32 flags) = 0;
    // The effect-aware read of an address of an effect unit; true when the engine shows it.
    virtual bool getFxParam(FX_PRMINFO& info, int element, int param, int unit, quint32 flags) = 0;

    // Delay conversions between the stored delay and the step a delay editor shows; the sample
    // forms take the sampling rate in Hz. False when the engine offers none.
    virtual bool msecStepToParam(int step, int& param) = 0;
    virtual bool meterStepToParam(int step, int& param) = 0;
    virtual bool feetStepToParam(int step, int& param) = 0;
    virtual bool sampleStepToParam(int step, int rate, int& param) = 0;
    virtual bool paramToMsecStep(int param, int& step) = 0;
    virtual bool paramToMeterStep(int param, int& step) = 0;
    virtual bool paramToFeetStep(int param, int& step) = 0;
    virtual bool paramToSampleStep(int param, int rate, int& step) = 0;
};

// Shows nothing: no position has an address and no delay step converts.
class NoEffectDisplay : public IEffectDisplay {
public:
    int fx_cnvAdrToDispPos(int, int, int, int& first, int& second) override {
        first = second = kNoPosition;
        return 0;
    }
    int fx_cnvDispToAdrOfs(int, int, int&, int&) override { return 0; }
    int fx_DispToAdrOfs(int, int) override { return kNoPosition; }
    int GetParam(int, int, FX_PRMINFO&, quint32) override { return kFxNoType; }
    bool getFxParam(FX_PRMINFO&, int, int, int, quint32) override { return false; }
    bool msecStepToParam(int, int&) override { return false; }
    bool meterStepToParam(int, int&) override { return false; }
    bool feetStepToParam(int, int&) override { return false; }
    bool sampleStepToParam(int, int, int&) override { return false; }
    bool paramToMsecStep(int, int&) override { return false; }
    bool paramToMeterStep(int, int&) override { return false; }
    bool paramToFeetStep(int, int&) override { return false; }
    bool paramToSampleStep(int, int, int&) override { return false; }
};
