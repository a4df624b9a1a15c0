// A connected component with a shown main window, its menu bar and the workspace, over test add-ons.
#pragma once

#include "CUserInterfaceServer.h"
#include "ComponentFixture.h"
#include "EditorMdiArea.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace componenttest {

// Sets up the path an editor takes to the screen: the component is made and connected, its
// workspace becomes the central widget, and the server gets the menu bar and workspace before the
// window is shown. Derived fixtures call start() with their add-ons or build the same members
// themselves, since the teardown and the helpers work on those members.
class WindowFixture : public ComponentFixture {
protected:
    // Three editors of one add-on plus the default editor of a second one.
    void start(std::vector<TestAddOn*> addOns) {
        makeComponent(addOns);
        ASSERT_EQ(connect(), 0);
        window = std::make_unique<QMainWindow>();
        window->resize(1000, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(window.get()));
        window->setCentralWidget(area);
        server = component->server();
        server->UI_assignContext(window->menuBar(), area);
        server->UI_setupDefaultMenus();
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Editors close first, while server and workspace still exist. The null checks cover a
        // setup that stopped before either was created.
        if (server)
            server->CS_closeEditor(nullptr);
        if (area) {
            // Taken from its parent before it is deleted, so the main window does not have it as a
            // child when it goes.
            area->setParent(nullptr);
            delete area;
        }
        window.reset();
        ComponentFixture::TearDown();
    }
    QWidget* open(const QUuid& clsid, int subId, const QRect* rect = nullptr, bool wrap = true) {
        // Null is returned when the server opens nothing.
        QWidget* editor = nullptr;
        server->CS_openEditor(clsid, subId, &editor, rect, wrap);
        return editor;
    }
    QList<QMdiSubWindow*> shownSubWindows() const {
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (!sub->isHidden())
                shown.append(sub);
        return shown;
    }

    std::unique_ptr<QMainWindow> window;
    EditorMdiArea* area = nullptr;
    CUserInterfaceServer* server = nullptr;
};

} // namespace componenttest
