// Fills a Parameter List list with the children of one tree item that the console model offers;
// each entry keeps its position among all the children, offered or not.
#pragma once

#include "ParamNameTable.h"

class QListWidget;
class QListWidgetItem;

class AddListViewItem : public ParamNameTable::ItemVisitor {
public:
    // Clears the list.
    AddListViewItem(QListWidget* list, int modelType);

    void visit(const ParamNameTable::Item* item) override;

private:
    QListWidget* m_list;
    int m_modelType;
    QListWidgetItem* m_last = nullptr;
    int m_position = 0;
};
