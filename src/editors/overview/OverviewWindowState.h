// What the single-window overview add-ons and their windows share: the add-on's description of its
// window in the Overview menu.
#pragma once

#include "ComTypes.h"

#include <QString>
#include <QUuid>

#include <cstdint>

class IGenericEditorPluginInterface;
class QVariant;
class QWidget;
class TLayerWindow;
struct TGP_Information;

namespace NSOverviewWindow {

constexpr std::uint16_t kMenuGroup = 300;
const char* const kControlName = "OVERVIEW";

struct Entry {
    QUuid clsid;
    QString title; // also the last level of the menu path
    int key;       // Ctrl+Alt+key
    std::uint16_t flags;
    std::uint16_t controlNumber; // the window's number among the eight overview windows
};

// The description of sub-id 1 (null and kE_FAIL for any other): menu order 300 + key.
TGP_Information* describe(const Entry& entry, int subId, int* result);

// The add-on that made the window.
HRESULT answerModule(IGenericEditorPluginInterface* addOn, IGenericEditorPluginInterface** module);

} // namespace NSOverviewWindow
