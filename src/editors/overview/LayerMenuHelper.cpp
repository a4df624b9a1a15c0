/*
 * Shows or hides one menu entry according to the console model, asked anew on each activation.
 */
#include "LayerMenuHelper.h"

#include "IMemAPI.h"

#include <QAction>
#include <QMenu>

LayerMenuHelper::LayerMenuHelper(IMemAPI* memAPI, QMenu* menu, IClientServices* services)
    : QObject(menu), m_memAPI(memAPI), m_menu(menu), m_services(services) {}

void LayerMenuHelper::layerMenuActivated() {
    if (!m_menu || !m_memAPI)
        return;
    // Without the console's own interface the model is unknown: the entry stays.
    IMemAPIxtnd* extended = m_memAPI->MAPI_xtndInterface(nullptr);
    const bool all48 = !extended || extended->MAPI_is48Model(nullptr);
    // Goes by the action's data, not its text; an action without data reads as 0 and is left
    // alone.
    for (QAction* action : m_menu->actions())
        if (action->data().toInt() == kCh33ActionData)
            action->setVisible(all48);
}
