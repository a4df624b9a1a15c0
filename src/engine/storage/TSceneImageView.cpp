/*
 * Points element 0 at another scene image for the lifetime of an object and puts everything back
 * in the destructor. Both constructors save the old address, redirect it and call Apply for the
 * flags. Nested views must end in reverse order, since each restores the state it found.
 */
#include "TSceneImageView.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"

TSceneImageView::TSceneImageView(CMixerMemory& memory, uint16_t number, Flags flags) : mMemory(memory) {
    mElement0 = memory.GetElement(0);
    if (mElement0 == nullptr) {
        mResult = kMemNotAvailable;
        return;
    }
    mSavedAddress = mElement0->GetSceneAlternativeAddress();
    mResult = mElement0->SetSceneAlternativeAddressForScene(number);
    if (mResult != kMemOk) {
        // Undoes the failed redirection here, because the null mElement0 makes the destructor do
        // nothing.
        mElement0->SetSceneAlternativeAddress(mSavedAddress, false);
        mElement0 = nullptr;
        return;
    }
    Apply(flags);
}

TSceneImageView::TSceneImageView(CMixerMemory& memory, uint8_t* image, Flags flags) : mMemory(memory) {
    mElement0 = memory.GetElement(0);
    if (mElement0 == nullptr || image == nullptr) {
        mResult = kMemNotAvailable;
        mElement0 = nullptr;
        return;
    }
    mSavedAddress = mElement0->GetSceneAlternativeAddress();
    // The address has to point past the header, at the scene data itself.
    mElement0->SetSceneAlternativeAddress(image + HeaderSize(memory), false);
    Apply(flags);
}

void TSceneImageView::Apply(Flags flags) {
    mApplied = flags;
    // All three states are saved before any is changed; the destructor resets just those whose
    // flag was set.
    mSavedForce = mElement0->GetForceCurrent();
    mSavedRecalling = mElement0->GetRecalling();
    mSavedCallbacks = mMemory.GetCallbackEnable();
    if (flags.forceCurrent)
        mElement0->SetForceCurrent(true);
    if (flags.recalling)
        mElement0->SetRecalling(true);
    if (flags.callbacksOff)
        mMemory.SetCallbackEnable(false);
}

TSceneImageView::~TSceneImageView() {
    if (mElement0 == nullptr)
        return;
    if (mApplied.callbacksOff)
        mMemory.SetCallbackEnable(mSavedCallbacks);
    if (mApplied.recalling)
        mElement0->SetRecalling(mSavedRecalling);
    if (mApplied.forceCurrent)
        mElement0->SetForceCurrent(mSavedForce);
    mElement0->SetSceneAlternativeAddress(mSavedAddress, false);
}

// Adds up the size of one channel of each header element. Elements without channels are skipped,
// which also avoids a division by zero.
uint32_t TSceneImageView::HeaderSize(CMixerMemory& memory) {
    uint32_t header = 0;
    for (uint32_t i = elem::kBackupLibraryTitle; i <= elem::kBackupLibraryExtra; ++i) {
        const CElement* e = memory.GetElement(i);
        if (e && e->GetNumChannels())
            header += e->GetDataSize() / e->GetNumChannels();
    }
    return header;
}
