#pragma once

#include <QMutex>
#include <QUuid>

#include <atomic>
#include <cstdint>

// The factory through which the editor component obtains its memory interface. There is one
// factory per process; every request for IMemAPI makes a new memory interface.
class ToralMemAPIFactory {
public:
    // Null out: kE_NOINTERFACE. IMemAPI: a new memory interface with one reference, 0. Anything
    // else: kE_NOINTERFACE and a cleared out.
    int32_t QueryInterface(const QUuid& iid, void** out);
    uint32_t AddRef();
    // Deletes the factory at 0; answers the new count.
    uint32_t Release();

    // The one factory with a reference for the caller, made when there is none.
    static ToralMemAPIFactory* instance();

private:
    ToralMemAPIFactory() = default;
    ~ToralMemAPIFactory();

    std::atomic<uint32_t> mRefCount{1};
};

ToralMemAPIFactory* MemAPI_Factory();
