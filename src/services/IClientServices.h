#pragma once

#include <QUuid>

#include <cstdint>

class CompIMPInitialise;
class QDataStream;
class QMenu;
class QPoint;
class QRect;
class QString;
class QWidget;
struct IUnknown;

// The window server's services to the add-ons, the editor windows, the widgets and the memory
// interface, in slot order: opening, closing, finding and re-parenting editor windows, menus, the
// active window, help, the window state and service look-up. Operations with an out pointer answer
// 0x80000008 for a null pointer. Implementations that offer only part of it (test doubles) keep
// the failing answers below for the rest.
class IClientServices {
public:
    static constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80000008u);

    virtual ~IClientServices() = default;
    /* 0 */ virtual std::int32_t CS_mainWidget(QWidget** /*workspace*/) { return kFail; }
    /* 1 */ virtual std::int32_t CS_modulePath(IUnknown* /*addOn*/, QString& /*path*/) { return kFail; }
    /* 2 */ virtual std::int32_t CS_iUnk(const QUuid& /*clsid*/, IUnknown** /*addOn*/) { return kFail; }
    /* 3 */ virtual std::int32_t CS_isEditorOpened(const QUuid& /*clsid*/, int /*subId*/,
                                                   QWidget** /*window*/) {
        return kFail;
    }
    /* 4 */ virtual std::int32_t CS_reparent(QWidget* /*editor*/, QWidget* /*newParent*/,
                                             const QPoint& /*pos*/, bool /*unused*/) {
        return kFail;
    }
    // Opens or activates an add-on's editor window; 0 on success, the window in *window. With wrap
    // false the window gets no workspace sub-window, for a container that embeds it.
    /* 5 */ virtual std::int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window,
                                               const QRect* rect, bool wrap) = 0;
    // Closes one editor window, or every editor window when window is null.
    /* 6 */ virtual std::int32_t CS_closeEditor(QWidget* window) = 0;
    // true: the window-state snapshot; false: the saved windows, else the default editors.
    /* 7 */ virtual std::int32_t CS_reopenDefaultEditors(bool fromSnapshot) = 0;
    /* 8 */ virtual std::int32_t CS_menuObject(const QString& /*title*/, QMenu** /*menu*/) { return kFail; }
    /* 9 */ virtual std::int32_t CS_menuObjectFromID(int /*id*/, QMenu** /*menu*/) { return kFail; }
    /* 10 */ virtual std::int32_t CS_activeWindow(QWidget** /*subWindow*/) { return kFail; }
    /* 11 */ virtual std::int32_t CS_updatePortInformation() { return kFail; }
    /* 12 */ virtual std::int32_t CS_closeParent() { return kFail; }
    /* 13 */ virtual std::int32_t CS_showHelp(const QString& /*name*/) { return 0; }
    /* 14 */ virtual std::int32_t CS_saveViaStream(QDataStream& /*stream*/) { return kFail; }
    /* 15 */ virtual std::int32_t CS_loadViaStream(QDataStream& /*stream*/) { return kFail; }
    /* 16 */ virtual CompIMPInitialise* CS_compInitialize() { return nullptr; }
    // A new service object of the first add-on that offers the interface, or null.
    /* 17 */ virtual void* CS_queryInterface(const QUuid& /*iid*/) { return nullptr; }
    // Runs an opened editor window's EX_execute to its end; its answer, or 0x80000008 for a window
    // that is no editor.
    /* 18 */ virtual std::int32_t CS_executeEditor(QWidget* /*window*/) { return kFail; }
};
