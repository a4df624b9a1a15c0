#pragma once

#include <QObject>

// One per observer key, held by the memory interface's observer registry; every proxy that
// observes the key is connected to its trigger signal.
class TObserverProxy : public QObject {
    Q_OBJECT
public:
    // Marshalled observer refreshes carry this event type.
    static constexpr int kObserverEventType = 1000;

    TObserverProxy() = default;
    virtual void activate(const unsigned char* data);
    bool event(QEvent* e) override;

signals:
    void trigger(const quint8* pMsg, int operation, quint32 extra);
};
