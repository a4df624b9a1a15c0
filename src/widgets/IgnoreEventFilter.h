// Swallows the event types it is given.
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>

// Returns true for a listed event type, which stops Qt from passing it to the watched object; this
// filter lets others pass.
class IgnoreEventFilter : public QObject {
    Q_OBJECT
public:
    explicit IgnoreEventFilter(QObject* parent = nullptr) : QObject(parent) {}
    void addIgnoringEventType(QEvent::Type type) { mTypes.append(int(type)); }
    bool eventFilter(QObject*, QEvent* event) override { return mTypes.contains(int(event->type())); }

private:
    QList<int> mTypes;
};
