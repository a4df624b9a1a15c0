// Shows the CH33-48 entry of the Overview menu only on a console with 48 input channels, looked at
// each time the menu is about to show. It lives as long as its menu.
#pragma once

#include <QObject>
#include <QPointer>

class IClientServices;
class IMemAPI;
class QMenu;

class LayerMenuHelper : public QObject {
    Q_OBJECT
public:
    // The data of the CH33-48 menu entry, which the add-on's description hands to the menu.
    static constexpr int kCh33ActionData = 303;

    LayerMenuHelper(IMemAPI* memAPI, QMenu* menu, IClientServices* services);

public slots:
    void layerMenuActivated();

private:
    IMemAPI* m_memAPI;
    QPointer<QMenu> m_menu;
    IClientServices* m_services;
};
