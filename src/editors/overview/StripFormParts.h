// Building blocks of the strip forms: sections at fixed places, widgets placed by name, switches
// and marks from image strips, and the colours and fitted fonts of small fields.
#pragma once

#include "StripWidgetKit.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class COnOffButton;
class QFrame;
class QWidget;
class StateDisplayBit;
class StateDisplayWidget;

namespace NSStripFormParts {

constexpr int kFontPoints = 8;
using NSStripWidgetKit::kMarkFrames;
using NSStripWidgetKit::kSwitchFrames;
// Text never shrinks below this many pixels; a field that needs less is too small.
constexpr int kSmallestTextPixels = 6;

QString fontFamily();
// The strips' dot font at the given size.
QFont stripFont(int points = kFontPoints);

using NSStripWidgetKit::bandColumn;
using NSStripWidgetKit::mark;
using NSStripWidgetKit::placed;
using NSStripWidgetKit::section;
using NSStripWidgetKit::switchButton;

// Fills the widget's background with the brush.
void fillBackground(QWidget* widget, const QBrush& brush);
using NSStripWidgetKit::colourText;

// The font in which the longest text the field shows fits it, the line included, never below
// kSmallestTextPixels.
QFont fittedFont(const QFont& font, const QString& longest, const QSize& room);

} // namespace NSStripFormParts
