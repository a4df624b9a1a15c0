#pragma once

#include "ComTypes.h"

#include <QUuid>

#include <cstdint>

class CompIMPInitialise;
class QDataStream;
class QMenu;
class QPoint;
class QRect;
class QString;
class QWidget;

// The window server's services to the add-ons, the editor windows, the widgets and the memory
// interface, in slot order: opening, closing, finding and re-parenting editor windows, menus, the
// active window, help, the window state and service look-up. Operations with an out pointer answer
// kE_FAIL for a null pointer. Implementations that offer only part of it (test doubles) keep
// the failing answers below for the rest.
class IClientServices {
public:
    virtual ~IClientServices() = default;
    /* 0 */ virtual std::int32_t CS_mainWidget(QWidget** /*workspace*/) { return kE_FAIL; }
    /* 1 */ virtual std::int32_t CS_modulePath(IUnknown* /*addOn*/, QString& /*path*/) { return kE_FAIL; }
    /* 2 */ virtual std::int32_t CS_iUnk(const QUuid& /*clsid*/, IUnknown** /*addOn*/) { return kE_FAIL; }
    /* 3 */ virtual std::int32_t CS_isEditorOpened(const QUuid& /*clsid*/, int /*subId*/,
                                                   QWidget** /*window*/) {
        return kE_FAIL;
    }
    /* 4 */ virtual std::int32_t CS_reparent(QWidget* /*editor*/, QWidget* /*newParent*/,
                                             const QPoint& /*pos*/, bool /*unused*/) {
        return kE_FAIL;
    }
    // Opens or activates an add-on's editor window; 0 on success, the window in *window. With wrap
    // false the window gets no workspace sub-window, for a container that embeds it.
    /* 5 */ virtual std::int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window,
                                               const QRect* rect, bool wrap) = 0;
    // Closes one editor window, or every editor window when window is null.
    /* 6 */ virtual std::int32_t CS_closeEditor(QWidget* window) = 0;
    // true: the window-state snapshot; false: the saved windows, else the default editors.
    /* 7 */ virtual std::int32_t CS_reopenDefaultEditors(bool fromSnapshot) = 0;
    /* 8 */ virtual std::int32_t CS_menuObject(const QString& /*title*/, QMenu** /*menu*/) { return kE_FAIL; }
    /* 9 */ virtual std::int32_t CS_menuObjectFromID(int /*id*/, QMenu** /*menu*/) { return kE_FAIL; }
    /* 10 */ virtual std::int32_t CS_activeWindow(QWidget** /*subWindow*/) { return kE_FAIL; }
    /* 11 */ virtual std::int32_t CS_updatePortInformation() { return kE_FAIL; }
    /* 12 */ virtual std::int32_t CS_closeParent() { return kE_FAIL; }
    /* 13 */ virtual std::int32_t CS_showHelp(const QString& /*name*/) { return 0; }
    /* 14 */ virtual std::int32_t CS_saveViaStream(QDataStream& /*stream*/) { return kE_FAIL; }
    /* 15 */ virtual std::int32_t CS_loadViaStream(QDataStream& /*stream*/) { return kE_FAIL; }
    /* 16 */ virtual CompIMPInitialise* CS_compInitialize() { return nullptr; }
    // A new service object of the first add-on that offers the interface, or null.
    /* 17 */ virtual void* CS_queryInterface(const QUuid& /*iid*/) { return nullptr; }
    // Runs an opened editor window's EX_execute to its end; its answer, or kE_FAIL for a window
    // that is no editor.
    /* 18 */ virtual std::int32_t CS_executeEditor(QWidget* /*window*/) { return kE_FAIL; }
    // Before a session whose window list follows it is loaded: the window server may keep the
    // open editor windows for the reopening, which takes those the list names again, bound to the
    // loaded data, instead of building them anew, and closes the others. Without that, every
    // editor window closes now.
    /* 19 */ virtual std::int32_t CS_holdEditorsForReopening() { return CS_closeEditor(nullptr); }
    // Reads a window-state record as CS_loadViaStream does and keeps nothing, so that a file is
    // checked whole before anything of the session changes: 0 when the record is whole.
    /* 20 */ virtual std::int32_t CS_testViaStream(QDataStream& /*stream*/) { return kE_FAIL; }
};
