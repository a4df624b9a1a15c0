/*
 * Joins the mixer memory's libraries to the entry objects, the GUI and the console. Callers read,
 * write, check and recall entries here by kind and entry number; negative kinds address the
 * memory's plain collections instead. Changes in the memory come back through a static callback,
 * which finds the owning API in a process-wide registry and hands the event to onLibraryEvent.
 * That method sends a console command only when the event carries the send plane, then notifies
 * listeners and marks the document. The memory lock guards the entry-object cache and is given up
 * around sends that wait for an answer.
 */
#include "MemAPILibraries.h"

#include "CCollectionBase.h"
#include "CElement.h"
#include "CLibAccessFile.h"
#include "CLibAccessMapi.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "CToralLibInfo.h"
#include "ILibAccessor.h"
#include "MainThread.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "MemAPITask.h"
#include "MemCallback.h"
#include "MemIds.h"
#include "NS_LibCommands.h"
#include "ProtocolClock.h"
#include "SyncTables.h"
#include "TCrossingGuard.h"
#include "TLibData.h"
#include "TLinkMap.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "UndoEdit.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

using namespace NS_MemAPIResult;

namespace {

constexpr std::int32_t kMemNotAvailableCode = -3;
// The one validity code that makes putLibData retry with a clamped image; a check also answers it
// for clearing a read-only entry.
constexpr std::int16_t kOutOfRangeCode = -1;
constexpr std::uint32_t kSendPlane = 16;
// The eleven plane bits without the send plane: 2047 - 16 = 2031. A write made with these flags
// changes the memory without asking for a console command.
constexpr std::uint32_t kNotSendPlanes = 2031;
// Same bit as ILibAccessor::kFromFileFlag. It is bit 11, just above the plane bits (2047 covers
// bits 0 to 10), so it can travel in the same flags word.
constexpr std::uint32_t kFromFileFlag = 0x800;

// Outside a scene fade each backup word holds what its live parameter holds (a write of the fader
// copies it there, and so does the start-up). Current data that arrives as a whole image sets the
// live parameters without those writes: the backup words follow here, on whichever side stores it.
struct BackupMirror {
    std::uint32_t live, backup;
};
constexpr BackupMirror kBackupMirrors[] = {
    {elem::kInputFader, elem::kBackupInputFader},   {elem::kMixFader, elem::kBackupMixFader},
    {elem::kMatrixFader, elem::kBackupMatrixFader}, {elem::kStereoFader, elem::kBackupStereoFader},
    {elem::kDCAFader, elem::kBackupDCAFader},       {elem::kInputPan, elem::kBackupInputPan},
};

// Copies whole elements, channel by channel, for each row of the table. A row whose live or backup
// element is missing from this memory is skipped and the others still run.
void mirrorBackupWords(CMixerMemory& memory) {
    for (const BackupMirror& row : kBackupMirrors) {
        CElement* live = memory.GetElement(row.live);
        CElement* backup = memory.GetElement(row.backup);
        if (!live || !backup)
            continue;
        // The smaller count of the two elements bounds each loop, so neither is indexed past its
        // end when their sizes differ.
        const std::uint32_t channels = std::min(live->GetNumChannels(), backup->GetNumChannels());
        const std::uint32_t params = std::min(live->GetNumParams(), backup->GetNumParams());
        for (std::uint32_t c = 0; c < channels; ++c)
            for (std::uint32_t p = 0; p < params; ++p)
                backup->SetIndParamCoreComp(c, p, live->GetIndParamCore(c, p), 0);
    }
}
// Brings an entry number down to 0..511 before it goes to the engine; 513 becomes 1.
constexpr std::uint16_t kEntryLowBits = 0x1FF;
constexpr int kEffectUnits = 4;
// Raised by the memory's rule procedures when an entry's selective-recall settings change.
constexpr std::uint32_t kSelectiveRecallEvent = 23;

// Which memory API a memory belongs to, for the library callback.
QMutex& registryLock() {
    static QMutex lock;
    return lock;
}
QHash<const CMixerMemory*, ToralIMemAPI*>& registry() {
    static QHash<const CMixerMemory*, ToralIMemAPI*> map;
    return map;
}

bool isKind(int kind) {
    return kind >= 0 && kind < MemAPILibraries::kNumKinds;
}

// Also the bounds check for mFileDirty and mFileName, which are indexed by kind: a caller that
// skips it could index with a negative number.
bool hasLibFileState(int kind) {
    return kind == CLibraryBase::kLibScene ||
           (kind >= CLibraryBase::kLibInputChannel && kind <= CLibraryBase::kLibEffect);
}

// Gives up every hold this thread has on the memory lock for a send that waits for the
// console, whose answer needs the lock on another thread; takes them all back afterwards.
class LockRelease {
public:
    explicit LockRelease(ToralIMemAPI& api) : mApi(api), mDepth(api.releaseLockFully()) {}
    ~LockRelease() { mApi.restoreLock(mDepth); }
    LockRelease(const LockRelease&) = delete;
    LockRelease& operator=(const LockRelease&) = delete;

private:
    ToralIMemAPI& mApi;
    int mDepth;
};

} // namespace

// Without a memory nothing is registered, and the lookups by kind answer nullptr.
MemAPILibraries::MemAPILibraries(ToralIMemAPI& api) : mApi(api) {
    if (CMixerMemory* memory = mApi.memory()) {
        {
            QMutexLocker lock(&registryLock());
            registry().insert(memory, &mApi);
        }
        // Set after the registry holds the memory, so that an event raised at once already finds
        // its API.
        memory->SetCallbackProcForAllEvents(kNotSendPlanes, &MemAPILibraries::g2tn_callback);
    }
}

// Entries are removed by API, not by memory pointer, so the registration goes whatever memory()
// answers by now. From then on the callback finds no API for that memory and returns.
MemAPILibraries::~MemAPILibraries() {
    reset();
    QMutexLocker lock(&registryLock());
    for (auto it = registry().begin(); it != registry().end();) {
        if (it.value() == &mApi)
            it = registry().erase(it);
        else
            ++it;
    }
}

// Deletes the entry objects, so pointers handed out by getLibInfo before this call must not be
// used afterwards. A later getLibInfo makes new objects for the same keys.
void MemAPILibraries::reset() {
    MemAPILockGuard lock(mApi);
    qDeleteAll(mCache);
    mCache.clear();
    mFileDirty.fill(false);
    for (QString& name : mFileName)
        name.clear();
}

CLibraryBase* MemAPILibraries::library(int kind) const {
    CMixerMemory* memory = mApi.memory();
    if (!memory || !isKind(kind))
        return nullptr;
    return memory->GetLibrary(static_cast<std::uint32_t>(kind));
}

// Blocks are numbered downwards from -1: -1 is collection 0, -2 is collection 1, and so on to
// kLastBlockNumber. A number the memory has no collection for answers nullptr.
CCollectionBase* MemAPILibraries::block(int number) const {
    CMixerMemory* memory = mApi.memory();
    if (!memory || number > -1 || number < kLastBlockNumber)
        return nullptr;
    const auto index = static_cast<std::uint32_t>(-1 - number);
    if (index >= memory->GetNumCollections())
        return nullptr;
    return memory->GetCollections()[index];
}

// Packs the cache key: kind from bit 32 up, entry in bits 1 to 16, file side in bit 0. Kind 2,
// entry 5 on the file side gives 0x20000000B. The entry passes through 16 bits first, so a
// negative one cannot spread its sign into the kind.
std::uint64_t MemAPILibraries::createLibKey(int kind, int entry, bool fileSide) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(entry)) << 1) | (fileSide ? 1u : 0u);
}

// Looks up without creating anything and without taking the lock itself; clearLibUndo calls it
// with the lock held.
QObject* MemAPILibraries::findEntryObject(int kind, int entry, bool fileSide) const {
    return mCache.value(createLibKey(kind, entry, fileSide), nullptr);
}

// ---- entry objects and entry images ----

std::int32_t MemAPILibraries::getLibInfo(int kind, short entry, QObject** object, IMemAPI::TLibData* data,
                                         bool fileSide) {
    // Both outputs are reset first, so each failure below leaves a null object and default data.
    if (object)
        *object = nullptr;
    if (data)
        *data = IMemAPI::TLibData();
    // Collections have no entry objects: the answer is kOk while the object stays null.
    if (kind < 0) {
        CCollectionBase* b = block(kind);
        if (!b)
            return kFail;
        if (data) {
            data->lastEntry = b->GetNumVariant();
            data->dataSize = b->GetDataSize();
        }
        return kOk;
    }
    CLibraryBase* lib = library(kind);
    if (!lib)
        return kFail;
    if (data) {
        data->firstEntry = lib->GetLibNumMin();
        data->lastEntry = lib->GetLibNumMax();
        data->lastReadOnly = lib->GetReadOnlyMax();
        data->dataSize = lib->GetDataSize();
    }
    // Data alone is a complete request; asking for neither output is a failure.
    if (!object)
        return data ? kOk : kFail;
    // These three kinds succeed with a null object, so callers must test the pointer as well as
    // the code.
    if (kind == CLibraryBase::kLibInputPatch || kind == CLibraryBase::kLibOutputPatch ||
        kind == CLibraryBase::kLibHeadAmp)
        return kOk;
    // Entry objects stand for stored entries only.
    if (entry < 0 || entry > lib->GetLibNumMax())
        return kFail;
    // Held from the lookup to the insert, so two threads asking for the same entry cannot both
    // create an object for it.
    MemAPILockGuard lock(mApi);
    const std::uint64_t key = createLibKey(kind, entry, fileSide);
    if (QObject* found = mCache.value(key, nullptr)) {
        *object = found;
        return kOk;
    }
    std::unique_ptr<ILibAccessor> accessor;
    if (fileSide)
        accessor = std::make_unique<CLibAccessFile>(mApi.memory(), lib, &mApi, kind);
    else
        accessor = std::make_unique<CLibAccessMapi>(mApi.memory(), lib, &mApi, kind);
    // The new object takes over the accessor, and the cache keeps the object until reset deletes
    // it. Console and file side of one entry have different keys and therefore separate objects.
    QObject* made = kind == CLibraryBase::kLibScene
                        ? new CToralLibInfo(&mApi, std::move(accessor), entry)
                        : new CToralLibInfoBase(&mApi, std::move(accessor), entry);
    mCache.insert(key, made);
    *object = made;
    return kOk;
}

// Reads one image, choosing the source by number: a negative kind is a collection, an entry above
// the library's last one is current data, and the rest are stored entries. With a null buffer it
// only reports the size, so a caller can ask first and then allocate.
std::int32_t MemAPILibraries::getLibData(bool current, int kind, short entry, void* buffer, int size,
                                         int* dataSize) {
    if (size < 0)
        return kFail;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const auto length = static_cast<std::uint32_t>(size);
    if (kind < 0) {
        CCollectionBase* b = block(kind);
        if (!b)
            return kFail;
        if (dataSize)
            *dataSize = static_cast<int>(b->GetDataSize());
        if (!buffer)
            return kOk;
        return b->GetCurrentData(0, static_cast<std::uint16_t>(entry) & kEntryLowBits, bytes, length,
                                 current) == 0
                   ? kOk
                   : kFail;
    }
    CLibraryBase* lib = library(kind);
    if (!lib)
        return kFail;
    if (dataSize)
        *dataSize = static_cast<int>(lib->GetDataSize());
    if (!buffer)
        return kOk;
    std::int16_t code = 0;
    // Numbers above the last stored entry are shared out among current-data targets by the sync
    // table. The matching row gives the variant, and the distance from its first entry gives the
    // channel: in a row starting at 512, entry 515 would be channel 3.
    if (entry > lib->GetLibNumMax()) {
        // Current data: found by the same row as the write finds it.
        const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findLibInfoForCurrentData(kind, entry);
        if (!row)
            return kFail;
        code =
            lib->GetCurrentData(static_cast<std::uint16_t>(row->part),
                                static_cast<std::uint16_t>(entry - row->firstEntry), bytes, length, current);
    } else if (entry < 0) {
        return kFail;
    } else {
        code = lib->GetData(static_cast<std::uint16_t>(entry), bytes, length, true);
    }
    return code == 0 ? kOk : kFail;
}

std::int32_t MemAPILibraries::setLibData(int kind, short entry, const void* data, int length, bool noFilter) {
    return putLibData(kind, entry, data, length, noFilter, true);
}

// Takes the same path as setLibData but stops before each write, so the answer is the code a write
// could be expected to meet. The noFilter argument has no effect on this path.
std::int32_t MemAPILibraries::checkLibData(int kind, short entry, const void* data, int length) {
    return putLibData(kind, entry, data, length, true, false);
}

namespace {

// The validity checks select the image's variant on the library; a check, which stores nothing, puts
// back the one a later read of the library relies on.
class VariantKeeper {
public:
    explicit VariantKeeper(CLibraryBase* library)
        : mLibrary(library), mVariant(library ? library->GetVariant() : 0) {}
    ~VariantKeeper() {
        // Runs on every way out of the check, including the early returns after a failed validity
        // test.
        if (mLibrary)
            mLibrary->SetVariant(mVariant);
    }
    VariantKeeper(const VariantKeeper&) = delete;
    VariantKeeper& operator=(const VariantKeeper&) = delete;

private:
    CLibraryBase* mLibrary;
    std::uint16_t mVariant;
};

} // namespace

// Common path of writing and checking. It validates the image, replaces it by a clamped one where
// needed, then writes without the send plane, so nothing goes to the console from here. Unlike
// getLibData it answers the engine's own code, with 0 for success. The lock is held throughout.
std::int32_t MemAPILibraries::putLibData(int kind, short entry, const void* data, int length, bool noFilter,
                                         bool store) {
    MemAPILockGuard lock(mApi);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A negative length counts as empty. An empty image skips validation, and what it means
    // depends on the target below.
    std::uint32_t size = length > 0 ? static_cast<std::uint32_t>(length) : 0;
    // An image with values beyond today's ranges (a file saved while a range was wider) loads with those
    // values pulled to the nearer end rather than being refused whole; from here on it is that image.
    std::vector<std::uint8_t> clamped;
    // The validity checks take a writable image; they get a copy. A check stops short of the
    // values' ranges: a value out of range is pulled into it, never refused.
    auto validity = [&](CCollectionBase* target) -> std::int16_t {
        if (size == 0)
            return 0;
        if (!store)
            return target->CheckImage(bytes, size);
        std::vector<std::uint8_t> copy(bytes, bytes + size);
        const std::int16_t code = target->CheckSetDataValidity(copy.data(), size);
        // Only an out-of-range value leads to clamping. With another code, or when no clamped
        // image can be made, the caller gets the first code unchanged.
        if (code != kOutOfRangeCode || target->ClampedImage(bytes, size, clamped) != 0)
            return code;
        // The lambda captures by reference, so from here the writes below take the clamped image
        // and its size too. That image must pass the full check again before it is used.
        bytes = clamped.data();
        size = static_cast<std::uint32_t>(clamped.size());
        copy.assign(bytes, bytes + size);
        return target->CheckSetDataValidity(copy.data(), size);
    };
    std::int16_t code = 0;
    if (kind < 0) {
        CCollectionBase* b = block(kind);
        if (!b || !data)
            return kMemNotAvailableCode;
        if ((code = validity(b)) != 0)
            return code;
        const auto part = static_cast<std::uint16_t>(static_cast<std::uint16_t>(entry) & kEntryLowBits);
        if (!store)
            return b->CheckCurrentData(0, part, bytes, size, 0);
        code = b->SetCurrentData(0, part, kNotSendPlanes, bytes, size, !noFilter, 0);
    } else {
        CLibraryBase* lib = library(kind);
        if (!lib)
            return kMemNotAvailableCode;
        // Optional, because a store makes no keeper and leaves the variant as the write set it.
        std::optional<VariantKeeper> keeper;
        if (!store)
            keeper.emplace(lib);
        // Entry numbers split as in getLibData: above the last entry is current data, negative is
        // refused, and the rest are stored entries.
        if (entry > lib->GetLibNumMax()) {
            const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findLibInfoForCurrentData(kind, entry);
            if (!row)
                return kMemNotAvailableCode;
            // An empty image leaves current data alone and counts as success; for a stored entry,
            // further down, it means clear.
            if (length <= 0)
                return kOk;
            if (!data)
                return kMemNotAvailableCode;
            if ((code = validity(lib)) != 0)
                return code;
            const auto variant = static_cast<std::uint16_t>(row->part);
            const auto channel = static_cast<std::uint16_t>(entry - row->firstEntry);
            if (!store)
                return lib->CheckCurrentData(variant, channel, bytes, size, 0);
            code = lib->SetCurrentData(variant, channel, kNotSendPlanes, bytes, size, !noFilter, 0);
            // Done only after the write went through, while the lock is still held. All six rows
            // are copied, whichever library was written.
            if (code == 0 && mApi.memory())
                mirrorBackupWords(*mApi.memory());
        } else if (entry < 0) {
            return kMemNotAvailableCode;
        } else if (length <= 0) {
            // Storing nothing into a stored entry clears it. Scenes go through EditClear, the
            // other kinds through Clear.
            const auto n = static_cast<std::uint16_t>(entry);
            // An entry that is cleared whatever it holds: only the read-only ones refuse.
            if (!store)
                return lib->IsReadOnly(n) ? kOutOfRangeCode : kOk;
            code = kind == CLibraryBase::kLibScene ? lib->EditClear(n, true, kNotSendPlanes, 0)
                                                   : lib->Clear(n, kNotSendPlanes, 0);
            // Clearing what is empty or missing leaves it cleared.
            if (code == -3 || code == -2)
                code = 0;
        } else {
            if (!data)
                return kMemNotAvailableCode;
            if ((code = validity(lib)) != 0)
                return code;
            const auto n = static_cast<std::uint16_t>(entry);
            if (!store)
                return lib->CheckSetData(n, bytes, size, true, 0);
            code = lib->SetData(n, bytes, size, kNotSendPlanes, true, 0);
        }
    }
    // Reached by stores only, since each check has returned by now. Without a task object neither
    // the alert nor the notification is made.
    if (code == 0) {
        if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr)) {
            task->alert();
            mApi.libraryAttributeChanged(kind, entry, 0);
        }
    }
    return code;
}

std::int32_t MemAPILibraries::getLibDataSize(int kind, unsigned* size) {
    if (!size)
        return kFail;
    CLibraryBase* lib = library(kind);
    if (!lib)
        return kFail;
    *size = lib->GetDataSize();
    return kOk;
}

// Lets the library translate an image of another layout or size into the target buffer, and folds
// any non-zero engine code into kFail. Nothing is stored in the memory.
std::int32_t MemAPILibraries::convertLibData(int kind, const void* source, unsigned sourceSize, void* target,
                                             unsigned targetSize) {
    CLibraryBase* lib = library(kind);
    if (!lib || !source || !target)
        return kFail;
    return lib->ImportData(static_cast<const std::uint8_t*>(source), sourceSize,
                           static_cast<std::uint8_t*>(target), targetSize) == 0
               ? kOk
               : kFail;
}

// ---- recalls ----

bool MemAPILibraries::recallTarget(int kind, int target, int sub, std::uint16_t* variant,
                                   std::uint16_t* index) {
    // Always answers true, so a case can write both outputs and report success in one expression.
    // When a target does not fit, the outputs are left untouched.
    auto set = [&](int v, int i) {
        *variant = static_cast<std::uint16_t>(v);
        *index = static_cast<std::uint16_t>(i);
        return true;
    };
    // Outputs: mixes 56..71, matrices 72..79, stereo left, right and mono 80..82.
    auto output = [&](int base) {
        // `base` is the variant number of the mixes for this kind; matrices and stereo follow as
        // the next two.
        if (target >= 56 && target <= 71)
            return set(base, target - 56);
        if (target >= 72 && target <= 79)
            return set(base + 1, target - 72);
        if (target >= 80 && target <= 82)
            return set(base + 2, target - 80);
        return false;
    };
    switch (kind) {
    case CLibraryBase::kLibScene:
        return set(0, 0);
    case CLibraryBase::kLibInputChannel:
    case CLibraryBase::kLibInputEQ:
        return target >= 0 && target <= 55 && set(0, target);
    case CLibraryBase::kLibOutputChannel:
    case CLibraryBase::kLibOutputEQ:
        return output(0);
    case CLibraryBase::kLibDynamics:
        // An input channel has two dynamics, variants 0 and 1 chosen by `sub`, so the outputs
        // start at variant 2. Target 75 gives variant 3, index 3; there `sub` plays no part.
        if (target >= 0 && target <= 55)
            return set(sub ? 1 : 0, target);
        return output(2);
    case CLibraryBase::kLibGEQ:
        return target >= 0 && target <= 7 && set(0, target);
    case CLibraryBase::kLibEffect:
        return target >= 0 && target < kEffectUnits && set(0, target);
    default:
        return false;
    }
}

// Recalls a stored entry into the target's current data. A bad library, entry or target is refused
// before anything is sent or changed.
std::int32_t MemAPILibraries::recallLibrary(int kind, short entry, short target, short sub,
                                            IMemAPI::EPostAction post) {
    MemAPILockGuard lock(mApi);
    CLibraryBase* lib = library(kind);
    std::uint16_t variant = 0, index = 0;
    if (!lib || entry < 0 || !recallTarget(kind, target, sub, &variant, &index))
        return kFail;
    // A post action adds the send plane (2047 instead of 2031), so the recall's event may also go
    // to the console.
    const std::uint32_t flags = post != IMemAPI::eNoPostAction ? ILibAccessor::kAllPlanes : kNotSendPlanes;
    // A recall takes no step: it empties the history once it is made.
    const NoUndoStep notUndone;
    // The console runs the recall on what it holds: the user's writes still to be sent go first.
    if (post != IMemAPI::eNoPostAction)
        mApi.sendWaitingWrites();
    mApi.undoStores().attachJournal();
    const TLinkMap links(mApi.memory());
    // Taken before the recall, because the recall may change which channels are paired and the
    // comparison below needs the old state.
    const QVector<TLinkMap::Key> pairsBefore = links.pairsOn();
    if (lib->Recall(variant, index, static_cast<std::uint16_t>(entry), flags, false, 0) != 0)
        return kFail;
    // A desk change within the recall's round trip may have run on the console's pairs as they were.
    if (post != IMemAPI::eNoPostAction) {
        const QVector<TLinkMap::Key> pairsAfter = links.pairsOn();
        QVector<TLinkMap::Key> switched;
        // Keeps the pairs found in just one of the two lists, that is, those the recall switched
        // on or off. With A and B on before and B and C on after, A and C are reported.
        for (TLinkMap::Key key : pairsBefore + pairsAfter)
            if (pairsBefore.contains(key) != pairsAfter.contains(key))
                switched.append(key);
        mApi.crossings().recallSwitched(switched, mApi.protocolClock().nowMs());
    }
    if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
        task->alert();
    return kOk;
}

std::int32_t MemAPILibraries::recallDynamicsPreset(int preset, short target, short sub) {
    // Presets 1 to 6 pick entries 2, 6, 7, 8, 9 and 5 of the dynamics library; any other number
    // falls back to entry 1. The recall is posted to the console.
    static constexpr short kPresetEntries[] = {2, 6, 7, 8, 9, 5};
    const short entry = preset >= 1 && preset <= 6 ? kPresetEntries[preset - 1] : 1;
    return recallLibrary(CLibraryBase::kLibDynamics, entry, target, sub, IMemAPI::ePostToConsole);
}

// Reaches only entry objects that already exist, on both sides. A missing library counts as
// success, since there is nothing to clear.
std::int32_t MemAPILibraries::clearLibUndo(int kind) {
    CLibraryBase* lib = library(kind);
    if (!lib)
        return kOk;
    std::vector<QObject*> objects;
    {
        MemAPILockGuard lock(mApi);
        for (bool fileSide : {false, true})
            for (int n = lib->GetLibNumMin(); n <= lib->GetLibNumMax(); ++n)
                if (QObject* o = findEntryObject(kind, n, fileSide))
                    objects.push_back(o);
    }
    // The properties are set after this method's lock guard has ended; the lock was needed for
    // walking the cache.
    for (QObject* o : objects)
        o->setProperty("lib_clear_undo", true);
    return kOk;
}

// The scene alias is an extra kind number that stands for the scene library, so it is translated
// before the lookup.
bool MemAPILibraries::hasValidData(int kind, std::uint16_t entry) {
    MemAPILockGuard lock(mApi);
    CLibraryBase* lib = library(kind == kSceneAlias ? CLibraryBase::kLibScene : kind);
    return lib && lib->HasValidData(entry & kEntryLowBits, false);
}

// ---- library-file state ----

std::int32_t MemAPILibraries::setLibFileDirty(int kind, bool dirty) {
    if (!hasLibFileState(kind))
        return kFail;
    mFileDirty[static_cast<std::size_t>(kind)] = dirty;
    return kOk;
}

// The code is kOk even for a kind that has no file state; such a kind simply reads as not dirty.
bool MemAPILibraries::libFileDirty(int kind, int* code) const {
    if (code)
        *code = kOk;
    return hasLibFileState(kind) && mFileDirty[static_cast<std::size_t>(kind)];
}

std::int32_t MemAPILibraries::setLibFileName(int kind, const QString& name) {
    if (!hasLibFileState(kind))
        return kFail;
    mFileName[static_cast<std::size_t>(kind)] = name;
    return kOk;
}

// As with the dirty mark, a kind without file state is no error here: the name comes back empty
// and the code is kOk.
QString MemAPILibraries::libFileName(int kind, int* code) const {
    if (code)
        *code = kOk;
    return hasLibFileState(kind) ? mFileName[static_cast<std::size_t>(kind)] : QString();
}

// ---- the GUI thread ----

void MemAPILibraries::libraryRecalled(int kind, int entry, int channel) {
    ToralIMemAPIQObject* object = mApi.qobject();
    if (!object || mApi.closingDown())
        return;
    // The signal is emitted on the main thread only. Any other thread posts an event whose bridge
    // calls this method again, and that second call takes this branch.
    if (NS_Utilities::mainThreadRunning()) {
        emit object->libRecalled(kind, entry, channel);
        return;
    }
    MemAPILockGuard lock(mApi);
    TMarshallEvent::post(
        new TMarshallEvent(object, &MemAPILibraries::libraryRecalled_bridge, kind, entry, channel));
}

// The event carries only a QObject, so the API is found again through it. If a cast fails or the
// libraries are gone by then, the event is dropped.
void MemAPILibraries::libraryRecalled_bridge(QObject* qself, int kind, int entry, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (api && api->libraries())
        api->libraries()->libraryRecalled(kind, entry, channel);
}

void MemAPILibraries::activateEffectUnitEditor(bool flag, int unit) {
    ToralIMemAPIQObject* object = mApi.qobject();
    if (!object || mApi.closingDown())
        return;
    // Same detour through the event queue as in libraryRecalled; the flag travels as 1 or 0.
    if (!NS_Utilities::mainThreadRunning()) {
        MemAPILockGuard lock(mApi);
        TMarshallEvent::post(new TMarshallEvent(object, &MemAPILibraries::activateEffectUnitEditor_bridge,
                                                flag ? 1 : 0, unit, 0));
        return;
    }
    MemAPILockGuard lock(mApi);
    // Asked again under the lock, because closing down may have begun since the test above.
    if (!mApi.MAPI_cs() || mApi.closingDown())
        return;
    // A negative unit means the one currently selected. The result is then held within 0..3, so 7
    // becomes 3.
    if (unit < 0)
        unit = mApi.MAPI_selectedEffectUnit(nullptr);
    unit = qBound(0, unit, kEffectUnits - 1);
    mApi.notifyTaskObject(elem::kEffect, false);
    if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
        task->alertProxy(elem::kEffect, param::kEffect::kEffectType, unit);
}

void MemAPILibraries::activateEffectUnitEditor_bridge(QObject* qself, int flag, int unit, int) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (api && api->libraries())
        api->libraries()->activateEffectUnitEditor(flag != 0, unit);
}

// ---- the library callback ----

void MemAPILibraries::g2tn_callback(const CallbackParams* params) {
    if (!params)
        return;
    ToralIMemAPI* api = nullptr;
    {
        // Released before the memory lock is taken. A thread may arrive here already holding the
        // memory lock, and waiting for that lock with the registry locked could deadlock the two.
        QMutexLocker lock(&registryLock());
        api = registry().value(params->memory, nullptr);
    }
    if (!api || !api->libraries())
        return;
    MemAPILockGuard lock(*api);
    api->libraries()->onLibraryEvent(*params);
}

void MemAPILibraries::onLibraryEvent(const CallbackParams& p) {
    namespace lc = NS_LibCommands;
    const bool send = (p.flags & kSendPlane) != 0;
    // The meaning of the words depends on the event. Most library events carry kind, entry,
    // variant and channel in words 0 to 3; the pair events carry an element and two channels
    // instead.
    const int kind = static_cast<int>(p.words[0]);
    const int entry = static_cast<int>(p.words[1]);
    ToralIMemAPI* api = &mApi;
    auto notify = [&] { mApi.libraryAttributeChanged(kind, entry, 0); };
    auto documentDirty = [&] {
        if (ToralIMemAPIQObject* object = mApi.qobject())
            object->DSL_setDocumentDirty(true);
    };
    lc::TLibEntry libEntry;
    libEntry.kind = static_cast<std::uint16_t>(kind);
    libEntry.entry = p.words[1];

    switch (p.kind) {
    case kCallbackLibStore: {
        // Announced before anything is sent; storeLeft and storeAnswered below tell the same guard
        // how the store goes on.
        if (send)
            if (CLibraryBase* lib = library(kind))
                mCrossing.userStoring(*lib, static_cast<std::uint16_t>(p.words[2]),
                                      static_cast<std::uint16_t>(p.words[3]));
        if (send) {
            // A scene's time stamp, six channels, goes ahead of the store command, so the console
            // has the stamp when it stores.
            if (kind == CLibraryBase::kLibScene)
                for (short ch = 0; ch < 6; ++ch) {
                    const std::int32_t sent = mApi.MAPI_postParamChangeMIDImsg(
                        elem::kSceneDateTime, param::kSceneDateTime::kDateTime, ch,
                        mApi.MAPI_getIndParam(elem::kSceneDateTime, param::kSceneDateTime::kDateTime, ch,
                                              false, nullptr));
                    // Gone before the store: the stamp's mark would send it again after it.
                    CElement* stamp = mApi.elementObject(elem::kSceneDateTime);
                    // The mark is dropped only if the stamp was really sent over a two-way
                    // connection; otherwise it stays for a later send.
                    if (sent == kOk && stamp && IMemAPI::onlineBothWays(mApi.MAPI_online()))
                        stamp->ResetIndParamDirty(static_cast<std::uint32_t>(ch),
                                                  param::kSceneDateTime::kDateTime, kSendPlane);
                }
            lc::TLibStoreRecall store;
            store.kind = static_cast<std::uint16_t>(kind);
            store.entry = p.words[1];
            store.variant = static_cast<std::int16_t>(p.words[2]);
            store.channel = p.words[3];
            std::int32_t answer = 0;
            {
                // The inner block ends this release as soon as the answer is in, so the lock is
                // held again before the guard and the result are touched. Other threads may have
                // changed the memory during the wait.
                LockRelease release(mApi);
                answer = lc::sendLibStoreRecallCommand(
                    api, &store, "LibStr__", [this](std::int64_t leftMs) { mCrossing.storeLeft(leftMs); });
            }
            mCrossing.storeAnswered();
            // Offline nothing is sent and nothing is awaited: only an online store can fail.
            if (IMemAPI::onlineBothWays(mApi.MAPI_online()))
                mConsoleStoreResult = answer;
        }
        const short last = param::kBackupLibrary::kLibLast;
        // Writes the parameter's own value back, so the value itself does not change. The flags
        // leave out the send plane, which keeps this write from going to the console.
        mApi.MAPI_setIndParamAndDirty(elem::kBackupLibrary, last, 0,
                                      mApi.MAPI_getIndParam(elem::kBackupLibrary, last, 0, false, nullptr),
                                      kNotSendPlanes);
        notify();
        if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
            task->alertProxy(elem::kBackupLibrary, last, 0);
        documentDirty();
        mApi.MAPI_flushUndoBuffers();
        break;
    }
    case kCallbackLibRecall: {
        // Sent with the lock still held, unlike the store, whose answer is waited for.
        if (send) {
            lc::TLibStoreRecall recall;
            recall.kind = static_cast<std::uint16_t>(kind);
            recall.entry = p.words[1];
            recall.variant = static_cast<std::int16_t>(p.words[2]);
            recall.channel = p.words[3];
            lc::sendLibStoreRecallCommand(api, &recall, "LibRcl__");
        }
        // For an effect recall the channel word is the effect unit, so the editor follows the unit
        // that was just recalled.
        if (kind == CLibraryBase::kLibEffect)
            activateEffectUnitEditor(true, static_cast<int>(p.words[3]));
        libraryRecalled(kind, entry, static_cast<int>(p.words[3]));
        documentDirty();
        mApi.MAPI_flushUndoBuffers();
        break;
    }
    case kCallbackLibSetData:
        // An entry that came from a library file has its selective-recall settings pushed as well;
        // an ordinary write skips this.
        if (p.flags & kFromFileFlag)
            mApi.pushSelectiveRecall(kind, entry, true);
        // Whatever wrote the entry, a save keeps it.
        documentDirty();
        notify();
        break;
    case kCallbackLibClear:
    case kCallbackLibEditClear:
        if (send) {
            // A kind without a transfer name sends no command, but listeners are still told and
            // the document is still marked.
            if (const char* name = NS_SyncTables::transferName(kind)) {
                LockRelease release(mApi);
                lc::sendLibEditCommand(api, lc::eClear, entry, 0, 0, name);
            }
        }
        notify();
        documentDirty();
        break;
    case kCallbackLibUndoStatus:
        // A zero in word 2 sends nothing even with the send plane set; the notification goes out
        // either way.
        if (send && p.words[2] != 0)
            lc::sendLibUndoCommand(api, kind, static_cast<int>(p.words[3]));
        notify();
        documentDirty();
        break;
    case kCallbackLibTitle:
        if (send)
            lc::sendTitleCommand(api, &libEntry);
        notify();
        documentDirty();
        break;
    case kCallbackLibProtect:
        if (send) {
            LockRelease release(mApi);
            lc::sendProtectCommand(api, &libEntry);
        }
        notify();
        documentDirty();
        break;
    case kCallbackLibEditCopy:
        if (send)
            if (const char* name = NS_SyncTables::transferName(kind))
                lc::sendLibEditCommand(api, lc::eCopy, entry, 0, 0, name);
        notify();
        break;
    case kCallbackLibInPatch:
    case kCallbackLibOutPatch:
    case kCallbackLibHALink:
    case kCallbackLibComment:
    case kCallbackLibMIDIMessage:
    case kCallbackLibDateTime:
    case kCallbackLibGPIOutControl:
    case kCallbackLibRemoteTransport:
        if (send) {
            // These events differ only in their command, so the notification and the document mark
            // are shared below.
            switch (p.kind) {
            case kCallbackLibInPatch:
                lc::sendLibInPatchLinkCommand(api, &libEntry);
                break;
            case kCallbackLibOutPatch:
                lc::sendLibOutPatchLinkCommand(api, &libEntry);
                break;
            case kCallbackLibHALink:
                lc::sendLibHaLinkCommand(api, &libEntry);
                break;
            case kCallbackLibComment:
                lc::sendLibCommentCommand(api, &libEntry);
                break;
            case kCallbackLibMIDIMessage:
                // Carries the highest channel index, one less than the count: 20 channels give 19.
                libEntry.extra = mApi.MAPI_getNumChannels(elem::kSceneMIDIMessage, nullptr) - 1;
                lc::sendLibMIDILinkCommand(api, &libEntry);
                break;
            case kCallbackLibDateTime:
                lc::sendLibTimeStampCommand(api, &libEntry);
                break;
            case kCallbackLibGPIOutControl:
                libEntry.extra = static_cast<int>(p.words[2]);
                lc::sendLibGPICommand(api, &libEntry);
                break;
            // Stands for the remote transport, the one outer label without its own case here. A
            // label added to the outer list needs a case of its own, or it would send this
            // command.
            default:
                lc::sendLibRmtTransportCommand(api, &libEntry);
                break;
            }
        }
        notify();
        documentDirty();
        break;
    case kSelectiveRecallEvent:
        if (send)
            lc::sendLibSelRecallCommand(api, &libEntry);
        notify();
        documentDirty();
        break;
    case kCallbackLibEditCut:
    case kCallbackLibEditPaste:
    case kCallbackLibEditInsert:
    case kCallbackLibEditUndo:
    case kCallbackLibSortTable:
    case kCallbackGlobalPastePaste:
        // Entries moved, pasted or put back, or the order changed: nothing to send, but the
        // session holds something new.
        documentDirty();
        break;
    case kCallbackPairCopy:
    case kCallbackPairBreak: {
        // Here `kind` holds a pair element, not a library kind. Inputs, mixes and matrices share
        // one channel numbering in the command, 256 apart: mix channel 3 goes out as 259. An
        // element outside the three keeps -1 and sends nothing.
        int offset = -1;
        switch (kind) {
        case elem::kInputPair:
            offset = 0;
            break;
        case elem::kMixPair:
            offset = 256;
            break;
        case elem::kMatrixPair:
            offset = 512;
            break;
        default:
            break;
        }
        if (send && offset >= 0) {
            // Word 3 matters only when a pair is made: non-zero picks PAIRONRS, zero PAIRONCP.
            const char* operation =
                p.kind == kCallbackPairBreak ? "PAIROFF_" : (p.words[3] ? "PAIRONRS" : "PAIRONCP");
            lc::sendPairCommand(api, static_cast<int>(p.words[1]) + offset,
                                static_cast<int>(p.words[2]) + offset, operation);
        }
        break;
    }
    case kCallbackLibCurrentData:
        if (kind == CLibraryBase::kLibEffect) {
            const int target = static_cast<int>(p.words[3]);
            // New data for a unit that is not selected leaves the editor where it is.
            if (target == mApi.MAPI_selectedEffectUnit(nullptr))
                activateEffectUnitEditor(true, target);
        }
        documentDirty();
        break;
    case kCallbackLibEntryParam: {
        if (send) {
            // The one event that uses words 2 to 5 for the value and its address: value, element,
            // parameter and channel.
            lc::TLibAttribute attribute;
            attribute.kind = static_cast<std::uint16_t>(kind);
            attribute.entry = p.words[1];
            attribute.value = static_cast<std::int32_t>(p.words[2]);
            attribute.element = p.words[3];
            attribute.param = p.words[4];
            attribute.channel = p.words[5];
            lc::sendLibAttributeCommand(api, &attribute);
        }
        notify();
        documentDirty();
        break;
    }
    default:
        break;
    }
}
