#pragma once

#include <QObject>
#include <QPointer>

class TMeterObserverProxy;

// Halts the console's meter stream while it lives (around a whole-console synchronisation); the
// last one to go asks for the meters again.
class CMeterObserverHalter : public QObject {
    Q_OBJECT
public:
    explicit CMeterObserverHalter(TMeterObserverProxy* observer);
    ~CMeterObserverHalter() override;

private:
    QPointer<TMeterObserverProxy> mObserver;
};
