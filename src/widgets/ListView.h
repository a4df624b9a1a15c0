// A scrolling table of rows and columns whose cells are small painter objects made by a factory,
// with a selection of whole rows. The content widget inside holds, lays out and paints the cells.
#pragma once

#include "UtilityMatrix.h"

#include <QMargins>
#include <QScrollArea>

#include <set>

class ListViewContent;

class ListView : public QScrollArea {
    Q_OBJECT
public:
    class ICell;
    class ICellFactory;
    class TextCellPalette;
    class TextCell;
    class ImageCell;

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    ListViewContent* content() const { return mContent; }

    virtual bool setup(const Utility::MatrixSize& size, const QMargins& margins, const QSize& cellSize,
                       int rowSpacing, int columnSpacing, const ICellFactory& factory);
    virtual void setColWidth(int column, int width);
    virtual void clearSelection();
    virtual void setMultiSelectionEnabled(bool on);
    virtual void ensureRowVisible(int row);

    std::set<int> selectedRows() const;
    bool isMultiSelectionEnabled() const;
    Utility::MatrixSize matrixSize() const;
    int colPos(int column) const;
    int colWidth(int column) const;
    ICell* cell(const Utility::MatrixPos& pos) const;

public slots:
    virtual bool setSelectedRow(int row);
    virtual void setSelectedRows(const std::set<int>& rows);

signals:
    void selectionChanged(const std::set<int>& rows);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    ListViewContent* mContent = nullptr;
};
