#include "DCA_Group_Assign.h"

#include "CCursorLabel.h"
#include "CFrame.h"
#include "CGrid.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "GroupGridTools.h"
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

const QColor kDcaFrameColour(102, 102, 102);
const QColor kNameText(255, 255, 0);
const QColor kNameBackground(0, 0, 0);
const QColor kHighlightText(51, 51, 51);
const QColor kHighlightBackground(227, 224, 10);
const QColor kDcaCursorLine(239, 233, 176);
const QColor kDcaGridLine(102, 102, 102);
constexpr int kRowStarts[NSGroupGrid::kRows] = {0, 15, 30, 45, 62, 77, 92, 107};
constexpr int kHeaderHeight = 32;
constexpr int kGroupWidth = 125;
constexpr int kGroupHeight = 173;
constexpr int kNameLeft = 57;
constexpr int kNameWidth = 64;
constexpr int kGridWidth = 810;
constexpr int kGridViewShortening = 16;
constexpr int kListWidth = 45;
constexpr int kClearWidth = 40;
constexpr int kClearHeight = 11;
constexpr int kGroupCursorWidth = 56;

// Named after construction: a name given to the constructor would share the button's records
// with same-named buttons of other windows, which may be gone.
COnOffButton* clearButton(QWidget* parent, int row) {
    auto* button = new COnOffButton(parent, nullptr);
    button->setObjectName(QStringLiteral("dcag_in_clear%1").arg(row + 1));
    button->setGeometry(1, kRowStarts[row], kClearWidth, kClearHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(false);
    button->setChecked(false);
    button->setOnStateTrigger(COnOffButton::buttonRelease);
    button->setUndoEnable(false);
    button->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_dca_mute_btn_clear.png")));
    button->setnSubImages(2);
    button->setText(QString());
    button->polish();
    return button;
}

} // namespace

DCA_Group_Assign::DCA_Group_Assign(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    buildForm();
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

DCA_Group_Assign::~DCA_Group_Assign() = default;

void DCA_Group_Assign::buildForm() {
    setObjectName(QStringLiteral("DCA_Group_Assign"));
    setWindowTitle(tr("DCA Group"));
    resize(kInitialWidth, kInitialHeight);
    setMinimumSize(530, 550);
    setMaximumSize(1117, 550);

    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(11, 11, 11, 11);
    page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setMaximumSize(1095, 530);
    pageLayout->addWidget(page);

    frameLayout = new QVBoxLayout(page);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    in_frame = new CFrame(page, "in_frame");
    in_frame->setFixedHeight(235);
    in_frame->setMaximumWidth(1002);
    in_frame->setxRnd(2);
    in_frame->setyRnd(2);
    in_frame->setinsideColor(kDcaFrameColour);
    // The frame's edge in its own colour, as on the mute page, not the style's light line.
    QPalette framePalette = in_frame->palette();
    framePalette.setBrush(QPalette::All, in_frame->foregroundRole(), QBrush(kDcaFrameColour));
    in_frame->setPalette(framePalette);
    frameLayout->addWidget(in_frame);
    frameLayout->addStretch(1);

    gridLayout = new QGridLayout(in_frame);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout->setSpacing(6);
    in_label = new QLabel(in_frame);
    in_label->setObjectName(QStringLiteral("in_label"));
    in_label->setFixedSize(108, 14);
    gridLayout->addWidget(in_label, 1, 0);

    layout6 = new QHBoxLayout();
    layout6->setSpacing(0);
    layout6->setContentsMargins(0, 0, 0, 0);
    gridLayout->addLayout(layout6, 2, 0, 1, 2);

    dcag_in_group = new QFrame(in_frame);
    dcag_in_group->setObjectName(QStringLiteral("dcag_in_group"));
    dcag_in_group->setFixedSize(kGroupWidth, kGroupHeight);
    dcag_in_group->setFrameShape(QFrame::NoFrame);
    layout6->addWidget(dcag_in_group, 0, Qt::AlignTop);
    QFont nameFont(QStringLiteral("Dewarden Dot Font 3"));
    nameFont.setPointSize(8);
    for (int row = 0; row < NSGroupGrid::kRows; ++row) {
        auto* editor = new CNameEditor(dcag_in_group, nullptr);
        editor->setObjectName(QStringLiteral("dcag_in_name%1").arg(row + 1));
        editor->setGeometry(kNameLeft, kHeaderHeight + kRowStarts[row], kNameWidth, NSGroupGrid::kCellSize);
        editor->setFont(nameFont);
        editor->setFocusPolicy(Qt::StrongFocus);
        editor->setAcceptDrops(false);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        dcag_in_name[row] = editor;
    }

    dcag_in_grid = new QFrame(in_frame);
    dcag_in_grid->setObjectName(QStringLiteral("dcag_in_grid"));
    dcag_in_grid->setFrameShape(QFrame::NoFrame);
    dcag_in_grid->resize(kGridWidth, kGroupHeight);
    layout6->addWidget(dcag_in_grid);
    dcag_in_label = new StateDisplayWidget(dcag_in_grid, nullptr);
    dcag_in_label->setObjectName(QStringLiteral("dcag_in_label"));
    dcag_in_label->setGeometry(0, 0, kGridWidth, kHeaderHeight);
    dcag_in_label->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_dca_mute_upper.png")));
    dcag_in_label->setnSubImages(1);
    dcag_in_label->setNamedAddress(QStringLiteral("00kSetupPairMode/kPairMode"));

    dcag_in_cGrid = new CGrid(dcag_in_grid, nullptr);
    dcag_in_cGrid->setObjectName(QStringLiteral("dcag_in_cGrid"));
    dcag_in_cGrid->move(0, kHeaderHeight);
    dcag_in_cGrid->setFocusPolicy(Qt::ClickFocus);
    dcag_in_cGrid->setBallImg(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_dcamga_mutg_bal_orange.png")));
    dcag_in_cGrid->setHorCount(NSGroupGrid::kRows);
    dcag_in_cGrid->setVerCount(NSGroupGrid::kInputColumns);
    dcag_in_cGrid->setCursorThickness(NSGroupGrid::kCellSize);
    dcag_in_cGrid->setCursorLineColor(kDcaCursorLine);
    // The mute page's line colour: the two grids look alike.
    dcag_in_cGrid->setGridLineColor(kDcaGridLine);
    dcag_in_cGrid->setMultiMode(true);
    dcag_in_cGrid->setNamedAddress(QStringLiteral("FEkInputDCA/kDCAAssign1"));

    frame11 = new QFrame(in_frame);
    frame11->setObjectName(QStringLiteral("frame11"));
    frame11->setFixedSize(kListWidth, kGroupHeight);
    layout6->addWidget(frame11);
    dcag_in_buttonGroup_Frame = new QFrame(frame11);
    dcag_in_buttonGroup_Frame->setObjectName(QStringLiteral("dcag_in_buttonGroup_Frame"));
    dcag_in_buttonGroup_Frame->setGeometry(3, 33, 41, 118);
    for (int row = 0; row < NSGroupGrid::kRows; ++row)
        dcag_in_clear[row] = clearButton(dcag_in_buttonGroup_Frame, row);
}

void DCA_Group_Assign::init() {
    m_clearButtons = new QButtonGroup(this);
    m_clearButtons->setExclusive(false);
    for (int row = 0; row < NSGroupGrid::kRows; ++row)
        m_clearButtons->addButton(dcag_in_clear[row], row);
    connect(m_clearButtons, &QButtonGroup::idClicked, this, &DCA_Group_Assign::clear_Dca_InputGrid);

    dcag_in_cGrid->setFocus(Qt::OtherFocusReason);
    m_scrollView =
        NSGroupGrid::insertScrollView(layout6, kGridWidth, dcag_in_grid->height() - kGridViewShortening,
                                      dcag_in_grid, {frame11}, NSGroupGrid::ViewKind::KeepPlaceOnTab);
    m_highlightedRow = -1;
    for (CNameEditor* editor : dcag_in_name)
        m_headers.append(editor);
    NSGroupGrid::setGridLines(dcag_in_cGrid, QString::fromLatin1(NSGroupGrid::kRowLinePattern),
                              NSGroupGrid::kRows, false);

    m_channelCursor =
        new CCursorLabel(dcag_in_label, "cursolLabel", QStringLiteral(":/img/k9rx_dca_mute_ch_list_off.png"),
                         QStringLiteral(":/img/k9rx_dca_mute_ch_list_on.png"), NSGroupGrid::kInputColumns,
                         NSGroupGrid::kCellSize, NSGroupGrid::kCellSize,
                         QString::fromLatin1(NSGroupGrid::kColumnSteps), true, 0, 0);
    m_channelCursor->setGeometry(0, 15, kGridWidth, NSGroupGrid::kCellSize);
    m_dcaCursor = new CCursorLabel(
        dcag_in_group, "cursolLabel", QStringLiteral(":/img/k9rx_dca_mute_group_num_list_off.png"),
        QStringLiteral(":/img/k9rx_dca_mute_group_num_list_on.png"), NSGroupGrid::kRows, kGroupCursorWidth,
        NSGroupGrid::kCellSize, QString::fromLatin1(NSGroupGrid::kRowSteps), false, 0, 0);
    m_dcaCursor->setGeometry(0, kHeaderHeight, kGroupCursorWidth, 120);

    connect(dcag_in_cGrid, &CGrid::cursorMoved, this, &DCA_Group_Assign::cursorMoved);
    connect(dcag_in_cGrid, &CGrid::cursorOff, this, &DCA_Group_Assign::clearSelectedHeader);
    connect(dcag_in_cGrid, &CGrid::kbCursorMoved, this, &DCA_Group_Assign::kbCursorMoved);

    for (CNameEditor* editor : dcag_in_group->findChildren<CNameEditor*>())
        NSPatchCommon::setRowHeaderColour(editor, kNameText, kNameBackground, kNameText, kNameBackground,
                                          false);
}

void DCA_Group_Assign::clear_Dca_InputGrid(int row) {
    NSGroupGrid::clearRowAfterQuestion(this, dcag_in_cGrid, row, tr("Clear DCA %1 Assigns?").arg(row + 1));
}

void DCA_Group_Assign::kbCursorMoved(int column, int row) {
    if (sender() != dcag_in_cGrid)
        return;
    NSGroupGrid::scrollToCell(m_scrollView, dcag_in_cGrid, column, row);
}

void DCA_Group_Assign::updateDcaInputGrid(int) {
    dcag_in_cGrid->update();
}

void DCA_Group_Assign::cursorMoved(int column, int row) {
    m_channelCursor->setCursor(column);
    m_dcaCursor->setCursor(row);
    if (row == m_highlightedRow)
        return;
    setHeaderSelected(m_highlightedRow, false);
    if (setHeaderSelected(row, true))
        m_highlightedRow = row;
}

void DCA_Group_Assign::clearSelectedHeader() {
    m_channelCursor->clearCursor();
    m_dcaCursor->clearCursor();
    setHeaderSelected(m_highlightedRow, false);
    m_highlightedRow = -1;
}

bool DCA_Group_Assign::setHeaderSelected(int row, bool selected) {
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
