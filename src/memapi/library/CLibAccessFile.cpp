/*
 * Offers the library access calls on a single entry image held in memory instead of on numbered
 * entries, so the entry number is ignored throughout. Store gathers the current settings into the
 * image, Recall applies them, and the field accessors edit or read the image through the library's
 * buffer functions, which know its layout. The image must come from Store or SetData first. A
 * second image, taken by PrepareForundo, holds the settings to go back to.
 */
#include "CLibAccessFile.h"

#include "CLibraryBase.h"
#include "LibFieldCodec.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "MemResult.h"

#include <cstring>

using namespace NS_MemAPIResult;

// Creates a zero-filled image of the library's entry size, and leaves an existing one alone.
// Without a library no image appears.
void CLibAccessFile::getBuffer() {
    if (mHasImage || !mLibrary)
        return;
    mImage = QByteArray(static_cast<int>(mLibrary->GetDataSize()), '\0');
    mHasImage = true;
}

std::int32_t CLibAccessFile::Store(std::uint16_t, int secondDynamics, std::uint32_t) {
    if (!mLibrary || !mMemAPI)
        return kFail;
    // Remembers whether the image existed before, so that a failed first store can take it away
    // again.
    const bool had = mHasImage;
    getBuffer();
    // Success is judged by this text after collecting, so a message left by an earlier call must
    // go first.
    mError.clear();
    collectCurrentData(&mImage, secondDynamics);
    // The time is stamped after collecting, into the finished image, and for scenes only.
    if (mError.isEmpty() && mKind == CLibraryBase::kLibScene) {
        std::uint8_t now[LibFieldCodec::kDateTimeSize];
        LibFieldCodec::now(now);
        mLibrary->SetBufferDateTime(image(), imageLength(), now);
    }
    if (mError.isEmpty())
        return kOk;
    if (!had) {
        // Without this, the zero-filled buffer would pass for a stored entry in HasValidData and
        // Recall.
        mImage.clear();
        mHasImage = false;
    }
    return kFail;
}

std::int32_t CLibAccessFile::Recall(std::uint16_t, int secondDynamics, std::uint32_t) {
    if (!mHasImage)
        return kFail;
    return goSetCurrentData(image(), imageLength(), secondDynamics, true);
}

std::int32_t CLibAccessFile::Clear(std::uint16_t) {
    mImage.clear();
    mHasImage = false;
    return kOk;
}

std::int32_t CLibAccessFile::PrepareForundo(int secondDynamics) {
    // The old undo image goes first, so a failed attempt leaves nothing to undo rather than
    // outdated settings.
    mUndoImage.clear();
    mHasUndo = false;
    mUndoSecondDynamics = secondDynamics;
    if (!mLibrary)
        return kFail;
    // Collected into a local, so that the undo image is replaced only by a complete one.
    QByteArray current(static_cast<int>(mLibrary->GetDataSize()), '\0');
    if (collectCurrentData(&current, secondDynamics) != kOk)
        return kFail;
    mUndoImage = current;
    mHasUndo = true;
    return kOk;
}

// Applies the settings saved by PrepareForundo, with the second-dynamics choice of that moment.
// The undo image is kept, so the call can be repeated.
std::int32_t CLibAccessFile::StoreUndo(std::uint32_t) {
    if (!mHasUndo)
        return kFail;
    return goSetCurrentData(reinterpret_cast<const std::uint8_t*>(mUndoImage.constData()),
                            static_cast<std::uint32_t>(mUndoImage.size()), mUndoSecondDynamics, false);
}
// Undoing a recall or a clear is the same act as undoing a store: the saved current settings are
// put back. The entry image is not touched.
std::int32_t CLibAccessFile::RecallUndo(std::uint32_t flags, bool) {
    return StoreUndo(flags);
}
std::int32_t CLibAccessFile::ClearUndo(std::uint32_t flags) {
    return StoreUndo(flags);
}

std::int32_t CLibAccessFile::GetData(std::uint16_t, QByteArray* copy) {
    if (!copy || !mHasImage || mImage.isEmpty())
        return kFail;
    *copy = QByteArray(mImage.constData(), mImage.size());
    return kOk;
}

std::int32_t CLibAccessFile::SetData(std::uint16_t, const std::uint8_t* data, std::uint32_t length,
                                     std::uint32_t, bool) {
    if (!data || length == 0)
        return kFail;
    // The bytes are copied, so the caller's buffer may go after the call. The flag is set here as
    // well because getBuffer is not involved.
    mImage = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(length));
    mHasImage = true;
    return kOk;
}

// Tells whether there is an image; its contents are not examined.
std::int32_t CLibAccessFile::HasValidData(std::uint16_t, bool* valid) {
    if (!valid)
        return kFail;
    *valid = mHasImage;
    return kOk;
}

std::int32_t CLibAccessFile::SetTitle(std::uint16_t, const char* title) {
    if (!mLibrary || !title)
        return kFail;
    // A missing image is told apart from bad arguments: the setters answer with the translated
    // kMemNotAvailable, while null pointers or a missing library give kFail.
    if (!mHasImage)
        return result(kMemNotAvailable);
    char text[kTitleSize + 1] = {};
    // Exactly kTitleSize bytes are read, without looking for a terminator, so the caller must
    // supply a full, padded field. The extra zero byte terminates the copy.
    std::memcpy(text, title, kTitleSize);
    return result(mLibrary->SetBufferTitle(image(), text));
}

std::int32_t CLibAccessFile::GetTitle(std::uint16_t, char* title) {
    if (!title)
        return kFail;
    // No image reads as a blank title and counts as success, so a list can show it like an unnamed
    // entry.
    if (!mHasImage || !mLibrary) {
        std::memset(title, ' ', kTitleSize);
        return kOk;
    }
    char text[kTitleSize + 1] = {};
    if (result(mLibrary->GetBufferTitle(image(), text)) != kOk)
        return kFail;
    // The caller's field receives kTitleSize bytes and no terminator. It is written only after the
    // library has answered, so a failure leaves it unchanged.
    std::memcpy(title, text, kTitleSize);
    return kOk;
}

std::int32_t CLibAccessFile::SetProtect(std::uint16_t, bool on) {
    if (!mLibrary)
        return kFail;
    // Without an image, switching protection off succeeds because there is nothing protected;
    // switching it on has nothing to act on.
    if (!mHasImage)
        return on ? result(kMemNotAvailable) : kOk;
    return result(mLibrary->SetBufferProtect(image(), on));
}
std::int32_t CLibAccessFile::GetProtect(std::uint16_t, bool* on) {
    if (!mLibrary || !on || !mHasImage)
        return kFail;
    *on = mLibrary->GetBufferProtect(image());
    return kOk;
}

// The flag is set to false although the call answers kFail, so it is defined even for a caller who
// ignores the result.
std::int32_t CLibAccessFile::IsReadOnly(std::uint16_t, bool* readOnly) {
    if (readOnly)
        *readOnly = false;
    return kFail;
}

// Generates a setter and a getter for one scene link. The name is pasted into both the method and
// the library's buffer function, so each name used below needs a matching pair in CLibraryBase.
#define K9_FILE_LINK(Name)                                                                                   \
    std::int32_t CLibAccessFile::Set##Name(std::uint16_t, std::uint16_t number, bool on, std::uint32_t) {    \
        if (!mLibrary)                                                                                       \
            return kFail;                                                                                    \
        if (!mHasImage)                                                                                      \
            return result(kMemNotAvailable);                                                                 \
        return result(mLibrary->SetBuffer##Name(image(), imageLength(), number, on));                        \
    }                                                                                                        \
    std::int32_t CLibAccessFile::Get##Name(std::uint16_t, std::uint16_t* number, bool* on) {                 \
        if (!mLibrary || !mHasImage)                                                                         \
            return kFail;                                                                                    \
        return result(mLibrary->GetBuffer##Name(image(), imageLength(), number, on));                        \
    }
// This line gives SetInPatch and GetInPatch, which work through SetBufferInPatch and
// GetBufferInPatch.
K9_FILE_LINK(InPatch)
K9_FILE_LINK(OutPatch)
K9_FILE_LINK(HALink)
#undef K9_FILE_LINK

std::int32_t CLibAccessFile::SetComment(std::uint16_t, const char* text, std::uint32_t length,
                                        std::uint32_t) {
    if (!mLibrary || !text)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    return result(mLibrary->SetBufferComment(image(), imageLength(), text, length));
}
std::int32_t CLibAccessFile::GetComment(std::uint16_t, char* text) {
    if (!mLibrary || !text || !mHasImage)
        return kFail;
    return result(mLibrary->GetBufferComment(image(), imageLength(), text));
}

std::int32_t CLibAccessFile::SetMIDIMessage(std::uint16_t, const std::uint8_t* block, bool on,
                                            std::uint32_t flags) {
    if (!mLibrary || !block)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    // The library takes the message as 16-bit words, callers pass bytes: hence half as many words
    // as the block has bytes. The flags are handed on here, unlike in the other image setters.
    std::uint16_t words[kMIDIBlockSize / 2];
    LibFieldCodec::blockToWords(block, words);
    return result(mLibrary->SetBufferMIDIMessage(image(), imageLength(), words, on, flags));
}
std::int32_t CLibAccessFile::GetMIDIMessage(std::uint16_t, std::uint8_t* block, bool* on) {
    if (!mLibrary || !block || !mHasImage)
        return kFail;
    // Read into a local first, so the caller's block is filled only when the library succeeds.
    std::uint16_t words[kMIDIBlockSize / 2] = {};
    if (result(mLibrary->GetBufferMIDIMessage(image(), imageLength(), words, on)) != kOk)
        return kFail;
    LibFieldCodec::wordsToBlock(words, block);
    return kOk;
}

std::int32_t CLibAccessFile::SetDateTime(std::uint16_t, const std::uint8_t* record, std::uint32_t) {
    // Only scenes carry a date. For other kinds this is a successful no-op, decided before the
    // arguments are checked.
    if (mKind != CLibraryBase::kLibScene)
        return kOk;
    if (!mLibrary || !record)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    return result(mLibrary->SetBufferDateTime(image(), imageLength(), record));
}
std::int32_t CLibAccessFile::GetDateTime(std::uint16_t, std::uint8_t* record) {
    // For other kinds the answer is kOk but the record is not written, so the caller must fill it
    // beforehand.
    if (mKind != CLibraryBase::kLibScene)
        return kOk;
    if (!mLibrary || !record || !mHasImage)
        return kFail;
    return result(mLibrary->GetBufferDateTime(image(), imageLength(), record));
}

std::int32_t CLibAccessFile::SetGPIOutControl(std::uint16_t, std::uint16_t port, std::int32_t value,
                                              std::uint32_t) {
    if (!mLibrary)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    return result(mLibrary->SetBufferGPIOutControl(image(), imageLength(), port, value));
}
std::int32_t CLibAccessFile::GetGPIOutControl(std::uint16_t, std::uint16_t port, std::int32_t* value) {
    if (!mLibrary || !mHasImage)
        return kFail;
    return result(mLibrary->GetBufferGPIOutControl(image(), imageLength(), port, value));
}

std::int32_t CLibAccessFile::SetRemoteTransport(std::uint16_t, std::int32_t remote, std::int32_t transport,
                                                std::uint32_t) {
    if (!mLibrary)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    return result(mLibrary->SetBufferRemoteTransport(image(), imageLength(), remote, transport));
}
std::int32_t CLibAccessFile::GetRemoteTransport(std::uint16_t, std::int32_t* remote,
                                                std::int32_t* transport) {
    if (!mLibrary || !mHasImage)
        return kFail;
    return result(mLibrary->GetBufferRemoteTransport(image(), imageLength(), remote, transport));
}

std::int32_t CLibAccessFile::SetRecallSafeMaster(std::uint16_t, bool on, std::uint32_t) {
    if (!mLibrary)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    return result(mLibrary->SetBufferRecallSafeMaster(image(), imageLength(), on));
}
std::int32_t CLibAccessFile::GetRecallSafeMaster(std::uint16_t, bool* on, bool* mode) {
    // Read into locals because both outputs are optional, and so that a failure gives false for
    // both even if the library had already set one.
    bool a = false, b = false;
    std::int32_t r = kFail;
    if (mLibrary && mHasImage)
        r = result(mLibrary->GetBufferRecallSafeMaster(image(), imageLength(), &a, &b));
    if (r != kOk)
        a = b = false;
    if (on)
        *on = a;
    if (mode)
        *mode = b;
    return r;
}

// The size comes from the library, not from the image, so it can be asked before anything is
// stored.
std::int32_t CLibAccessFile::GetSize(std::uint16_t, std::uint32_t* size) {
    if (!mLibrary || !size)
        return kFail;
    *size = mLibrary->GetDataSize();
    return kOk;
}

std::int32_t CLibAccessFile::setEntryParam(std::uint16_t, std::uint32_t element, std::uint32_t param,
                                           std::int32_t value, std::uint32_t) {
    if (!mLibrary)
        return kFail;
    if (!mHasImage)
        return result(kMemNotAvailable);
    // Changes one parameter inside the image; the current settings follow only with a Recall. The
    // getter passes the same 0 as third argument, so both address the same place.
    return result(mLibrary->InsertIndParamToBuf(element, param, 0, value, image()));
}
std::int32_t CLibAccessFile::getEntryParam(std::uint16_t, std::uint32_t element, std::uint32_t param,
                                           std::int32_t* value) {
    if (!mLibrary || !value || !mHasImage)
        return kFail;
    return result(mLibrary->ExtractIndParamCore(element, param, 0, value, image()));
}
