/*
 * Finds element and parameter numbers by name through one shared map that a count keeps alive.
 * AddRef and Release change the count and the map under the exclusive lock; lookup holds the
 * shared lock until it has copied the numbers out. The map leads to an element's rows, which are
 * then walked for the parameter name.
 */
#include "NS_LookupUtility.h"

#include "MemNames.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace NS_LookupUtility {
namespace {

// The keys are plain pointers; without this the map would order them by address, and equal names
// stored apart would not match.
struct ByteLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using NameMap = std::map<const char*, const paramName_s*, ByteLess>;

std::atomic<int32_t> gCount{0};
// Guards the map's existence: lookups share it, building and destroying take it alone, so a
// lookup never meets a map half built or already freed.
std::shared_mutex gMapMutex;
std::unique_ptr<NameMap> gMap;

std::unique_ptr<NameMap> buildMap() {
    auto map = std::make_unique<NameMap>();
    // Keys and rows point into gNameTable; of two rows with the same name, emplace keeps the
    // first.
    for (const elementName_s& row : gNameTable) {
        if (row.name && row.params)
            map->emplace(row.name, row.params);
    }
    return map;
}

} // namespace

int32_t AddRef() {
    std::unique_lock<std::shared_mutex> lock(gMapMutex);
    const int32_t count = gCount.fetch_add(1) + 1;
    if (!gMap)
        gMap = buildMap();
    return count;
}

int32_t Release() {
    std::unique_lock<std::shared_mutex> lock(gMapMutex);
    const int32_t count = gCount.fetch_sub(1) - 1;
    // A Release too many puts the count back to 0, so the next AddRef counts from 1 again.
    if (count <= 0) {
        gCount.store(0);
        gMap.reset();
        return 0;
    }
    return count;
}

bool lookup(element_s& result, const char* elementName, const char* paramName) {
    if (!elementName)
        return false;
    std::shared_lock<std::shared_mutex> lock(gMapMutex);
    if (!gMap)
        return false;
    const auto found = gMap->find(elementName);
    if (found == gMap->end())
        return false;
    const paramName_s* params = found->second;
    const paramName_s* row = nullptr;
    if (!paramName || !*paramName) {
        if (params[0].name)
            row = &params[0];
    } else {
        // The rows end with one whose name is null.
        for (const paramName_s* p = params; p->name; ++p) {
            if (std::strcmp(p->name, paramName) == 0) {
                row = p;
                break;
            }
        }
    }
    if (!row)
        return false;
    result.element = row->element;
    result.param = static_cast<quint8>(row->param);
    return true;
}

bool getLibBaseInfo(qint16 element, qint16 param, element_s& result) {
    result.element = element;
    result.param = static_cast<quint8>(param);
    return true;
}

} // namespace NS_LookupUtility
