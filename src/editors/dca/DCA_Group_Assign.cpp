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
constexpr int kNameLeft = 57;
constexpr int kNameWidth = 64;
constexpr int kGridViewShortening = 16;
constexpr int kListWidth = 45;

QString dcaImage(const char* name) {
    return QStringLiteral(":/img/k9rx_%1.png").arg(QLatin1String(name));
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

    layout6 = new QHBoxLayout();
    layout6->setSpacing(0);
    layout6->setContentsMargins(0, 0, 0, 0);
    gridLayout->addLayout(layout6, 2, 0, 1, 2);

    dcag_in_group = new QFrame(in_frame);
    dcag_in_group->setObjectName(QStringLiteral("dcag_in_group"));
    dcag_in_group->setFixedSize(NSGroupGrid::kGroupWidth, kGroupHeight);
    dcag_in_group->setFrameShape(QFrame::NoFrame);
    layout6->addWidget(dcag_in_group, 0, Qt::AlignTop);
    QFont nameFont(QStringLiteral("Dewarden Dot Font 3"));
    nameFont.setPointSize(8);
    for (int row = 0; row < NSGroupGrid::kRows; ++row) {
        auto* editor = new CNameEditor(dcag_in_group, nullptr);
        editor->setObjectName(QStringLiteral("dcag_in_name%1").arg(row + 1));
        editor->setGeometry(kNameLeft, NSGroupGrid::kHeaderHeight + NSGroupGrid::kRowStarts[row], kNameWidth,
                            NSGroupGrid::kCellSize);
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
    dcag_in_grid->resize(NSGroupGrid::kInputGridWidth, kGroupHeight);
    layout6->addWidget(dcag_in_grid);
    dcag_in_label = new StateDisplayWidget(dcag_in_grid, nullptr);
    dcag_in_label->setObjectName(QStringLiteral("dcag_in_label"));
    dcag_in_label->setGeometry(0, 0, NSGroupGrid::kInputGridWidth, NSGroupGrid::kHeaderHeight);
    dcag_in_label->setCombinedImage(NS_Utilities::loadPixmap(dcaImage("dca_mute_upper")));
    dcag_in_label->setnSubImages(1);
    dcag_in_label->setNamedAddress(QStringLiteral("00kSetupPairMode/kPairMode"));

    dcag_in_cGrid = NSGroupGrid::assignGrid(dcag_in_grid, "dcag_in_cGrid", NSGroupGrid::kInputColumns,
                                            dcaImage("dcamga_mutg_bal_orange"), kDcaCursorLine,
                                            QStringLiteral("FEkInputDCA/kDCAAssign1"));

    frame11 = new QFrame(in_frame);
    frame11->setObjectName(QStringLiteral("frame11"));
    frame11->setFixedSize(kListWidth, kGroupHeight);
    layout6->addWidget(frame11);
    dcag_in_buttonGroup_Frame = new QFrame(frame11);
    dcag_in_buttonGroup_Frame->setObjectName(QStringLiteral("dcag_in_buttonGroup_Frame"));
    dcag_in_buttonGroup_Frame->setGeometry(3, 33, 41, 118);
    for (int row = 0; row < NSGroupGrid::kRows; ++row)
        dcag_in_clear[row] = NSGroupGrid::clearButton(dcag_in_buttonGroup_Frame,
                                                      QStringLiteral("dcag_in_clear%1").arg(row + 1), 1, 0,
                                                      row, dcaImage("dca_mute_btn_clear"));
}

void DCA_Group_Assign::init() {
    m_clearButtons = new QButtonGroup(this);
    m_clearButtons->setExclusive(false);
    for (int row = 0; row < NSGroupGrid::kRows; ++row)
        m_clearButtons->addButton(dcag_in_clear[row], row);
    connect(m_clearButtons, &QButtonGroup::idClicked, this, &DCA_Group_Assign::clear_Dca_InputGrid);

    dcag_in_cGrid->setFocus(Qt::OtherFocusReason);
    m_scrollView = NSGroupGrid::insertScrollView(layout6, NSGroupGrid::kInputGridWidth,
                                                 dcag_in_grid->height() - kGridViewShortening, dcag_in_grid,
                                                 {frame11}, NSGroupGrid::ViewKind::KeepPlaceOnTab);
    m_highlightedRow = -1;
    for (CNameEditor* editor : dcag_in_name)
        m_headers.append(editor);
    NSGroupGrid::setGridLines(dcag_in_cGrid, QString::fromLatin1(NSGroupGrid::kRowLinePattern),
                              NSGroupGrid::kRows, false);

    m_channelCursor = NSGroupGrid::channelCursor(dcag_in_label, dcaImage("dca_mute_ch_list_off"),
                                                 dcaImage("dca_mute_ch_list_on"));
    m_dcaCursor = NSGroupGrid::groupCursor(dcag_in_group, dcaImage("dca_mute_group_num_list_off"),
                                           dcaImage("dca_mute_group_num_list_on"));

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
    NSGroupGrid::showCursors(m_channelCursor, m_dcaCursor, column, row);
    if (row == m_highlightedRow)
        return;
    setHeaderSelected(m_highlightedRow, false);
    if (setHeaderSelected(row, true))
        m_highlightedRow = row;
}

void DCA_Group_Assign::clearSelectedHeader() {
    NSGroupGrid::hideCursors(m_channelCursor, m_dcaCursor);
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

QList<CGrid*> DCA_Group_Assign::grids() const {
    return {dcag_in_cGrid};
}

void DCA_Group_Assign::showCursorAgain(CGrid* grid, int column, int row) {
    if (grid == dcag_in_cGrid && m_highlightedRow < 0)
        cursorMoved(column, row);
}
