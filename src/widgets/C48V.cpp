/*
 * Ties an on/off button to a parameter whose address the binding resolves from the channel's
 * input. Values from the console reach the button through process, and a change of the button goes
 * back through handleStateChanged. A patch change disconnects and connects again, and connecting
 * ends in a refresh.
 */
#include "C48V.h"

#include "MainThread.h"
#include "TBoundValue.h"

C48V::C48V(QWidget* parent, const char* name) : COnOffButton(parent, name) {}

int C48V::phantomOnValue() const {
    return boolClipValue() != 0 ? boolClipValue() : 1;
}

void C48V::connectMemAPI() {
    if (!mMemAPI || channel < 0)
        return;
    mBinding.ensureNotifiers(*mMemAPI, this, channel, SLOT(handle_patchInChange(int)));
    mBinding.connect(*mMemAPI, *this);
    // The refresh must not be written back to the console: handleStateChanged posts a value just
    // while mSilent is 0.
    ++mSilent;
    process(nullptr, TBoundValue::kRefresh, 0);
    --mSilent;
}

void C48V::disconnectMemAPI() {
    if (mMemAPI)
        mBinding.disconnect(*mMemAPI, *this);
    TMemProxy::disconnectMemAPI();
}

void C48V::handle_patchInChange(int) {
    if (!mBinding.notifiersExist())
        return;
    disconnectMemAPI();
    connectMemAPI();
}

void C48V::process(const quint8* data, int operation, quint32 extra) {
    if (!mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, nullptr))
        return;
    setEnabled(!mBinding.notFed());
    // These operations update the enabled state but leave the button's on/off state alone.
    if (operation == TBoundValue::kAltDefault || operation > TBoundValue::kAltDefault)
        return;
    const int value = mBinding.valueForOperation(*mMemAPI, *this, data, operation);
    if (operation == TBoundValue::kCopy)
        return;
    const int c = phantomOnValue();
    // With an on value of 1, any nonzero value is on; with an on value of 4, a 4 is on and a 1 is
    // off.
    const bool on = (c == 1) ? value != 0 : value == c;
    handleProcessChange(operation, on != invertedLogic(), extra != 0);
}

void C48V::handleStateChanged(bool on) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (memAPIReady() && mSilent == 0 && mMemAPI && !mBinding.notFed()) {
        const int c = phantomOnValue();
        // The reverse of the mapping in process: an inverted switch writes 0 for on and the on
        // value for off.
        const int v = invertedLogic() ? (on ? 0 : c) : (on ? c : 0);
        const auto& a = mBinding.resolved();
        mMemAPI->MAPI_setIndParam(a.element, a.param, a.channel, v, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
    }
    reloadImage(true);
    update();
}
