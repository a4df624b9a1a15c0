#include "UndoAddressLists.h"

#include "MemIds.h"

namespace UndoAddressLists {

bool cannotChangeARule(int element, int param) {
    switch (element) {
    case elem::kBackupNavigationSel:
    case elem::kUK_Password_Admin:
    case elem::kCodec:
    case elem::kConsoleInfo:
        return true;
    case elem::kBackupKeySelect:
        // The effect link and the preview mode are read by the effect and library rules.
        return param != param::kBackupKeySelect::kKeySelectEffLink &&
               param != param::kBackupKeySelect::kKeySelectPreview;
    default:
        return false;
    }
}

bool changesMeaning(int element, int param) {
    return (element == elem::kRackMount && param == param::kRackMount::kRackMountType) ||
           element == elem::kBackupModelName;
}

} // namespace UndoAddressLists
