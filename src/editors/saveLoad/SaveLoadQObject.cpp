/*
 * Rebuilds the View menu as it opens: a strip window that is active and has a layer handler fills
 * it, and otherwise the menu is reduced to one disabled entry.
 */
#include "SaveLoadQObject.h"

#include "CLayerHandler.h"
#include "IClientServices.h"
#include "layerBase.h"

#include <QMdiSubWindow>
#include <QMenu>

SaveLoadQObject::SaveLoadQObject(IClientServices* services) : m_services(services) {}

const QString& SaveLoadQObject::viewMenuTitle() {
    static const QString title = QStringLiteral("&View");
    return title;
}

void SaveLoadQObject::layerMenuAboutToShow() {
    QMenu* menu = nullptr;
    if (!m_services || m_services->CS_menuObject(viewMenuTitle(), &menu) != 0 || !menu)
        return;
    QWidget* active = nullptr;
    m_services->CS_activeWindow(&active);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(active)) {
        if (auto* layer = dynamic_cast<layerBase*>(sub->widget())) {
            if (CLayerHandler* handler = layer->layerHandler()) {
                handler->populateLayerMenu(menu, layer);
                return;
            }
        }
    }
    // A menu that already starts with "None" is kept; other content, such as the layers of a
    // window that is no longer active, is cleared first.
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty() && actions.first()->text() == tr("None"))
        return;
    menu->clear();
    QAction* none = menu->addAction(tr("None"));
    none->setData(-1);
    none->setEnabled(false);
}
