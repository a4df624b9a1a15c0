/*
 * Puts a computed Look on one strip's fader, ON button and send column. The cap and the column
 * mark are refreshed on each call, while the button image and the bindings are touched only when
 * they differ from what shown recorded last time. Shown therefore has to live as long as the strip
 * and belong to that strip alone.
 */
#include "StripFaderRestyle.h"

#include "CCompositeAux.h"
#include "CFader.h"
#include "COnOffButton.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"

#include <algorithm>

namespace NSStripSends {

void applyLook(IMemAPI& memAPI, int channel, const Target& target, const Look& look,
               const StripControls& controls, Shown& shown) {
    if (!controls.on || !controls.fader)
        return;
    const QPixmap thumb = NS_Utilities::loadPixmap(look.thumb);
    controls.fader->setThumbImage(thumb);
    // A cap image 72 pixels high holds two frames of 36; the lower bound of 1 covers an image that
    // failed to load, whose height is 0.
    controls.fader->setnSubImages(std::max(1, thumb.height() / kCapHeight));
    controls.fader->update();
    if (look.button != shown.button) {
        shown.button = look.button;
        controls.on->setCombinedImage(NS_Utilities::loadPixmap(look.button));
        controls.on->reloadImage(true);
        controls.on->update();
    }
    if (controls.column) {
        // A column of matrix sends gets no mark while the faders serve a mix, and the reverse; -1
        // clears it.
        const bool sameKind = target.active && target.matrix == controls.columnShowsMatrix;
        controls.column->setSelectedIndex(sameKind ? target.index : -1);
    }
    // Rebinding only when an address moves keeps a change of an unrelated send cheap.
    if (shown.buttonAddress != look.buttonAddress || shown.faderAddress != look.faderAddress) {
        shown.buttonAddress = look.buttonAddress;
        shown.faderAddress = look.faderAddress;
        controls.on->setNamedAddress(look.buttonAddress);
        controls.fader->setNamedAddress(look.faderAddress);
        memAPI.MAPI_assignServer(controls.fader, short(channel));
        memAPI.MAPI_assignServer(controls.on, short(channel));
    }
}

} // namespace NSStripSends
