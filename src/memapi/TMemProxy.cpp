#include "TMemProxy.h"

#include "MemAPIResult.h"

#include <QWidget>

TMemProxy::~TMemProxy() {
    clearParsedAddress();
}

void TMemProxy::clearParsedAddress() {
    delete[] mParsed.entries;
    mParsed.entries = nullptr;
    mParsed.count = 0;
}

TMemProxy* TMemProxy::realMemoryProxy(QMouseEvent*) {
    return this;
}

void TMemProxy::disconnectMemAPI() {
    if (mConnected && memAPIReady() && mMemAPI)
        mMemAPI->MAPI_unregisterObserver(this, observerKey());
    mConnected = false;
}

void TMemProxy::copyParameters(QDataStream& stream, unsigned extra) {
    process(reinterpret_cast<const quint8*>(&stream), 3, extra);
}

void TMemProxy::pasteParameters(const QDataStream& stream, unsigned extra) {
    process(reinterpret_cast<const quint8*>(&stream), 2, extra);
}

void TMemProxy::reset2defaults(unsigned extra) {
    process(nullptr, 1, extra);
}

void TMemProxy::reset2AltDefaults(unsigned extra) {
    process(nullptr, 4, extra);
}

bool TMemProxy::getInformation(double& value, double& minimum, double& maximum, bool& valid) {
    if (!memAPIReady() || !mMemAPI)
        return false;
    minimum = mMemAPI->MAPI_getIndParamMin(element, param, channel, nullptr);
    maximum = mMemAPI->MAPI_getIndParamMax(element, param, channel, nullptr);
    value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    valid = true;
    return true;
}

bool TMemProxy::setInformation(const double& value) {
    if (!memAPIReady() || !mMemAPI)
        return false;
    mMemAPI->MAPI_setIndParam(element, param, channel, static_cast<int>(value),
                              mMemAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    return true;
}

void TMemProxy::applyConnection(int) {
    QWidget* widget = disableAutoHide() ? nullptr : dynamic_cast<QWidget*>(this);
    if (mConnected) {
        if (widget)
            widget->show();
        connectMemAPI();
    } else if (widget && !mNamedAddress.isEmpty()) {
        widget->hide();
    }
}

void TMemProxy::setNamedAddress(const QString& text) {
    mNamedAddress = text;
    disconnectMemAPI();
    clearParsedAddress();
    if (mMemAPI)
        mMemAPI->MAPI_parse(mParsed, text);
}

void TMemProxy::setMemAPIaddress(short newElement, short newParameter, short newChannel) {
    disconnectMemAPI();
    element = newElement;
    param = newParameter;
    if (newChannel != -1)
        channel = newChannel;
}

void TMemProxy::setWidgetShowState(QWidget* widget) {
    if (!widget || !mMemAPI)
        return;
    bool visible = true;
    bool enabled = true;
    if (mMemAPI->MAPI_getIndParamEditState(element, param, channel, visible, enabled) != NS_MemAPIResult::kOk)
        return;
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
    widget->setVisible(visible);
}
