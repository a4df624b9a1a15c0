/*
 * Works as a visitor: the constructor empties the list, then each visit looks at one child, adds
 * an entry if the console model offers it, and moves the position on. Position and last entry
 * carry over between visits, so use a new object for each filling.
 */
#include "AddListViewItem.h"

#include "ParameterListViewItem.h"
#include "UdkLook.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

AddListViewItem::AddListViewItem(QListWidget* list, int modelType)
    : m_list(list), m_modelType(modelType), m_metrics(list->font()), m_room(textRoom(list)) {
    m_list->clear();
}

// The scroll bar's width is taken off whether or not the bar shows: a list 200 wide with a
// 16-pixel bar leaves 176.
int AddListViewItem::textRoom(const QListWidget* list) {
    return list->width() - list->verticalScrollBar()->sizeHint().width() - 8;
}

void AddListViewItem::fitEntry(QListWidgetItem* entry, const QListWidget* list, const QFontMetrics& metrics,
                               int room) {
    // The other branch restores the list's font, since an entry may still have a smaller one from
    // a longer text.
    if (metrics.horizontalAdvance(entry->text()) > room)
        entry->setFont(UdkLook::fittedFont(list->font(), entry->text(), room));
    else
        entry->setFont(list->font());
}

void AddListViewItem::visit(const ParamNameTable::Item* item) {
    // Any type but the two named ones is taken as the K9RX-48, as the console does.
    const int modelBit = m_modelType == 0   ? ParamNameTable::kModel32
                         : m_modelType == 2 ? ParamNameTable::kModelES
                                            : ParamNameTable::kModel48;
    if (item && (item->availableModels() & modelBit)) {
        // An item without a number of its own, marked by -1, is stored by its position.
        const int value = item->value() == -1 ? m_position : item->value();
        auto* entry = new ParameterListViewItem(m_list, m_last, item->name(), m_position, value);
        entry->setBackground(QBrush(UdkLook::kEntryBackground));
        // Long names take a smaller font rather than being cut at the list's edge.
        if (m_metrics.horizontalAdvance(item->name()) > m_room)
            entry->setFont(UdkLook::fittedFont(m_list->font(), item->name(), m_room));
        entry->setSizeHint(QSize(entry->sizeHint().width(), UdkLook::kEntryHeight));
        if (!item->pixmapName().isEmpty()) {
            entry->setPixmap(QPixmap(QStringLiteral(":/img/") + item->pixmapName()));
            auto* label = new QLabel(m_list);
            label->setAutoFillBackground(true);
            m_list->setItemWidget(entry, label);
        }
        if (!item->selectedPixmapName().isEmpty())
            entry->setSelectedPixmap(0, QPixmap(QStringLiteral(":/img/") + item->selectedPixmapName()));
        m_last = entry;
    }
    // Counts skipped children too: if the second of three is not offered, the entries get
    // positions 0 and 2.
    ++m_position;
}
