// The target of a tab dialog's deferred page switch: it remembers the dialog through a guarded
// pointer, so that a dialog closed before the switch runs is skipped.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace NSTabCommon {

class ShowPageAction : public QObject {
    Q_OBJECT
public:
    explicit ShowPageAction(QWidget* dialog) : mGuarded(dialog) {}
    QWidget* dialog() const { return mGuarded.data(); }

private:
    QPointer<QWidget> mGuarded;
};

} // namespace NSTabCommon
