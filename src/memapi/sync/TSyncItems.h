// The items one synchronisation moves (the prologue, each piece of current data, each library, the
// epilogue), in the order they travel, and how far each came: a run that fails says which items
// arrived and which the receiving side still holds in their older state.
#pragma once

#include <QList>
#include <QMutex>
#include <QString>

class TSyncItems {
public:
    enum class State { Pending, Partly, Done };

    // Counts an item in, once, in travelling order.
    void plan(const QString& item);
    void set(const QString& item, State state);
    State state(const QString& item) const;
    // "Received: ...\nNot received, the editor keeps its older data: ..." for a download, "Sent"
    // and "Not sent" with the console for an upload; empty when nothing was planned.
    QString report(bool upload) const;

private:
    struct Item {
        QString name;
        State state;
    };
    mutable QMutex mLock;
    QList<Item> mItems;
};
