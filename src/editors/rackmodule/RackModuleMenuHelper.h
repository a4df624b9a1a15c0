// Rewrites the eight rack entries of the Windows menu's "Rack" submenu as the rack number and the
// module it holds, each time the submenu is about to be shown. The entries are found by their
// action data, the sub-id 1 to 8 of the Rack Module window they open.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

class IMemAPI;

class RackModuleMenuHelper : public QObject {
    Q_OBJECT
public:
    RackModuleMenuHelper(IMemAPI* memAPI, QMenu* menu);

    QMenu* menu() const;
    // "n - module" for rack index 0 to 7.
    static QString rackText(IMemAPI& memAPI, int rack);

public slots:
    void rackmoduleMenuActivated();

private:
    IMemAPI* m_memAPI;
    QPointer<QMenu> m_menu;
};
