#include "GetProcs.h"

#include "CElement.h"
#include "MemIds.h"
#include "MemResult.h"
#include "RuleAccess.h"

using namespace rules;

namespace {

// The backup fader and pan elements are views of the scene elements.
int16_t ReadSceneView(CElement** elements, ElemParamRec* rec, uint32_t sceneElement) {
    rec->value = Read(elements, sceneElement, rec->channel, rec->param);
    return kMemOk;
}

// The even bus of a pair reads the send of the bus before it.
int16_t ReadPairedSend(CElement** elements, ElemParamRec* rec, uint32_t pairElement) {
    if (rec->param < 3)
        return kMemOk;
    const uint32_t bus = (rec->param - 3) / 3;
    if (bus % 2 == 1 && Stored(elements, pairElement, bus, 0) == 1)
        rec->value = Read(elements, rec->element, rec->channel, rec->param - 3);
    return kMemOk;
}

// The highest input-patch source that is an input port: 56 inputs, 48 on the K9RX-48ES.
int32_t LastInputSource(CElement** elements) {
    return IsK9RX48ES(elements) ? 48 : 56;
}

} // namespace

int16_t BackupDCAFaderGetProc(CElement** elements, ElemParamRec* rec) {
    return ReadSceneView(elements, rec, elem::kDCAFader);
}

int16_t BackupInputFaderGetProc(CElement** elements, ElemParamRec* rec) {
    return ReadSceneView(elements, rec, elem::kInputFader);
}

int16_t BackupInputPanGetProc(CElement** elements, ElemParamRec* rec) {
    return ReadSceneView(elements, rec, elem::kInputPan);
}

int16_t BackupMatrixFaderGetProc(CElement** elements, ElemParamRec* rec) {
    return ReadSceneView(elements, rec, elem::kMatrixFader);
}

int16_t BackupMixFaderGetProc(CElement** elements, ElemParamRec* rec) {
    return ReadSceneView(elements, rec, elem::kMixFader);
}

int16_t BackupStereoFaderGetProc(CElement** elements, ElemParamRec* rec) {
    return ReadSceneView(elements, rec, elem::kStereoFader);
}

int16_t InputToMatrixPanGetProc(CElement**, ElemParamRec*) {
    return kMemOk;
}

int16_t InputToMixPanGetProc(CElement**, ElemParamRec*) {
    return kMemOk;
}

int16_t MonitorOutGetProc(CElement** elements, ElemParamRec* rec) {
    // Outputs from 67 on exist only on the K9RX-48ES.
    if (!IsK9RX48ES(elements) && rec->value >= 67)
        rec->value = 0;
    return kMemOk;
}

int16_t PatchInInsertGetProc(CElement** elements, ElemParamRec* rec) {
    if (rec->value <= LastInputSource(elements))
        rec->value = 0;
    return kMemOk;
}

int16_t ToMatrixGetProc(CElement** elements, ElemParamRec* rec) {
    static_assert(param::kMatrixPair::kPair == 0, "pair switches are parameter 0");
    return ReadPairedSend(elements, rec, elem::kMatrixPair);
}

int16_t ToMixGetProc(CElement** elements, ElemParamRec* rec) {
    static_assert(param::kMixPair::kPair == 0, "pair switches are parameter 0");
    return ReadPairedSend(elements, rec, elem::kMixPair);
}

int16_t TriggerParamGetProc(CElement** elements, ElemParamRec* rec) {
    // A momentary switch reads 1 while its change waits to be sent to the console.
    CElement* e = ElementAt(elements, rec->element);
    rec->value = (e && e->GetIndParamDirty(rec->channel, rec->param, 0x10, false)) ? 1 : 0;
    return kMemOk;
}

int16_t UndoStatusGetProc(CElement** elements, ElemParamRec* rec) {
    // No recall undo of a scene while a preview is shown.
    if (rec->channel == kLibScene &&
        Stored(elements, elem::kBackupKeySelect, 0, param::kBackupKeySelect::kKeySelectPreview) != 0)
        rec->value &= ~0x2;
    return kMemOk;
}
