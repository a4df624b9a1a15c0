/*
 * Carries a strip window's layer mask out to a variant and back, changing threads on the way in
 * where needed.
 */
#include "FoldMaskState.h"

#include "MainThread.h"
#include "TLayerWindow.h"
#include "TMarshallEvent.h"

#include <QVariant>

namespace NSFoldMaskState {

HRESULT save(TLayerWindow& window, QVariant* state) {
    if (!state)
        return kE_FAIL;
    *state = QVariant(static_cast<uint>(window.getBitMask()));
    return kS_OK;
}

HRESULT load(TLayerWindow& window, const QVariant* state) {
    if (!state)
        return kE_FAIL;
    bool number = false;
    const uint mask = state->toUInt(&number);
    if (!number)
        return kS_OK;
    // Off the GUI thread the mask travels in a posted event, so kS_OK then means queued, not yet
    // applied.
    if (NS_Utilities::mainThreadRunning())
        window.setBitMask(mask);
    else
        TMarshallEvent::post(new TMarshallEvent(&window, &TLayerWindow::safe_setVisibility_bridge, mask));
    return kS_OK;
}

} // namespace NSFoldMaskState
