// Linked into the test binaries of the memory interface: they run with the widget side installed,
// as the program does from start-up.
#include "MemAPIWidgetSide.h"

namespace {

const bool kInstalled = (MemAPIWidgetSide::install(), true);

} // namespace
