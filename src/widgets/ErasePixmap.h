// A widget's whole picture rendered into a pixmap of its size and installed as the background
// brush of every colour group, so that the toolkit erases to it between paints.
#pragma once

#include <functional>

class QPainter;
class QWidget;

namespace ErasePixmap {

// Nothing for a widget without size.
void install(QWidget* widget, const std::function<void(QPainter&)>& draw);

} // namespace ErasePixmap
