/*
 * Counts live instances per factory in a list searched from the front under one mutex. An entry
 * exists only while its count is above zero, so each add needs one matching remove.
 */
#include "PlugInRegistry.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {
std::mutex registryMutex;
// Built on first use, so a registration during static initialisation still finds a constructed
// list. Callers hold registryMutex.
std::vector<std::pair<K_GUID, int>>& registry() {
    static std::vector<std::pair<K_GUID, int>> entries;
    return entries;
}
} // namespace

namespace PlugInRegistry {

void addInstanceForFactory(const K_GUID& factory) {
    std::lock_guard<std::mutex> lock(registryMutex);
    for (auto& entry : registry()) {
        if (entry.first == factory) {
            ++entry.second;
            return;
        }
    }
    registry().emplace_back(factory, 1);
}

// A factory without an entry is ignored. The search ends after a match because erase invalidates
// the iterator.
void removeInstanceForFactory(const K_GUID& factory) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& entries = registry();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first == factory) {
            if (--it->second <= 0)
                entries.erase(it);
            return;
        }
    }
}

int instanceCount(const K_GUID& factory) {
    std::lock_guard<std::mutex> lock(registryMutex);
    for (const auto& entry : registry())
        if (entry.first == factory)
            return entry.second;
    return 0;
}

} // namespace PlugInRegistry
