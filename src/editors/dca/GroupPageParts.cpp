/*
 * Creates the widgets of a group page and collects them in a Section. addRowHeader and
 * addClearColumn append to section.row, so that layout must exist first, and the order of the
 * calls is the order from left to right. groupClearButtons needs the buttons addClearColumn made,
 * and showCursors and hideCursors need both cursor labels, since none of these functions tests for
 * null. Clear buttons are placed by kRowStarts and the group cursor by kRowSteps, so the two must
 * agree.
 */
#include "GroupPageParts.h"

#include "CCursorLabel.h"
#include "CFrame.h"
#include "CGrid.h"
#include "COnOffButton.h"
#include "PixmapUtilities.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace NSGroupGrid {

namespace {

constexpr int kPageMargin = 11;
constexpr int kMinimumWidth = 530;
constexpr int kMaximumWidth = 1117;
constexpr int kPageHeight = 550;
// The form's greatest width less both margins: 1117 - 2 * 11 = 1095.
constexpr int kInnerMaximumWidth = 1095;
constexpr int kInnerMaximumHeight = 530;
constexpr int kCornerRounding = 2;
// The 13-pixel cursor spans 15 to 28 and so stays within the 32-pixel header strip.
constexpr int kChannelCursorTop = 15;

} // namespace

QWidget* setUpPage(QWidget* form, const char* formName, const QString& title, int initialWidth,
                   QVBoxLayout** outerLayout) {
    form->setObjectName(QString::fromLatin1(formName));
    form->setWindowTitle(title);
    form->resize(initialWidth, kPageHeight);
    // Equal minimum and maximum heights fix the form at 550; only the width can change, between
    // 530 and 1117.
    form->setMinimumSize(kMinimumWidth, kPageHeight);
    form->setMaximumSize(kMaximumWidth, kPageHeight);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    auto* page = new QWidget(form);
    page->setObjectName(QStringLiteral("page"));
    page->setMaximumSize(kInnerMaximumWidth, kInnerMaximumHeight);
    layout->addWidget(page);
    if (outerLayout)
        *outerLayout = layout;
    return page;
}

CFrame* sectionFrame(QWidget* parent, const char* name) {
    auto* frame = new CFrame(parent, name);
    frame->setxRnd(kCornerRounding);
    frame->setyRnd(kCornerRounding);
    frame->setinsideColor(kSectionColour);
    QPalette palette = frame->palette();
    palette.setBrush(QPalette::All, frame->foregroundRole(), QBrush(kSectionColour));
    frame->setPalette(palette);
    return frame;
}

CGrid* assignGrid(QWidget* parent, const char* name, int columns, const QString& ballImage,
                  const QColor& cursorLine, const QString& address) {
    auto* grid = new CGrid(parent, nullptr);
    grid->setObjectName(QString::fromLatin1(name));
    grid->move(0, kHeaderHeight);
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->setBallImg(NS_Utilities::loadPixmap(ballImage));
    // The horizontal count is the number of rows and the vertical count the number of columns;
    // swapped, an 8 by 56 grid would become 56 by 8.
    grid->setHorCount(kRows);
    grid->setVerCount(columns);
    grid->setCursorThickness(kCellSize);
    grid->setCursorLineColor(cursorLine);
    grid->setGridLineColor(kSectionColour);
    grid->setMultiMode(true);
    grid->setNamedAddress(address);
    return grid;
}

namespace {

// Stops short of polish so that a caller can still change settings first: imageButton polishes at
// once, clearButton after its own settings.
COnOffButton* unpolishedButton(QWidget* parent, const QString& name, const QRect& place, const QString& image,
                               int frames) {
    auto* button = new COnOffButton(parent, nullptr);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCombinedImage(NS_Utilities::loadPixmap(image));
    button->setnSubImages(frames);
    button->setText(QString());
    return button;
}

} // namespace

COnOffButton* imageButton(QWidget* parent, const QString& name, const QRect& place, const QString& image,
                          int frames) {
    COnOffButton* button = unpolishedButton(parent, name, place, image, frames);
    button->polish();
    return button;
}

COnOffButton* clearButton(QWidget* parent, const QString& name, int x, int top, int row,
                          const QString& image) {
    // The row's start is added to top: with top 0, row 3 stands at 45 and row 4 at 62, after the
    // wider line.
    COnOffButton* button =
        unpolishedButton(parent, name, QRect(x, top + kRowStarts[row], kClearWidth, kButtonHeight), image, 2);
    button->setCheckable(false);
    button->setChecked(false);
    button->setOnStateTrigger(COnOffButton::buttonRelease);
    button->setUndoEnable(false);
    button->polish();
    return button;
}

CCursorLabel* channelCursor(QWidget* parent, const QString& offImage, const QString& onImage) {
    // Steps of 14 and 15 in turn put the last of the 56 channels at 27 * 29 + 14 = 797, and its 13
    // pixels end at 810, which is kInputGridWidth.
    auto* label = new CCursorLabel(parent, "cursolLabel", offImage, onImage, kInputColumns, kCellSize,
                                   kCellSize, QString::fromLatin1(kColumnSteps), true, 0, 0);
    label->setGeometry(0, kChannelCursorTop, kInputGridWidth, kCellSize);
    return label;
}

CCursorLabel* groupCursor(QWidget* parent, const QString& offImage, const QString& onImage) {
    auto* label = new CCursorLabel(parent, "cursolLabel", offImage, onImage, kRows, kGroupCursorWidth,
                                   kCellSize, QString::fromLatin1(kRowSteps), false, 0, 0);
    // The label starts level with the first row and ends with the last, at 107 + 13 = 120 below
    // its own top.
    label->setGeometry(0, kHeaderHeight, kGroupCursorWidth, kGridRowsHeight);
    return label;
}

QFrame* plainFrame(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QFrame* addRowHeader(Section& section, QWidget* parent, const char* name, int height) {
    section.group = plainFrame(parent, name);
    section.group->setFixedSize(kGroupWidth, height);
    section.row->addWidget(section.group, 0, Qt::AlignTop);
    return section.group;
}

void addClearColumn(Section& section, QWidget* parent, const ClearColumnShape& shape, const QString& image,
                    Qt::Alignment alignment) {
    section.clearColumn = plainFrame(parent, shape.columnName);
    section.clearColumn->setFixedSize(shape.columnSize);
    section.row->addWidget(section.clearColumn, 0, alignment);
    // Only the column is managed by the layout; the frame in it and the buttons are placed by
    // hand. On the DCA page the second button stands at 33 + 0 + 15 = 48 in the column.
    section.clearFrame = plainFrame(section.clearColumn, shape.frameName);
    section.clearFrame->setGeometry(shape.framePlace);
    for (int row = 0; row < kRows; ++row)
        section.clear[row] = clearButton(
            section.clearFrame, QStringLiteral("%1%2").arg(QLatin1String(shape.buttonPrefix)).arg(row + 1),
            shape.buttonX, shape.buttonTop, row, image);
}

void groupClearButtons(Section& section, QObject* owner) {
    // owner deletes the group, but the buttons remain children of clearFrame.
    section.clearButtons = new QButtonGroup(owner);
    // The buttons are plain pushes: none stays down.
    section.clearButtons->setExclusive(false);
    // Explicit ids replace the negative ones Qt would assign, so idClicked delivers a grid row
    // directly.
    for (int row = 0; row < kRows; ++row)
        section.clearButtons->addButton(section.clear[row], row);
}

// The column moves the label above the grid and the row the one beside it.
void showCursors(const Section& section, int column, int row) {
    section.channelCursor->setCursor(column);
    section.groupCursor->setCursor(row);
}

void hideCursors(const Section& section) {
    section.channelCursor->clearCursor();
    section.groupCursor->clearCursor();
}

} // namespace NSGroupGrid
