// An add-on's description of one of its editors: what the menus, the window server and the saved
// window state need to know before the editor exists.
#pragma once

#include "ComTypes.h"

#include <QUuid>

#include <cstdint>

class IGenericEditorPluginInterface;
class QKeySequence;
class QString;

struct TGP_Information {
    enum Flag : std::uint16_t {
        kSingleWindow = 0x0001,     // an open window with this key is raised instead of a new one
        kSeparatorBefore = 0x0002,  // the menu entry gets a separator before it
        kModalDialog = 0x0008,      // run through EX_execute, never wrapped, not in the window state
        kNoMemoryLock = 0x0010,     // created without the memory lock and without the busy cursor
        kReturnUnexecuted = 0x0020, // with kModalDialog: the dialog is handed back without being run
        kDefaultEditor = 0x0040,    // opened when there is no saved window state
        kStaysOnTop = 0x0080,       // the window stays on top
        kCreatedDisabled = 0x0100,  // enabled again the first time its sub-window is sized
        kClosesSiblings = 0x0200,   // opening it closes every other open editor of the same add-on
    };

    static constexpr std::uint16_t kUnsetSortKey = 2900;
    static constexpr int kControlNameSize = 10; // including the terminating zero

    QUuid clsid;                                      // class identifier; key of the saved window state
    IGenericEditorPluginInterface* creator = nullptr; // null: the add-on that answered
    std::int32_t selectSubId = 0;                     // 0: the sub-id asked for
    QString* title = nullptr;                         // owned
    QKeySequence* shortcut = nullptr;                 // owned; null: no key sequence
    QString* menuPath = nullptr;                      // owned; levels joined by "[/]"; null: no menu entry
    std::uint16_t menuGroup = kUnsetSortKey;
    std::uint16_t menuOrder = kUnsetSortKey;
    std::uint16_t flags = kSingleWindow;
    char controlName[kControlNameSize] = {}; // window-control name; empty: none
    std::uint16_t controlExtra = 0;
    std::int32_t controlIndex = 0;
    std::int32_t instanceSubId = 0; // 1 or more: the sub-id the window is created under
    std::int32_t menuId = -1;
    std::int32_t actionData = -1;

    // Copies at most nine characters of name and always terminates the field.
    void setControlName(const char* name);
};

// A new description with its defaults, for the class identifier and (optional) title and menu path.
TGP_Information* newGPInformation(const QUuid& clsid, const QString* title = nullptr,
                                  const QString* menuPath = nullptr);

// Frees the three owned objects and the record: 0, or kE_FAIL for null.
HRESULT releaseGPInformation(TGP_Information* information);
