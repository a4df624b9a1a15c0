#pragma once

// The component's port object as the memory interface sees it: where outgoing messages go.
class TMIDIProxyInOut {
public:
    virtual ~TMIDIProxyInOut() = default;
    // Sends one complete message; false when it could not be handed on.
    virtual bool write(int length, const unsigned char* bytes) = 0;
};
