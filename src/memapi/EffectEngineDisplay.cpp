/*
 * Reads and writes effect parameters through a display engine that works on the mixer memory.
 * Callers name a parameter by element and number, while the engine wants a display position, which
 * depends on the effect type loaded in the unit; positionOf does this translation for getFxParam
 * and setFxParam. The type lookup and the engine call share one lock, so the type cannot change
 * between them. The step conversions at the end touch neither store nor engine.
 */
#include "EffectEngineDisplay.h"

#include "CEffectDisp.h"
#include "EffectHelpers.h"
#include "EffectStore.h"
#include "FxVocabulary.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "MixerEffectStore.h"

// The engine is built on the store, so the store has to be initialised before it and outlive it.
EffectEngineDisplay::EffectEngineDisplay(CMixerMemory* memory, IMemAPI& api)
    : mApi(api), mStore(std::make_unique<MixerEffectStore>(memory)), mEngine(fx_displibInit(mStore.get())) {}

EffectEngineDisplay::~EffectEngineDisplay() = default;

int EffectEngineDisplay::fx_cnvAdrToDispPos(int type, int element, int param, int& first, int& second) {
    return fx::cnvAdrToDispPos(type, element, param, &first, &second);
}

int EffectEngineDisplay::fx_cnvDispToAdrOfs(int type, int position, int& element, int& param) {
    return fx::cnvDispToAdrOfs(type, position, &element, &param);
}

int EffectEngineDisplay::fx_DispToAdrOfs(int type, int position) {
    return fx::dispToAdrOfs(type, position);
}

// Only the unit is checked here; the position goes to the engine as given.
int EffectEngineDisplay::GetParam(int unit, int position, FX_PRMINFO& info, quint32 flags) {
    if (unit < 0 || unit > 3)
        return fxresult::kRange;
    MemAPILockGuard lock(mApi);
    return mEngine->GetParam(unit, position, &info, flags);
}

// Gives -1 for an address the current effect type does not show. The callers hold the lock, since
// the type is read from the memory here.
int EffectEngineDisplay::positionOf(int element, int param, int unit) {
    if (element < 1 || param < 0 || unit < 0 || unit > 3)
        return -1;
    const int type = mStore->get(elem::kEffect, unit, param::kEffect::kEffectType);
    int first = fx::kNoPosition, second = fx::kNoPosition;
    if (fx::cnvAdrToDispPos(type, element, param, &first, &second) != 1)
        return -1;
    // An address shown twice (a freeze position and its sample twin) reads through the position that
    // stores it.
    int shownElement = 0, shownParam = 0;
    // The first position is translated back to see which address it stores. If parameter 20 is
    // asked for and the first position leads back to 21, the second position is the one to use.
    fx::cnvDispToAdrOfs(type, first, &shownElement, &shownParam);
    if (second == fx::kNoPosition || shownParam == param)
        return first;
    return second;
}

// On false, info has not been filled in. A unit above 3 passes the first test but is turned away
// by positionOf.
bool EffectEngineDisplay::getFxParam(FX_PRMINFO& info, int element, int param, int unit, quint32 flags) {
    if (element < 1 || param < 0 || unit < 0)
        return false;
    MemAPILockGuard lock(mApi);
    const int position = positionOf(element, param, unit);
    if (position < 0)
        return false;
    mEngine->GetParam(unit, position, &info, flags);
    return true;
}

// True means that a position was found and the value handed to the engine, not that the engine
// accepted it.
bool EffectEngineDisplay::setFxParam(int element, int param, int unit, int value, quint32 mask) {
    if (element < 1 || param < 0 || unit < 0)
        return false;
    MemAPILockGuard lock(mApi);
    const int position = positionOf(element, param, unit);
    if (position < 0)
        return false;
    mEngine->SetParam(unit, position, value, mask, 0);
    return true;
}

// Gives the error code for a bad unit or a parameter stored nowhere, otherwise 0. shownTwice is
// set before the first check, so it is valid on every return.
int EffectEngineDisplay::storeFxParamAndDirty(int param, int unit, int value, quint32 mask,
                                              bool* shownTwice) {
    constexpr int kNoPositionCode = -108;
    *shownTwice = false;
    if (unit < 0 || unit > 3)
        return kNoPositionCode;
    MemAPILockGuard lock(mApi);
    const int type = mStore->get(elem::kEffect, unit, param::kEffect::kEffectType);
    if (fx::storedNowhere(type, elem::kEffect, param))
        return kNoPositionCode;
    int first = fx::kNoPosition, second = fx::kNoPosition;
    fx::cnvAdrToDispPos(type, elem::kEffect, param, &first, &second);
    int shownElement = 0, shownParam = 0;
    fx::cnvDispToAdrOfs(type, first, &shownElement, &shownParam);
    const bool own = shownParam == param;
    *shownTwice = second != fx::kNoPosition;
    const int position = own || second == fx::kNoPosition ? first : second;
    // The dirty mark follows only an accepted value, so a refused one is not announced as a
    // change.
    if (mEngine->SetParam(unit, position, value, mask, 0) == fxresult::kOk)
        mEngine->SetParamDirty(unit, position, mask, 0);
    return 0;
}

int EffectEngineDisplay::settleUtility() {
    MemAPILockGuard lock(mApi);
    constexpr int kUnits = 4;
    int before[kUnits];
    // The old values are copied first because setAllocAndUtility changes the store in place.
    for (int u = 0; u < kUnits; ++u)
        before[u] = mStore->get(elem::kEffect, u, param::kEffect::kEffectUtility);
    fx::setAllocAndUtility(*mStore);
    int changed = 0;
    // Each changed unit sets its own bit: units 1 and 3 give 2 + 8 = 10, and 0 means that nothing
    // changed.
    for (int u = 0; u < kUnits; ++u)
        if (mStore->get(elem::kEffect, u, param::kEffect::kEffectUtility) != before[u])
            changed |= 1 << u;
    return changed;
}

bool EffectEngineDisplay::isHiddenFxParam(int unit, int position) {
    // The unit is clamped, not refused: -2 asks about unit 0 and 7 about unit 3.
    unit = unit < 0 ? 0 : unit > 3 ? 3 : unit;
    MemAPILockGuard lock(mApi);
    FX_PRMINFO info;
    mEngine->GetParam(unit, position, &info, fxinfo::kExists);
    return info.exists == 0;
}

// The result of each conversion comes back through the reference; the return value is true for any
// input.
bool EffectEngineDisplay::msecStepToParam(int step, int& param) {
    param = fx::msecStepToParam(step);
    return true;
}
bool EffectEngineDisplay::meterStepToParam(int step, int& param) {
    param = fx::meterStepToParam(step);
    return true;
}
bool EffectEngineDisplay::feetStepToParam(int step, int& param) {
    param = fx::feetStepToParam(step);
    return true;
}
bool EffectEngineDisplay::sampleStepToParam(int step, int rate, int& param) {
    param = fx::sampleStepToParam(step, rate);
    return true;
}
bool EffectEngineDisplay::paramToMsecStep(int param, int& step) {
    step = fx::paramToMsecStep(param);
    return true;
}
bool EffectEngineDisplay::paramToMeterStep(int param, int& step) {
    step = fx::paramToMeterStep(param);
    return true;
}
bool EffectEngineDisplay::paramToFeetStep(int param, int& step) {
    step = fx::paramToFeetStep(param);
    return true;
}
// The rate enters both sample conversions, so a round trip has to use the same one.
bool EffectEngineDisplay::paramToSampleStep(int param, int rate, int& step) {
    step = fx::paramToSampleStep(param, rate);
    return true;
}
