// Small value fields of a strip: the strip's font, shrunk until the longest text the field shows fits
// it a whole line high (the labels centre their line in a small box). Fonts differ between desktops;
// the size is set in pixels so that opening the window does not enlarge it again.
#pragma once

#include <QString>

class QWidget;

namespace NSStripTextFit {

void fitField(QWidget* field, const QString& longest, const QString& family, int points);

} // namespace NSStripTextFit
