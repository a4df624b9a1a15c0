/*
 * Turns header items into cells: setup() stores their titles in column order, and createCell()
 * later picks one by column and decides between picture and text.
 */
#include "ListViewHeaderCellFactory.h"

#include "ListViewImageCell.h"
#include "ListViewTextCell.h"

#include <QPixmap>

namespace {
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
}

ListViewHeaderCellFactory::ListViewHeaderCellFactory(const std::vector<ListViewHeaderItem>& items,
                                                     const QFont& font) {
    setup(items, font);
}

void ListViewHeaderCellFactory::setup(const std::vector<ListViewHeaderItem>& items, const QFont& font) {
    mFont = font;
    for (const ListViewHeaderItem& item : items)
        mTitles.append(item.text());
}

ListView::ICell* ListViewHeaderCellFactory::createCell(const Utility::MatrixPos& pos) const {
    // value() gives an empty string for a column without a title, which ends as a blank text cell.
    const QString title = mTitles.value(pos.column);
    if (title.startsWith(QLatin1Char(':')))
        return new ListView::ImageCell(QPixmap(title), kCentred);
    // With these two changes to the defaults a title looks the same selected or not: white on the
    // same blue.
    ListView::TextCellPalette palette;
    palette.setBGColor(QColor(1, 29, 80));
    palette.setSelectedTextColor(QColor(255, 255, 255));
    return new ListView::TextCell(title, kCentred, mFont, palette);
}
