#include "StereoPairOnFollower.h"

#include "COnOffButton.h"
#include "IMemAPI.h"

StereoPairOnFollower::StereoPairOnFollower(COnOffButton* button, int leftChannel)
    : QObject(button), mButton(button), mLeftChannel(leftChannel) {
    // The write follows within the click, so the press's undo step holds it with the button's own.
    connect(button, &COnOffButton::valueChanged, this, &StereoPairOnFollower::follow);
}

void StereoPairOnFollower::follow(int value) {
    IMemAPI* api = mButton->mMemAPI;
    if (!api || mButton->channel < 0 || mButton->channel == mLeftChannel)
        return;
    // Paired, the console memory has copied the value already, and an unchanged value writes nothing.
    api->MAPI_setIndParam(mButton->element, mButton->param, short(mLeftChannel), value,
                          api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}
