// Writes frames of equal size as a looping GIF89a animation. Qt reads GIF but cannot write it,
// so the generator carries this small encoder: one global palette (exact when the frames use at
// most 255 colours, else a colour cube), LZW-compressed frames, transparency for clear pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace ImageGen {

// delayCs: the time each frame shows, in hundredths of a second. Empty with *error on bad input
// (no frames, frames of different sizes, a frame wider or higher than 65535).
QByteArray encodeGif(const QVector<QImage>& frames, int delayCs, QString* error);

// The LZW stream of a GIF image block (minimum code size 8, without the sub-block framing).
QByteArray lzwEncode(const QByteArray& indices);

} // namespace ImageGen
