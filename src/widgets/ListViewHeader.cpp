/*
 * Builds the title row as a list view of one row with a column for each item, then gives it its
 * own widths and background.
 */
#include "ListViewHeader.h"

#include "ListViewContent.h"

bool ListViewHeader::setup(const std::vector<Item>& items, const QMargins& margins, const QSize& cellSize,
                           int rowSpacing, int columnSpacing) {
    // The factory must know the titles before the base setup asks it for cells.
    mFactory.setup(items, font());
    if (!ListView::setup(Utility::MatrixSize{1, int(items.size())}, margins, cellSize, rowSpacing,
                         columnSpacing, mFactory))
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        setColWidth(int(i), items[i].width());
    QPalette pal = content()->palette();
    pal.setColor(QPalette::Window, QColor(102, 102, 102));
    content()->setPalette(pal);
    return true;
}
