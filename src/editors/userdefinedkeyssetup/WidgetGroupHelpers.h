// The key frame's helpers: the element of an edit level, naming a tree item's child on a label, and
// finding a tree item by stored value on the console's model.
#pragma once

#include "ParamNameTable.h"

#include <QRect>
#include <QString>

class IMemAPIxtnd;
class QLabel;

namespace WidgetGroupHelpers {

// The function label of a key without assignment.
extern const QString NoAssignLabelText;

// 0 the administrator's saved keys, 1 the guest's, 2 the keys in use; -1 for any other level.
int userDefineElement(int editLevel);
// The name of the item's child at the index, or an empty text outside the list.
void setParamNameToLabel(const ParamNameTable::Item& item, int index, QLabel* label);
// The one place where every key's Parameter List dialog opens: where the last one was closed.
QRect& dialogRect();

} // namespace WidgetGroupHelpers

// The first child of the parent that the console's model offers with the value; null when none does,
// or without a memory interface or parent.
ParamNameTable::Item* paramNameTableItemFromValue(IMemAPIxtnd* memAPI, const ParamNameTable::Item* parent,
                                                  int value);
