#pragma once

#include "IMemAPIWidgetSide.h"

// The memory interface's widget side over Qt Widgets: the workspace's windows, modal and pop-up
// windows, the version warning box, the editor windows the console opens and the mouse filter.
class MemAPIWidgetSide : public IMemAPIWidgetSide {
public:
    // Sub-ids from here on show the opened window explicitly and are not toggled.
    static constexpr int kExplicitShowSubId = 0x4000;

    // Installs the one process-wide widget side; start-up calls it once.
    static void install();

    QObject* object(QWidget* widget) override;
    QObject* object(QMdiArea* workspace) override;
    QList<QObject*> workspaceWindows(QMdiArea* workspace) override;
    void setVisible(QObject* widget, bool visible) override;
    void setEnabled(QObject* widget, bool enabled) override;
    bool modalWindowOpen() override;
    bool closePopup() override;
    void showVersionWarning(IMemAPI& memAPI, const QString& text) override;
    void openEditor(IMemAPI& memAPI, const QUuid& clsid, int subId) override;
    bool filterMouse(IMemAPI& memAPI, QObject* watched, QEvent* event) override;
    bool lineEditText(QObject* object, QString* text) override;
    bool lineEditEdited(QObject* object) override;
    void clearFocus(QObject* widget) override;
    bool loadImage(QPixmap* image, const QString& path) override;
    bool runProgressDialog(QProgressDialog* dialog, int* value, int* minimum, int* maximum,
                           const std::function<bool()>& ended, unsigned long checkMs) override;
};
