// A one-row list view that shows the column titles of a list, each a text or a compiled-in image.
#pragma once

#include "ListView.h"
#include "ListViewHeaderCellFactory.h"

#include <vector>

class ListViewHeader : public ListView {
    Q_OBJECT
public:
    using Item = ListViewHeaderItem;
    using CellFactory = ListViewHeaderCellFactory;

    explicit ListViewHeader(QWidget* parent = nullptr) : ListView(parent) {}

    virtual bool setup(const std::vector<Item>& items, const QMargins& margins, const QSize& cellSize,
                       int rowSpacing, int columnSpacing);
    using ListView::setup;

private:
    CellFactory mFactory;
};
