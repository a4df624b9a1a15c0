/*
 * Publishes a single object through an atomic pointer and runs the marshalled calls that reach it
 * as events.
 */
#include "CMarshallDispatcher.h"

#include "TMarshallEvent.h"

#include <atomic>

namespace {
std::atomic<CMarshallDispatcher*> gDispatcher{nullptr};
}

CMarshallDispatcher::CMarshallDispatcher(QObject* parent) : QObject(parent) {
    CMarshallDispatcher* expected = nullptr;
    gDispatcher.compare_exchange_strong(expected, this);
}

CMarshallDispatcher::~CMarshallDispatcher() {
    // Clears the pointer only when it names this object, so destroying an unpublished second
    // instance leaves the first in service.
    CMarshallDispatcher* expected = this;
    gDispatcher.compare_exchange_strong(expected, nullptr);
}

CMarshallDispatcher* CMarshallDispatcher::instance() {
    return gDispatcher.load();
}

bool CMarshallDispatcher::event(QEvent* e) {
    if (!e)
        return false;
    if (TMarshallEvent::isMarshallType(static_cast<int>(e->type()))) {
        static_cast<TMarshallEvent*>(e)->process();
        return false;
    }
    return true;
}

void release_marshalling_object() {
    // The destructor resets the pointer, so a repeated call deletes null.
    delete gDispatcher.load();
}
