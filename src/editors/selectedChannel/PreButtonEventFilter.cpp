#include "PreButtonEventFilter.h"

#include "COnOffButton.h"

#include <QAction>

PreButtonEventFilter::PreButtonEventFilter(COnOffButton* button, CValueRangeProxy** channelNotifier)
    : QObject(button), mButton(button), mChannelNotifier(channelNotifier) {
    if (mButton)
        mButton->installEventFilter(this);
}

bool PreButtonEventFilter::eventFilter(QObject* watched, QEvent* event) {
    // The menu itself is not built yet: every event goes on to the button.
    return QObject::eventFilter(watched, event);
}

void PreButtonEventFilter::menuItemSelected(QAction* action) {
    if (action && mButton)
        emit menuItemSelected(action->data().toInt(), mButton);
}
