// Result codes and the root interface of the COM-style objects shared by the host and the component.
#pragma once

#include "KGuid.h"

#include <cstdint>

using HRESULT = std::int32_t;

constexpr HRESULT kS_OK = 0;
// The cast makes codes from 0x80000000 up negative: 0x80000004 becomes -2147483644, which failed
// recognises by its sign alone.
constexpr HRESULT kE_NOTIMPL = static_cast<HRESULT>(0x80000001u);
constexpr HRESULT kE_OUTOFMEMORY = static_cast<HRESULT>(0x80000002u);
constexpr HRESULT kE_INVALIDARG = static_cast<HRESULT>(0x80000003u);
constexpr HRESULT kE_NOINTERFACE = static_cast<HRESULT>(0x80000004u);
constexpr HRESULT kE_POINTER = static_cast<HRESULT>(0x80000005u);
constexpr HRESULT kE_ABORT = static_cast<HRESULT>(0x80000007u);
constexpr HRESULT kE_FAIL = static_cast<HRESULT>(0x80000008u);
constexpr HRESULT kE_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);

// Any code of 0 or above counts as success, not just kS_OK.
inline bool failed(HRESULT r) {
    return r < 0;
}

// 00000000-0000-0000-C000-000000000046
const K_GUID& IID_IUnknown();

struct IUnknown {
    virtual HRESULT QueryInterface(const K_GUID& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    // Protected, so that holders of an IUnknown pointer cannot delete the object and have to give
    // it up through Release.
    virtual ~IUnknown() = default;
};
