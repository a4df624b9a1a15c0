// The host client's output interface: the component sends its events through it.
#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"

namespace DW2Host {

class ClientIUnknown;

class ClientIMPAsyncOutput : public ComObject<IMPAsyncOutput> {
public:
    explicit ClientIMPAsyncOutput(ClientIUnknown* host);
    HRESULT Init_ClientIMPAsyncOutput() { return kS_OK; }
    HRESULT MPOutput(const tagMPEVENT& event, std::uint32_t mode) override;

private:
    ClientIUnknown* m_host;
};

} // namespace DW2Host
