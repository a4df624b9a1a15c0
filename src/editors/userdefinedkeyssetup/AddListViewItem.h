// Fills a Parameter List list with the children of one tree item that the console model offers;
// each entry keeps its position among all the children, offered or not.
#pragma once

#include "ParamNameTable.h"

#include <QFontMetrics>

class QListWidget;
class QListWidgetItem;

class AddListViewItem : public ParamNameTable::ItemVisitor {
public:
    // Clears the list.
    AddListViewItem(QListWidget* list, int modelType);

    void visit(const ParamNameTable::Item* item) override;

    // The room a list's entry text has; a longer text takes a smaller font.
    static int textRoom(const QListWidget* list);
    static void fitEntry(QListWidgetItem* entry, const QListWidget* list, const QFontMetrics& metrics,
                         int room);

private:
    QListWidget* m_list;
    int m_modelType;
    QListWidgetItem* m_last = nullptr;
    int m_position = 0;
    QFontMetrics m_metrics;
    int m_room;
};
