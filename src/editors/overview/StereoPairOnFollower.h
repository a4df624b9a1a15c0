// Keeps the left stereo channel with the pair's ON button. The button ends every refresh bound to
// the right channel (its on switch, or its send to the matrix on the faders); the console copies a
// change to the left channel only while the two are paired. So a click also writes the left
// channel, and both old values go into one undo step, as one gesture.
#pragma once

#include <QObject>

class COnOffButton;

class StereoPairOnFollower : public QObject {
    Q_OBJECT
public:
    // Owned by the button; leftChannel is the channel written besides the button's own.
    StereoPairOnFollower(COnOffButton* button, int leftChannel);

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void follow(int value);

private:
    // Both channels' current values as one undo step; before the button writes.
    void recordUndo();

    COnOffButton* mButton;
    int mLeftChannel;
};
