/*
 * Carries out the operations on a library entry by forwarding them to the library object of the
 * console memory. A null library or a null required pointer gives kFail, and a library's return
 * code normally goes through result(), which turns it into kOk or kFail. Store is the longest
 * path: for a scene it first auto-stores the linked libraries and stamps the date, then stores and
 * collects the console's answer. Protection of patch and head-amp entries is not read from the
 * entry but worked out from the scenes that link to it. Several of the changing operations end
 * with refreshWindows() and wakeTask(), and they do so only after the library has accepted the
 * change.
 */
#include "CLibAccessMapi.h"

#include "AutoStoreHelper.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "IMemAPI.h"
#include "LibFieldCodec.h"
#include "MemAPILibraries.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"
#include "ValueTables.h"

#include <QObject>
#include <QVariant>

#include <cstring>

using namespace NS_MemAPIResult;

std::int32_t CLibAccessMapi::PrepareForundo(int) {
    // The console memory keeps its own undo.
    return 0;
}

// Gives null when mMemAPI is null or is not a ToralIMemAPI, since dynamic_cast yields null in both
// cases. Callers have to allow for that; Store then goes without a console answer.
MemAPILibraries* CLibAccessMapi::consoleLibraries() const {
    auto* api = dynamic_cast<ToralIMemAPI*>(mMemAPI);
    return api ? api->libraries() : nullptr;
}

QString CLibAccessMapi::consoleErrorText(std::int32_t code) {
    // A code the table does not know still gets a text, so the caller has something to show.
    if (const char* text = ValueTables::errorText(code))
        return QString::fromLatin1(text);
    return QStringLiteral("Unknown Error");
}

// kOk means that the library here took the entry, not that the console did. A console failure
// shows only in mError, so a caller has to look at the error text as well as the return value.
std::int32_t CLibAccessMapi::Store(std::uint16_t entry, int secondDynamics, std::uint32_t flags) {
    if (!mLibrary || !mMemAPI)
        return kFail;
    std::uint16_t variant = 0, index = 0;
    if (!getStoreRecallParams(&variant, &index, secondDynamics)) {
        mError = differentKindsText();
        return kFail;
    }
    // The linked kinds are auto-stored before the scene, so whatever that changes in the current
    // scene is in place when the scene itself is stored below. The loop goes through input patch,
    // output patch and head amp in that order.
    if (mKind == CLibraryBase::kLibScene) {
        CMixerMemory* memory = mMemory;
        for (int kind :
             {CLibraryBase::kLibInputPatch, CLibraryBase::kLibOutputPatch, CLibraryBase::kLibHeadAmp}) {
            CLibraryBase* library = memory ? memory->GetLibrary(static_cast<std::uint32_t>(kind)) : nullptr;
            AutoStoreHelper::forKind(mMemAPI, library, mLibrary, kind).autoStore(flags);
        }
        // The time is written to the current scene, not to the entry: the store that follows
        // collects the current data and takes the stamp along. Stamping after the store would
        // leave the entry with the previous date.
        std::uint8_t now[LibFieldCodec::kDateTimeSize];
        LibFieldCodec::now(now);
        mLibrary->SetDateTime(kLibCurrentNumber, now, flags);
    }
    // Takes and drops an answer left from an earlier store. Otherwise the call after this store
    // could report that old failure as its own.
    MemAPILibraries* libraries = consoleLibraries();
    if (libraries)
        libraries->takeConsoleStoreResult();
    if (result(mLibrary->Store(variant, index, entry, flags, 0)) != kOk)
        return kFail;
    // A console that refused the store or never answered: the error tells the caller to stop and
    // say so. The entry here did change, so it keeps its undo record.
    if (const std::int32_t answer = libraries ? libraries->takeConsoleStoreResult() : 0)
        mError = consoleErrorText(answer);
    refreshWindows();
    wakeTask();
    return kOk;
}

// The variant and index are worked out before anything is touched, so a mismatch of kinds ends
// with an error text and leaves the current data alone.
std::int32_t CLibAccessMapi::Recall(std::uint16_t entry, int secondDynamics, std::uint32_t flags) {
    if (!mLibrary || !mMemAPI)
        return kFail;
    std::uint16_t variant = 0, index = 0;
    if (!getStoreRecallParams(&variant, &index, secondDynamics)) {
        mError = differentKindsText();
        return kFail;
    }
    std::int16_t code = 0;
    {
        // The lock covers the library's recall alone. Its scope closes before the code is
        // evaluated and the task is woken, so neither runs while this function holds the lock.
        MemAPILockGuard lock(*mMemAPI);
        code = mLibrary->Recall(variant, index, entry, flags, false, 0);
    }
    if (result(code) != kOk)
        return kFail;
    wakeTask();
    return kOk;
}

std::int32_t CLibAccessMapi::Clear(std::uint16_t entry) {
    if (!mLibrary)
        return kFail;
    // Scenes are cleared through EditClear, the other kinds through Clear. Both send the change on
    // all planes.
    if (mKind == CLibraryBase::kLibScene)
        return result(mLibrary->EditClear(entry, true, kAllPlanes, 0));
    return result(mLibrary->Clear(entry, kAllPlanes, 0));
}

std::int32_t CLibAccessMapi::StoreUndo(std::uint32_t flags) {
    return mLibrary ? result(mLibrary->StoreUndo(flags, 0)) : kFail;
}

// An undo changes the entry's content like a store does, so windows and task are notified too, but
// only when the library reports success.
std::int32_t CLibAccessMapi::RecallUndo(std::uint32_t flags, bool force) {
    if (!mLibrary || result(mLibrary->RecallUndo(flags, force, 0)) != kOk)
        return kFail;
    refreshWindows();
    wakeTask();
    return kOk;
}

std::int32_t CLibAccessMapi::ClearUndo(std::uint32_t flags) {
    return mLibrary ? result(mLibrary->ClearUndo(flags, 0)) : kFail;
}

// The caller's array is assigned only on success; after a failure it still holds what it held
// before.
std::int32_t CLibAccessMapi::GetData(std::uint16_t entry, QByteArray* copy) {
    if (!mLibrary || !copy)
        return kFail;
    // The variant is known only once the data has been read, so the buffer starts at the library's
    // largest size and is cut afterwards.
    const std::uint32_t size = mLibrary->GetDataSize();
    QByteArray buffer(static_cast<int>(size), '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    if (result(mLibrary->GetData(entry, bytes, size, true)) != kOk)
        return kFail;
    // The entry's own variant may be smaller than the library's largest.
    const std::uint32_t own = mLibrary->GetDataSize(mLibrary->GetVariantFromBuffer(bytes));
    // With a largest size of 1000 bytes and an own size of 600, the copy ends at 600. An own size
    // of 0 or one not below the largest leaves the buffer at full length.
    if (own > 0 && own < size)
        buffer.truncate(static_cast<int>(own));
    *copy = buffer;
    return kOk;
}

std::int32_t CLibAccessMapi::SetData(std::uint16_t entry, const std::uint8_t* data, std::uint32_t length,
                                     std::uint32_t flags, bool force) {
    if (!mLibrary || !data || length == 0)
        return kFail;
    // kFromFileFlag is added to whatever flags the caller gives, so the library sees data set here
    // as coming from a file.
    if (result(mLibrary->SetData(entry, data, length, flags | kFromFileFlag, force, 0)) != kOk)
        return kFail;
    refreshWindows();
    wakeTask();
    return kOk;
}

std::int32_t CLibAccessMapi::HasValidData(std::uint16_t entry, bool* valid) {
    if (!mLibrary || !valid)
        return kFail;
    *valid = mLibrary->HasValidData(entry, false);
    return kOk;
}

// Exactly kTitleSize bytes are read from title, even past a terminating zero, so the caller's
// buffer must be at least that long. The extra byte in the local copy keeps the text terminated
// when the title fills the whole field.
std::int32_t CLibAccessMapi::SetTitle(std::uint16_t entry, const char* title) {
    if (!mLibrary || !title)
        return kFail;
    char text[kTitleSize + 1] = {};
    std::memcpy(text, title, kTitleSize);
    if (result(mLibrary->SetTitle(entry, text, kAllPlanes, 0)) != kOk)
        return kFail;
    // The scene in force takes its new title too: the Master shows the entry's title, and the
    // next store writes the current one, so the two must not part.
    if (mKind == CLibraryBase::kLibScene && mMemAPI &&
        mMemAPI->MAPI_getIndParam(elem::kBackupLibrary, param::kBackupLibrary::kLibLast, 0, false, nullptr) ==
            entry)
        mLibrary->SetCurrentTitle(text, kAllPlanes, 0);
    refreshWindows();
    wakeTask();
    return kOk;
}

// Writes kTitleSize bytes and no terminator of its own. A title of full length therefore arrives
// without a closing zero, and the caller needs a larger, zeroed buffer to use it as a C string.
std::int32_t CLibAccessMapi::GetTitle(std::uint16_t entry, char* title) {
    if (!mLibrary || !title)
        return kFail;
    char text[kTitleSize + 1] = {};
    if (result(mLibrary->GetTitle(entry, text)) != kOk)
        return kFail;
    std::memcpy(title, text, kTitleSize);
    return kOk;
}

std::int32_t CLibAccessMapi::SetProtect(std::uint16_t entry, bool on) {
    if (!mLibrary || result(mLibrary->SetProtect(entry, on, kAllPlanes, 0)) != kOk)
        return kFail;
    refreshWindows();
    return kOk;
}

std::int32_t CLibAccessMapi::GetProtect(std::uint16_t entry, bool* on) {
    if (!mLibrary || !on)
        return kFail;
    // Patch and head-amp entries take their protection from the scenes linking to them, each kind
    // through its own link property. The other kinds are asked for their own flag.
    switch (mKind) {
    case CLibraryBase::kLibInputPatch:
        *on = parentIsProtected("lib_in_patch_num", entry);
        break;
    case CLibraryBase::kLibOutputPatch:
        *on = parentIsProtected("lib_out_patch_num", entry);
        break;
    case CLibraryBase::kLibHeadAmp:
        *on = parentIsProtected("lib_ha_patch_num", entry);
        break;
    default:
        *on = mLibrary->GetProtect(entry);
        break;
    }
    return kOk;
}

// The cheap checks come first: an entry without data or a preference that is off answers false
// before the scenes are walked.
bool CLibAccessMapi::parentIsProtected(const char* property, std::uint16_t entry) {
    if (!mLibrary || !mMemAPI || !mLibrary->HasValidData(entry, false))
        return false;
    if (mMemAPI->MAPI_getIndParam(elem::kSetupPreference, param::kSetupPreference::kPreference,
                                  kPreferenceSceneProtectsLinks, false, nullptr) == 0)
        return false;
    CMixerMemory* memory = mMemory;
    CLibraryBase* scenes = memory ? memory->GetLibrary(CLibraryBase::kLibScene) : nullptr;
    if (!scenes)
        return false;
    // Walks the whole scene range, both ends included, and stops at the first protected scene that
    // links here. Scenes whose info object cannot be had are skipped rather than ending the
    // search.
    for (int n = scenes->GetLibNumMin(); n <= scenes->GetLibNumMax(); ++n) {
        QObject* scene = nullptr;
        if (mMemAPI->MAPI_getLibInfo(CLibraryBase::kLibScene, static_cast<short>(n), &scene, nullptr, false,
                                     0) != 0 ||
            !scene)
            continue;
        // The entry is compared as an int from 0 to 65535, so a negative property value matches no
        // entry. A property name the object lacks would read as 0 and match entry 0.
        if (scene->property("lib_protect").toBool() && scene->property(property).toInt() == entry)
            return true;
    }
    return false;
}

std::int32_t CLibAccessMapi::IsReadOnly(std::uint16_t entry, bool* readOnly) {
    if (!mLibrary || !readOnly)
        return kFail;
    *readOnly = mLibrary->IsReadOnly(entry);
    return kOk;
}

// The caller's flags are ignored for the links: the change goes out on all planes whatever was
// asked. The getters beside these setters skip result() and compare the code with 0 directly.
std::int32_t CLibAccessMapi::SetInPatch(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t) {
    return mLibrary ? result(mLibrary->SetInPatch(entry, number, on, kAllPlanes)) : kFail;
}
std::int32_t CLibAccessMapi::GetInPatch(std::uint16_t entry, std::uint16_t* number, bool* on) {
    // A failed link read keeps the last error text.
    return mLibrary && mLibrary->GetInPatch(entry, number, on) == 0 ? kOk : kFail;
}
std::int32_t CLibAccessMapi::SetOutPatch(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t) {
    return mLibrary ? result(mLibrary->SetOutPatch(entry, number, on, kAllPlanes)) : kFail;
}
std::int32_t CLibAccessMapi::GetOutPatch(std::uint16_t entry, std::uint16_t* number, bool* on) {
    return mLibrary && mLibrary->GetOutPatch(entry, number, on) == 0 ? kOk : kFail;
}
std::int32_t CLibAccessMapi::SetHALink(std::uint16_t entry, std::uint16_t number, bool on, std::uint32_t) {
    return mLibrary ? result(mLibrary->SetHALink(entry, number, on, kAllPlanes)) : kFail;
}
std::int32_t CLibAccessMapi::GetHALink(std::uint16_t entry, std::uint16_t* number, bool* on) {
    return mLibrary && mLibrary->GetHALink(entry, number, on) == 0 ? kOk : kFail;
}

std::int32_t CLibAccessMapi::SetComment(std::uint16_t entry, const char* text, std::uint32_t length,
                                        std::uint32_t) {
    return mLibrary && text ? result(mLibrary->SetComment(entry, text, length, kAllPlanes, 0)) : kFail;
}
std::int32_t CLibAccessMapi::GetComment(std::uint16_t entry, char* text) {
    return mLibrary && text ? result(mLibrary->GetComment(entry, text)) : kFail;
}

// The block must hold kMIDIBlockSize bytes, which become half as many 16-bit words for the
// library. The caller's flags are passed on here, so they decide which planes the message goes to.
std::int32_t CLibAccessMapi::SetMIDIMessage(std::uint16_t entry, const std::uint8_t* block, bool on,
                                            std::uint32_t flags) {
    if (!mLibrary || !block)
        return kFail;
    std::uint16_t words[kMIDIBlockSize / 2];
    LibFieldCodec::blockToWords(block, words);
    return result(mLibrary->SetMIDIMessage(entry, words, on, flags));
}
std::int32_t CLibAccessMapi::GetMIDIMessage(std::uint16_t entry, std::uint8_t* block, bool* on) {
    if (!mLibrary || !block)
        return kFail;
    std::uint16_t words[kMIDIBlockSize / 2] = {};
    // The words are converted back only after a successful read, so a failure leaves the caller's
    // block untouched.
    if (result(mLibrary->GetMIDIMessage(entry, words, on)) != kOk)
        return kFail;
    LibFieldCodec::wordsToBlock(words, block);
    return kOk;
}

// Only scenes with an entry number other than 0 have a date to set or read here. Store stamps the
// current scene by calling the library directly, so this check does not apply to it.
std::int32_t CLibAccessMapi::SetDateTime(std::uint16_t entry, const std::uint8_t* record, std::uint32_t) {
    if (!mLibrary || !record || mKind != CLibraryBase::kLibScene || entry == 0)
        return kFail;
    return result(mLibrary->SetDateTime(entry, record, kAllPlanes));
}
std::int32_t CLibAccessMapi::GetDateTime(std::uint16_t entry, std::uint8_t* record) {
    if (!mLibrary || !record || mKind != CLibraryBase::kLibScene || entry == 0)
        return kFail;
    return result(mLibrary->GetDateTime(entry, record));
}

std::int32_t CLibAccessMapi::SetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t value,
                                              std::uint32_t) {
    return mLibrary ? result(mLibrary->SetGPIOutControl(entry, port, value, kAllPlanes)) : kFail;
}
std::int32_t CLibAccessMapi::GetGPIOutControl(std::uint16_t entry, std::uint16_t port, std::int32_t* value) {
    return mLibrary && mLibrary->GetGPIOutControl(entry, port, value) == 0 ? kOk : kFail;
}

std::int32_t CLibAccessMapi::SetRemoteTransport(std::uint16_t entry, std::int32_t remote,
                                                std::int32_t transport, std::uint32_t) {
    return mLibrary ? result(mLibrary->SetRemoteTransport(entry, remote, transport, kAllPlanes)) : kFail;
}
std::int32_t CLibAccessMapi::GetRemoteTransport(std::uint16_t entry, std::int32_t* remote,
                                                std::int32_t* transport) {
    return mLibrary ? result(mLibrary->GetRemoteTransport(entry, remote, transport)) : kFail;
}

std::int32_t CLibAccessMapi::SetRecallSafeMaster(std::uint16_t entry, bool on, std::uint32_t) {
    return mLibrary ? result(mLibrary->SetRecallSafeMaster(entry, on, kAllPlanes)) : kFail;
}
// Either output pointer may be null. The values are read into locals and reset on failure, so a
// caller that ignores the return code sees false for both rather than a half-finished read.
std::int32_t CLibAccessMapi::GetRecallSafeMaster(std::uint16_t entry, bool* on, bool* mode) {
    bool a = false, b = false;
    const std::int32_t r = mLibrary ? result(mLibrary->GetRecallSafeMaster(entry, &a, &b)) : kFail;
    if (r != kOk)
        a = b = false;
    if (on)
        *on = a;
    if (mode)
        *mode = b;
    return r;
}

// Reports the library's largest data size whatever the entry. GetData may return fewer bytes for
// an entry with a smaller variant.
std::int32_t CLibAccessMapi::GetSize(std::uint16_t, std::uint32_t* size) {
    if (!mLibrary || !size)
        return kFail;
    *size = mLibrary->GetDataSize();
    return kOk;
}

// Unlike the link setters, this passes the caller's flags on unchanged, so they have to include
// the planes the change should reach.
std::int32_t CLibAccessMapi::setEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                                           std::int32_t value, std::uint32_t flags) {
    return mLibrary ? result(mLibrary->SetIndParam(entry, element, 0, param, value, flags, false, 0)) : kFail;
}
std::int32_t CLibAccessMapi::getEntryParam(std::uint16_t entry, std::uint32_t element, std::uint32_t param,
                                           std::int32_t* value) {
    return mLibrary && value ? result(mLibrary->GetIndParam(entry, element, 0, param, value)) : kFail;
}
