// The memory interface's synchronisation entry points, handed to its recall controller.
#include "MemAPIResult.h"
#include "TRecallController.h"
#include "ToralIMemAPI.h"

// Answers false as long as no recall controller exists, so callers need no check of their own.
bool ToralIMemAPI::synchronisationRunning() const {
    return mRecall && mRecall->running();
}

int32_t ToralIMemAPI::MAPI_totalRecall(void* context, bool upload, unsigned featureSet,
                                       IMPClientProgressHandler* handler, int* abort) {
    // Both entry points share one path: this one passes null for the extra last argument and
    // returns the result unchanged.
    return MAPI_totalRecallEx(context, upload, featureSet, handler, abort, nullptr);
}

void ToralIMemAPI::clearAllLibUndo() {
    if (mRecall)
        mRecall->clearAllLibUndo();
}

void ToralIMemAPI::pushSelectiveRecall(int kind, int number, bool upload) {
    if (mRecall)
        mRecall->pushSelectiveRecall(kind, number, upload);
}
