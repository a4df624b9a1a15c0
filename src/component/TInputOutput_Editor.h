#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"
#include "TMIDIProxyInOut.h"

#include <atomic>
#include <cstdint>

class IMemAPI;

namespace DW2Host {
class ClientIUnknown;
}

// The component's port object: the memory interface's messages leave through it to the host's
// output port, and the complete system-exclusive messages of its input port reach the memory
// interface through it.
class TInputOutput_Editor : public TMIDIProxyInOut {
public:
    TInputOutput_Editor(DW2Host::ClientIUnknown* host, std::uint32_t outputPortId, std::uint32_t inputPortId);
    ~TInputOutput_Editor() override;
    TInputOutput_Editor(const TInputOutput_Editor&) = delete;
    TInputOutput_Editor& operator=(const TInputOutput_Editor&) = delete;

    // Connects the memory interface (null disconnects).
    void associate(IMemAPI* memAPI) { mMemAPI.store(memAPI); }
    void setOutputPort(std::uint32_t portId) { mOutputPort.store(portId); }
    std::uint32_t inputPort() const { return mInputPort; }

    // false without an output port or a memory interface; bytes that are not system exclusive are
    // not sent and the answer is true.
    bool write(int length, const unsigned char* bytes) override;
    // One complete message of the input port, the bytes after F0.
    void read(int length, const unsigned char* bytes, bool first, bool second);

    // The filter the host calls with every event of the input port; attached without a reference
    // while this object lives.
    DW2Host::IMPEventFilter* eventFilter();

private:
    class Filter;

    DW2Host::ClientIUnknown* mHost;
    std::atomic<std::uint32_t> mOutputPort;
    std::uint32_t mInputPort;
    std::atomic<IMemAPI*> mMemAPI{nullptr};
    Filter* mFilter = nullptr;
};
