// Base of the COM-style objects: a reference count changed atomically, optional aggregation by an
// outer object, and a non-delegating QueryInterface that answers IUnknown and the object's own
// interface. An aggregated object forwards QueryInterface, AddRef and Release to its outer object;
// the outer object reaches the inner one through the non-delegating operations.
#pragma once

#include "ComTypes.h"
#include "Interlocked.h"
#include "PlugInRegistry.h"

#include <optional>

template <class Interface> class ComObject : public Interface {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const K_GUID& iid, void** out) override {
        return m_outer ? m_outer->QueryInterface(iid, out) : NonDelegatingQueryInterface(iid, out);
    }
    std::uint32_t AddRef() override { return m_outer ? m_outer->AddRef() : NonDelegatingAddRef(); }
    std::uint32_t Release() override { return m_outer ? m_outer->Release() : NonDelegatingRelease(); }

    virtual HRESULT NonDelegatingQueryInterface(const K_GUID& iid, void** out) {
        if (!out)
            return kE_POINTER;
        if (iid == IID_IUnknown()) {
            *out = static_cast<IUnknown*>(static_cast<Interface*>(this));
            AddRef();
            return kS_OK;
        }
        if (iid == m_iid) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return kS_OK;
        }
        *out = nullptr;
        return kE_NOINTERFACE;
    }

    std::uint32_t NonDelegatingAddRef() { return static_cast<std::uint32_t>(InterlockedAdd(&m_refCount, 1)); }
    std::uint32_t NonDelegatingRelease() {
        const std::int32_t count = InterlockedAdd(&m_refCount, -1);
        if (count == 0)
            delete this;
        return static_cast<std::uint32_t>(count);
    }

    IUnknown* outer() const { return m_outer; }
    const K_GUID& interfaceId() const { return m_iid; }

protected:
    // The count starts at 1. With a factory identifier the object registers itself as an instance
    // of that factory until it is destroyed.
    ComObject(IUnknown* outer, const K_GUID& iid, std::optional<K_GUID> factory = std::nullopt)
        : m_outer(outer), m_iid(iid), m_factory(factory) {
        if (m_factory)
            PlugInRegistry::addInstanceForFactory(*m_factory);
    }
    ~ComObject() override {
        if (m_factory)
            PlugInRegistry::removeInstanceForFactory(*m_factory);
    }

private:
    std::int32_t m_refCount = 1;
    IUnknown* m_outer;
    K_GUID m_iid;
    std::optional<K_GUID> m_factory;
};
