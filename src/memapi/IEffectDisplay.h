#pragma once

#include <QtGlobal>

#include <cstdint>

// The answer record of an effect parameter read. A read names the fields it wants with a flag word
// (the kFx... constants); only those are written.
struct FX_PRMINFO {
    static constexpr quint32 kFxValue = 0x0001;
    static constexpr quint32 kFxMax = 0x0002;
    static constexpr quint32 kFxMin = 0x0004;
    static constexpr quint32 kFxName = 0x0008;
    static constexpr quint32 kFxText = 0x0010;
    static constexpr quint32 kFxElement = 0x0020;
    static constexpr quint32 kFxChannel = 0x0040;
    static constexpr quint32 kFxParameter = 0x0080;
    static constexpr quint32 kFxExists = 0x0100;
    static constexpr quint32 kFxControlKind = 0x0200;
    static constexpr quint32 kFxType = 0x0400;
    static constexpr quint32 kFxCategory = 0x0800;
    static constexpr quint32 kFxMaxLabel = 0x1000;
    static constexpr quint32 kFxMinLabel = 0x2000;
    static constexpr quint32 kFxResult = 0x4000;
    static constexpr quint32 kFxDefault = 0x8000;
    static constexpr quint32 kFxAll = 0xFFFF;

    qint32 value = 0;
    qint32 max = 0;
    qint32 min = 0;
    char name[9] = {};
    char text[9] = {};
    qint32 element = 0;
    qint32 channel = 0;
    qint32 parameter = 0;
    quint8 exists = 0;
    qint32 controlKind = 0;
    quint8 type = 0;
    quint8 category = 0;
    qint32 result = 0;
    qint32 defaultValue = 0;
    const char* maxLabel = nullptr;
    const char* minLabel = nullptr;
};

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
