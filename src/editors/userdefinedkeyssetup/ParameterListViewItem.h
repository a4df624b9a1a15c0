// One entry of a Parameter List list: a tree item's name, its position among all its siblings (to
// find the tree item again) and its value; an entry with an image shows it in a label that covers
// the text, and swaps to its selected image while it is current.
#pragma once

#include <QListWidgetItem>
#include <QMap>
#include <QPixmap>

#include <memory>

class ParameterListViewItem : public QListWidgetItem {
public:
    // Appended at the end of the list; the preceding entry keeps its place.
    ParameterListViewItem(QListWidget* list, QListWidgetItem* preceding, const QString& text, int no,
                          int value);

    int no() const { return m_no; }
    int value() const { return m_value; }

    virtual void setPixmap(const QPixmap& pixmap);
    virtual void setSelectedPixmap(int index, const QPixmap& pixmap);
    // Null when none is stored under the index.
    virtual const QPixmap* selectedPixmap(int index) const;
    // Shows the selected or plain image in the entry's label; false when the entry has no such label.
    virtual bool setSelectedPaint(bool selected);

    static constexpr int kType = QListWidgetItem::UserType + 56;

private:
    int m_no;
    int m_value;
    QPixmap m_pixmap;
    QMap<int, std::shared_ptr<QPixmap>> m_selected;
};
