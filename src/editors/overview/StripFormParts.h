// Building blocks of the strip forms: sections at fixed places, widgets placed by name, switches
// and marks from image strips, and the colours and fitted fonts of small fields.
#pragma once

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
constexpr int kSwitchFrames = 3;
constexpr int kMarkFrames = 2;
// Text never shrinks below this many pixels; a field that needs less is too small.
constexpr int kSmallestTextPixels = 6;

QString fontFamily();
// The strips' dot font at the given size.
QFont stripFont(int points = kFontPoints);

// A section frame: no frame shape, plain shadow, line width 0, at its place in the outline.
QFrame* section(QWidget* parent, const char* name, const QRect& place);

// A widget of class W made as W(parent, nullptr), named and placed.
template <class W> W* placed(QWidget* parent, const char* name, const QRect& place) {
    auto* widget = new W(parent, nullptr);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// A switch drawn from the strip at image (on, off, pressed), taking no focus.
COnOffButton* switchButton(QWidget* parent, const char* name, const QRect& place, const QString& image);
// A column of bands, one per parameter from the bound one: the on image's band over the off image.
StateDisplayBit* bandColumn(QWidget* parent, const char* name, const QRect& place, const QString& onImage,
                            const QString& offImage, int bands);
// A two-frame mark: dark, lit.
StateDisplayWidget* mark(QWidget* parent, const char* name, const QRect& place, const QString& image);

// Fills the widget's background with the brush.
void fillBackground(QWidget* widget, const QBrush& brush);
// Text colour on a filled background.
void colourText(QWidget* widget, const QColor& text, const QColor& background);

// The font in which the longest text the field shows fits it, the line included, never below
// kSmallestTextPixels.
QFont fittedFont(const QFont& font, const QString& longest, const QSize& room);

} // namespace NSStripFormParts
