// A strip window's saved state: its fold mask, as an unsigned number.
#pragma once

#include "ComTypes.h"

class QVariant;
class TLayerWindow;

namespace NSFoldMaskState {

// 0x80000008 without a variant.
HRESULT save(TLayerWindow& window, QVariant* state);
// Applies the mask on the GUI thread, at once there or posted from any other. A state that is no
// number leaves every layer shown. 0x80000008 without a variant.
HRESULT load(TLayerWindow& window, const QVariant* state);

} // namespace NSFoldMaskState
