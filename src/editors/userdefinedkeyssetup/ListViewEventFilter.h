// Keeps clicks that would take the current entry away from a Parameter List list: right clicks, and
// presses where the list has no entry.
#pragma once

#include <QObject>

class QListWidget;

class ListViewEventFilter : public QObject {
    Q_OBJECT
public:
    // Watches the list's viewport; a child of the list.
    explicit ListViewEventFilter(QListWidget* list);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
};
