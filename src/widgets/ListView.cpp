/*
 * Wraps one ListViewContent in a scroll area and forwards the table calls to it. Until setup has
 * succeeded there is no content: changes are dropped and queries answer with empty values. The
 * content's selectionChanged signal is passed on as the view's own, so listeners stay connected
 * when setup replaces the content.
 */
#include "ListView.h"

#include "ListViewContent.h"
#include "ListViewICellFactory.h"

ListView::ListView(QWidget* parent) : QScrollArea(parent) {
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
}

ListView::~ListView() = default;

bool ListView::setup(const Utility::MatrixSize& size, const QMargins& margins, const QSize& cellSize,
                     int rowSpacing, int columnSpacing, const ICellFactory& factory) {
    // takeWidget hands ownership back, so the old content must be deleted here; mContent is
    // cleared at once, so that a factory giving no content leaves no dangling pointer.
    delete takeWidget();
    mContent = nullptr;
    ListViewContent* content = factory.createListViewContent();
    if (!content)
        return false;
    mContent = content;
    setWidget(content);
    connect(content, &ListViewContent::selectionChanged, this, &ListView::selectionChanged);
    content->setup(*this, size, margins, cellSize, rowSpacing, columnSpacing, factory);
    // Focus given to the view goes to the content, which handles the keys.
    setFocusProxy(content);
    content->setFocusPolicy(focusPolicy());
    return true;
}

void ListView::setColWidth(int column, int width) {
    if (mContent)
        mContent->setColWidth(column, width);
}

void ListView::clearSelection() {
    if (mContent)
        mContent->clearSelection();
}

void ListView::setMultiSelectionEnabled(bool on) {
    if (mContent)
        mContent->setMultiSelectionEnabled(on);
}

void ListView::ensureRowVisible(int row) {
    if (mContent)
        mContent->ensureRowVisible(row);
}

bool ListView::setSelectedRow(int row) {
    if (mContent)
        mContent->setSelectedRows(std::set<int>{row});
    return true;
}

void ListView::setSelectedRows(const std::set<int>& rows) {
    if (mContent)
        mContent->setSelectedRows(rows);
}

std::set<int> ListView::selectedRows() const {
    return mContent ? mContent->selectedRows() : std::set<int>();
}

bool ListView::isMultiSelectionEnabled() const {
    return mContent && mContent->isMultiSelectionEnabled();
}

Utility::MatrixSize ListView::matrixSize() const {
    return mContent ? mContent->matrixSize() : Utility::MatrixSize();
}

int ListView::colPos(int column) const {
    return mContent ? mContent->colPos(column) : 0;
}

int ListView::colWidth(int column) const {
    return mContent ? mContent->colWidth(column) : 0;
}

ListView::ICell* ListView::cell(const Utility::MatrixPos& pos) const {
    return mContent ? mContent->cell(pos) : nullptr;
}

// Bypasses QScrollArea's version, which would also scroll the newly focused child into view.
bool ListView::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}
