#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

class IMemAPI;
class QEvent;
class QMdiArea;
class QObject;
class QPixmap;
class QProgressDialog;
class QWidget;

// What the memory interface needs of the widget toolkit: the workspace's windows, open modal and
// pop-up windows, the mouse filter of bound widgets, the version warning and the editor windows
// the console asks for. The memory interface itself needs Qt Core only; the widget library
// implements this and start-up installs it. Without one installed the memory interface runs
// headless: no window is open, nothing is shown.
class IMemAPIWidgetSide {
public:
    virtual ~IMemAPIWidgetSide() = default;

    // The widget as a plain object (null for null).
    virtual QObject* object(QWidget* widget) = 0;
    virtual QObject* object(QMdiArea* workspace) = 0;
    // The content widgets of the workspace's windows, bottom to top.
    virtual QList<QObject*> workspaceWindows(QMdiArea* workspace) = 0;

    // Shows or hides, enables or disables a widget given as a plain object.
    virtual void setVisible(QObject* widget, bool visible) = 0;
    virtual void setEnabled(QObject* widget, bool enabled) = 0;

    virtual bool modalWindowOpen() = 0;
    // Closes an open pop-up window; false when one stays open.
    virtual bool closePopup() = 0;
    // Warns of a console whose memory version does not fit, over the workspace.
    virtual void showVersionWarning(IMemAPI& memAPI, const QString& text) = 0;
    // Opens the editor window the console asked for, or closes it when it is the one in front.
    virtual void openEditor(IMemAPI& memAPI, const QUuid& clsid, int subId) = 0;
    // The mouse filter of bound widgets; true when the event was taken.
    virtual bool filterMouse(IMemAPI& memAPI, QObject* watched, QEvent* event) = 0;
    // The text of a line edit; false when object is no line edit.
    virtual bool lineEditText(QObject* object, QString* text) = 0;
    // Whether a user edited the text of a line edit since a program last set it.
    virtual bool lineEditEdited(QObject* object) = 0;
    virtual void clearFocus(QObject* widget) = 0;
    // Loads an image of the program's resources into image; false when there is none.
    virtual bool loadImage(QPixmap* image, const QString& path) = 0;
    // Runs a progress dialog modally until it closes or, looked at every checkMs, ended() holds;
    // then its value, minimum and maximum. False when no dialog was run.
    virtual bool runProgressDialog(QProgressDialog* /*dialog*/, int* /*value*/, int* /*minimum*/,
                                   int* /*maximum*/, const std::function<bool()>& /*ended*/,
                                   unsigned long /*checkMs*/) {
        return false;
    }

    // The installed widget side, or null.
    static IMemAPIWidgetSide* current();
    // Installs side (null uninstalls); the caller keeps it alive while it is installed.
    static void install(IMemAPIWidgetSide* side);
};
