#pragma once

// The component's port object as the memory interface sees it: where outgoing messages go.
class TMIDIProxyInOut {
public:
    virtual ~TMIDIProxyInOut() = default;
    // Sends one complete message; false when it could not be handed on.
    virtual bool write(int length, const unsigned char* bytes) = 0;
    // Whether the messages go over a DIN cable, one byte every 320 us. A port that cannot tell
    // says yes: a crossing taken for one needlessly costs a question, one missed leaves the two apart.
    virtual bool dinLink() const { return true; }
};
