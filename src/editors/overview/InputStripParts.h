// What the two input strips (a CH window's channel and an ST IN pair) do alike: their sections as
// layers, the notifiers behind their sends-on-fader look, the send column's mix or matrix view,
// and the selected-channel link on their bound channel.
#pragma once

#include <QString>

class CCompositeAux;
class CLayerData;
class IMemAPI;
class QObject;
class QWidget;

namespace NSInputStrip {

// The sections of an input strip, top to bottom.
struct Sections {
    QWidget* source;
    QWidget* headAmp;
    QWidget* highPass;
    QWidget* insert;
    QWidget* equaliser;
    QWidget* gate;
    QWidget* compressor;
    CCompositeAux* sends;
    QWidget* pan;
    const char* panName;
    QWidget* fader;
};
// Appends the sections as layers: every one but the fader folds, the send column in four groups.
void appendLayers(CLayerData& layers, const Sections& sections);

// Calls the strip's updateOnOffButtonPixmap() slot whenever its sends-on-fader look may change:
// the channel's ON, its mix and matrix send switches and the sends on fader keys. channel is the
// address prefix of the strip's channel ("FE", "FC").
void followSendsLook(QObject* strip, const char* channel);

// Shows the mix (matrix false) or the matrix sends in the column with its background image, and
// binds it again at the channel.
void showSends(CCompositeAux* column, bool matrix, const QString& mixImage, const QString& matrixImage,
               IMemAPI* memAPI, int channel);

// Follows the selected-channel link, and makes a double-click on each target open the
// selected-channel editor on the channel; the curve only shows the equaliser (its pointer events
// are ignored).
void connectSelectedChannel(QObject* strip, IMemAPI& memAPI, int channel, QWidget* const (&targets)[4],
                            QWidget* curve);

} // namespace NSInputStrip
