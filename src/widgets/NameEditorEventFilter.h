// Scrolls a name editor into view when the keyboard focus reaches it with Tab or Backtab.
#pragma once

#include <QObject>

class NameEditorEventFilter : public QObject {
    Q_OBJECT
public:
    explicit NameEditorEventFilter(QObject* parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};
