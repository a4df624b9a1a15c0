// Process-wide register of live instances per factory identifier: an object created for a factory
// registers itself and removes the registration when it is destroyed.
#pragma once

#include "KGuid.h"

namespace PlugInRegistry {
void addInstanceForFactory(const K_GUID& factory);
void removeInstanceForFactory(const K_GUID& factory);
int instanceCount(const K_GUID& factory);
} // namespace PlugInRegistry
