#include "EditMenuState.h"

#include "IClientServices.h"
#include "TUndoStores.h"
#include "UndoEdit.h"

#include <QAction>
#include <QMenu>

#include <utility>

EditMenuState::EditMenuState(IClientServices* services, std::function<IMemAPI*()> memAPI)
    : m_services(services), m_memAPI(std::move(memAPI)) {}

const QString& EditMenuState::menuTitle() {
    static const QString title = QStringLiteral("&Edit");
    return title;
}

QMenu* EditMenuState::menu() const {
    QMenu* found = nullptr;
    if (!m_services || m_services->CS_menuObject(menuTitle(), &found) != 0)
        return nullptr;
    return found;
}

bool EditMenuState::wire() {
    QMenu* edit = menu();
    if (!edit)
        return false;
    // Described more than once (menus, saved window state): one connection is enough.
    connect(edit, &QMenu::aboutToShow, this, &EditMenuState::menuAboutToShow, Qt::UniqueConnection);
    connect(edit, &QMenu::aboutToHide, this, &EditMenuState::menuAboutToHide, Qt::UniqueConnection);
    return true;
}

void EditMenuState::menuAboutToShow() {
    TUndoStores* stores = UndoEdit::storesOf(m_memAPI ? m_memAPI() : nullptr);
    // As Undo acts: an open edit that changed something (a pop-up's choice not yet closed) is taken
    // back first; nothing while a button holds a control.
    const bool held = !stores || stores->pressHeld();
    enable(!held && (stores->undoCount() > 0 || stores->openEditChanged()), !held && stores->redoCount() > 0);
}

void EditMenuState::menuAboutToHide() {
    enable(true, true);
}

void EditMenuState::enable(bool undo, bool redo) {
    QMenu* edit = menu();
    if (!edit)
        return;
    for (QAction* action : edit->actions()) {
        if (action->text() == QLatin1String("Undo"))
            action->setEnabled(undo);
        else if (action->text() == QLatin1String("Redo"))
            action->setEnabled(redo);
    }
}
