// Whether the thread under test still holds the memory lock after the code it ran.
#pragma once

#include "IMemAPI.h"
#include "StdIMemAPI.h"

#include <gtest/gtest.h>

namespace componenttest {

// Succeeds when the calling thread holds no claim on the memory lock. Other threads' holds do not
// count: the memory interface's own task takes the lock for a parameter at a time whenever it
// wakes, so a try from another thread says nothing about a leak, and one that waited would wait
// on real time. The holds are counted by letting go of them and taking them back at once.
inline ::testing::AssertionResult memoryLockNotHeldHere(IMemAPI* api) {
    auto* memAPI = dynamic_cast<StdIMemAPI*>(api);
    if (!memAPI)
        return ::testing::AssertionFailure() << "the memory interface keeps no record of its lock owner";
    const int holds = memAPI->releaseLockFully();
    memAPI->restoreLock(holds);
    if (holds == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "this thread still holds the memory lock " << holds << " time(s)";
}

} // namespace componenttest
