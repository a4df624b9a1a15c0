#include "Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

namespace K9Screenshot {

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The pop-up or modal dialog in front, if it is showing.
QWidget* widgetUp() {
    QWidget* up = QApplication::activePopupWidget();
    if (!up)
        up = QApplication::activeModalWidget();
    return up && up->isVisible() ? up : nullptr;
}

// Ends a modal dialog's or pop-up's own event loop.
void closeUp(QWidget* up) {
    const QPointer<QWidget> guard(up);
    if (auto* dialog = qobject_cast<QDialog*>(up))
        dialog->done(QDialog::Rejected);
    else
        up->close();
    if (guard && guard->isVisible())
        guard->hide();
}

} // namespace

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
    return save(widget->grab(), name, scale);
}

QString save(const QPixmap& picture, const QString& name, int scale) {
    if (picture.isNull() || name.isEmpty())
        return QString();
    const QDir folder(directory());
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        return QString();
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    const QPixmap scaled =
        scale > 1 ? picture.scaled(picture.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation)
                  : picture;
    return scaled.save(path, "PNG") ? path : QString();
}

QPixmap grabModal(const std::function<void()>& action) {
    QPixmap picture;
    bool busy = false; // the settling below runs the watcher's own ticks too
    QPointer<QWidget> pictured;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* up = widgetUp();
        if (!up)
            return;
        if (busy) {
            // One that comes up over the one being pictured (a time-out's warning) would hold the
            // settling below in its own event loop: it is closed at once.
            if (up != pictured)
                closeUp(up);
            return;
        }
        busy = true;
        pictured = up;
        if (picture.isNull()) {
            settle();
            if (pictured && pictured->isVisible())
                picture = pictured->grab();
        }
        if (pictured)
            closeUp(pictured);
        busy = false;
    });
    watcher.start();
    action();
    // A pop-up or modal widget shown without an event loop of its own is still up here; the watcher
    // keeps running through the settling, as a box may still come up from a posted event or timer.
    settle();
    watcher.stop();
    while (QWidget* up = widgetUp()) {
        if (picture.isNull())
            picture = up->grab();
        closeUp(up);
    }
    return picture;
}

QString saveModal(const std::function<void()>& action, const QString& name, int scale) {
    return save(grabModal(action), name, scale);
}

bool showTab(QWidget* window, const QString& tab) {
    if (!window || tab.isEmpty())
        return false;
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i).remove(QLatin1Char('&')).trimmed().compare(tab, Qt::CaseInsensitive) != 0)
                continue;
            bar->setCurrentIndex(i);
            // The library's tab widget keeps its shown page apart from its bar's current tab.
            QObject* owner = bar->parent();
            if (owner && owner->metaObject()->indexOfSlot("changeTab(int)") >= 0)
                QMetaObject::invokeMethod(owner, "changeTab", Q_ARG(int, i));
            return true;
        }
    }
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        for (int i = 0; i < stack->count(); ++i) {
            if (stack->widget(i)->objectName() == tab) {
                stack->setCurrentIndex(i);
                return true;
            }
        }
    }
    return false;
}

} // namespace K9Screenshot
