/*
 * Ties a dial to a parameter whose address the binding resolves from the channel's input. The
 * enabled state, range and value are taken afresh from that source on each process call that gets
 * past its early returns, while changeMemApiValue sends the dial's value out. A patch change
 * disconnects and connects again, ending in a silent refresh.
 */
#include "C48VDial.h"

#include "TBoundValue.h"

C48VDial::C48VDial(QWidget* parent, const char* name) : CDial(parent, name) {}

void C48VDial::connectMemAPI() {
    if (!mMemAPI || channel < 0)
        return;
    mBinding.ensureNotifiers(*mMemAPI, this, channel, SLOT(handle_patchInChange(int)));
    mBinding.connect(*mMemAPI, *this);
    ++mSilent;
    process(nullptr, TBoundValue::kRefresh, 0);
    --mSilent;
}

void C48VDial::disconnectMemAPI() {
    if (mMemAPI)
        mBinding.disconnect(*mMemAPI, *this);
    TMemProxy::disconnectMemAPI();
}

void C48VDial::handle_patchInChange(int) {
    if (!mBinding.notifiersExist())
        return;
    disconnectMemAPI();
    connectMemAPI();
}

void C48VDial::process(const quint8* data, int operation, quint32 extra) {
    if (!mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, nullptr))
        return;
    const bool fed = !mBinding.notFed();
    int minimum = 0, maximum = 0;
    if (fed) {
        const auto& a = mBinding.resolved();
        minimum = mMemAPI->MAPI_getIndParamMin(a.element, a.param, a.channel, nullptr);
        maximum = mMemAPI->MAPI_getIndParamMax(a.element, a.param, a.channel, nullptr);
    }
    {
        TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
        // The range is set before the value, so that the value meets the new source's limits. A
        // maximum below the minimum leaves a single value: 10 and 0 become 10 to 10.
        setRange(minimum, std::max(minimum, maximum));
    }
    setEnabled(fed);
    const int value = mBinding.valueForOperation(*mMemAPI, *this, data, operation);
    TMemSilentHelper silence(mSilent, operation);
    setValue(value);
}

int C48VDial::changeMemApiValue() {
    if (!mMemAPI)
        return value();
    parseXtraInfo();
    mMemAPI->MAPI_setWK370FromInpatch(baseElement(), baseIndex(), channel, value());
    // The write goes by base element, base index and channel, not by the resolved address. Reading
    // back through the binding gives the caller what is held after the write, not what was asked
    // for.
    return mBinding.read(*mMemAPI);
}

void C48VDial::setNamedAddress(const QString& text) {
    // This holds until process next sets the enabled state by whether the input is fed.
    setEnabled(true);
    CDial::setNamedAddress(text);
}

void C48VDial::enabledChange(bool wasEnabled) {
    emit enabledUpdate(isEnabled());
    CDial::enabledChange(wasEnabled);
}

void C48VDial::polish() {
    CDial::polish();
    // Sent here without any change, so that listeners connected by now learn the starting state.
    emit enabledUpdate(isEnabled());
}
