/*
 * Turns the add-ons' descriptions into menus in three steps: collect gathers them, build sorts
 * them, and place makes the menus and actions. Each description is given back once, in collect
 * when it has no menu path and otherwise in build right after placing, so nothing may read it
 * later. Menus come from the window server, whose records note whether a menu already hangs
 * somewhere, which lets entries with the same title share it.
 */
#include "UIElementsBuilder.h"

#include "AddOnArchiver.h"
#include "CUserInterfaceServer.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "TGP_Information.h"
#include "TSlotRouter.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

const QString& UIElementsBuilder::levelSeparator() {
    static const QString separator = QStringLiteral("[/]");
    return separator;
}

UIElementsBuilder::UIElementsBuilder(AddOnArchiver& registry, IMemAPI* memAPI, CUserInterfaceServer& server)
    : m_registry(registry), m_memAPI(memAPI), m_server(server) {}

void UIElementsBuilder::giveBack(TGP_Information* info, TAddOnDescriptor* descriptor) {
    // Editors are later opened by the identifier of the description seen last for their add-on.
    descriptor->clsid = info->clsid;
    // The creator named in the description takes it back; the add-on does so only when none is
    // named.
    IGenericEditorPluginInterface* owner = info->creator ? info->creator : descriptor->addOn;
    owner->GP_releaseInformation(info);
}

void UIElementsBuilder::collect(std::vector<Entry>& entries) {
    for (TAddOnDescriptor* descriptor : m_registry.modules()) {
        if (!descriptor || !descriptor->addOn)
            continue;
        const int count = descriptor->addOn->GP_editorCount(nullptr);
        // Sub-ids count from 1, so a count of 3 asks for 1, 2 and 3.
        for (int subId = 1; subId <= count; ++subId) {
            TGP_Information* info = descriptor->addOn->GP_menuInformation(subId, nullptr);
            if (!info)
                continue;
            // Done before the menu path is looked at, so an editor without a menu entry still gets
            // its control registered.
            if (info->controlName[0] != '\0' && m_memAPI)
                m_memAPI->MAPI_registerWindowControl(info->controlName, info->clsid, info->controlIndex,
                                                     info->controlExtra);
            if (info->menuPath)
                entries.push_back({info, descriptor, subId});
            else
                giveBack(info, descriptor);
        }
    }
}

void UIElementsBuilder::place(const Entry& entry) {
    const QStringList parts = entry.info->menuPath->split(levelSeparator(), Qt::KeepEmptyParts);
    // A path needs at least a menu title and an action title; "File" alone makes no action, and
    // build still gives its description back.
    if (parts.size() < 2)
        return;
    QMenu* menu = nullptr;
    // For "File[/]Export[/]Audio" the loop handles File and Export, and Audio is left as the
    // action's title.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        CUserInterfaceServer::MenuRecord* record =
            m_server.UI_menuObjectFromID(parts.at(i), entry.info->menuId);
        // A menu is attached only on first use, to the menu one level up or, at the top level, to
        // the bar. Without a bar it stays unplaced but still receives its entries.
        if (!record->placed) {
            if (menu) {
                menu->addMenu(record->menu);
                record->placed = true;
            } else if (m_server.menuBar()) {
                m_server.menuBar()->addMenu(record->menu);
                record->placed = true;
            }
        }
        menu = record->menu;
    }
    // The server is the parent because the router must outlive this builder and keep serving the
    // action.
    auto* router = new TSlotRouter(entry.descriptor, entry.subId, &m_server);
    QObject::connect(router, &TSlotRouter::trigger_editor_helper, &m_server,
                     qOverload<uint, TAddOnDescriptor*, uint>(&CUserInterfaceServer::editor_helper));
    if (entry.info->flags & TGP_Information::kSeparatorBefore)
        menu->addSeparator();
    QAction* action = menu->addAction(parts.last());
    QObject::connect(action, &QAction::triggered, router, &TSlotRouter::menuActionRouter);
    if (entry.info->shortcut)
        action->setShortcut(*entry.info->shortcut);
    action->setData(static_cast<int>(entry.info->actionData));
}

void UIElementsBuilder::build() {
    // The server's own "&Windows" menu takes its place among the others where its first entry
    // sorts, or after them when no add-on puts an entry in it.
    CUserInterfaceServer::MenuRecord* windows = m_server.UI_menuObjectFromID(
        CUserInterfaceServer::tr("&Windows"), CUserInterfaceServer::kWindowsMenuId);
    if (windows->placed && m_server.menuBar()) {
        // Only the menu's action leaves the bar; the menu itself survives and can be added again.
        m_server.menuBar()->removeAction(windows->menu->menuAction());
        windows->placed = false;
    }
    std::vector<Entry> entries;
    collect(entries);
    // Menus are attached as their first entry is placed, so this order also decides the order of
    // the menus. Being stable, the sort keeps full ties in registry and sub-id order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.info->menuGroup != b.info->menuGroup)
            return a.info->menuGroup < b.info->menuGroup;
        if (a.info->menuOrder != b.info->menuOrder)
            return a.info->menuOrder < b.info->menuOrder;
        return *a.info->menuPath < *b.info->menuPath; // code unit by code unit
    });
    for (const Entry& entry : entries) {
        place(entry);
        giveBack(entry.info, entry.descriptor);
    }
    if (m_server.menuBar()) {
        if (!windows->placed) {
            m_server.menuBar()->addMenu(windows->menu);
            windows->placed = true;
        }
        m_server.menuBar()->addMenu(QString());
    }
}
