// The class identifier of an internal add-on, read from the table of internal add-ons, so that
// every identifier is written down once.
#pragma once

#include <QUuid>

namespace NS_AddOnClassId {

// The identifier of the add-on with that class name; null when the table has none.
QUuid classIdOf(const char* addOnName);

} // namespace NS_AddOnClassId
