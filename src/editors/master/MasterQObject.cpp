/*
 * Finds the menu by its title through the client services, hooks its aboutToShow signal, and
 * refreshes two of its actions from the memory interface's online word. No menu pointer is kept,
 * so each opening looks the menu up again.
 */
#include "MasterQObject.h"

#include "IClientServices.h"
#include "IMemAPI.h"

#include <QAction>
#include <QMenu>

namespace {
// Positions in the menu's action list, not identifiers: the two entries must stay first and in
// this order.
constexpr int kReSynchronizeAction = 0;
constexpr int kOfflineEditAction = 1;
} // namespace

const QString& MasterQObject::menuTitle() {
    static const QString title = QStringLiteral("&Synchronization");
    return title;
}

MasterQObject::MasterQObject(IClientServices* services, IMemAPI* memAPI, QObject* parent)
    : QObject(parent), m_services(services), m_memAPI(memAPI) {}

bool MasterQObject::connectMenu() {
    QMenu* menu = nullptr;
    if (!m_services || m_services->CS_menuObject(tr("&Synchronization"), &menu) != 0 || !menu)
        return false;
    // With UniqueConnection Qt refuses an identical second connection, so repeated calls do not
    // multiply the refresh.
    connect(menu, &QMenu::aboutToShow, this, &MasterQObject::menuAboutToShow, Qt::UniqueConnection);
    return true;
}

void MasterQObject::menuAboutToShow() {
    QMenu* menu = nullptr;
    if (!m_services || !m_memAPI || m_services->CS_menuObject(tr("&Synchronization"), &menu) != 0 || !menu)
        return;
    const QList<QAction*> actions = menu->actions();
    if (actions.size() < 2)
        return;
    const unsigned word = m_memAPI->MAPI_online();
    QAction* offline = actions.at(kOfflineEditAction);
    offline->setCheckable(true);
    offline->setChecked((word & IMemAPI::kOnlineUser) == 0);
    actions.at(kReSynchronizeAction)->setEnabled(IMemAPI::onlineBothWays(word));
}
