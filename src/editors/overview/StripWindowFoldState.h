// A strip window's saved window state: its fold mask as an unsigned number. A mask loaded off the
// GUI thread is applied later on it; a state that is no number leaves every layer as it is.
#pragma once

#include "ComTypes.h"

class QVariant;
class TLayerWindow;

namespace NSStripWindowState {

HRESULT saveFoldMask(TLayerWindow& window, QVariant* state);
HRESULT loadFoldMask(TLayerWindow& window, const QVariant* state);

} // namespace NSStripWindowState
