// Makes a list view's content widget and its cells; used only while the view is set up.
#pragma once

#include "ListView.h"

class ListView::ICellFactory {
public:
    virtual ~ICellFactory() = default;
    // A plain content by default; a factory returns a derived one to change mouse, drag or paint.
    virtual ListViewContent* createListViewContent() const;
    virtual ICell* createCell(const Utility::MatrixPos& pos) const = 0;
};
