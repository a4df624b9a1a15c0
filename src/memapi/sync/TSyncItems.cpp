/*
 * Keeps a list of named items behind one mutex, each with how far it came, so that a failed
 * synchronisation can tell what moved. Names are planned first and marked afterwards; the report
 * then splits them into finished and unfinished, keeping the planned order.
 */
#include "TSyncItems.h"

#include <QMutexLocker>
#include <QStringList>

void TSyncItems::plan(const QString& item) {
    QMutexLocker lock(&mLock);
    for (const Item& known : mItems)
        if (known.name == item)
            return;
    mItems.append(Item{item, State::Pending});
}

// A name that was never planned is ignored, so plan has to come first.
void TSyncItems::set(const QString& item, State state) {
    QMutexLocker lock(&mLock);
    for (Item& known : mItems)
        if (known.name == item)
            known.state = state;
}

TSyncItems::State TSyncItems::state(const QString& item) const {
    QMutexLocker lock(&mLock);
    for (const Item& known : mItems)
        if (known.name == item)
            return known.state;
    return State::Pending;
}

QString TSyncItems::report(bool upload) const {
    QMutexLocker lock(&mLock);
    if (mItems.isEmpty())
        return QString();
    QStringList moved, old;
    for (const Item& item : mItems) {
        // Only Done counts as moved: with A Done, B Partly and C Pending, the first list reads "A"
        // and the second "B (partly), C".
        if (item.state == State::Done)
            moved << item.name;
        else
            old << (item.state == State::Partly ? QStringLiteral("%1 (partly)").arg(item.name) : item.name);
    }
    const QString none = QStringLiteral("nothing");
    return upload ? QStringLiteral("Sent: %1.\nNot sent, the console keeps its older data: %2.")
                        .arg(moved.isEmpty() ? none : moved.join(QStringLiteral(", ")),
                             old.isEmpty() ? none : old.join(QStringLiteral(", ")))
                  : QStringLiteral("Received: %1.\nNot received, the editor keeps its older data: %2.")
                        .arg(moved.isEmpty() ? none : moved.join(QStringLiteral(", ")),
                             old.isEmpty() ? none : old.join(QStringLiteral(", ")));
}
