#include "ToralIMemAPIQObject.h"

#include "StdIMemAPI.h"

ToralIMemAPIQObject::ToralIMemAPIQObject(StdIMemAPI* memAPI) : mMemAPI(memAPI) {}

bool ToralIMemAPIQObject::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}

void ToralIMemAPIQObject::toggleBlinkOnOffState() {
    if (mMemAPI)
        mMemAPI->toggleBlinkState();
}
