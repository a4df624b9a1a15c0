/*
 * Small lookups behind the key frame: edit level to element, and stored value to the tree item
 * that the console's model offers.
 */
#include "WidgetGroupHelpers.h"

#include "IMemAPI.h"
#include "MemIds.h"

#include <QLabel>

namespace WidgetGroupHelpers {

const QString NoAssignLabelText = QStringLiteral("----");

int userDefineElement(int editLevel) {
    switch (editLevel) {
    case 0:
        return elem::kBackupUserDefineAdmin;
    case 1:
        return elem::kBackupUserDefineGuest;
    case 2:
        return elem::kSetupUserDefine;
    default:
        return -1;
    }
}

void setParamNameToLabel(const ParamNameTable::Item& item, int index, QLabel* label) {
    const ParamNameTable::Item* child = item.child(index);
    label->setText(child ? child->name() : QString());
}

QRect& dialogRect() {
    // Created as a null rectangle on the first call and kept until the program ends, so callers
    // share and change one object.
    static QRect rect;
    return rect;
}

} // namespace WidgetGroupHelpers

ParamNameTable::Item* paramNameTableItemFromValue(IMemAPIxtnd* memAPI, const ParamNameTable::Item* parent,
                                                  int value) {
    if (!memAPI || !parent)
        return nullptr;
    // Children may share a value as long as they are offered on different models; the bit test
    // picks the right one.
    const int modelBit = ParamNameTable::modelBit(memAPI->MAPI_getModelType(nullptr));
    for (int i = 0; i < parent->numOfChildren(); ++i) {
        ParamNameTable::Item* child = parent->child(i);
        if ((child->availableModels() & modelBit) && child->value() == value)
            return child;
    }
    return nullptr;
}
