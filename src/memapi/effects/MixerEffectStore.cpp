/*
 * Binds the effect code to the elements of a CMixerMemory and hooks the effect fix-ups into its
 * library callbacks. Every access looks its element up anew and gives a neutral answer when there
 * is none. fx_comnInit runs the power-on fix-ups through a store that may mark all planes, then
 * registers the two callbacks. Each callback builds a store of its own for the one call, on the
 * memory the callback names and with the planes its flags allow.
 */
#include "MixerEffectStore.h"

#include "CEffectDisp.h"
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "EffectHelpers.h"
#include "MemCallback.h"
#include "MemIds.h"

namespace {

constexpr int16_t kNoElement = -1;

// A recall the console made (one that sends nothing) ran the same fix-ups there: the words they move
// are not the editor's to send.
uint32_t planesOf(const CallbackParams& p) {
    return (p.flags & fxmask::kSend) != 0 ? fxmask::kAll : fxmask::kNoSend;
}

void recallCallback(const CallbackParams* p) {
    if (!p || !p->memory)
        return;
    MixerEffectStore store(p->memory, planesOf(*p));
    fx::scnRecall(store, p->kind, p->words[0], p->words[3]);
}

void pasteCallback(const CallbackParams* p) {
    if (!p || !p->memory)
        return;
    MixerEffectStore store(p->memory, planesOf(*p));
    fx::pasteFixups(store, p->kind, p->words[0], p->words[3]);
}

} // namespace

int32_t MixerEffectStore::get(int element, int ch, int param) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    return e ? e->GetIndParam(static_cast<uint32_t>(ch), static_cast<uint32_t>(param)) : 0;
}

// The planes of the store limit only the dirty marks: a bit of mask outside mPlanes is dropped,
// while the value itself is handed to the element in any case.
int16_t MixerEffectStore::set(int element, int ch, int param, int32_t value, uint32_t mask, int source) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    return e ? e->SetIndParamAndDirty(static_cast<uint32_t>(ch), static_cast<uint32_t>(param), value,
                                      mask & mPlanes, source)
             : kNoElement;
}

bool MixerEffectStore::dirty(int element, int ch, int param, uint32_t mask) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    // Asked with the caller's full mask, unlike the marking calls, so planes this store may not
    // mark can still be seen.
    return e && e->GetIndParamDirty(static_cast<uint32_t>(ch), static_cast<uint32_t>(param), mask, false);
}

int16_t MixerEffectStore::setDirty(int element, int ch, int param, uint32_t mask) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    return e ? e->SetIndParamDirty(static_cast<uint32_t>(ch), static_cast<uint32_t>(param), mask & mPlanes)
             : kNoElement;
}

int16_t MixerEffectStore::resetDirty(int element, int ch, int param, uint32_t mask) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    // Clearing is not limited to mPlanes either; the bound is on setting marks.
    return e ? e->ResetIndParamDirty(static_cast<uint32_t>(ch), static_cast<uint32_t>(param), mask)
             : kNoElement;
}

int32_t MixerEffectStore::maximum(int element, int ch, int param) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    // This getter takes the parameter before the channel, the reverse of its neighbours. Both are
    // uint32_t, so a swap would compile without a word.
    return e ? e->GetIndParamMax(static_cast<uint32_t>(param), static_cast<uint32_t>(ch)) : 0;
}

int32_t MixerEffectStore::initial(int element, int ch, int param) {
    CElement* e = mMemory->GetElement(static_cast<uint32_t>(element));
    return e ? e->GetIndParamDefault(static_cast<uint32_t>(ch), static_cast<uint32_t>(param)) : 0;
}

bool MixerEffectStore::redirect() {
    CElement* e = mMemory->GetElement(elem::kEffect);
    return e && e->GetRedirect();
}

// Answers the state before the call, so that a caller can put it back afterwards; false also
// stands for a missing effect element.
bool MixerEffectStore::setRecalling(bool on) {
    CElement* e = mMemory->GetElement(elem::kEffect);
    if (!e)
        return false;
    const bool was = e->GetRecalling();
    e->SetRecalling(on);
    return was;
}

bool MixerEffectStore::setEditFlagMask(bool on) {
    CElement* e = mMemory->GetElement(elem::kEffect);
    if (!e)
        return false;
    const bool was = e->GetEditFlagMask();
    e->SetEditFlagMask(on, false);
    return was;
}

bool MixerEffectStore::libraryValue(int entry, int param, int32_t* out) {
    CLibraryBase* lib = mMemory->GetLibrary(9);
    // A negative entry has to be refused before the cast below, which would turn -1 into entry
    // 65535.
    if (!lib || entry < 0)
        return false;
    return lib->ExtractIndParam(static_cast<uint16_t>(entry), elem::kEffect, static_cast<uint32_t>(param), 0,
                                out) == 0;
}

void fx_comnInit(CMixerMemory* memory) {
    if (!memory)
        return;
    MixerEffectStore store(memory);
    // The fix-ups run once directly, before any callback is registered.
    fx::comnFixups(store);
    // The callback stacks are per kind; the fix-ups pick their records by library or block number.
    CLibraryBase* scenes = memory->GetLibrary(0);
    CLibraryBase* effects = memory->GetLibrary(9);
    if (scenes) {
        scenes->SetCallbackProc(kCallbackLibRecall, 2, recallCallback);
        scenes->SetCallbackProc(kCallbackLibCurrentData, 2, recallCallback);
    }
    if (effects) {
        effects->SetCallbackProc(kCallbackLibRecall, 2, pasteCallback);
        effects->SetCallbackProc(kCallbackLibCurrentData, 2, pasteCallback);
        effects->SetCallbackProc(kCallbackCollectionCurrentData, 2, pasteCallback);
    }
}

std::unique_ptr<CEffectDisp> fx_displibInit(IEffectStore* store) {
    auto engine = std::make_unique<CEffectDisp>();
    // The engine is given the bare pointer and no ownership; the caller owns the engine that is
    // returned.
    engine->Initialize(store);
    return engine;
}
