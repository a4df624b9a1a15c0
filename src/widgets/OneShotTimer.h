// A single-shot timer kept as a named child of its owner, so that it dies with the owner and can
// be found (and its interval read) by name; it deletes itself once it has fired.
#pragma once

#include <QObject>
#include <QTimer>

namespace OneShotTimer {

template <typename Functor>
QTimer* start(QObject* owner, const char* name, int milliseconds, Functor onTimeout) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner, onTimeout);
    QObject::connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start(milliseconds);
    return timer;
}

} // namespace OneShotTimer
