#pragma once
// A session with every editor add-on of the program and the menus the add-ons describe, as the
// program builds them: the base of the sweeps that walk every window of the menus.
#include "AddOnArchiver.h"
#include "EditorAddOns.h"
#include "EditorsFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPair>
#include <QString>
#include <QStringList>

namespace editorstest {

class EveryWindowFixture : public EditorsFixture {
protected:
    static QStringList allAddOns() {
        registerEditorAddOns();
        AddOnArchiver program;
        program.enumInternalAddOn();
        QStringList names;
        for (const TAddOnDescriptor* d : program.modules())
            names << d->name;
        return names;
    }
    // Starts the session with every add-on and builds its menus.
    void startWithEveryAddOn() {
        Options options;
        options.addOns = allAddOns();
        start(options);
        component->createUIElements(server);
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The menu bar's menu of that title ("&Windows"), or null.
    QMenu* menu(const QString& title) const {
        for (QAction* action : window->menuBar()->actions())
            if (action->menu() && action->menu()->title() == title)
                return action->menu();
        return nullptr;
    }
    // Every entry of m and its submenus that runs a command, named by its path from path.
    static void leaves(QMenu* m, const QString& path, QList<QPair<QString, QAction*>>& out) {
        if (!m)
            return;
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            const QString here = path + QStringLiteral(" > ") + QString(a->text()).remove(QLatin1Char('&'));
            if (a->menu())
                leaves(a->menu(), here, out);
            else
                out.append({here, a});
        }
    }
};

} // namespace editorstest
