// Reference counting for the small service objects that hand out no other interface: the count
// starts at 1, the last Release destroys the object through _com_destroy.
#pragma once

#include "ComTypes.h"
#include "Interlocked.h"

template <class Interface> class StdKIUnknown : public Interface {
public:
    HRESULT QueryInterface(const K_GUID&, void** out) override {
        if (out)
            *out = nullptr;
        return static_cast<HRESULT>(0x80004005u);
    }
    std::uint32_t AddRef() override {
        return static_cast<std::uint32_t>(InterlockedExchangeAdd(&m_refCount, 1) + 1);
    }
    std::uint32_t Release() override {
        const std::int32_t count = InterlockedExchangeAdd(&m_refCount, -1) - 1;
        if (count == 0)
            this->_com_destroy();
        return static_cast<std::uint32_t>(count);
    }

protected:
    StdKIUnknown() = default;
    void resetCount() { m_refCount = 1; }

private:
    std::int32_t m_refCount = 1;
};
