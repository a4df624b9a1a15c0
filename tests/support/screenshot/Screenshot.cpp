#include "Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace K9Screenshot {

QString directory() {
    const QString configured = qEnvironmentVariable("K9RX_SCREENSHOT_DIR");
    return configured.isEmpty() ? QStringLiteral(K9RX_DEFAULT_SCREENSHOT_DIR) : configured;
}

QString save(QWidget* widget, const QString& name, int scale) {
    if (!widget || name.isEmpty())
        return QString();
    if (!widget->isVisible())
        widget->show();
    QCoreApplication::processEvents();
    const QDir folder(directory());
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        return QString();
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    QPixmap picture = widget->grab();
    if (scale > 1)
        picture = picture.scaled(picture.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation);
    return picture.save(path, "PNG") ? path : QString();
}

} // namespace K9Screenshot
