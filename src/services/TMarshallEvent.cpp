/*
 * Packs a function pointer, its target and its arguments into an event. The constructor picks the
 * event type from the callback's signature, and process() switches on that type to restore the
 * signature before calling. post() hands the event to the dispatcher, whose event() calls
 * process() on delivery. Constructor, type and case must therefore change together.
 */
#include "TMarshallEvent.h"

#include "CMarshallDispatcher.h"
#include "IWithoutProtection.h"

#include <QCoreApplication>

namespace {
// Stores callbacks of different signatures in one field; restore must name the very type erased
// here, or the call is undefined.
template <typename F> void* erase(F fn) {
    return reinterpret_cast<void*>(fn);
}
template <typename F> F restore(void* fn) {
    return reinterpret_cast<F>(fn);
}
} // namespace

TMarshallEvent::TMarshallEvent(QObject* target, Callback fn)
    : QEvent(static_cast<QEvent::Type>(kTypeNoArgument)), mCallback(erase(fn)) {
    setTarget(target);
}

TMarshallEvent::TMarshallEvent(QObject* target, CallbackInt fn, int value)
    : QEvent(static_cast<QEvent::Type>(kTypeInt)), mCallback(erase(fn)) {
    setTarget(target);
    mArgs[0] = value;
}

TMarshallEvent::TMarshallEvent(QObject* target, CallbackUnsigned fn, unsigned value)
    : QEvent(static_cast<QEvent::Type>(kTypeUnsigned)), mCallback(erase(fn)) {
    setTarget(target);
    // Kept as int and cast back in process(): 4294967295 is stored as -1 and comes out as
    // 4294967295.
    mArgs[0] = static_cast<int>(value);
}

// The argument is guarded too: if it is destroyed before delivery, the callback receives null for
// it.
TMarshallEvent::TMarshallEvent(QObject* target, CallbackObject fn, QObject* argument)
    : QEvent(static_cast<QEvent::Type>(kTypeObject)), mCallback(erase(fn)),
      mObjectArgument(new QPointer<QObject>(argument)) {
    setTarget(target);
}

TMarshallEvent::TMarshallEvent(QObject* target, CallbackThreeInts fn, int a, int b, int c)
    : QEvent(static_cast<QEvent::Type>(kTypeThreeInts)), mCallback(erase(fn)) {
    setTarget(target);
    mArgs[0] = a;
    mArgs[1] = b;
    mArgs[2] = c;
}

TMarshallEvent::TMarshallEvent(QObject* target, CallbackString fn, QString* text)
    : QEvent(static_cast<QEvent::Type>(kTypeString)), mCallback(erase(fn)), mStringArgument(text) {
    setTarget(target);
}

TMarshallEvent::~TMarshallEvent() {
    delete mObjectArgument;
    // The string goes with the event, delivered or not, so a callback must copy text it wants to
    // keep.
    delete mStringArgument;
}

void TMarshallEvent::setTarget(QObject* target) {
    if (!target)
        return;
    if (dynamic_cast<IWithoutProtection*>(target))
        mRawTarget = target;
    else
        mGuardedTarget = target;
}

void TMarshallEvent::process() {
    if (!mCallback)
        return;
    // The callback runs even when the guarded target is gone, so it has to cope with a null
    // target.
    QObject* target = mRawTarget ? mRawTarget : mGuardedTarget.data();
    switch (static_cast<int>(type())) {
    case kTypeNoArgument:
        restore<Callback>(mCallback)(target);
        break;
    case kTypeInt:
        restore<CallbackInt>(mCallback)(target, mArgs[0]);
        break;
    case kTypeUnsigned:
        restore<CallbackUnsigned>(mCallback)(target, static_cast<unsigned>(mArgs[0]));
        break;
    case kTypeObject:
        restore<CallbackObject>(mCallback)(target, mObjectArgument ? mObjectArgument->data() : nullptr);
        break;
    case kTypeThreeInts:
        restore<CallbackThreeInts>(mCallback)(target, mArgs[0], mArgs[1], mArgs[2]);
        break;
    case kTypeString:
        restore<CallbackString>(mCallback)(target, mStringArgument);
        break;
    default:
        break;
    }
}

bool TMarshallEvent::post(TMarshallEvent* event) {
    if (!event)
        return false;
    CMarshallDispatcher* dispatcher = CMarshallDispatcher::instance();
    if (!dispatcher) {
        delete event;
        return false;
    }
    // The event queue owns and deletes the event from here, so it must come from new and the
    // caller must not touch it afterwards.
    QCoreApplication::postEvent(dispatcher, event, Qt::NormalEventPriority);
    return true;
}
