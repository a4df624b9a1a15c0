/*
 * Holds one process-wide pointer, not owned, which install swaps and current reads atomically from
 * any thread.
 */
#include "IMemAPIWidgetSide.h"

#include <atomic>

namespace {

// Function-local, so it is initialised even for callers running during static initialisation.
std::atomic<IMemAPIWidgetSide*>& installedSide() {
    static std::atomic<IMemAPIWidgetSide*> side{nullptr};
    return side;
}

} // namespace

IMemAPIWidgetSide* IMemAPIWidgetSide::current() {
    return installedSide().load();
}

void IMemAPIWidgetSide::install(IMemAPIWidgetSide* side) {
    installedSide().store(side);
}
