// What the DCA and mute group pages share around their assignment grids: the scroll view that takes
// a grid's place in its row, the row-line pattern, keeping the keyboard cursor in view, the clear
// question, and handing the keyboard focus to the grid while the pointer is over it.
#pragma once

#include <QList>
#include <QString>

class CGrid;
class IClientServices;
class QBoxLayout;
class QEvent;
class QObject;
class QScrollArea;
class QWidget;

namespace NSGroupGrid {

// The grids' cell scheme: 13-pixel cells, row lines 2, 2, 2, 4 repeating.
constexpr int kCellSize = 13;
constexpr int kRows = 8;
constexpr int kInputColumns = 56;
constexpr int kColumnsOn32 = 32;
constexpr int kDisabledOn32First = 32;
constexpr int kDisabledOn32Count = 16;
extern const char* const kRowLinePattern;
extern const char* const kColumnSteps;
extern const char* const kRowSteps;
// The columns of input channels 33 to 48, in every row, on the 32-channel console.
extern const char* const kDisabledOn32;

enum class ViewKind { KeepPlaceOnTab, Plain };

// Puts a scroll view where widget stood in layout, ahead of the widgets of list, and makes the
// widget, fixed at width by height, its content. Null for a null layout or widget.
QScrollArea* insertScrollView(QBoxLayout* layout, int width, int height, QWidget* widget,
                              const QList<QWidget*>& list, ViewKind kind);

// count line widths taken cyclically from the digits of pattern ("2224", 8 gives "2,2,2,4,2,2,2,4,"),
// as the grid's column lines (widths) or row lines. Nothing for a null grid or an empty pattern.
void setGridLines(CGrid* grid, const QString& pattern, int count, bool widths);

// Scrolls view so that the centre of the grid's cell stays two cells inside it.
void scrollToCell(QScrollArea* view, CGrid* grid, int column, int row);

// Asks text under the title "CONFIRMATION" (No the default and the escape answer) and, on Yes,
// clears the grid's row. The question runs the event loop: a page or grid gone meanwhile is not
// touched. True when the row was cleared.
bool clearRowAfterQuestion(QWidget* page, CGrid* grid, int row, const QString& text);

// The grid takes the keyboard focus when the pointer enters it and gives it back to the window when
// it leaves, but only while the page is the first form of its kind in the active editor window.
// formOf answers a window's first page of that kind.
void handOverFocus(QObject* watched, QEvent* event, CGrid* grid, IClientServices* services,
                   const QWidget* page, QWidget* (*formOf)(QWidget* window));

// The cell under the pointer when event is a pointer move over grid; false for anything else. The
// grid reports a cell only when the pointer reaches another one, so a pointer that left the grid
// and comes back onto the same cell would otherwise show no cursor.
bool cellOfPointerMove(QObject* watched, QEvent* event, CGrid* grid, int* column, int* row);

} // namespace NSGroupGrid
