/*
 * Maps pairs of factory and type identifiers to creating functions and makes instances through
 * them. Registrations fill a mutex-guarded table, which CreateIUnknown searches before calling the
 * function it finds. The new instance is then asked for its optional initialisation interface, and
 * a refusal there discards it.
 */
#include "CreateIUnknown.h"

#include <mutex>
#include <vector>

namespace {

struct Entry {
    K_GUID factoryId;
    K_GUID typeId;
    FactoryFunction fn;
};

// Built on first use, as the table is, so static registrations in other source files can enter
// themselves whatever the order of initialisation.
std::mutex& tableMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& table() {
    static std::vector<Entry> entries;
    return entries;
}

// Hands out a copy of the function pointer and drops the lock on return. The factory therefore
// runs unlocked and may itself call CreateIUnknown, which would otherwise deadlock on this
// non-recursive mutex.
FactoryFunction lookUp(const K_GUID& factoryId, const K_GUID& typeId) {
    std::lock_guard<std::mutex> lock(tableMutex());
    for (const Entry& entry : table())
        if (entry.factoryId == factoryId && entry.typeId == typeId)
            return entry.fn;
    return nullptr;
}

} // namespace

const K_GUID& IInstanceInitialize::iid() {
    static const K_GUID id(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43, 0x83, 0xB7);
    return id;
}

namespace FactoryTable {

bool registerFactory(const K_GUID& factoryId, const K_GUID& typeId, FactoryFunction fn) {
    if (!fn)
        return false;
    std::lock_guard<std::mutex> lock(tableMutex());
    for (const Entry& entry : table())
        if (entry.factoryId == factoryId && entry.typeId == typeId)
            return false;
    table().push_back({factoryId, typeId, fn});
    return true;
}

bool unregisterFactory(const K_GUID& factoryId, const K_GUID& typeId) {
    std::lock_guard<std::mutex> lock(tableMutex());
    auto& entries = table();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->factoryId == factoryId && it->typeId == typeId) {
            entries.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace FactoryTable

TFactoryRegistration::TFactoryRegistration(const K_GUID& factoryId, const K_GUID& typeId, FactoryFunction fn)
    : m_factoryId(factoryId), m_typeId(typeId),
      m_registered(FactoryTable::registerFactory(factoryId, typeId, fn)) {}

TFactoryRegistration::~TFactoryRegistration() {
    // A registration turned down as a duplicate must not remove the entry that the earlier one
    // made.
    if (m_registered)
        FactoryTable::unregisterFactory(m_factoryId, m_typeId);
}

IUnknown* CreateIUnknown(const K_GUID& typeId, const K_GUID& factoryId) {
    const FactoryFunction fn = lookUp(factoryId, typeId);
    if (!fn)
        return nullptr;
    IUnknown* instance = fn(typeId);
    if (!instance)
        return nullptr;

    void* answered = nullptr;
    // A failed query means the instance needs no initialisation and is returned as it is.
    if (failed(instance->QueryInterface(IInstanceInitialize::iid(), &answered)))
        return instance;

    auto* init = static_cast<IInstanceInitialize*>(answered);
    // Success with a null pointer counts as a refusal too. Both references are given up then: the
    // query's, if there is one, and the factory's.
    if (!init || failed(init->initializeInstance(factoryId, typeId))) {
        if (init)
            init->Release();
        instance->Release();
        return nullptr;
    }
    init->Release();
    return instance;
}
