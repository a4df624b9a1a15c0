/*
 * Stores and looks up each port's own end of a link, walking a source's list node by node and
 * matching entries by address.
 */
#include "CPatchPort.h"

#include <cstring>

CPatchPortBase* CPatchPortBase::IsPort(const char* name, uint32_t index) {
    return name && mName && std::strcmp(name, mName) == 0 && index == mIndex ? this : nullptr;
}

// Inserts by serial: into 2, 5, 9 a port with 7 goes before 9, and an equal serial goes before the
// one already there. Adding a port twice makes two entries, of which Disconnect removes the first.
bool CPatchPortSrc::Connect(CPatchPortBase* port) {
    if (port == nullptr)
        return false;
    const uint32_t serial = port->GetSelID();
    if (mDestinations.empty() || mDestinations.last()->data->GetSelID() < serial)
        return mDestinations.push_back(port) != nullptr;
    auto* n = mDestinations.first();
    while (n != mDestinations.end() && n->data->GetSelID() < serial)
        n = n->next;
    return mDestinations.insert_before(n, port) != nullptr;
}

bool CPatchPortSrc::Disconnect(CPatchPortBase* port) {
    for (auto* n = mDestinations.first(); n != mDestinations.end(); n = n->next) {
        if (n->data == port) {
            mDestinations.erase(n);
            return true;
        }
    }
    return false;
}

bool CPatchPortSrc::IsConnected(const CPatchPortBase* port) const {
    for (auto* n = mDestinations.first(); n != mDestinations.end(); n = n->next)
        if (n->data == port)
            return true;
    return false;
}

CPatchPortBase* CPatchPortSrc::GetConnection(uint32_t index) const {
    if (index >= mDestinations.size())
        return nullptr;
    auto* n = mDestinations.first();
    while (index-- > 0)
        n = n->next;
    return n->data;
}

bool CPatchPortDst::Connect(CPatchPortBase* port) {
    mSource = port;
    return true;
}

bool CPatchPortDst::Disconnect(CPatchPortBase* port) {
    if (port == nullptr || port != mSource)
        return false;
    mSource = nullptr;
    return true;
}

// An equal priority may take over: against a source of 2, ports of 2 or 3 pass and 1 does not.
bool CPatchPortDst::CanConnect(const CPatchPortBase* port) const {
    return mSource == nullptr || (port != nullptr && port->GetPriority() >= mSource->GetPriority());
}
