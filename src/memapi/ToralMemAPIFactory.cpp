/*
 * Keeps one shared, reference-counted factory behind a lock and creates memory interfaces through
 * it. Callers get the factory from instance() and give it back with Release(); after the last
 * release the destructor clears the shared pointer, so a later request makes a new factory.
 */
#include "ToralMemAPIFactory.h"

#include "MemAPIResult.h"
#include "ToralIMemAPI.h"

#include <QMutexLocker>

namespace {

QMutex s_factoryLock;
ToralMemAPIFactory* s_factory = nullptr;

} // namespace

ToralMemAPIFactory::~ToralMemAPIFactory() {
    QMutexLocker locker(&s_factoryLock);
    if (s_factory == this)
        s_factory = nullptr;
}

ToralMemAPIFactory* ToralMemAPIFactory::instance() {
    QMutexLocker locker(&s_factoryLock);
    // A new factory already starts with a count of 1 for its caller, so only an existing one needs
    // AddRef.
    if (s_factory)
        s_factory->AddRef();
    else
        s_factory = new ToralMemAPIFactory;
    return s_factory;
}

ToralMemAPIFactory* MemAPI_Factory() {
    return ToralMemAPIFactory::instance();
}

int32_t ToralMemAPIFactory::QueryInterface(const QUuid& iid, void** out) {
    if (!out)
        return NS_MemAPIResult::kNoInterface;
    *out = nullptr;
    if (iid != IMemAPI::kIID)
        return NS_MemAPIResult::kNoInterface;
    *out = static_cast<IMemAPI*>(new ToralIMemAPI);
    return NS_MemAPIResult::kOk;
}

uint32_t ToralMemAPIFactory::AddRef() {
    return ++mRefCount;
}

uint32_t ToralMemAPIFactory::Release() {
    // Kept in a local because the member is gone after the delete.
    const uint32_t count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}
