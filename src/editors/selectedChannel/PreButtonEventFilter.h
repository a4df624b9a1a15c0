// Watches the PRE button of a mix or matrix send cell; the button's context menu hangs on it. It
// reaches the channel through the form's notifier pointer, because the notifier is made after the
// cells.
#pragma once

#include <QObject>

class COnOffButton;
class CValueRangeProxy;
class QAction;
class QMenu;

class PreButtonEventFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the button and becomes its child.
    PreButtonEventFilter(COnOffButton* button, CValueRangeProxy** channelNotifier);

    COnOffButton* button() const { return mButton; }
    CValueRangeProxy* channelNotifier() const { return mChannelNotifier ? *mChannelNotifier : nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void menuItemSelected(int id, COnOffButton* button);

public slots:
    void menuItemSelected(QAction* action);

protected:
    COnOffButton* mButton;
    CValueRangeProxy** mChannelNotifier;
    QMenu* mMenu = nullptr;
};
