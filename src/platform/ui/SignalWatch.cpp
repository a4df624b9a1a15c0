#include "SignalWatch.h"

#include <QByteArray>
#include <QMetaMethod>

namespace {

// The normalised signature of a signal given with or without the SIGNAL() marker.
QByteArray signalSignature(const char* signal) {
    if (!signal || !*signal)
        return QByteArray();
    const char* text = signal;
    if (*text == '2') // the marker that SIGNAL() puts in front
        ++text;
    return QMetaObject::normalizedSignature(text);
}

} // namespace

SignalWatch::SignalWatch(QObject* sender, const char* signal, std::function<void()> onFired, QObject* parent)
    : QObject(parent), m_onFired(std::move(onFired)) {
    if (!sender)
        return;
    const QByteArray signature = signalSignature(signal);
    const int index = signature.isEmpty() ? -1 : sender->metaObject()->indexOfSignal(signature.constData());
    if (index < 0)
        return;
    const QMetaMethod watched = sender->metaObject()->method(index);
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("fire()"));
    // Emitted on another thread, the signal is queued to this one, where the dialog runs.
    m_watching = static_cast<bool>(connect(sender, watched, this, slot));
    if (m_watching)
        connect(sender, &QObject::destroyed, this, &SignalWatch::fire);
}

void SignalWatch::fire() {
    if (m_fired)
        return;
    m_fired = true;
    if (m_onFired)
        m_onFired();
}
