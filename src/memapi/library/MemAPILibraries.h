#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "IMemAPI.h"
#include "TLibraryCrossing.h"

class CCollectionBase;
class CLibraryBase;
class ToralIMemAPI;
struct CallbackParams;

// The library side of the memory interface: entry objects and their cache, entry images in and
// out of the memory, recalls into channels, racks and units, the library-file flags and names,
// and the library callback that turns every library event into its console command.
//
// Library numbers: 0 to 10 are library kinds, -1 to -36 stored blocks (block = -1 - number).
// Every other number is refused before it reaches the memory's tables.
class MemAPILibraries {
public:
    static constexpr int kNumKinds = 11;
    static constexpr int kLastBlockNumber = -36;
    // A further library number standing for the scene library where validity is asked.
    static constexpr int kSceneAlias = 1965;

    explicit MemAPILibraries(ToralIMemAPI& api);
    ~MemAPILibraries();
    MemAPILibraries(const MemAPILibraries&) = delete;
    MemAPILibraries& operator=(const MemAPILibraries&) = delete;

    std::int32_t getLibInfo(int kind, short entry, QObject** object, IMemAPI::TLibData* data, bool fileSide);
    std::int32_t getLibData(bool current, int kind, short entry, void* buffer, int size, int* dataSize);
    std::int32_t setLibData(int kind, short entry, const void* data, int length, bool noFilter);
    // What setLibData answers for the image, the same checks made, without changing the memory.
    std::int32_t checkLibData(int kind, short entry, const void* data, int length);
    std::int32_t getLibDataSize(int kind, unsigned* size);
    std::int32_t convertLibData(int kind, const void* source, unsigned sourceSize, void* target,
                                unsigned targetSize);
    std::int32_t recallLibrary(int kind, short entry, short target, short sub, IMemAPI::EPostAction post);
    std::int32_t recallDynamicsPreset(int preset, short target, short sub);
    std::int32_t clearLibUndo(int kind);
    std::int32_t setLibFileDirty(int kind, bool dirty);
    bool libFileDirty(int kind, int* code) const;
    std::int32_t setLibFileName(int kind, const QString& name);
    QString libFileName(int kind, int* code) const;
    bool hasValidData(int kind, std::uint16_t entry);
    // The cached entry object, or null; never creates one.
    QObject* findEntryObject(int kind, int entry, bool fileSide) const;
    // Drops every entry object, flag and name, as when the memory is rebuilt.
    void reset();

    // The console's answer to the last store sent while online (0, the console's failure code, or
    // 1460 when none came in time); reading it starts the next store afresh.
    std::int32_t takeConsoleStoreResult() { return std::exchange(mConsoleStoreResult, 0); }

    // What a store or a recall crosses on the link (under the memory lock).
    TLibraryCrossing& crossing() { return mCrossing; }

    // Tells the windows on the GUI thread that an entry was recalled.
    void libraryRecalled(int kind, int entry, int channel);
    // Opens the effect editors onto a unit (negative: the selected one) on the GUI thread.
    void activateEffectUnitEditor(bool flag, int unit);

    static std::uint64_t createLibKey(int kind, int entry, bool fileSide);
    // The recall target of a library: variant and index of a selected-channel number.
    static bool recallTarget(int kind, int target, int sub, std::uint16_t* variant, std::uint16_t* index);

    // The library callback: registered on the memory for every event kind.
    static void g2tn_callback(const CallbackParams* params);

private:
    // setLibData, or with store false its checks alone.
    std::int32_t putLibData(int kind, short entry, const void* data, int length, bool noFilter, bool store);
    CLibraryBase* library(int kind) const;
    CCollectionBase* block(int number) const;
    void onLibraryEvent(const CallbackParams& params);
    static void libraryRecalled_bridge(QObject* qself, int kind, int entry, int channel);
    static void activateEffectUnitEditor_bridge(QObject* qself, int flag, int unit, int);

    ToralIMemAPI& mApi;
    QHash<std::uint64_t, QObject*> mCache;
    std::array<bool, kNumKinds> mFileDirty{};
    std::array<QString, kNumKinds> mFileName;
    std::int32_t mConsoleStoreResult = 0;
    TLibraryCrossing mCrossing{mApi};
};
