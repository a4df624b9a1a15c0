/*
 * Appends a copy of each callback to one list for the whole test binary, in call order. The
 * entries stay until a test clears the list.
 */
#include "RecordingCallback.h"

std::vector<RecordedCallback>& RecordedCallbacks() {
    static std::vector<RecordedCallback> recorded;
    return recorded;
}

void RecordingCallback(const CallbackParams* p) {
    RecordedCallback r{p->kind, p->flags, {}, p->memory};
    for (int i = 0; i < 6; ++i)
        r.words[i] = p->words[i];
    RecordedCallbacks().push_back(r);
}

std::vector<RecordedCallback> RecordedOfKind(uint32_t kind) {
    std::vector<RecordedCallback> out;
    for (const auto& r : RecordedCallbacks())
        if (r.kind == kind)
            out.push_back(r);
    return out;
}
