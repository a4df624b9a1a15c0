#pragma once
// The compiled-in vocabulary of the effect units: types, parameter kinds, the display formatters,
// position and address conversions, the tempo arithmetic and the delay step conversions.

#include "FxVocabularyData.h"

#include <cstdint>
#include <string>

class IEffectStore;

namespace fx {

constexpr int kNumTypes = fxdata::kNumTypes;
constexpr int kFreeze = 41;
constexpr int kReverb51 = 43;
constexpr int kAutoPan51 = 45;
constexpr int kMBandDyna = 49;
constexpr int kComp51 = 50;
constexpr int kCompand51 = 51;
constexpr int kKnee41 = 52;
constexpr int kKnee41S = 53;
constexpr int kKnee43 = 54;
constexpr int kKnee43S = 55;
constexpr int kTone9 = 56;
constexpr int kReelPair = 57;
constexpr int kHalo7Hall = 58;
constexpr int kHalo7Plate = 60;
constexpr int kMBandComp = 61;
constexpr int kRoomEr = 62;
constexpr int kAutoDoppler = 63;
constexpr int kFldRotation = 64;

constexpr int kKindSync = 39;
constexpr int kKindSample = 142;
constexpr int kKindHalo7RevTime = 206;
constexpr int kNoPosition = 255;

inline bool validType(int type) {
    return type >= 0 && type < kNumTypes;
}
const fxdata::TypeRow* typeRow(int type);
// The kind at an address offset of a type, or -1.
int kindAt(int type, int offset);
const fxdata::KindRow* kindRow(int kind);
bool hasTempo(int type);
// The multi-band dynamics types, with their SOLO LOW / MID / HIGH switches.
bool hasDynSolo(int type);
bool isDoubleRate(int currentFs);
uint32_t freezeLimit(int currentFs);

// Names and configuration.
int typeName2Index(const char* name16, int* type, int* category);
int getTypeName(int type, char out[17]);
int getTypeName2(IEffectStore& store, int unit, char out[13]);
int getIOType(IEffectStore& store, int type, char out[9]);
int offeredIndex(int type); // 54 when not offered
int chkUsableFxType(int unit, int type);

// Formatting.
void tsmDecimal(int width, int decimals, char* text);
// Runs the formatter of a definition; `value` is the stored value plus the display offset.
int prmFunc(int32_t value, char out[9], const fxdata::KindRow& def, IEffectStore& store);
// The HALO-7 reverb time: needs the buffer's type and room size.
int prmFunc2(int32_t value, char out[9], const fxdata::KindRow& def, int type, int32_t roomSize);
// The display text of a stored value of `kind` (limited to the kind's maximum).
int displayText(int kind, uint32_t value, int type, int32_t roomSize, IEffectStore& store, char out[9]);
int getPrmMaxMinStr(int kind, int type, int selector, const char** out, bool maximum);

// Positions and addresses.
int dispToAdrOfs(int type, int position);
int cnvDispToAdrOfs(int type, int position, int* element, int* param);
int cnvAdrToDispPos(int type, int element, int param, int* first, int* second);
// Whether the address is an effect parameter word that the type shows at no position: the engine
// stores it nowhere, and the word keeps what it held whatever comes for it.
bool storedNowhere(int type, int element, int param);

// Tempo arithmetic.
int32_t bpmToDelay(int32_t bpm, int32_t baseBpm, int32_t baseDelay);
int32_t bpmToMod(int32_t bpm, int32_t baseBpm, int32_t baseValue);
int32_t noteToDelay(int32_t note, int32_t bpm);
int32_t noteToMod(int32_t note, int32_t bpm);
int32_t dlyToNote(int32_t delay, int32_t bpm);
int32_t modToNote(int32_t value, int32_t bpm);

// Delay steps: stored delays are hundredths of a millisecond.
int32_t paramToMsecStep(int32_t v, double* exact = nullptr);
int32_t paramToMeterStep(int32_t v, double* exact = nullptr);
int32_t paramToFeetStep(int32_t v, double* exact = nullptr);
int32_t paramToSampleStep(int32_t v, int32_t fs, double* exact = nullptr);
int32_t msecStepToParam(int32_t s);
int32_t meterStepToParam(int32_t s);
int32_t feetStepToParam(int32_t s);
int32_t sampleStepToParam(int32_t s, int32_t fs);

} // namespace fx
