#pragma once

namespace NS_Utilities {

// Records the calling thread as the GUI thread; start-up calls it once. Until then the thread of
// the application object counts as the GUI thread.
void recordMainThread();

// True when the calling thread is the GUI thread; callers that must touch widgets marshal their
// call when it answers false.
bool mainThreadRunning();

} // namespace NS_Utilities
