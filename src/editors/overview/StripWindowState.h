// A strip window's saved state is its fold mask: saving stores it as an unsigned number, loading
// applies it on the GUI thread (marshalled there from any other).
#pragma once

#include "ComTypes.h"

class QVariant;
class TLayerWindow;

namespace NSStripWindowState {

// kE_FAIL for a null state.
HRESULT save(TLayerWindow& window, QVariant* state);
// kE_FAIL for a null state; a state that is no number leaves every layer as it is.
HRESULT load(TLayerWindow& window, const QVariant* state);

} // namespace NSStripWindowState
