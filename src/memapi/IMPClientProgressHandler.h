// What a caller of a synchronisation implements to see its progress and its end: progress on the
// GUI thread, the abort (or failure) code from the synchronisation's own thread.
#pragma once

#include <cstdint>

struct IUnknown;

class IMPClientProgressHandler {
public:
    virtual ~IMPClientProgressHandler() = default;
    // text: zero-terminated UTF-16, valid for the call only.
    virtual std::int32_t MPProgress(IUnknown* component, int value, int maximum,
                                    const unsigned short* text) = 0;
    virtual std::int32_t MPAbort(IUnknown* component, int code) = 0;
};
