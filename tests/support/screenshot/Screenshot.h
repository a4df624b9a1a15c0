// Renders a widget offscreen and saves it as <name>.png for a person to look at; never compared.
// The folder is $K9RX_SCREENSHOT_DIR, else build/test/screenshots of the build tree.
#pragma once

#include <QString>

class QWidget;

namespace K9Screenshot {

QString directory();
// Lays out and renders the widget (shown offscreen if it is not visible yet), enlarged by a whole
// factor for small widgets; answers the file written, or an empty string when it could not be written.
QString save(QWidget* widget, const QString& name, int scale = 1);

} // namespace K9Screenshot
