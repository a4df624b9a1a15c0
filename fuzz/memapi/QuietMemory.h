// The memory interface of a fuzz run. Its background task sends changes to the console and shows
// them to observers; a fuzz run has neither, so the task is stopped as soon as it is made, and a
// run costs the reader on one thread rather than a second thread's passes over every element.
#pragma once

#include "MemAPITask.h"
#include "ToralIMemAPI.h"

inline void stopMemoryTask(ToralIMemAPI& api) {
    if (MemAPITask* task = api.MAPI_memApiTaskObject(nullptr)) {
        task->requestTermination();
        task->wait();
    }
}

inline ToralIMemAPI* quietMemory() {
    auto* api = new ToralIMemAPI;
    stopMemoryTask(*api);
    return api;
}
