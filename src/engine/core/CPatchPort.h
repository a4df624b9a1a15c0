/*
 * Models the links between patch ports. Each side records a link for itself: a source's Connect
 * adds to its list and a destination's Connect sets its one source, so whoever makes or breaks a
 * link must call both ends. CanConnect is only a question; neither Connect asks it. Ports hold
 * each other by raw pointer without owning them, and no destructor here unlinks, so a port must be
 * disconnected before it goes.
 */
#pragma once
// Ports of a patch-port graph: a source keeps the destinations it feeds in ascending serial order, a
// destination its one source and the parameter that holds it.

#include "KUtility.h"

#include <cstdint>

struct TPortAddress {
    uint16_t element;
    uint16_t param;
    uint16_t channel;
    // A field of 0x8000 or above names no parameter.
    bool IsAddress() const { return element < 0x8000 && param < 0x8000 && channel < 0x8000; }
};

class CPatchPortBase {
public:
    using PortList = KUtility::list<CPatchPortBase*>;

    CPatchPortBase(const char* name, uint32_t index, TPortAddress nameAddress, uint32_t serial)
        : mName(name), mIndex(index), mNameAddress(nameAddress), mSerial(serial) {}
    // Other ports link to this one by address, so a copy would have no links pointing at it.
    CPatchPortBase(const CPatchPortBase&) = delete;
    CPatchPortBase& operator=(const CPatchPortBase&) = delete;
    virtual ~CPatchPortBase() = default;

    virtual const char* GetPortName() const { return mName; }
    virtual uint32_t GetPortIndex() const { return mIndex; }
    virtual TPortAddress GetNameAddress() const { return mNameAddress; }
    virtual uint8_t GetPriority() const { return mPriority; }
    virtual void SetPriority(uint8_t priority) { mPriority = priority; }
    // Itself when name and index match, else null.
    virtual CPatchPortBase* IsPort(const char* name, uint32_t index);
    virtual bool Connect(CPatchPortBase* port) = 0;
    virtual bool Disconnect(CPatchPortBase* port) = 0;
    virtual bool IsConnected(const CPatchPortBase* port) const = 0;
    virtual bool CanConnect(const CPatchPortBase* port) const = 0;
    virtual CPatchPortBase* GetConnection(uint32_t n) const = 0;
    virtual uint32_t GetNumConnections() const = 0;
    virtual uint32_t GetSelID() const { return mSerial; }
    // Three fields of 0x8000 fail IsAddress, so a port that does not override this, such as a
    // source, names no parameter.
    virtual TPortAddress GetPatchAddress() const { return TPortAddress{0x8000, 0x8000, 0x8000}; }

protected:
    // The pointer is kept, not the text, so the string must outlive the port.
    const char* mName;
    uint32_t mIndex;
    TPortAddress mNameAddress;
    uint8_t mPriority = 0;
    // Sort key of a source's list; it has no setter, and a change while connected would break the
    // ascending order.
    uint32_t mSerial;
};

class CPatchPortSrc : public CPatchPortBase {
public:
    // The destination list takes its nodes from `pool`.
    CPatchPortSrc(const char* name, uint32_t index, TPortAddress nameAddress, uint32_t serial, PortList* pool)
        : CPatchPortBase(name, index, nameAddress, serial), mDestinations(pool) {}

    bool Connect(CPatchPortBase* port) override;
    bool Disconnect(CPatchPortBase* port) override;
    bool IsConnected(const CPatchPortBase* port) const override;
    bool CanConnect(const CPatchPortBase*) const override { return true; }
    CPatchPortBase* GetConnection(uint32_t n) const override;
    uint32_t GetNumConnections() const override { return uint32_t(mDestinations.size()); }

private:
    mutable PortList mDestinations;
};

class CPatchPortDst : public CPatchPortBase {
public:
    CPatchPortDst(const char* name, uint32_t index, TPortAddress nameAddress, uint32_t serial,
                  TPortAddress patchAddress)
        : CPatchPortBase(name, index, nameAddress, serial), mPatchAddress(patchAddress) {}

    bool Connect(CPatchPortBase* port) override;
    bool Disconnect(CPatchPortBase* port) override;
    // The null test matters: an unconnected port has a null mSource, and a null argument would
    // otherwise match it.
    bool IsConnected(const CPatchPortBase* port) const override { return port != nullptr && port == mSource; }
    bool CanConnect(const CPatchPortBase* port) const override;
    CPatchPortBase* GetConnection(uint32_t) const override { return mSource; }
    uint32_t GetNumConnections() const override { return mSource ? 1 : 0; }
    TPortAddress GetPatchAddress() const override { return mPatchAddress; }

private:
    CPatchPortBase* mSource = nullptr;
    TPortAddress mPatchAddress;
};
