// Edit › Undo and Redo are enabled in the open menu only while there is something to undo or to
// redo (a recall or a flattening may have emptied the stores). Their keys stay live while the menu
// is closed: an undo with nothing to undo does nothing.
#pragma once

#include <QObject>

#include <functional>

class IClientServices;
class IMemAPI;
class QMenu;

class EditMenuState : public QObject {
    Q_OBJECT
public:
    // memAPI gives the memory interface in use at the time.
    EditMenuState(IClientServices* services, std::function<IMemAPI*()> memAPI);

    static const QString& menuTitle();
    // Follows the Edit menu's opening and closing; false without it.
    bool wire();

public slots:
    void menuAboutToShow();
    void menuAboutToHide();

private:
    QMenu* menu() const;
    void enable(bool undo, bool redo);

    IClientServices* m_services;
    std::function<IMemAPI*()> m_memAPI;
};
