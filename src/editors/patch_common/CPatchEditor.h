// The grid area of a patch page, built inside a host widget: a corner picture, a column header with
// the port names and a highlight that follows the pointer, a row header with one row per channel,
// and the assignment grid in a scroll area. Both headers move with the scroll bars, and a row whose
// name editor takes the focus is scrolled into view. The page binds the grid and decides on changes;
// this object writes nothing to the console memory.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CCursorLabel;
class CGrid;
class CNameEditor;
class IMemAPI;
class QFrame;
class QScrollArea;
class QScrollBar;
class QWidget;

namespace NS_Utilities {
class CGridLayout;
}

class CPatchEditor : public QObject {
    Q_OBJECT
public:
    // The grid's cells, 13 by 13; its columns step by 14 and 15 in turn (lines of 1 and 2).
    static constexpr int kCellSize = 13;
    // Where the port names start inside the column-header picture.
    static constexpr int kCursorLabelTop = 30;

    // Builds everything in host, which also becomes the editor's parent. Empty picture names leave
    // their part out; the scroll bars show as needed whatever the policies say, and a horizontal
    // policy other than always-off gives the row header a filler beside the horizontal bar.
    CPatchEditor(QWidget* host, const char* gridName, const QString& namedAddress, quint16 rows,
                 quint16 columns, const QString& cornerPicture, const QString& columnHeaderPicture,
                 const QString& rowHeaderPicture, const QString& cellPicture, const QString& cursorBackground,
                 const QString& cursorHighlight, const QString& rowLines, const QString& columnLines,
                 NS_Utilities::CGridLayout* rowHeader, NS_Utilities::CGridLayout* columnHeader,
                 Qt::ScrollBarPolicy horizontalPolicy, Qt::ScrollBarPolicy verticalPolicy);
    ~CPatchEditor() override;

    static CGrid* createGrid(QWidget* parent, const char* name, const QString& namedAddress,
                             const QString& cellPicture, int columns, int rows, const QString& rowLines,
                             const QString& columnLines);
    // Line thicknesses from a pattern of digits repeated over count rows or columns.
    static void setGridLines(CGrid* grid, const QString& pattern, quint16 count, bool columns);

    // Hands the memory interface to the row-header builders of the class input selects
    // (inputPatchRowHeader for true, outputPatchRowHeader for false) and follows their name editors.
    void postInitialise(IMemAPI* memAPI, bool input);

    QWidget* host() const;
    CGrid* grid() const;
    QScrollArea* scrollArea() const;
    QFrame* columnHeaderGroup() const;
    QFrame* rowHeaderGroup() const;
    CCursorLabel* cursorLabel() const;
    QFrame* rowHeaderFiller() const;
    quint16 rowCount() const { return mRows; }
    quint16 columnCount() const { return mColumns; }

public slots:
    void scroll_x(int x);
    void scroll_y(int y);
    void scroll(int x, int y);
    void gridValueAboutToChange(CGrid* grid, int column, int row);
    void cursorMoved(int column, int row);
    void cursorOff();
    void nameEditorFocusIn(CNameEditor* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initialise(const char* gridName, const QString& namedAddress, const QString& cornerPicture,
                    const QString& columnHeaderPicture, const QString& rowHeaderPicture,
                    const QString& cellPicture, const QString& cursorBackground,
                    const QString& cursorHighlight, const QString& rowLines, const QString& columnLines,
                    Qt::ScrollBarPolicy horizontalPolicy, Qt::ScrollBarPolicy verticalPolicy);
    void placeFiller();

    QPointer<QScrollBar> mHScrollBar;
    QPointer<QFrame> mFiller;
    QPointer<QWidget> mHost;
    QPointer<QFrame> mColumnGroup;
    QPointer<QFrame> mRowGroup;
    QPointer<CGrid> mGrid;
    QPointer<QScrollArea> mScrollArea;
    QPointer<CCursorLabel> mCursorLabel;
    QPointer<NS_Utilities::CGridLayout> mRowHeader;
    QPointer<NS_Utilities::CGridLayout> mColumnHeader;
    quint16 mRows;
    quint16 mColumns;
    // The row-header column, which the filler sits at the foot of.
    QPointer<QFrame> mRowColumn;
};
