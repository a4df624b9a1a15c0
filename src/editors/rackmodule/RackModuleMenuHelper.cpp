/*
 * Turns what the mixer's memory says about a rack mount into menu text. rackmoduleMenuActivated
 * walks the submenu's actions, takes the sub-id from an action's data and hands the zero-based
 * index to rackText, which reads the mount type afresh on each call.
 */
#include "RackModuleMenuHelper.h"

#include "IMemAPI.h"
#include "MemIds.h"
#include "RackModuleAddOn.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

RackModuleMenuHelper::RackModuleMenuHelper(IMemAPI* memAPI, QMenu* menu) : m_memAPI(memAPI), m_menu(menu) {}

QMenu* RackModuleMenuHelper::menu() const {
    return m_menu.data();
}

QString RackModuleMenuHelper::rackText(IMemAPI& memAPI, int rack) {
    const int mount = memAPI.MAPI_getIndParam(elem::kRackMount, param::kRackMount::kRackMountType,
                                              static_cast<short>(rack), false, nullptr);
    QString module;
    switch (mount) {
    case 0:
        module = QCoreApplication::translate("QObject", "BLANK");
        break;
    case 1:
        module = QCoreApplication::translate("QObject", "31BandGEQ");
        break;
    case 2:
        module = QCoreApplication::translate("QObject", "Flex15GEQ");
        break;
    case 3:
        // Effects are numbered from the fifth rack, so rack 4 asks for effect 0 and rack 7 for
        // effect 3; a lower rack with this type gets the marker text.
        if (rack < 4) {
            module = QCoreApplication::translate("QObject", "?? EFFECT ??");
        } else if (IMemAPIxtnd* x = memAPI.MAPI_xtndInterface(nullptr)) {
            x->MAPI_effectTypeName(rack - 4, &module);
        }
        break;
    case 4:
        module = QCoreApplication::translate("QObject", "?? PEQ ??");
        break;
    default:
        module = QCoreApplication::translate("QObject", "?? unknown ??");
        break;
    }
    return QStringLiteral("%1 - %2").arg(rack + 1).arg(module.simplified());
}

void RackModuleMenuHelper::rackmoduleMenuActivated() {
    // The menu is held by a QPointer, which turns null once the menu is destroyed.
    if (!m_menu || !m_memAPI)
        return;
    for (QAction* action : m_menu->actions()) {
        bool ok = false;
        const int subId = action->data().toInt(&ok);
        if (!ok || action->isSeparator() || subId < 1 || subId > RackModuleAddOn::kLockedWindows)
            continue;
        action->setText(rackText(*m_memAPI, subId - 1));
    }
}
