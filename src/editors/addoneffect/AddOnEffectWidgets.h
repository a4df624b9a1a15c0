// The controls the add-on effect editors' forms place, made the one way the forms share: knobs
// with click focus over an image strip, value labels in the editors' font, image-strip switches
// without focus, meters that size themselves to one frame, and picture backgrounds.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class CDial;
class CLabelDisplay;
class COnOffButton;
class CPixmapMeter;
class CRadioButton;
class QLabel;
class QWidget;

namespace NS_AddOnEffectWidgets {

// The font family of every add-on effect editor.
inline const char* const kFontFamily = "Dewarden Dot Font 1";
constexpr int kFontPixels = 8;

// ":/img/k9rx_<name>.png"
QString imagePath(const char* name);

QLabel* background(QWidget* parent, const char* objectName, const QRect& place);
// A knob over a strip of `frames` frames; table id negative: the effect's own display text.
CDial* knob(QWidget* parent, const char* objectName, const QRect& place, const char* image, int frames,
            bool effectText = true);
// A value label, centred, `text` on `window`.
CLabelDisplay* valueLabel(QWidget* parent, const char* objectName, const QRect& place, const QColor& window,
                          const QColor& text = QColor(255, 255, 255));
// An image-strip switch without focus and without text.
COnOffButton* switchButton(QWidget* parent, const char* objectName, const QRect& place, const char* image,
                           int frames, bool checkable);
// A meter of `frames` frames at `at`; table 0 for a picture that is never bound.
CPixmapMeter* meter(QWidget* parent, const char* objectName, const QPoint& at, const char* image, int frames,
                    int tableId);
// A mode button of off, tracking and on pictures ("<stem>Off", "<stem>Down", "<stem>On").
CRadioButton* modeButton(QWidget* parent, const char* objectName, const QRect& place, const char* stem);

} // namespace NS_AddOnEffectWidgets
