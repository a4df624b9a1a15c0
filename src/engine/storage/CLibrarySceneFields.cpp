// Scene header fields (patch and head-amp links, comment, MIDI message, time stamp, GPI
// outputs, remote transport) read and written on a stored scene, on the current scene (number
// 0xFFFF) and on a free scene image held by the caller (the Buffer forms).
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TSceneImageView.h"

#include <cstring>

namespace {

// The longest comment in bytes, terminator not counted. The setters accept exactly 32 bytes
// without a closing zero, while GetBufferComment clears and terminates 33 bytes of the caller's
// buffer.
constexpr uint32_t kCommentLength = 32;
// Each word sits on its own channel of the MIDI message element, so this is both the channel loop
// bound and the number of words a caller's array must hold.
constexpr uint32_t kMIDIMessageWords = 20;
// The time stamp is handled as six separate bytes, one per element channel. No code here
// interprets or range-checks them.
constexpr uint32_t kDateTimeBytes = 6;

// Each LinkField ties together the element that stores the link, the library whose size bounds the
// link number, and the callback raised after a stored scene changes. The shared link methods take
// everything specific to one kind of link from here, so a new kind needs a new constant and thin
// wrappers.
constexpr LinkField kInPatchLink{elem::kSceneInPatchLink, library::kInputPatch, kCallbackLibInPatch};
constexpr LinkField kOutPatchLink{elem::kSceneOutPatchLink, library::kOutputPatch, kCallbackLibOutPatch};
constexpr LinkField kHALinkField{elem::kSceneHALink, library::kHeadAmp, kCallbackLibHALink};

namespace link = param::kSceneInPatchLink;

// Flags for the stored-scene views opened by SetLinkField and SetRemoteTransport. They differ from
// ForceFlags only in recalling, so a change here affects those two setters and none of the
// getters.
TSceneImageView::Flags RecallingFlags() {
    TSceneImageView::Flags f;
    f.forceCurrent = true;
    f.recalling = true;
    return f;
}

// Flags for the views through which the getters read a stored scene, also used by
// SetGPIOutControl. The Buffer forms use default flags instead.
TSceneImageView::Flags ForceFlags() {
    TSceneImageView::Flags f;
    f.forceCurrent = true;
    return f;
}

// Every write on a stored or free scene image goes through the element pipeline.
int16_t Write(CMixerMemory& m, uint32_t element, uint32_t channel, uint32_t param, int32_t value,
              uint32_t mask) {
    // The target is named by element only, never by scene number. Which data the value lands in
    // therefore depends on whether a TSceneImageView is open at the time of the call: with none
    // open it goes to the current scene.
    CElement* e = m.GetElement(element);
    if (e == nullptr)
        return kMemNotAvailable;
    // The result of SetIndParamAndDirty separates a changed value from an unchanged one. Callers
    // of this helper need only success or failure, so kMemSameParam is folded into kMemOk. Without
    // that, WriteMIDIMessage would stop at the first word that already had the wanted value.
    const int16_t r = e->SetIndParamAndDirty(channel, param, value, mask, 0);
    return r == kMemSameParam ? static_cast<int16_t>(kMemOk) : r;
}

// Depends on an open view in the same way as Write. A missing element reads as 0, which a caller
// cannot tell from a stored 0.
int32_t Read(CMixerMemory& m, uint32_t element, uint32_t channel, uint32_t param) {
    CElement* e = m.GetElement(element);
    return e ? e->GetIndParamCore(channel, param) : 0;
}

// For results that come straight from the library's SetIndParam. Those do not pass through Write,
// so kMemSameParam is still present and has to count as success.
bool SameOrOk(int16_t r) {
    return r == kMemOk || r == kMemSameParam;
}

} // namespace

// ---- links ----

int16_t CLibraryBase::SetLinkField(const LinkField& field, uint16_t number, uint16_t patch, bool on,
                                   uint32_t mask) {
    // Shared body of SetInPatch, SetOutPatch and SetHALink. All three link elements are addressed
    // with the parameter ids of the in-patch link, through the link alias, so their on and number
    // parameters must keep the same ids.
    if (!HasSceneImages())
        return kMemNotAvailable;
    // The current scene number is excluded first because it is a marker rather than a slot, so the
    // preset test does not apply to it.
    if (number != kLibCurrentNumber && IsPreset(number))
        return kMemReadOnly;
    // A link names an entry of the linked library, or the number just past its last.
    CLibraryBase* linked = mMemory->GetLibrary(field.library);
    // With a highest entry of 100, link numbers 0 to 101 pass and 102 is refused. The limit comes
    // from the linked library, not from this scene library.
    if (linked == nullptr || patch > linked->GetLibNumMax() + 1)
        return kMemOutOfRange;
    // This has to come before the range test below, which would reject 0xFFFF as a slot number.
    // The current scene is written directly: this branch opens no view, stores no checksum and
    // raises no library callback.
    if (number == kLibCurrentNumber) {
        Write(*mMemory, field.element, 0, link::kLinkOn, on ? 1 : 0, mask);
        Write(*mMemory, field.element, 0, link::kLinkNo, patch, mask);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    {
        // While this view is alive, the element writes below go to the stored scene instead of the
        // current one. The braces matter: they end the view before the callback is raised.
        TSceneImageView view(*mMemory, number, RecallingFlags());
        // Must be tested before any write. Write cannot tell whether the view took hold, so going
        // on after a failure could put the values somewhere other than the stored scene.
        if (view.Result() != kMemOk)
            return view.Result();
        Write(*mMemory, field.element, 0, link::kLinkOn, on ? 1 : 0, mask);
        Write(*mMemory, field.element, 0, link::kLinkNo, patch, mask);
        // Has to follow both writes, since a checksum taken earlier would not cover the new link
        // values.
        SetCheckSum(number);
    }
    // Raised after the view has closed, so a listener that reads elements does not do so through
    // this scene's image. It receives the library index, the scene number, the on state and the
    // link number.
    mMemory->RaiseCallback(field.callback, mask, mIndex, number, on ? 1u : 0u, patch);
    return kMemOk;
}

// Shared body of the three link getters. Either output may be null if the caller does not want it.
// Both are cleared before any check, so each error return leaves 0 and false rather than stale
// values.
int16_t CLibraryBase::GetLinkField(const LinkField& field, uint16_t number, uint16_t* patch, bool* on) {
    if (patch)
        *patch = 0;
    if (on)
        *on = false;
    if (!HasSceneImages())
        return kMemNotAvailable;
    // One reader serves both cases: called with no view open it returns the current scene's link,
    // and called under the view below it returns the stored scene's.
    auto read = [&] {
        if (patch)
            *patch = static_cast<uint16_t>(Read(*mMemory, field.element, 0, link::kLinkNo));
        if (on)
            *on = Read(*mMemory, field.element, 0, link::kLinkOn) != 0;
    };
    if (number == kLibCurrentNumber) {
        read();
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    // Stays open until the method returns, so the values are copied to the caller before the
    // elements are released from the stored scene.
    TSceneImageView view(*mMemory, number, ForceFlags());
    if (view.Result() != kMemOk)
        return view.Result();
    read();
    return kMemOk;
}

// Works on an image the caller owns, so there is no scene number, no preset check and no callback,
// and the writes carry a mask of 0. The linked library still bounds the link number as in
// SetLinkField.
int16_t CLibraryBase::SetBufferLinkField(const LinkField& field, uint8_t* image, uint32_t length,
                                         uint16_t patch, bool on) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    // The image must hold at least one full slot. A longer buffer is accepted, but only its first
    // mSlotSize bytes count as the scene, as the checksum call below shows.
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    CLibraryBase* linked = mMemory->GetLibrary(field.library);
    if (linked == nullptr || patch > linked->GetLibNumMax() + 1)
        return kMemOutOfRange;
    {
        // The scope closes the view before the checksum is computed over the raw image bytes. Keep
        // that order when adding fields.
        TSceneImageView view(*mMemory, image, TSceneImageView::Flags{});
        Write(*mMemory, field.element, 0, link::kLinkOn, on ? 1 : 0, 0);
        Write(*mMemory, field.element, 0, link::kLinkNo, patch, 0);
    }
    mem_StoreCheckSumLong(image, mSlotSize);
    return kMemOk;
}

int16_t CLibraryBase::GetBufferLinkField(const LinkField& field, const uint8_t* image, uint32_t length,
                                         uint16_t* patch, bool* on) {
    if (patch)
        *patch = 0;
    if (on)
        *on = false;
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    // The view takes a writable pointer, hence the cast. This method itself issues only reads
    // through it.
    TSceneImageView view(*mMemory, const_cast<uint8_t*>(image), TSceneImageView::Flags{});
    if (patch)
        *patch = static_cast<uint16_t>(Read(*mMemory, field.element, 0, link::kLinkNo));
    if (on)
        *on = Read(*mMemory, field.element, 0, link::kLinkOn) != 0;
    return kMemOk;
}

// The twelve link methods from here to GetBufferHALink only choose a LinkField constant. Checks,
// checksum handling and callbacks belong in the four shared methods, so that the three kinds of
// link stay alike.
int16_t CLibraryBase::SetInPatch(uint16_t number, uint16_t patch, bool on, uint32_t mask) {
    return SetLinkField(kInPatchLink, number, patch, on, mask);
}

int16_t CLibraryBase::GetInPatch(uint16_t number, uint16_t* patch, bool* on) {
    return GetLinkField(kInPatchLink, number, patch, on);
}

int16_t CLibraryBase::SetBufferInPatch(uint8_t* image, uint32_t length, uint16_t patch, bool on) {
    return SetBufferLinkField(kInPatchLink, image, length, patch, on);
}

int16_t CLibraryBase::GetBufferInPatch(const uint8_t* image, uint32_t length, uint16_t* patch, bool* on) {
    return GetBufferLinkField(kInPatchLink, image, length, patch, on);
}

int16_t CLibraryBase::SetOutPatch(uint16_t number, uint16_t patch, bool on, uint32_t mask) {
    return SetLinkField(kOutPatchLink, number, patch, on, mask);
}

int16_t CLibraryBase::GetOutPatch(uint16_t number, uint16_t* patch, bool* on) {
    return GetLinkField(kOutPatchLink, number, patch, on);
}

int16_t CLibraryBase::SetBufferOutPatch(uint8_t* image, uint32_t length, uint16_t patch, bool on) {
    return SetBufferLinkField(kOutPatchLink, image, length, patch, on);
}

int16_t CLibraryBase::GetBufferOutPatch(const uint8_t* image, uint32_t length, uint16_t* patch, bool* on) {
    return GetBufferLinkField(kOutPatchLink, image, length, patch, on);
}

// Here patch is a head-amp library entry: kHALinkField makes the shared code check it against that
// library's size.
int16_t CLibraryBase::SetHALink(uint16_t number, uint16_t patch, bool on, uint32_t mask) {
    return SetLinkField(kHALinkField, number, patch, on, mask);
}

int16_t CLibraryBase::GetHALink(uint16_t number, uint16_t* patch, bool* on) {
    return GetLinkField(kHALinkField, number, patch, on);
}

int16_t CLibraryBase::SetBufferHALink(uint8_t* image, uint32_t length, uint16_t patch, bool on) {
    return SetBufferLinkField(kHALinkField, image, length, patch, on);
}

int16_t CLibraryBase::GetBufferHALink(const uint8_t* image, uint32_t length, uint16_t* patch, bool* on) {
    return GetBufferLinkField(kHALinkField, image, length, patch, on);
}

// ---- comment ----

int16_t CLibraryBase::SetComment(uint16_t number, const char* text, uint32_t length, uint32_t mask,
                                 int source) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (number != kLibCurrentNumber && IsPreset(number))
        return kMemReadOnly;
    // A length of 0 is valid and blanks the comment, but text must still be non-null. 32 is the
    // largest accepted length and 33 is refused, which keeps the copy below inside padded.
    if (text == nullptr || length > kCommentLength)
        return kMemOutOfRange;
    // The zero fill matters because the whole range from kComment1 to kComment8 is written every
    // time. Storing "ABC" gives 3 letters and 29 zeros, so no tail of a longer old comment
    // survives. With 32 bytes of text there is no terminator in the array.
    char padded[kCommentLength] = {};
    std::memcpy(padded, text, length);
    namespace cp = param::kSceneComment;
    if (number == kLibCurrentNumber) {
        // The current scene's comment goes straight to the element, and the element's own result
        // is returned. The source argument is passed on in both this and the stored case.
        CElement* e = mMemory->GetElement(elem::kSceneComment);
        return e ? e->SetString(0, cp::kComment1, cp::kComment8, padded, mask, source)
                 : static_cast<int16_t>(kMemNotAvailable);
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    // The library's SetString takes the scene number itself, so no view is opened here, unlike in
    // SetLinkField.
    const int16_t r =
        SetString(number, elem::kSceneComment, 0, cp::kComment1, cp::kComment8, padded, mask, false, source);
    // A refused comment is not announced: nothing changed.
    if (r == kMemOk)
        mMemory->RaiseCallback(kCallbackLibComment, mask, mIndex, number);
    return r;
}

int16_t CLibraryBase::GetComment(uint16_t number, char* text) {
    // The text pointer is mandatory, unlike the outputs of the link getters. Clearing the first
    // byte next means that the early error returns leave an empty string.
    if (text == nullptr)
        return kMemOutOfRange;
    text[0] = 0;
    if (!HasSceneImages())
        return kMemNotAvailable;
    namespace cp = param::kSceneComment;
    if (number == kLibCurrentNumber) {
        CElement* e = mMemory->GetElement(elem::kSceneComment);
        return e ? e->GetString(0, cp::kComment1, cp::kComment8, text)
                 : static_cast<int16_t>(kMemNotAvailable);
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    return GetString(number, elem::kSceneComment, 0, cp::kComment1, cp::kComment8, text);
}

int16_t CLibraryBase::SetBufferComment(uint8_t* image, uint32_t length, const char* text,
                                       uint32_t textLength) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    if (text == nullptr || textLength > kCommentLength)
        return kMemOutOfRange;
    char padded[kCommentLength] = {};
    std::memcpy(padded, text, textLength);
    namespace cp = param::kSceneComment;
    // This value is what the caller gets if the comment element does not exist.
    int16_t r = kMemNotAvailable;
    {
        TSceneImageView view(*mMemory, image, TSceneImageView::Flags{});
        if (CElement* e = mMemory->GetElement(elem::kSceneComment))
            r = e->SetString(0, cp::kComment1, cp::kComment8, padded, 0, 0);
    }
    // Runs whatever SetString returned, so the image leaves with a checksum matching its bytes
    // even when the comment was refused. The caller must look at the result to know whether the
    // text was stored.
    mem_StoreCheckSumLong(image, mSlotSize);
    return r;
}

int16_t CLibraryBase::GetBufferComment(const uint8_t* image, uint32_t length, char* text) {
    if (text == nullptr)
        return kMemOutOfRange;
    // The caller must supply 33 bytes, 32 for the text and one for the terminator. Clearing
    // happens before the image is checked, so a short or null image yields an empty string.
    std::memset(text, 0, kCommentLength + 1);
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    namespace cp = param::kSceneComment;
    int16_t r = kMemNotAvailable;
    {
        TSceneImageView view(*mMemory, const_cast<uint8_t*>(image), TSceneImageView::Flags{});
        if (CElement* e = mMemory->GetElement(elem::kSceneComment))
            r = e->GetString(0, cp::kComment1, cp::kComment8, text);
    }
    // A comment that fills all 32 bytes may carry no terminator of its own, so index 32 is forced
    // to zero after the read.
    text[kCommentLength] = 0;
    return r;
}

// ---- MIDI message ----

namespace {

namespace mm = param::kSceneMIDIMessage;
namespace mt = param::kSceneMIDITx;

// Writes to whichever scene is in effect: the current one, or a free image under an open view. It
// stops at the first failure without undoing anything: if channel 5 fails, words 0 to 4 stay
// written and the transmit flag keeps its old value.
int16_t WriteMIDIMessage(CMixerMemory& m, const uint16_t* words, bool transmit, uint32_t mask) {
    for (uint32_t ch = 0; ch < kMIDIMessageWords; ++ch) {
        const int16_t r = Write(m, elem::kSceneMIDIMessage, ch, mm::kMIDIMessage, words[ch], mask);
        if (r != kMemOk)
            return r;
    }
    return Write(m, elem::kSceneMIDITx, 0, mt::kMIDITxOn, transmit ? 1 : 0, mask);
}

// The words array must have room for 20 entries and is not tested for null here, so callers check
// it first. The transmit pointer may be null.
void ReadMIDIMessage(CMixerMemory& m, uint16_t* words, bool* transmit) {
    for (uint32_t ch = 0; ch < kMIDIMessageWords; ++ch)
        words[ch] = static_cast<uint16_t>(Read(m, elem::kSceneMIDIMessage, ch, mm::kMIDIMessage));
    if (transmit)
        *transmit = Read(m, elem::kSceneMIDITx, 0, mt::kMIDITxOn) != 0;
}

} // namespace

int16_t CLibraryBase::SetMIDIMessage(uint16_t number, const uint16_t* words, bool transmit, uint32_t mask) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (number != kLibCurrentNumber && IsPreset(number))
        return kMemReadOnly;
    if (words == nullptr)
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        WriteMIDIMessage(*mMemory, words, transmit, mask);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    // A stored scene is written word by word through the library's SetIndParam, which takes the
    // scene number, so no view is needed. A failure returns at once: earlier words remain changed,
    // and the callback below is not raised.
    for (uint32_t ch = 0; ch < kMIDIMessageWords; ++ch) {
        const int16_t r =
            SetIndParam(number, elem::kSceneMIDIMessage, ch, mm::kMIDIMessage, words[ch], mask, false, 0);
        if (!SameOrOk(r))
            return r;
    }
    const int16_t r =
        SetIndParam(number, elem::kSceneMIDITx, 0, mt::kMIDITxOn, transmit ? 1 : 0, mask, false, 0);
    if (!SameOrOk(r))
        return r;
    // The callback carries the message size in bytes, 20 words * 2 = 40, and the transmit flag,
    // but not the words. A listener that needs them has to read them back.
    mMemory->RaiseCallback(kCallbackLibMIDIMessage, mask, mIndex, number, kMIDIMessageWords * 2,
                           transmit ? 1u : 0u);
    return kMemOk;
}

int16_t CLibraryBase::GetMIDIMessage(uint16_t number, uint16_t* words, bool* transmit) {
    // The clearing comes before the checks, so on an error a non-null array holds 20 zero words
    // and transmit is false.
    if (words)
        std::memset(words, 0, kMIDIMessageWords * sizeof(uint16_t));
    if (transmit)
        *transmit = false;
    if (!HasSceneImages())
        return kMemNotAvailable;
    // The words are mandatory even if the caller wants only the transmit flag. With words null the
    // flag is reported as false along with kMemOutOfRange, whatever the scene holds.
    if (words == nullptr)
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        ReadMIDIMessage(*mMemory, words, transmit);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    TSceneImageView view(*mMemory, number, ForceFlags());
    if (view.Result() != kMemOk)
        return view.Result();
    ReadMIDIMessage(*mMemory, words, transmit);
    return kMemOk;
}

// Unlike the other Buffer setters, which write with a mask of 0, this one passes the caller's mask
// on to the element writes.
int16_t CLibraryBase::SetBufferMIDIMessage(uint8_t* image, uint32_t length, const uint16_t* words,
                                           bool transmit, uint32_t mask) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    if (words == nullptr)
        return kMemOutOfRange;
    int16_t r;
    {
        TSceneImageView view(*mMemory, image, TSceneImageView::Flags{});
        r = WriteMIDIMessage(*mMemory, words, transmit, mask);
    }
    // The checksum is stored even if WriteMIDIMessage stopped partway, so it covers the words that
    // did get written. The write result is returned afterwards.
    mem_StoreCheckSumLong(image, mSlotSize);
    return r;
}

int16_t CLibraryBase::GetBufferMIDIMessage(const uint8_t* image, uint32_t length, uint16_t* words,
                                           bool* transmit) {
    if (words)
        std::memset(words, 0, kMIDIMessageWords * sizeof(uint16_t));
    if (transmit)
        *transmit = false;
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    if (words == nullptr)
        return kMemOutOfRange;
    TSceneImageView view(*mMemory, const_cast<uint8_t*>(image), TSceneImageView::Flags{});
    ReadMIDIMessage(*mMemory, words, transmit);
    return kMemOk;
}

// ---- date and time ----

namespace {

namespace dt = param::kSceneDateTime;

// Like WriteMIDIMessage, it relies on the caller to have opened a view if the target is not the
// current scene. The record must hold six bytes and is not checked for null here.
void WriteDateTime(CMixerMemory& m, const uint8_t* record, uint32_t mask) {
    for (uint32_t ch = 0; ch < kDateTimeBytes; ++ch)
        Write(m, elem::kSceneDateTime, ch, dt::kDateTime, record[ch], mask);
}

void ReadDateTime(CMixerMemory& m, uint8_t* record) {
    for (uint32_t ch = 0; ch < kDateTimeBytes; ++ch)
        record[ch] = static_cast<uint8_t>(Read(m, elem::kSceneDateTime, ch, dt::kDateTime));
}

} // namespace

int16_t CLibraryBase::SetDateTime(uint16_t number, const uint8_t* record, uint32_t mask) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (record == nullptr)
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        WriteDateTime(*mMemory, record, mask);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    for (uint32_t ch = 0; ch < kDateTimeBytes; ++ch)
        SetIndParam(number, elem::kSceneDateTime, ch, dt::kDateTime, record[ch], mask, false, 0);
    // The six bytes travel in two callback arguments, three in each, the first byte highest. A
    // record of 1, 2, 3, 4, 5, 6 arrives as 0x010203 and 0x040506.
    mMemory->RaiseCallback(kCallbackLibDateTime, mask, mIndex, number,
                           (uint32_t(record[0]) << 16) | (uint32_t(record[1]) << 8) | record[2],
                           (uint32_t(record[3]) << 16) | (uint32_t(record[4]) << 8) | record[5]);
    return kMemOk;
}

int16_t CLibraryBase::GetDateTime(uint16_t number, uint8_t* record) {
    // Clearing ahead of the checks gives the caller six zero bytes on every error return, provided
    // the pointer is not null.
    if (record)
        std::memset(record, 0, kDateTimeBytes);
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (record == nullptr)
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        ReadDateTime(*mMemory, record);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    TSceneImageView view(*mMemory, number, ForceFlags());
    if (view.Result() != kMemOk)
        return view.Result();
    ReadDateTime(*mMemory, record);
    return kMemOk;
}

int16_t CLibraryBase::SetBufferDateTime(uint8_t* image, uint32_t length, const uint8_t* record) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    if (record == nullptr)
        return kMemOutOfRange;
    {
        // The bytes reach the caller's image only while this view exists, and the checksum after
        // the block then covers them.
        TSceneImageView view(*mMemory, image, TSceneImageView::Flags{});
        WriteDateTime(*mMemory, record, 0);
    }
    mem_StoreCheckSumLong(image, mSlotSize);
    return kMemOk;
}

int16_t CLibraryBase::GetBufferDateTime(const uint8_t* image, uint32_t length, uint8_t* record) {
    if (record)
        std::memset(record, 0, kDateTimeBytes);
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    if (record == nullptr)
        return kMemOutOfRange;
    TSceneImageView view(*mMemory, const_cast<uint8_t*>(image), TSceneImageView::Flags{});
    ReadDateTime(*mMemory, record);
    return kMemOk;
}

// ---- GPI outputs ----

namespace {

namespace gp = param::kSceneGPIOut;

} // namespace

int16_t CLibraryBase::SetGPIOutControl(uint16_t number, uint16_t port, int32_t value, uint32_t mask) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (number != kLibCurrentNumber && IsPreset(number))
        return kMemReadOnly;
    // The element is fetched before any view is opened, only to learn how many ports exist. With 8
    // channels, ports 0 to 7 pass. A missing element is reported as kMemOutOfRange here, not as
    // kMemNotAvailable.
    CElement* e = mMemory->GetElement(elem::kSceneGPIOut);
    // Port and value are validated ahead of the scene number, for the current scene too. The value
    // may be anything from 0 up to and including the parameter's maximum.
    if (e == nullptr || port >= e->GetNumChannels() || value < 0 ||
        value > ParamMax(elem::kSceneGPIOut, gp::kGPIOut))
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        Write(*mMemory, elem::kSceneGPIOut, port, gp::kGPIOut, value, mask);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    {
        TSceneImageView view(*mMemory, number, ForceFlags());
        if (view.Result() != kMemOk)
            return view.Result();
        Write(*mMemory, elem::kSceneGPIOut, port, gp::kGPIOut, value, mask);
        SetCheckSum(number);
    }
    // The port and the new value are both sent, so a listener can update one output without
    // reading the scene. The cast loses nothing because negative values were refused above.
    mMemory->RaiseCallback(kCallbackLibGPIOutControl, mask, mIndex, number, port,
                           static_cast<uint32_t>(value));
    return kMemOk;
}

int16_t CLibraryBase::GetGPIOutControl(uint16_t number, uint16_t port, int32_t* value) {
    if (value)
        *value = 0;
    if (!HasSceneImages())
        return kMemNotAvailable;
    CElement* e = mMemory->GetElement(elem::kSceneGPIOut);
    // The port check applies to the current scene as well. The value has been set to 0 by then, so
    // a bad port gives 0 together with the error code.
    if (value == nullptr || e == nullptr || port >= e->GetNumChannels())
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        *value = Read(*mMemory, elem::kSceneGPIOut, port, gp::kGPIOut);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    TSceneImageView view(*mMemory, number, ForceFlags());
    if (view.Result() != kMemOk)
        return view.Result();
    *value = Read(*mMemory, elem::kSceneGPIOut, port, gp::kGPIOut);
    return kMemOk;
}

int16_t CLibraryBase::SetBufferGPIOutControl(uint8_t* image, uint32_t length, uint16_t port, int32_t value) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    CElement* e = mMemory->GetElement(elem::kSceneGPIOut);
    if (e == nullptr || port >= e->GetNumChannels() || value < 0 ||
        value > ParamMax(elem::kSceneGPIOut, gp::kGPIOut))
        return kMemOutOfRange;
    {
        // Port and value were checked before this point, so a refused call leaves the image and
        // its checksum untouched.
        TSceneImageView view(*mMemory, image, TSceneImageView::Flags{});
        Write(*mMemory, elem::kSceneGPIOut, port, gp::kGPIOut, value, 0);
    }
    mem_StoreCheckSumLong(image, mSlotSize);
    return kMemOk;
}

int16_t CLibraryBase::GetBufferGPIOutControl(const uint8_t* image, uint32_t length, uint16_t port,
                                             int32_t* value) {
    if (value)
        *value = 0;
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    CElement* e = mMemory->GetElement(elem::kSceneGPIOut);
    if (value == nullptr || e == nullptr || port >= e->GetNumChannels())
        return kMemOutOfRange;
    TSceneImageView view(*mMemory, const_cast<uint8_t*>(image), TSceneImageView::Flags{});
    *value = Read(*mMemory, elem::kSceneGPIOut, port, gp::kGPIOut);
    return kMemOk;
}

// ---- remote transport ----

namespace {

namespace rt = param::kSceneRemoteTransport;

// Both values live on channel 0 of one element as separate parameters. No range check happens
// here: the two setters test the pair first.
void WriteRemote(CMixerMemory& m, int32_t assign, int32_t transport, uint32_t mask) {
    Write(m, elem::kSceneRemoteTransport, 0, rt::kRemoteAssign, assign, mask);
    Write(m, elem::kSceneRemoteTransport, 0, rt::kRemoteTransport, transport, mask);
}

// Either pointer may be null and is then skipped, so a caller can ask for just one of the two
// values.
void ReadRemote(CMixerMemory& m, int32_t* assign, int32_t* transport) {
    if (assign)
        *assign = Read(m, elem::kSceneRemoteTransport, 0, rt::kRemoteAssign);
    if (transport)
        *transport = Read(m, elem::kSceneRemoteTransport, 0, rt::kRemoteTransport);
}

} // namespace

int16_t CLibraryBase::SetRemoteTransport(uint16_t number, int32_t assign, int32_t transport, uint32_t mask) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (number != kLibCurrentNumber && IsPreset(number))
        return kMemReadOnly;
    // Both values are tested before either is written, so an invalid transport cannot leave a new
    // assign stored beside the old transport. The limits are inclusive and apply to the current
    // scene too.
    if (assign < 0 || transport < 0 || assign > ParamMax(elem::kSceneRemoteTransport, rt::kRemoteAssign) ||
        transport > ParamMax(elem::kSceneRemoteTransport, rt::kRemoteTransport))
        return kMemOutOfRange;
    if (number == kLibCurrentNumber) {
        WriteRemote(*mMemory, assign, transport, mask);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    {
        TSceneImageView view(*mMemory, number, RecallingFlags());
        if (view.Result() != kMemOk)
            return view.Result();
        // Both parameters go in under one view and one checksum update, and a single callback then
        // reports the pair.
        WriteRemote(*mMemory, assign, transport, mask);
        SetCheckSum(number);
    }
    mMemory->RaiseCallback(kCallbackLibRemoteTransport, mask, mIndex, number, static_cast<uint32_t>(assign),
                           static_cast<uint32_t>(transport));
    return kMemOk;
}

int16_t CLibraryBase::GetRemoteTransport(uint16_t number, int32_t* assign, int32_t* transport) {
    // The outputs are optional and zeroed first. A returned 0 is therefore meaningful only
    // together with kMemOk.
    if (assign)
        *assign = 0;
    if (transport)
        *transport = 0;
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (number == kLibCurrentNumber) {
        ReadRemote(*mMemory, assign, transport);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    TSceneImageView view(*mMemory, number, ForceFlags());
    if (view.Result() != kMemOk)
        return view.Result();
    ReadRemote(*mMemory, assign, transport);
    return kMemOk;
}

int16_t CLibraryBase::SetBufferRemoteTransport(uint8_t* image, uint32_t length, int32_t assign,
                                               int32_t transport) {
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    if (assign < 0 || transport < 0 || assign > ParamMax(elem::kSceneRemoteTransport, rt::kRemoteAssign) ||
        transport > ParamMax(elem::kSceneRemoteTransport, rt::kRemoteTransport))
        return kMemOutOfRange;
    {
        // As in the other Buffer setters, the view must end before the checksum is taken over the
        // image.
        TSceneImageView view(*mMemory, image, TSceneImageView::Flags{});
        WriteRemote(*mMemory, assign, transport, 0);
    }
    mem_StoreCheckSumLong(image, mSlotSize);
    return kMemOk;
}

int16_t CLibraryBase::GetBufferRemoteTransport(const uint8_t* image, uint32_t length, int32_t* assign,
                                               int32_t* transport) {
    if (assign)
        *assign = 0;
    if (transport)
        *transport = 0;
    if (!HasSceneImages())
        return kMemNotAvailable;
    if (image == nullptr || length < mSlotSize)
        return kMemBufferTooSmall;
    TSceneImageView view(*mMemory, const_cast<uint8_t*>(image), TSceneImageView::Flags{});
    ReadRemote(*mMemory, assign, transport);
    return kMemOk;
}

// ---- recall-safe master: not kept in scenes of this console ----

int16_t CLibraryBase::SetRecallSafeMaster(uint16_t, bool, uint32_t) {
    // No argument is looked at, so the answer is the same for the current scene, a stored scene or
    // a number out of range.
    return kMemNotAvailable;
}

// The output is still cleared, so a caller that ignores the result sees off rather than an
// uninitialised value.
int16_t CLibraryBase::GetRecallSafeMaster(uint16_t, bool* on) {
    if (on)
        *on = false;
    return kMemNotAvailable;
}

// Same contract with a second output. Each pointer is tested separately and may be null.
int16_t CLibraryBase::GetRecallSafeMaster(uint16_t, bool* on, bool* mode) {
    if (on)
        *on = false;
    if (mode)
        *mode = false;
    return kMemNotAvailable;
}

// The image is neither changed nor given a new checksum, and its pointer and length are not
// examined.
int16_t CLibraryBase::SetBufferRecallSafeMaster(uint8_t*, uint32_t, bool) {
    return kMemNotAvailable;
}

int16_t CLibraryBase::GetBufferRecallSafeMaster(const uint8_t*, uint32_t, bool* on) {
    if (on)
        *on = false;
    return kMemNotAvailable;
}

// The image is not read, so a null or short one gives the same kMemNotAvailable instead of
// kMemBufferTooSmall.
int16_t CLibraryBase::GetBufferRecallSafeMaster(const uint8_t*, uint32_t, bool* on, bool* mode) {
    if (on)
        *on = false;
    if (mode)
        *mode = false;
    return kMemNotAvailable;
}
