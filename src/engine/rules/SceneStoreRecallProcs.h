#pragma once
// What makes a scene store and recall behave like the console's: recall safe and focus recall,
// tracking recall of faders, cue and indicator housekeeping, pair consistency, the active-on
// states, and the fix-ups of scene 0 on the K9RX-48ES.

#include "ProcTypes.h"
#include "RecallTables.h"
#include "Scene0ModelProcs.h"

#include <cstdint>

class CElement;

void ScenePreStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void ScenePostStoreProc(CElement** el, LibParamRec* rec, uint32_t mask);
void ScenePreRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe);
void ScenePostRecallProc(CElement** el, LibParamRec* rec, uint32_t mask, bool undo, bool applySafe);

// The active-on state of every input, mix, matrix and stereo channel into its backup.
void SetActiveOn(CElement** el, uint32_t mask);

// The rows come from the generated recall tables.
using TTrackingRow = TRecallTrackingRow;
using TCueRow = TRecallCueRow;

void TrackingFaderJob(CElement** el, LibParamRec* rec, const TTrackingRow& row, uint32_t mask);
void FaderCueReleaseJob(CElement** el, const TCueRow& row, uint32_t mask);
void ResetKeyInCueIfNotApplicable(CElement** el, uint32_t mask);
void CopyCueOnToAnother(CElement** el, uint32_t cueElement, uint32_t pairElement, uint32_t mask);
void CopyFadingParams(CElement** el, uint32_t mask);
// The fader position whose level is `level`, else the highest one below it; never below 0.
int32_t SerachFromFaderTable(const int16_t* table, int32_t level);

constexpr uint32_t kNumOmniOuts = 32;
constexpr uint32_t kSceneImageSize = 14856;
constexpr uint32_t kSceneOmniOutOffset = 14372;
void Scene0PostRecallSub(CElement** el, uint32_t mask, bool allPorts, bool skipES);
void PatchOutOmniOutSrcAdjustForES(CElement** el, uint32_t mask, bool allPorts);
int16_t ModifyScene0DataForES(uint8_t* image, uint32_t* size);
const uint8_t* GetOmniOutDefaultTable_ES();

// What the libraries reach of the scene-0 fix-ups.
TScene0ModelProcs Scene0ModelProcsOfRules();

// Reads the recalled scene's values of one parameter for all channels: through the scene library
// for a numbered entry, from the record's image for a recall from a buffer. 0 on success.
int16_t ReadRecalledColumn(CElement** el, const LibParamRec* rec, uint32_t element, uint32_t param,
                           uint8_t* buffer, uint32_t length);
