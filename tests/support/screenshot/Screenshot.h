// Renders a widget offscreen and saves it as <name>.png for a person to look at; never compared.
// The folder is $K9RX_SCREENSHOT_DIR, else build/test/screenshots of the build tree.
#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QWidget;

namespace K9Screenshot {

QString directory();
// Lays out and renders the widget (shown offscreen if it is not visible yet), enlarged by a whole
// factor for small widgets; answers the file written, or an empty string when it could not be written.
QString save(QWidget* widget, const QString& name, int scale = 1);
QString save(const QPixmap& picture, const QString& name, int scale = 1);

// Runs action; the first modal dialog or pop-up that comes up while it runs is pictured while its
// own event loop runs and is then closed (rejected), as is any later one, so the action never blocks
// on them. The picture is null when none came up.
QPixmap grabModal(const std::function<void()>& action);
// grabModal, saved as <name>.png; an empty string when no dialog came up or it could not be written.
QString saveModal(const std::function<void()>& action, const QString& name, int scale = 1);

// Brings the tab with this caption ('&' ignored, any case), or else the stacked page with this
// object name, to the front; false when the window has neither.
bool showTab(QWidget* window, const QString& tab);

} // namespace K9Screenshot
