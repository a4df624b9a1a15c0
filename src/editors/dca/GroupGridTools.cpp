/*
 * Helpers without state of their own for pages built around a CGrid. insertScrollView and
 * setGridLines arrange the page while it is set up; the others serve events, from keeping a cell
 * visible to moving the focus with the pointer. Each function that takes a grid returns without
 * effect when it is null.
 */
#include "GroupGridTools.h"

#include "CGrid.h"
#include "IClientServices.h"
#include "MyScrollView.h"
#include "PlatformUi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>

namespace NSGroupGrid {

const char* const kRowLinePattern = "2224";
const char* const kColumnSteps = "14;15";
// Distances between row starts, each a 13-pixel cell plus its line: 13 + 2 = 15 three times, then
// 13 + 4 = 17.
const char* const kRowSteps = "15;15;15;17";
const char* const kDisabledOn32 = "(32, 0, 16, 8)";

namespace {

const QColor kViewportColour(102, 102, 102);

} // namespace

QScrollArea* insertScrollView(QBoxLayout* layout, int width, int height, QWidget* widget,
                              const QList<QWidget*>& list, ViewKind kind) {
    if (!layout || !widget)
        return nullptr;
    QWidget* parent = widget->parentWidget();
    QScrollArea* view = kind == ViewKind::KeepPlaceOnTab ? new MyScrollView(parent) : new QScrollArea(parent);
    view->setLineWidth(0);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->removeWidget(widget);
    // addWidget appends at the end of the layout, so these widgets are taken out and added again
    // behind the view. One that followed widget but is missing from list would end up ahead of the
    // view.
    for (QWidget* w : list)
        layout->removeWidget(w);
    // Top-aligned beside the row headers, so that rows and headers line up.
    layout->addWidget(view, 0, Qt::AlignTop);
    for (QWidget* w : list)
        layout->addWidget(w, 0, Qt::AlignTop);
    widget->setFixedSize(width, height);
    // The horizontal bar always shows, so its thickness is added; otherwise it would hide the
    // bottom of the content, with no vertical bar to reach it.
    view->setFixedHeight(height + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view));
    view->setWidget(widget);
    QPalette palette = view->viewport()->palette();
    palette.setColor(QPalette::All, view->viewport()->backgroundRole(), kViewportColour);
    view->viewport()->setPalette(palette);
    view->viewport()->setAutoFillBackground(true);
    return view;
}

void setGridLines(CGrid* grid, const QString& pattern, int count, bool widths) {
    if (!grid || pattern.isEmpty())
        return;
    QString text;
    for (int i = 0; i < count; ++i)
        text += pattern.at(i % pattern.size()) + QLatin1Char(',');
    if (widths)
        grid->setGridWidths(text);
    else
        grid->setGridHeights(text);
}

void scrollToCell(QScrollArea* view, CGrid* grid, int column, int row) {
    if (!view || !grid)
        return;
    // The grid must lie inside the view's content widget, as mapTo only maps to an ancestor.
    QRect cell;
    grid->index2PixelRect(QPoint(column, row), cell);
    // The cell in the view's content: the grid stands below the header strip.
    const QPoint centre = grid->mapTo(view->widget(), cell.center());
    view->ensureVisible(centre.x(), centre.y(), 2 * cell.width(), 2 * cell.height());
}

bool clearRowAfterQuestion(QWidget* page, CGrid* grid, int row, const QString& text) {
    if (!page || !grid)
        return false;
    // The guards are set before the question because a QPointer turns null only for an object that
    // was alive when it was assigned.
    const QPointer<QWidget> pageAlive(page);
    const QPointer<CGrid> gridAlive(grid);
    // The box ends by itself when the grid goes while it is open.
    const PlatformUi::ClosableAnswer answer = PlatformUi::current().questionWithCloser(
        QMessageBox::Question, page, QStringLiteral("CONFIRMATION"), text, QMessageBox::Yes | QMessageBox::No,
        QMessageBox::No, QMessageBox::No, grid, nullptr);
    // A box that was closed counts as No, whatever button the answer carries.
    if (!pageAlive || !gridAlive || answer.closed || answer.button != QMessageBox::Yes)
        return false;
    grid->clearRow(row);
    return true;
}

void handOverFocus(QObject* watched, QEvent* event, CGrid* grid, IClientServices* services,
                   const QWidget* page, QWidget* (*formOf)(QWidget* window)) {
    if (!grid || !event || watched != grid || !formOf)
        return;
    const QEvent::Type type = event->type();
    // Without a focus widget the application has no keyboard focus, and the pointer alone must not
    // pull it in.
    if ((type != QEvent::Enter && type != QEvent::Leave) || !qApp || !QApplication::focusWidget())
        return;
    QWidget* active = nullptr;
    if (!services || services->CS_activeWindow(&active) != 0 || !active)
        return;
    if (formOf(active) != page)
        return;
    if (type == QEvent::Enter) {
        if (!grid->hasFocus())
            grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A workspace frame hands its focus back to the child that had it last, the grid: the window
    // inside the frame takes it instead.
    auto* frame = qobject_cast<QMdiSubWindow*>(active);
    // Falls back to the active window itself when it is no workspace frame, or a frame without
    // content.
    QWidget* target = frame && frame->widget() ? frame->widget() : active;
    if (!target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

bool cellOfPointerMove(QObject* watched, QEvent* event, CGrid* grid, int* column, int* row) {
    if (!grid || !event || watched != grid || event->type() != QEvent::MouseMove)
        return false;
    // localPos is relative to the widget receiving the event, here the grid, so it needs no
    // mapping.
    const QPoint p = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    const int c = grid->pixelToIndexX(p.x());
    const int r = grid->pixelToIndexY(p.y());
    // column and row are written only past this test: with 56 columns and 8 rows they are 0 to 55
    // and 0 to 7.
    if (c < 0 || c >= grid->cols() || r < 0 || r >= grid->rows())
        return false;
    *column = c;
    *row = r;
    return true;
}

} // namespace NSGroupGrid
