/*
 * Gives the grid pages their shared behaviour: row highlighting, scrolling to the keyboard cursor,
 * focus that follows the pointer, label fitting and the question after a grid change. adoptGrid
 * connects a grid's signals and installs the event filter, and onRowHeaderCreate collects the
 * headers that those signals colour. m_highlightedRow links the cursor handlers, with -1 for no
 * row. takeInterface has to supply the memory interface before readPrefs can succeed.
 */
#include "PatchPageBase.h"

#include "CAddOnBase.h"
#include "CGrid.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "CPatchEditor.h"
#include "IClientServices.h"
#include "IPrefsQuery.h"
#include "PatchCommonFunctions.h"
#include "PatchConfirmLookups.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QScrollArea>

const PatchPageBase::PageLook PatchPageBase::kBusLook{QColor(255, 153, 0), QColor(255, 102, 0),
                                                      QColor(255, 214, 135), -1};
const PatchPageBase::PageLook PatchPageBase::kOutputPatchLook{QColor(255, 153, 0), QColor(255, 102, 0),
                                                              QColor(255, 214, 135), 27};
const PatchPageBase::PageLook PatchPageBase::kChannelLook{QColor(102, 204, 255), QColor(10, 109, 255),
                                                          QColor(177, 204, 255), -1};
const QColor PatchPageBase::kLabelBackground(51, 51, 51);
const QColor PatchPageBase::kGridLines(102, 102, 102);

PatchPageBase::PatchPageBase(CAddOnBase* addOn, QWidget* parent, const char* name,
                             Qt::WidgetAttribute attribute, const PageLook& look)
    : QWidget(parent), m_addOn(addOn), m_look(look) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
}

PatchPageBase::~PatchPageBase() {
    // The grids go with the page; their filter must not reach a half-destroyed page.
    for (const QPointer<CGrid>& grid : m_grids)
        if (grid)
            grid->removeEventFilter(this);
}

HRESULT PatchPageBase::ppd_save(QVariant*) {
    return kE_NOTIMPL;
}

HRESULT PatchPageBase::ppd_load(const QVariant*) {
    return kE_NOTIMPL;
}

HRESULT PatchPageBase::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT PatchPageBase::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    // The out parameter is written in both cases, so a page without an add-on hands back null
    // together with kE_FAIL.
    return m_addOn ? kS_OK : kE_FAIL;
}

// True only for an interface that is new to the page; null or the current one changes nothing. The
// console model is read here, once per interface.
bool PatchPageBase::takeInterface(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return false;
    m_memAPI = memAPI;
    m_model = NSPatchCommon::consoleModel(*memAPI);
    return true;
}

void PatchPageBase::adoptGrid(CPatchEditor* editor) {
    CGrid* grid = editor ? editor->grid() : nullptr;
    if (!grid)
        return;
    grid->setCursorThickness(kCursorThickness);
    grid->setGridLineColor(kGridLines);
    grid->setCursorLineColor(m_look.cursorLine);
    grid->installEventFilter(this);
    connect(grid, &CGrid::cursorMoved, this, &PatchPageBase::cursorMoved);
    connect(grid, &CGrid::kbCursorMoved, this, &PatchPageBase::kbCursorMoved);
    connect(grid, &CGrid::cursorOff, this, &PatchPageBase::clearSelectedHeader);
    // Grid and scroll area are appended together, even when the area is null, because
    // kbCursorMoved uses one index for both lists.
    m_grids.append(grid);
    m_areas.append(editor->scrollArea());
}

int PatchPageBase::gridIndex(const QObject* grid) const {
    for (int i = 0; i < m_grids.size(); ++i)
        if (grid && m_grids.at(i) == grid)
            return i;
    return -1;
}

void PatchPageBase::onRowHeaderCreate(QWidget* row) {
    // The position in this list is the row number the grid signals use, so headers must arrive in
    // row order.
    if (row)
        m_rows.append(row);
}

bool PatchPageBase::validRow(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows.at(row);
}

void PatchPageBase::colourRow(int row, bool highlighted) {
    if (!validRow(row))
        return;
    if (highlighted) {
        NSPatchCommon::setRowHeaderColour(m_rows.at(row), Qt::white, m_look.selected, Qt::white,
                                          m_look.selected, true);
        return;
    }
    // A negative whiteLabelsFrom turns the white labels off; with 27, rows 0 to 26 use the look's
    // label colour and rows from 27 on are white.
    const bool white = m_look.whiteLabelsFrom >= 0 && row >= m_look.whiteLabelsFrom;
    NSPatchCommon::setRowHeaderColour(m_rows.at(row), white ? QColor(Qt::white) : m_look.labelText,
                                      kLabelBackground, Qt::white, Qt::black, true);
}

void PatchPageBase::cursorMoved(int, int row) {
    if (row == m_highlightedRow)
        return;
    // Before the first move m_highlightedRow may name no row; colourRow ignores such a number.
    colourRow(m_highlightedRow, false);
    if (!validRow(row))
        return;
    colourRow(row, true);
    m_highlightedRow = row;
}

void PatchPageBase::clearSelectedHeader() {
    colourRow(m_highlightedRow, false);
    // Forgotten, so that the pointer coming back onto the same row lights it again.
    m_highlightedRow = -1;
}

void PatchPageBase::kbCursorMoved(int column, int row) {
    const QObject* from = sender();
    // A call of the page's own (no sender) scrolls the first grid; another sender is not ours.
    const int index = from ? gridIndex(from) : (m_grids.isEmpty() ? -1 : 0);
    if (index < 0)
        return;
    CGrid* grid = m_grids.at(index);
    QScrollArea* area = m_areas.at(index);
    if (!grid || !area)
        return;
    QRect cell;
    grid->index2PixelRect(QPoint(column, row), cell);
    // Margins of two cell sizes around the centre keep the neighbouring cells in view too, not
    // just the cursor's own cell.
    area->ensureVisible(cell.center().x(), cell.center().y(), 2 * cell.width(), 2 * cell.height());
}

// Several windows may hold a page of the same class, so the active one is searched for its page:
// either the window is the page itself or the first child of exactly this class decides. Pages of
// other classes are passed over. active must not be null; it is filled even when the answer is
// false, and is null if no window was found.
bool PatchPageBase::ownsActiveWindow(QWidget** active) const {
    IClientServices* services = m_addOn ? m_addOn->clientServices() : nullptr;
    *active = nullptr;
    if (!services || services->CS_activeWindow(active) != 0 || !*active)
        return false;
    if ((*active)->metaObject() == metaObject())
        return *active == this;
    for (PatchPageBase* page : (*active)->findChildren<PatchPageBase*>())
        if (page->metaObject() == metaObject())
            return page == this;
    return false;
}

bool PatchPageBase::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const int index = gridIndex(watched);
    // Without a focus widget the application does not have the keyboard, and moving the pointer
    // over a grid must not change that.
    if (index < 0 || (type != QEvent::Enter && type != QEvent::Leave) || !qApp ||
        !QApplication::focusWidget())
        return QWidget::eventFilter(watched, event);
    QWidget* active = nullptr;
    if (!ownsActiveWindow(&active))
        return QWidget::eventFilter(watched, event);
    // Not null here: gridIndex has just matched this entry with the watched object.
    CGrid* grid = m_grids.at(index);
    if (type == QEvent::Enter) {
        if (!grid->hasFocus())
            grid->setFocus(Qt::OtherFocusReason);
    } else {
        // A workspace frame hands its focus back to the child that had it last, the grid: the
        // window inside the frame takes it instead.
        auto* frame = qobject_cast<QMdiSubWindow*>(active);
        QWidget* target = frame && frame->widget() ? frame->widget() : active;
        if (!target->hasFocus())
            target->setFocus(Qt::OtherFocusReason);
    }
    // The event is passed on in every case; the filter only moves the focus along the way.
    return QWidget::eventFilter(watched, event);
}

// Compares text with the current widget widths, so the rows must be laid out first. Fonts only
// shrink here: a later call with more room does not enlarge them again.
void PatchPageBase::fitRowLabels() {
    constexpr qreal kSmallestPoints = 6.0;
    constexpr qreal kPointStep = 0.5;
    constexpr int kLabelMargin = 4;
    // A name editor widens over the label beside it when a full name does not fit: its margins
    // and cursor need this much beside the name.
    constexpr int kEditorRoom = 6;
    const QString fullName(NSPatchCommon::kPatchNameCharacters, QLatin1Char('0'));
    auto shrink = [](QWidget* widget, const QString& text, int room) {
        QFont font = widget->font();
        // A 9 point font takes at most six steps down to 6 points, and text that is still too wide
        // stays at that size. A font sized in pixels reports -1 points and is left alone.
        while (widget->fontMetrics().horizontalAdvance(text) > room && font.pointSizeF() > kSmallestPoints) {
            font.setPointSizeF(font.pointSizeF() - kPointStep);
            widget->setFont(font);
        }
    };
    for (QWidget* row : m_rows) {
        if (!row)
            continue;
        for (CLabelDisplay* label : row->findChildren<CLabelDisplay*>())
            shrink(label, label->text(), label->contentsRect().width() - kLabelMargin);
        // Measured with a name of full length rather than the present text, so the font need not
        // change while the user types.
        for (CNameEditor* editor : row->findChildren<CNameEditor*>())
            shrink(editor, fullName, editor->width() - kEditorRoom);
    }
}

// On false, *prefs is left as the caller set it.
bool PatchPageBase::readPrefs(NSPatchCommon::PatchConfirmPrefs* prefs) const {
    IPrefsQuery* query = m_memAPI ? m_memAPI->MAPI_prefs() : nullptr;
    if (!query)
        return false;
    *prefs = NSPatchCommon::readPatchConfirmPrefs(*query);
    return true;
}

void PatchPageBase::settleChange(CGrid* grid, const NSPatchCommon::ConfirmDecision& decision,
                                 int destinationIndex) {
    if (!grid || !decision.ask)
        return;
    const int before = grid->getValue(destinationIndex, true);
    // The modal box runs its own event loop, in which the page or the grid can be destroyed; both
    // are checked before anything of theirs is touched again.
    const QPointer<PatchPageBase> alive(this);
    const QPointer<CGrid> gridAlive(grid);
    QWidget* parent = parentWidget() ? parentWidget() : this;
    const int answer = NSPatchCommon::openConfirmMessageBox(parent, nullptr, decision.text);
    if (!alive || !gridAlive)
        return;
    // The console or another window may have changed the destination while the box was open: the
    // proposal was made for the old value.
    const bool moved = grid->getValue(destinationIndex, true) != before;
    // Anything but Yes cancels, a dismissed box included. If the destination went from 5 to 7
    // while the box was open, even a Yes cancels the change.
    grid->setChangeOperationCancelled(answer != NSPatchCommon::kConfirmYes || moved);
    grid->setFocus(Qt::OtherFocusReason);
}
