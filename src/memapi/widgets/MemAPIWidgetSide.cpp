/*
 * Carries out widget work for callers that hold plain QObject pointers. Methods that take such an
 * object check its type first, and do nothing or answer false when it does not fit. The class
 * keeps no state between calls: which modal or pop-up window is open is asked of QApplication each
 * time. Mouse events go straight on to the mouse filter, and editor windows are opened through the
 * client services of the memory interface handed in.
 */
#include "MemAPIWidgetSide.h"

#include "IClientServices.h"
#include "IMemAPI.h"
#include "K9Version.h"
#include "MemAPIMouseFilter.h"
#include "PixmapUtilities.h"
#include "PlatformUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <QTimer>

void MemAPIWidgetSide::install() {
    // Built on the first call and alive until the process exits, so the pointer handed to the base
    // class does not dangle while the program runs.
    static MemAPIWidgetSide side;
    IMemAPIWidgetSide::install(&side);
}

QObject* MemAPIWidgetSide::object(QWidget* widget) {
    return widget;
}

QObject* MemAPIWidgetSide::object(QMdiArea* workspace) {
    return workspace;
}

QList<QObject*> MemAPIWidgetSide::workspaceWindows(QMdiArea* workspace) {
    QList<QObject*> contents;
    if (!workspace)
        return contents;
    // Stacking order runs from the back to the front, so the topmost window's content comes last
    // in the answer.
    const QList<QMdiSubWindow*> windows = workspace->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* window : windows) {
        if (window && window->widget())
            contents.append(window->widget());
    }
    return contents;
}

void MemAPIWidgetSide::setVisible(QObject* widget, bool visible) {
    if (widget && widget->isWidgetType())
        static_cast<QWidget*>(widget)->setVisible(visible);
}

void MemAPIWidgetSide::setEnabled(QObject* widget, bool enabled) {
    if (!widget || !widget->isWidgetType())
        return;
    auto* w = static_cast<QWidget*>(widget);
    if (w->isEnabled() != enabled)
        w->setEnabled(enabled);
}

bool MemAPIWidgetSide::modalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

bool MemAPIWidgetSide::closePopup() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        // Closing a nested pop-up, such as a submenu, can bring the one beneath it forward, and a
        // pop-up may refuse to close. True therefore means that none is left, not merely that one
        // was closed.
        return QApplication::activePopupWidget() == nullptr;
    }
    return true;
}

void MemAPIWidgetSide::showVersionWarning(IMemAPI& memAPI, const QString& text) {
    // An open modal window is preferred as the parent, so the box belongs to the window the user
    // can reach instead of one that is blocked.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = memAPI.MAPI_workspace(nullptr);
    // Through the desktop seam like every other box, so that whoever stands in for the desktop
    // answers it.
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QStringLiteral(K9RX_PROGRAM_TITLE), text,
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void MemAPIWidgetSide::openEditor(IMemAPI& memAPI, const QUuid& clsid, int subId) {
    if (QApplication::activeModalWidget() || subId <= 0)
        return;
    IClientServices* services = memAPI.MAPI_cs();
    QMdiArea* workspace = memAPI.MAPI_workspace(nullptr);
    if (!services || !workspace)
        return;
    QMdiSubWindow* active = workspace->activeSubWindow();
    // A hidden window does not count as the one in front: asking for it again must bring it up,
    // not close it.
    if (active && !active->isVisible())
        active = nullptr;
    QWidget* window = nullptr;
    // The window in front was noted before this call, because opening an editor can change which
    // one is active. Sub-id 0x3FFF passes true as the last argument and is not shown here, while
    // 0x4000 passes false and gets its show() below.
    services->CS_openEditor(clsid, subId, &window, nullptr, subId < kExplicitShowSubId);
    if (active && window && active->widget() == window) {
        // Asked again for the window in front: the key toggles it.
        if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget())
            active->close();
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (window && subId >= kExplicitShowSubId)
        window->show();
}

bool MemAPIWidgetSide::filterMouse(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    return MemAPIMouseFilter::filter(memAPI, watched, event);
}

bool MemAPIWidgetSide::lineEditText(QObject* object, QString* text) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (!edit || !text)
        return false;
    *text = edit->text();
    return true;
}

bool MemAPIWidgetSide::lineEditEdited(QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    // Qt sets the modified flag when the user edits the text and clears it on setText, so a value
    // written by the program does not count as an edit.
    return edit && edit->isModified();
}

void MemAPIWidgetSide::clearFocus(QObject* widget) {
    if (auto* w = qobject_cast<QWidget*>(widget))
        w->clearFocus();
}

// The target is overwritten even when loading fails and then holds a null pixmap; a previous image
// is not kept.
bool MemAPIWidgetSide::loadImage(QPixmap* image, const QString& path) {
    if (!image)
        return false;
    *image = NS_Utilities::loadPixmap(path);
    return !image->isNull();
}

bool MemAPIWidgetSide::runProgressDialog(QProgressDialog* dialog, int* value, int* minimum, int* maximum,
                                         const std::function<bool()>& ended, unsigned long checkMs) {
    if (!dialog)
        return false;
    QTimer endWatch;
    if (ended) {
        endWatch.setInterval(static_cast<int>(checkMs));
        // The lambda holds ended by reference, which works because exec() blocks here and the
        // timer is stopped before the function returns. The visibility test keeps ended from being
        // asked once the dialog is hidden; hiding it also makes exec() return.
        QObject::connect(&endWatch, &QTimer::timeout, dialog, [dialog, &ended] {
            // Hidden rather than closed: a close would count as a stop of the user.
            if (dialog->isVisible() && ended())
                dialog->hide();
        });
        endWatch.start();
    }
    dialog->exec();
    endWatch.stop();
    if (value)
        *value = dialog->value();
    if (minimum)
        *minimum = dialog->minimum();
    if (maximum)
        *maximum = dialog->maximum();
    return true;
}
