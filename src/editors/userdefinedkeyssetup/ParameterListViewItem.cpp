/*
 * Keeps an entry's plain and selected images and paints one of them into the label that the list
 * holds for the entry. Both setters end in setSelectedPaint, so the images may arrive in either
 * order.
 */
#include "ParameterListViewItem.h"

#include "UdkLook.h"

#include <QLabel>
#include <QListWidget>

ParameterListViewItem::ParameterListViewItem(QListWidget* list, QListWidgetItem*, const QString& text, int no,
                                             int value)
    : QListWidgetItem(text, list, kType), m_no(no), m_value(value) {}

void ParameterListViewItem::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    setSelectedPaint(false);
}

void ParameterListViewItem::setSelectedPixmap(int index, const QPixmap& pixmap) {
    m_selected.insert(index, std::make_shared<QPixmap>(pixmap));
    setSelectedPaint(false);
}

// The pointer belongs to the entry and lasts until another image is stored under the same index.
const QPixmap* ParameterListViewItem::selectedPixmap(int index) const {
    const auto found = m_selected.constFind(index);
    return found == m_selected.constEnd() ? nullptr : found->get();
}

bool ParameterListViewItem::setSelectedPaint(bool selected) {
    const QPixmap* selectedImage = selectedPixmap(0);
    QListWidget* list = listWidget();
    // Until both images and a list are present nothing is painted, so an early call from a setter
    // does no harm.
    if (m_pixmap.isNull() || !selectedImage || !list)
        return false;
    auto* label = qobject_cast<QLabel*>(list->itemWidget(this));
    if (!label)
        return false;
    label->setPixmap(selected ? *selectedImage : m_pixmap);
    QPalette palette = label->palette();
    palette.setBrush(label->backgroundRole(), selected ? UdkLook::kEntrySelected : UdkLook::kEntryBackground);
    label->setPalette(palette);
    return true;
}
