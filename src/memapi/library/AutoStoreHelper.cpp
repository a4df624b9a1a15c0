/*
 * Decides which library entry takes the current patch or head-amp settings during a scene store,
 * stores them there when needed and points the scene's link at that entry. The factory resolves
 * the parameter addresses for one library kind, and the other methods work through those addresses
 * alone. An unsupported kind gets no library, which turns the later calls into no-ops.
 */
#include "AutoStoreHelper.h"

#include "CLibraryBase.h"
#include "IMemAPI.h"
#include "MemIds.h"

AutoStoreHelper AutoStoreHelper::forKind(IMemAPI* memAPI, CLibraryBase* library, CLibraryBase* scenes,
                                         int kind) {
    AutoStoreHelper h;
    h.memAPI = memAPI;
    h.library = library;
    h.scenes = scenes;
    h.kind = static_cast<std::int16_t>(kind);
    std::int16_t scene = 0;
    switch (kind) {
    case CLibraryBase::kLibInputPatch:
        scene = elem::kSceneInPatchLink;
        break;
    case CLibraryBase::kLibOutputPatch:
        scene = elem::kSceneOutPatchLink;
        break;
    case CLibraryBase::kLibHeadAmp:
        scene = elem::kSceneHALink;
        break;
    default:
        h.library = nullptr;
        return h;
    }
    // The library's bookkeeping lies at its own channel of kBackupLibrary.
    const auto channel = static_cast<std::int16_t>(kind);
    h.lastEntry = {elem::kBackupLibrary, channel, param::kBackupLibrary::kLibLast};
    h.editedFlag = {elem::kBackupLibrary, channel, param::kBackupLibrary::kLibEditFlag};
    // The parameter ids of the input patch link are used for all three scene elements; only the
    // element differs.
    h.linkOn = {scene, 0, param::kSceneInPatchLink::kLinkOn};
    h.linkNumber = {scene, 0, param::kSceneInPatchLink::kLinkNo};
    return h;
}

namespace {
int read(IMemAPI* api, const AutoStoreHelper::Address& a) {
    return api->MAPI_getIndParam(a.element, a.param, a.channel, false, nullptr);
}
} // namespace

// With last entry 3, edited settings and a maximum of 98, a first free entry of 7 gives 7. A first
// free entry of 99 is out of range, so 3 is returned and would be stored over.
std::uint16_t AutoStoreHelper::defaultLibNoToBeStored() const {
    if (!memAPI || !library)
        return 0;
    const int last = read(memAPI, lastEntry);
    if (read(memAPI, editedFlag) != 0) {
        const int free = library->GetLeastAvailableLibIndex();
        if (free <=
            memAPI->MAPI_getIndParamMax(lastEntry.element, lastEntry.param, lastEntry.channel, nullptr))
            return static_cast<std::uint16_t>(free);
    }
    return static_cast<std::uint16_t>(last);
}

void AutoStoreHelper::autoStore(std::uint32_t flags) {
    if (!memAPI || !library || !scenes)
        return;
    // The entry and the edited state are read before anything is written, so both describe the
    // settings as they were when the scene store began.
    const std::uint16_t n = defaultLibNoToBeStored();
    const bool edited = read(memAPI, editedFlag) != 0;
    bool link = true;
    // Unedited settings are stored too when the chosen entry holds no valid data, so that the link
    // does not point at an empty entry.
    if (edited || !library->HasValidData(n, false)) {
        // The entry is titled like the scene being stored.
        for (int t = param::kBackupLibraryTitle::kTitle1; t <= param::kBackupLibraryTitle::kTitle4; ++t) {
            // Channel 0 holds the scene's title; it is copied to this kind's channel before the
            // store.
            const int v =
                memAPI->MAPI_getIndParam(elem::kBackupLibraryTitle, static_cast<short>(t), 0, false, nullptr);
            memAPI->MAPI_setIndParam(elem::kBackupLibraryTitle, static_cast<short>(t),
                                     static_cast<short>(kind), v, flags, IMemAPI::ePostToConsole);
        }
        library->Store(0, 0, n, flags, 0);
    } else if (n == read(memAPI, lastEntry)) {
        // Nothing was stored and the entry is the last one used, so the scene keeps its link
        // switch as it is. After a store the link is switched on.
        link = read(memAPI, linkOn) != 0;
    }
    // Entries count from 0 here and the link number is one higher: entry 7 is written as 8.
    memAPI->MAPI_setIndParam(linkNumber.element, linkNumber.param, linkNumber.channel, n + 1, flags,
                             IMemAPI::ePostToConsole);
    memAPI->MAPI_setIndParam(linkOn.element, linkOn.param, linkOn.channel, link ? 1 : 0, flags,
                             IMemAPI::ePostToConsole);
}
