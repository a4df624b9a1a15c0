// Watches the PRE button of a mix or matrix send cell and offers its context menu, which switches
// many send points to pre or post after a confirmation. It reaches the channel through the form's
// notifier pointer, because the notifier is made after the cells.
#pragma once

#include <QObject>
#include <QString>

class COnOffButton;
class CValueRangeProxy;
class QAction;
class QMenu;

class PreButtonEventFilter : public QObject {
    Q_OBJECT
public:
    static constexpr int kMenuEntries = 6;

    // Installs itself on the button and becomes its child.
    PreButtonEventFilter(COnOffButton* button, CValueRangeProxy** channelNotifier);

    COnOffButton* button() const { return mButton; }
    CValueRangeProxy* channelNotifier() const { return mChannelNotifier ? *mChannelNotifier : nullptr; }
    QMenu* menu() const { return mMenu; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Fills the menu for the shown channel; false (and an empty menu) when it offers none.
    bool buildMenu();

    // "MIX", "MATRIX" or empty, by the button's element.
    QString sendWord() const;
    // The send's number from the button's send-point parameter (1 for any other parameter).
    int sendNumber() const;
    // The source as the confirmation names it, from the shown channel and the button's channel.
    QString sourceName() const;

signals:
    void menuItemSelected(int id, COnOffButton* button);

public slots:
    void menuItemSelected(QAction* action);

protected:
    COnOffButton* mButton;
    CValueRangeProxy** mChannelNotifier;
    QMenu* mMenu = nullptr;
};
