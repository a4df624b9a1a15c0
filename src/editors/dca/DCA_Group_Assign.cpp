/*
 * Builds the page in two steps and then reacts to its grid. buildForm creates the widgets and
 * fills inputSection; init works on those widgets, so it has to run second: it groups the clear
 * buttons, moves the grid frame into a scroll view and connects the signals. From then on
 * cursorMoved lights both cursor labels and one DCA name, whose row is kept in m_highlightedRow,
 * and clearSelectedHeader takes this back.
 */
#include "DCA_Group_Assign.h"

#include "CCursorLabel.h"
#include "CFrame.h"
#include "CGrid.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "GroupPageParts.h"
#include "PatchCommonFunctions.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor kNameText(255, 255, 0);
const QColor kNameBackground(0, 0, 0);
const QColor kHighlightText(51, 51, 51);
const QColor kHighlightBackground(227, 224, 10);
const QColor kDcaCursorLine(239, 233, 176);
constexpr int kGroupHeight = 173;
// The group cursor label fills the first 56 pixels of the row header, so the names start at 57 and
// end at 57 + 64 = 121, inside its width of 125.
constexpr int kNameLeft = 57;
constexpr int kNameWidth = 64;
// Makes room for the horizontal scroll bar: the content becomes 173 - 16 = 157 high, which still
// holds the 32-pixel strip and the 120 pixels of rows, and a bar 16 pixels thick brings the view
// back to 173.
constexpr int kGridViewShortening = 16;
constexpr int kListWidth = 45;

QString dcaImage(const char* name) {
    return QStringLiteral(":/img/k9rx_%1.png").arg(QLatin1String(name));
}

} // namespace

DCA_Group_Assign::DCA_Group_Assign(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    buildForm();
    // Has to follow buildForm, where setUpPage gives the form a default object name; a null name
    // keeps that default.
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

DCA_Group_Assign::~DCA_Group_Assign() = default;

void DCA_Group_Assign::buildForm() {
    page = NSGroupGrid::setUpPage(this, "DCA_Group_Assign", tr("DCA Group"), kInitialWidth, &pageLayout);

    frameLayout = new QVBoxLayout(page);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    in_frame = NSGroupGrid::sectionFrame(page, "in_frame");
    in_frame->setFixedHeight(235);
    in_frame->setMaximumWidth(1002);
    frameLayout->addWidget(in_frame);
    frameLayout->addStretch(1);

    gridLayout = new QGridLayout(in_frame);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout->setSpacing(6);
    in_label = new QLabel(in_frame);
    in_label->setObjectName(QStringLiteral("in_label"));
    in_label->setFixedSize(108, 14);
    gridLayout->addWidget(in_label, 1, 0);

    NSGroupGrid::Section& section = inputSection;
    section.row = new QHBoxLayout();
    section.row->setSpacing(0);
    section.row->setContentsMargins(0, 0, 0, 0);
    gridLayout->addLayout(section.row, 2, 0, 1, 2);

    QFrame* names = NSGroupGrid::addRowHeader(section, in_frame, "dcag_in_group", kGroupHeight);
    QFont nameFont(QStringLiteral("Dewarden Dot Font 3"));
    nameFont.setPointSize(8);
    for (int row = 0; row < NSGroupGrid::kRows; ++row) {
        auto* editor = new CNameEditor(names, nullptr);
        editor->setObjectName(QStringLiteral("dcag_in_name%1").arg(row + 1));
        // The header strip's height is added to keep each name level with its grid row: the fifth
        // stands at 32 + 62 = 94.
        editor->setGeometry(kNameLeft, NSGroupGrid::kHeaderHeight + NSGroupGrid::kRowStarts[row], kNameWidth,
                            NSGroupGrid::kCellSize);
        editor->setFont(nameFont);
        editor->setFocusPolicy(Qt::StrongFocus);
        editor->setAcceptDrops(false);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        dcag_in_name[row] = editor;
    }

    section.gridFrame = NSGroupGrid::plainFrame(in_frame, "dcag_in_grid");
    section.gridFrame->resize(NSGroupGrid::kInputGridWidth, kGroupHeight);
    section.row->addWidget(section.gridFrame);
    dcag_in_label = new StateDisplayWidget(section.gridFrame, nullptr);
    dcag_in_label->setObjectName(QStringLiteral("dcag_in_label"));
    dcag_in_label->setGeometry(0, 0, NSGroupGrid::kInputGridWidth, NSGroupGrid::kHeaderHeight);
    dcag_in_label->setCombinedImage(NS_Utilities::loadPixmap(dcaImage("dca_mute_upper")));
    dcag_in_label->setnSubImages(1);
    dcag_in_label->setNamedAddress(QStringLiteral("00kSetupPairMode/kPairMode"));

    section.grid = NSGroupGrid::assignGrid(section.gridFrame, "dcag_in_cGrid", NSGroupGrid::kInputColumns,
                                           dcaImage("dcamga_mutg_bal_orange"), kDcaCursorLine,
                                           QStringLiteral("FEkInputDCA/kDCAAssign1"));

    // The inner frame starts at 33, one pixel below the grid's top at 32, which centres the
    // 11-pixel buttons in the 13-pixel rows. The last button ends at 107 + 11 = 118, the frame's
    // height.
    NSGroupGrid::addClearColumn(section, in_frame,
                                {"frame11", QSize(kListWidth, kGroupHeight), "dcag_in_buttonGroup_Frame",
                                 QRect(3, 33, 41, 118), "dcag_in_clear", 1, 0},
                                dcaImage("dca_mute_btn_clear"), Qt::Alignment());
}

void DCA_Group_Assign::init() {
    NSGroupGrid::Section& section = inputSection;
    NSGroupGrid::groupClearButtons(section, this);
    // The id is the row number set by groupClearButtons, so one slot serves the whole column.
    connect(section.clearButtons, &QButtonGroup::idClicked, this, &DCA_Group_Assign::clear_Dca_InputGrid);

    section.grid->setFocus(Qt::OtherFocusReason);
    // The grid frame leaves the row and becomes the view's content. The clear column is passed
    // along to be added again after the view; otherwise the view would end up to its right.
    m_scrollView = NSGroupGrid::insertScrollView(
        section.row, NSGroupGrid::kInputGridWidth, section.gridFrame->height() - kGridViewShortening,
        section.gridFrame, {section.clearColumn}, NSGroupGrid::ViewKind::KeepPlaceOnTab);
    m_highlightedRow = -1;
    for (CNameEditor* editor : dcag_in_name)
        m_headers.append(editor);
    NSGroupGrid::setGridLines(section.grid, QString::fromLatin1(NSGroupGrid::kRowLinePattern),
                              NSGroupGrid::kRows, false);

    // The channel cursor is a child of the header strip and scrolls with the grid, while the group
    // cursor sits in the row header outside the view and stays in place.
    section.channelCursor = NSGroupGrid::channelCursor(dcag_in_label, dcaImage("dca_mute_ch_list_off"),
                                                       dcaImage("dca_mute_ch_list_on"));
    section.groupCursor = NSGroupGrid::groupCursor(section.group, dcaImage("dca_mute_group_num_list_off"),
                                                   dcaImage("dca_mute_group_num_list_on"));

    connect(section.grid, &CGrid::cursorMoved, this, &DCA_Group_Assign::cursorMoved);
    connect(section.grid, &CGrid::cursorOff, this, &DCA_Group_Assign::clearSelectedHeader);
    connect(section.grid, &CGrid::kbCursorMoved, this, &DCA_Group_Assign::kbCursorMoved);

    for (CNameEditor* editor : section.group->findChildren<CNameEditor*>())
        NSPatchCommon::setRowHeaderColour(editor, kNameText, kNameBackground, kNameText, kNameBackground,
                                          false);
}

void DCA_Group_Assign::clear_Dca_InputGrid(int row) {
    NSGroupGrid::clearRowAfterQuestion(this, inputSection.grid, row,
                                       tr("Clear DCA %1 Assigns?").arg(row + 1));
}

void DCA_Group_Assign::kbCursorMoved(int column, int row) {
    // Called directly, outside a signal, there is no sender and nothing scrolls.
    if (sender() != inputSection.grid)
        return;
    NSGroupGrid::scrollToCell(m_scrollView, inputSection.grid, column, row);
}

void DCA_Group_Assign::updateDcaInputGrid(int) {
    inputSection.grid->update();
}

void DCA_Group_Assign::cursorMoved(int column, int row) {
    NSGroupGrid::showCursors(inputSection, column, row);
    // A move along the same row changes only the channel cursor, so the names need no recolouring.
    if (row == m_highlightedRow)
        return;
    setHeaderSelected(m_highlightedRow, false);
    if (setHeaderSelected(row, true))
        m_highlightedRow = row;
}

void DCA_Group_Assign::clearSelectedHeader() {
    NSGroupGrid::hideCursors(inputSection);
    setHeaderSelected(m_highlightedRow, false);
    // Without the reset, coming back to the same row would pass for no change in cursorMoved, and
    // the name would stay dark.
    m_highlightedRow = -1;
}

bool DCA_Group_Assign::setHeaderSelected(int row, bool selected) {
    // Callers may pass -1 for no row; it is refused here without touching a name.
    if (row < 0 || row >= m_headers.size() || !m_headers.at(row))
        return false;
    if (selected)
        NSPatchCommon::setRowHeaderColour(m_headers.at(row), kHighlightText, kHighlightBackground,
                                          kHighlightText, kHighlightBackground, false);
    else
        NSPatchCommon::setRowHeaderColour(m_headers.at(row), kNameText, kNameBackground, kNameText,
                                          kNameBackground, false);
    return true;
}

QList<CGrid*> DCA_Group_Assign::grids() const {
    return {inputSection.grid};
}

void DCA_Group_Assign::showCursorAgain(CGrid* grid, int column, int row) {
    // Acts only after clearSelectedHeader has run; while a name is lit, cursorMoved is left to the
    // grid's own signal.
    if (grid == inputSection.grid && m_highlightedRow < 0)
        cursorMoved(column, row);
}
