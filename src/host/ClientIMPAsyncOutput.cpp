/*
 * Forwards output events to the host's midiOutDispatch and returns its result, or kE_FAIL when
 * there is no host.
 */
#include "ClientIMPAsyncOutput.h"

#include "ClientIUnknown.h"

namespace DW2Host {

ClientIMPAsyncOutput::ClientIMPAsyncOutput(ClientIUnknown* host)
    : ComObject(host, IID_IMPAsyncOutput()), m_host(host) {}

HRESULT ClientIMPAsyncOutput::MPOutput(const tagMPEVENT& event, std::uint32_t mode) {
    return m_host ? m_host->midiOutDispatch(event, mode) : kE_FAIL;
}

} // namespace DW2Host
