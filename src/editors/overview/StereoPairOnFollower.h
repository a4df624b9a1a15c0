// Keeps the left stereo channel with the pair's ON button. The button ends every refresh bound to
// the right channel (its on switch, or its send to the matrix on the faders); the console copies a
// change to the left channel only while the two are paired. So a click also writes the left
// channel; the click's undo step holds both, as one gesture.
#pragma once

#include <QObject>

class COnOffButton;

class StereoPairOnFollower : public QObject {
    Q_OBJECT
public:
    // Owned by the button; leftChannel is the channel written besides the button's own.
    StereoPairOnFollower(COnOffButton* button, int leftChannel);

private slots:
    void follow(int value);

private:
    COnOffButton* mButton;
    int mLeftChannel;
};
