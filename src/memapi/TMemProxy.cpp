/*
 * Carries out what bound proxies have in common: moving between addresses, leaving the registry,
 * and reading or changing the parameter. Copy, paste and both resets funnel into the virtual
 * process, while the value calls go straight to the memory interface. Changing the address or name
 * only disconnects; applyConnection connects again once mConnected has been set elsewhere.
 */
#include "TMemProxy.h"

#include "IMemAPIWidgetSide.h"
#include "MemAPIResult.h"

#include <QObject>

TMemProxyBasic::~TMemProxyBasic() {
    // Runs again after a TMemProxy destructor, for the sake of proxies derived from this base
    // directly.
    retireRefreshes();
    unregisterEverywhere();
}

void TMemProxyBasic::unregisterEverywhere() {
    if (IMemAPI* registry = mRegistry.load())
        registry->MAPI_unregisterObserver(this, IMemAPI::kEveryObserverKey);
}

// The proxy leaves the registry first thing, before its QObject part, which would otherwise
// disconnect it only at the very end.
TMemProxy::~TMemProxy() {
    retireRefreshes();
    unregisterEverywhere();
    clearParsedAddress();
}

void TMemProxy::clearParsedAddress() {
    delete[] mParsed.entries;
    // Null and zero let a later clear, such as the destructor's, find nothing to delete.
    mParsed.entries = nullptr;
    mParsed.count = 0;
}

TMemProxy* TMemProxy::realMemoryProxy(QMouseEvent*) {
    return this;
}

void TMemProxy::disconnectMemAPI() {
    // The key is built from the current element, param and channel, so this must run before any of
    // them changes.
    if (mConnected && memAPIReady() && mMemAPI)
        mMemAPI->MAPI_unregisterObserver(this, observerKey());
    mConnected = false;
}

void TMemProxy::copyParameters(QDataStream& stream, unsigned extra) {
    // The pointer is the stream object itself, not its bytes: process has to cast it back for
    // operations 3 and 2.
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
    // On false, all four outputs are left untouched, valid included.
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
    // The cast drops the fraction: 2.9 is written as 2, -2.9 as -2.
    mMemAPI->MAPI_setIndParam(element, param, channel, static_cast<int>(value),
                              mMemAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    return true;
}

void TMemProxy::applyConnection(int) {
    // Widgets are shown and hidden through the widget side: the memory interface has no widgets.
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    QObject* widget = nullptr;
    if (side && !disableAutoHide()) {
        // TMemProxy is no QObject, so the cast finds one only where the concrete class also
        // inherits it.
        if (auto* object = dynamic_cast<QObject*>(this); object && object->isWidgetType())
            widget = object;
    }
    if (mConnected) {
        if (widget)
            side->setVisible(widget, true);
        connectMemAPI();
    } else if (widget && !mNamedAddress.isEmpty()) {
        // A proxy bound by numbers alone has no name and stays visible.
        side->setVisible(widget, false);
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
    // -1 keeps the channel: (5, 7, -1) on channel 3 gives element 5, param 7, channel 3.
    if (newChannel != -1)
        channel = newChannel;
}

void TMemProxy::setWidgetShowState(QWidget* shown) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    QObject* widget = side && shown ? side->object(shown) : nullptr;
    if (!widget || !mMemAPI)
        return;
    bool visible = true;
    bool enabled = true;
    if (mMemAPI->MAPI_getIndParamEditState(element, param, channel, visible, enabled) != NS_MemAPIResult::kOk)
        return;
    side->setEnabled(widget, enabled);
    side->setVisible(widget, visible);
}
