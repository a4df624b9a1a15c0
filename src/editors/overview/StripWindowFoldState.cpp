/*
 * Converts between a strip window's fold mask and a QVariant, failing only on a null state and
 * applying a loaded mask directly or through a posted event, depending on the calling thread.
 */
#include "StripWindowFoldState.h"

#include "MainThread.h"
#include "TLayerWindow.h"
#include "TMarshallEvent.h"

#include <QVariant>

namespace NSStripWindowState {

HRESULT saveFoldMask(TLayerWindow& window, QVariant* state) {
    if (!state)
        return kE_FAIL;
    *state = QVariant(static_cast<uint>(window.getBitMask()));
    return kS_OK;
}

HRESULT loadFoldMask(TLayerWindow& window, const QVariant* state) {
    if (!state)
        return kE_FAIL;
    bool ok = false;
    const uint mask = state->toUInt(&ok);
    // An empty variant ends here too, still reported as success.
    if (!ok)
        return kS_OK;
    if (NS_Utilities::mainThreadRunning())
        window.setBitMask(mask);
    else
        TMarshallEvent::post(new TMarshallEvent(&window, &TLayerWindow::safe_setVisibility_bridge, mask));
    return kS_OK;
}

} // namespace NSStripWindowState
