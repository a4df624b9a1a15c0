#include "StereoPairOnFollower.h"

#include "COnOffButton.h"
#include "IMemAPI.h"
#include "TParamInfo.h"

#include <QBuffer>
#include <QDataStream>
#include <QMouseEvent>

StereoPairOnFollower::StereoPairOnFollower(COnOffButton* button, int leftChannel)
    : QObject(button), mButton(button), mLeftChannel(leftChannel) {
    // The step recorded here replaces the one the memory interface would record for the button.
    button->setUndoEnable(false);
    button->installEventFilter(this);
    connect(button, &COnOffButton::valueChanged, this, &StereoPairOnFollower::follow);
}

bool StereoPairOnFollower::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !mButton->disabledUI())
        recordUndo();
    return false;
}

void StereoPairOnFollower::recordUndo() {
    IMemAPI* api = mButton->mMemAPI;
    if (!api || !mButton->memAPIReady() || mButton->channel < 0)
        return;
    QBuffer* buffer = api->MAPI_createUndoObject();
    if (!buffer)
        return;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        stream.setVersion(TParamInfo::kStreamVersion);
        TParamInfo record;
        record.element = mButton->element;
        record.param = mButton->param;
        for (int channel : {int(mButton->channel), mLeftChannel}) {
            record.channel = qint16(channel);
            record.value =
                api->MAPI_getIndParam(record.element, record.param, record.channel, false, nullptr);
            TParamInfoWriter(record, nullptr).write(stream);
        }
    }
    buffer->close();
    api->MAPI_pushUndoObject(buffer);
}

void StereoPairOnFollower::follow(int value) {
    IMemAPI* api = mButton->mMemAPI;
    if (!api || mButton->channel < 0 || mButton->channel == mLeftChannel)
        return;
    // Paired, the console memory has copied the value already, and an unchanged value writes nothing.
    api->MAPI_setIndParam(mButton->element, mButton->param, short(mLeftChannel), value,
                          api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}
