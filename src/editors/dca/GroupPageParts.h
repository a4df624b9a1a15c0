// The widgets the DCA and mute group pages build alike: the page's frame and sizes, the rounded
// section frames, the assignment grid below its header strip, the image buttons (clear, master,
// mute safe), and the channel and group cursor labels with what they show.
#pragma once

#include "GroupGridTools.h"

#include <QColor>
#include <QRect>
#include <QString>

class CCursorLabel;
class CFrame;
class CGrid;
class COnOffButton;
class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QObject;
class QVBoxLayout;
class QWidget;

namespace NSGroupGrid {

// Row r of a grid starts kRowStarts[r] below its top.
constexpr int kRowStarts[kRows] = {0, 15, 30, 45, 62, 77, 92, 107};
// The header strip above a grid, and the grid below it.
constexpr int kHeaderHeight = 32;
constexpr int kInputGridWidth = 810;
constexpr int kGroupWidth = 125;
constexpr int kGroupCursorWidth = 56;
constexpr int kGridRowsHeight = 120;
constexpr int kClearWidth = 40;
constexpr int kButtonHeight = 11;
// The section frames, their edges and the grid lines share one grey.
const QColor kSectionColour(102, 102, 102);

// The page's own settings (form name, title, initial width, the sizes both pages share) and its
// outer layout around the `page` widget, which it answers.
QWidget* setUpPage(QWidget* form, const char* formName, const QString& title, int initialWidth,
                   QVBoxLayout** outerLayout);

// A rounded section frame whose edge is drawn in its own grey, not the style's light line.
CFrame* sectionFrame(QWidget* parent, const char* name);

// An assignment grid with kRows rows of the group scheme below the header strip.
CGrid* assignGrid(QWidget* parent, const char* name, int columns, const QString& ballImage,
                  const QColor& cursorLine, const QString& address);

// A switch without focus or text from an image strip of frames. Named after construction: a name
// given to the constructor would share the button's records with same-named buttons of other
// windows, which may be gone.
COnOffButton* imageButton(QWidget* parent, const QString& name, const QRect& place, const QString& image,
                          int frames);
// A row's clear button at x and the row's start below top: a plain push that is never undone.
COnOffButton* clearButton(QWidget* parent, const QString& name, int x, int top, int row,
                          const QString& image);

// The cursor labels: the channel cursor over a grid's header strip, the group cursor beside the
// grid's rows.
CCursorLabel* channelCursor(QWidget* parent, const QString& offImage, const QString& onImage);
CCursorLabel* groupCursor(QWidget* parent, const QString& offImage, const QString& onImage);

// One grid section of a page, left to right in its row: the row header (the DCA names, the mute
// masters), the grid frame holding the header strip and the grid, and the column of the rows'
// clear buttons; with the button group of those buttons and the cursors that follow the grid.
struct Section {
    QHBoxLayout* row = nullptr;
    QFrame* group = nullptr;
    QFrame* gridFrame = nullptr;
    CGrid* grid = nullptr;
    QFrame* clearColumn = nullptr;
    QFrame* clearFrame = nullptr;
    COnOffButton* clear[kRows] = {};
    QButtonGroup* clearButtons = nullptr;
    CCursorLabel* channelCursor = nullptr;
    CCursorLabel* groupCursor = nullptr;
};

// A frame without a frame line, for the sections' parts.
QFrame* plainFrame(QWidget* parent, const char* name);
// The row header, kGroupWidth by height, top-aligned in the section's row.
QFrame* addRowHeader(Section& section, QWidget* parent, const char* name, int height);

// Where a section's clear buttons stand: the column in the row, the frame in the column, and the
// buttons (named prefix1 to prefix8) in the frame.
struct ClearColumnShape {
    const char* columnName;
    QSize columnSize;
    const char* frameName;
    QRect framePlace;
    const char* buttonPrefix;
    int buttonX;
    int buttonTop;
};
void addClearColumn(Section& section, QWidget* parent, const ClearColumnShape& shape, const QString& image,
                    Qt::Alignment alignment);
// The clear buttons in a group owned by owner, ids 0 to 7 for the rows.
void groupClearButtons(Section& section, QObject* owner);

void showCursors(const Section& section, int column, int row);
void hideCursors(const Section& section);

} // namespace NSGroupGrid
