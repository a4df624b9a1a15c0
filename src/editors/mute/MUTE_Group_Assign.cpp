#include "MUTE_Group_Assign.h"

#include "CCursorLabel.h"
#include "CFrame.h"
#include "CGrid.h"
#include "COnOffButton.h"
#include "GroupPageParts.h"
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

const QColor kMutePageColour(51, 51, 51);
const QColor kMuteCursorLine(233, 181, 181);
constexpr int kMuteRowTop = 33;
constexpr int kInputHigh = 190;
constexpr int kOutputHigh = 170;
constexpr int kOutputGridWide = 390;
constexpr int kSafeRowTop = 152;
constexpr int kSafeRowHigh = 21;
constexpr int kSafeTop = 4;
constexpr int kClearFrameWide = 45;
constexpr int kMasterLeft = 59;
constexpr int kMasterWide = 59;
constexpr int kClearLeft = 4;
const char* const kOutputGridAddress =
    "FEkMixGroup/kMuteAssign1;08FEkMatrixGroup/kMuteAssign1;04FEkStereoGroup/kMuteAssign1";

// The left edge of grid column c: steps of 14 and 15 in turn.
int columnStart(int column) {
    return 14 * ((column + 1) / 2) + 15 * (column / 2);
}

QString muteImage(const char* name) {
    return QStringLiteral(":/img/k9rx_%1.png").arg(QLatin1String(name));
}

void setBackgroundImage(QWidget* widget, const char* name) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, widget->backgroundRole(),
                     QBrush(NS_Utilities::loadPixmap(muteImage(name))));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

COnOffButton* masterButton(QWidget* parent, const QString& name, int group) {
    COnOffButton* button =
        NSGroupGrid::imageButton(parent, name,
                                 QRect(kMasterLeft, kMuteRowTop + NSGroupGrid::kRowStarts[group], kMasterWide,
                                       NSGroupGrid::kButtonHeight),
                                 muteImage("mute_btn_mute"), 3);
    button->setNamedAddress(
        QStringLiteral("%1kSceneMuteMaster/kMuteMaster").arg(group, 2, 16, QLatin1Char('0')));
    return button;
}

COnOffButton* muteClearButton(QWidget* parent, const QString& name, int row) {
    return NSGroupGrid::clearButton(parent, name, kClearLeft, kMuteRowTop, row, muteImage("mute_btn_clear"));
}

COnOffButton* safeButton(QWidget* parent, const QString& name, int column) {
    COnOffButton* button = NSGroupGrid::imageButton(
        parent, name, QRect(columnStart(column), kSafeTop, NSGroupGrid::kCellSize, NSGroupGrid::kCellSize),
        muteImage("mute_btn_on"), 4);
    button->setHasDisableImage(true);
    // The strip is cut again now that it has a disabled frame.
    button->polish();
    return button;
}

CGrid* muteGrid(QWidget* parent, const char* name, int columns, const QString& address) {
    return NSGroupGrid::assignGrid(parent, name, columns, muteImage("dcamga_dcag_bal_red"), kMuteCursorLine,
                                   address);
}

QFrame* plainFrame(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

CCursorLabel* groupCursor(QWidget* parent) {
    return NSGroupGrid::groupCursor(parent, muteImage("mute_group_num_list_off"),
                                    muteImage("mute_group_num_list_on"));
}

CCursorLabel* channelCursor(QWidget* parent, const char* off, const char* on) {
    return NSGroupGrid::channelCursor(parent, muteImage(off), muteImage(on));
}

QString inputSafeName(int index) {
    if (index < 48)
        return QStringLiteral("mutg_in_safe_%1").arg(index + 1);
    const int stereo = index - 48;
    return QStringLiteral("mutg_in_safe_%1%2")
        .arg(stereo / 2 + 1)
        .arg(stereo % 2 ? QLatin1Char('R') : QLatin1Char('L'));
}

// Output columns: 16 mixes, 8 matrices, the three stereo bus channels.
QString outputSafeName(int column) {
    if (column < 16)
        return QStringLiteral("mutg_out_safe_%1").arg(column + 1);
    if (column < 24)
        return QStringLiteral("mutg_out_safe_M%1").arg(column - 15);
    static const char* const kStereo[] = {"STL", "STR", "STC"};
    return QStringLiteral("mutg_out_safe_%1").arg(QLatin1String(kStereo[column - 24]));
}

QString outputSafeAddress(int column) {
    if (column < 16)
        return QStringLiteral("%1kMuteSafeMix/kMuteSafeOn")
            .arg(QString::number(column, 16).toUpper(), 2, QLatin1Char('0'));
    if (column < 24)
        return QStringLiteral("%1kMuteSafeMatrix/kMuteSafeOn").arg(column - 16, 2, 16, QLatin1Char('0'));
    return QStringLiteral("%1kMuteSafeStereo/kMuteSafeOn").arg(column - 24, 2, 16, QLatin1Char('0'));
}

} // namespace

MUTE_Group_Assign::MUTE_Group_Assign(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    buildForm();
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

MUTE_Group_Assign::~MUTE_Group_Assign() = default;

void MUTE_Group_Assign::buildForm() {
    page = NSGroupGrid::setUpPage(this, "MUTE_Group_Assign", tr("Mute Group"), kInitialWidth, &pageLayout);
    gridLayout = new QGridLayout(page);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(6);
    buildInputSection();
    buildOutputSection();
}

void MUTE_Group_Assign::buildInputSection() {
    in_frame = NSGroupGrid::sectionFrame(page, "in_frame");
    in_frame->setFixedHeight(252);
    in_frame->setMaximumWidth(1002);
    gridLayout->addWidget(in_frame, 0, 0);
    inLayout = new QVBoxLayout(in_frame);
    inLayout->setContentsMargins(11, 11, 11, 11);
    inLayout->setSpacing(6);
    mutg_in_display = new QLabel(in_frame);
    mutg_in_display->setObjectName(QStringLiteral("mutg_in_display"));
    mutg_in_display->setFixedSize(121, 14);
    inLayout->addWidget(mutg_in_display);
    layout18 = new QHBoxLayout();
    layout18->setSpacing(0);
    inLayout->addLayout(layout18);

    mutg_in_group = plainFrame(in_frame, "mutg_in_group");
    mutg_in_group->setFixedSize(NSGroupGrid::kGroupWidth, kInputHigh);
    layout18->addWidget(mutg_in_group, 0, Qt::AlignTop);
    mutg_in_muteBGroup_Frame = plainFrame(mutg_in_group, "mutg_in_muteBGroup_Frame");
    mutg_in_muteBGroup_Frame->setGeometry(0, 0, NSGroupGrid::kGroupWidth, kInputHigh - 1);
    for (int g = 0; g < NSGroupGrid::kRows; ++g)
        mutg_in_mute[g] =
            masterButton(mutg_in_muteBGroup_Frame, QStringLiteral("mutg_in_mute%1_2").arg(g + 1), g);

    mutg_in_grid = plainFrame(in_frame, "mutg_in_grid");
    mutg_in_grid->resize(NSGroupGrid::kInputGridWidth, kInputHigh);
    layout18->addWidget(mutg_in_grid);
    mutg_in_label = new StateDisplayWidget(mutg_in_grid, nullptr);
    mutg_in_label->setObjectName(QStringLiteral("mutg_in_label"));
    mutg_in_label->setGeometry(0, 0, NSGroupGrid::kInputGridWidth, NSGroupGrid::kHeaderHeight);
    mutg_in_label->setCombinedImage(NS_Utilities::loadPixmap(muteImage("mute_upper")));
    mutg_in_label->setnSubImages(1);
    mutg_in_label->setNamedAddress(QStringLiteral("00kSetupPairMode/kPairMode"));
    mutg_in_cGrid = muteGrid(mutg_in_grid, "mutg_in_cGrid", NSGroupGrid::kInputColumns,
                             QStringLiteral("FEkInputMute/kMuteAssign1"));
    mutg_in_buttonGroup_Frame = plainFrame(mutg_in_grid, "mutg_in_buttonGroup_Frame");
    mutg_in_buttonGroup_Frame->setGeometry(0, kSafeRowTop, NSGroupGrid::kInputGridWidth, kSafeRowHigh);
    for (int i = 0; i < kInputSafeButtons; ++i)
        mutg_in_safe[i] = safeButton(mutg_in_buttonGroup_Frame, inputSafeName(i), i);

    frame24 = plainFrame(in_frame, "frame24");
    frame24->setFixedSize(kClearFrameWide, kInputHigh);
    layout18->addWidget(frame24);
    mutg_in_clearGroup_Frame = plainFrame(frame24, "mutg_in_clearGroup_Frame");
    mutg_in_clearGroup_Frame->setGeometry(0, 0, kClearFrameWide, kInputHigh - 1);
    for (int g = 0; g < NSGroupGrid::kRows; ++g)
        mutg_in_clear[g] =
            muteClearButton(mutg_in_clearGroup_Frame, QStringLiteral("mutg_in_clear%1").arg(g + 1), g);
}

void MUTE_Group_Assign::buildOutputSection() {
    out_frame = NSGroupGrid::sectionFrame(page, "out_frame");
    gridLayout->addWidget(out_frame, 2, 0);
    gridLayout->setRowStretch(3, 1);
    outLayout = new QVBoxLayout(out_frame);
    outLayout->setContentsMargins(11, 11, 11, 11);
    outLayout->setSpacing(6);
    mutg_out_display = new QLabel(out_frame);
    mutg_out_display->setObjectName(QStringLiteral("mutg_out_display"));
    mutg_out_display->setFixedSize(121, 14);
    outLayout->addWidget(mutg_out_display);
    hboxLayout2 = new QHBoxLayout();
    hboxLayout2->setSpacing(0);
    outLayout->addLayout(hboxLayout2);

    mutg_out_group = plainFrame(out_frame, "mutg_out_group");
    mutg_out_group->setFixedSize(NSGroupGrid::kGroupWidth, kOutputHigh);
    hboxLayout2->addWidget(mutg_out_group, 0, Qt::AlignTop);
    mutg_out_muteBGroup_Frame = plainFrame(mutg_out_group, "mutg_out_muteBGroup_Frame");
    mutg_out_muteBGroup_Frame->setGeometry(0, 0, NSGroupGrid::kGroupWidth, kOutputHigh);
    for (int g = 0; g < NSGroupGrid::kRows; ++g)
        mutg_out_mute[g] =
            masterButton(mutg_out_muteBGroup_Frame, QStringLiteral("mutg_out_mute%1").arg(g + 1), g);

    mutg_out_grid = plainFrame(out_frame, "mutg_out_grid");
    mutg_out_grid->setFixedSize(kOutputGridWide, kOutputHigh);
    hboxLayout2->addWidget(mutg_out_grid, 0, Qt::AlignTop);
    mutg_out_label = new QLabel(mutg_out_grid);
    mutg_out_label->setObjectName(QStringLiteral("mutg_out_label"));
    mutg_out_label->setGeometry(0, 0, kOutputGridWide, 28);
    mutg_out_cGrid =
        muteGrid(mutg_out_grid, "mutg_out_cGrid", kOutputColumns, QString::fromLatin1(kOutputGridAddress));
    mutg_out_buttonGroup_Frame = plainFrame(mutg_out_grid, "mutg_out_buttonGroup_Frame");
    mutg_out_buttonGroup_Frame->setGeometry(0, kSafeRowTop, kOutputGridWide, kSafeRowHigh);
    for (int c = 0; c < kOutputColumns; ++c) {
        mutg_out_safe[c] = safeButton(mutg_out_buttonGroup_Frame, outputSafeName(c), c);
        mutg_out_safe[c]->setNamedAddress(outputSafeAddress(c));
    }

    frame25 = plainFrame(out_frame, "frame25");
    frame25->setFixedSize(kClearFrameWide, kOutputHigh);
    hboxLayout2->addWidget(frame25, 0, Qt::AlignTop);
    mutg_out_clearGroup_Frame = plainFrame(frame25, "mutg_out_clearGroup_Frame");
    mutg_out_clearGroup_Frame->setGeometry(0, 0, kClearFrameWide, 185);
    for (int g = 0; g < NSGroupGrid::kRows; ++g)
        mutg_out_clear[g] =
            muteClearButton(mutg_out_clearGroup_Frame, QStringLiteral("mutg_out_clear%1").arg(g + 1), g);
    hboxLayout2->addStretch(1);
}

void MUTE_Group_Assign::init() {
    m_inputSafe = new QButtonGroup(this);
    m_inputSafe->setExclusive(false);
    int id = 0;
    for (COnOffButton* button :
         mutg_in_buttonGroup_Frame->findChildren<COnOffButton*>(QString(), Qt::FindDirectChildrenOnly))
        m_inputSafe->addButton(button, id++);
    m_inputClear = new QButtonGroup(this);
    m_outputClear = new QButtonGroup(this);
    for (int g = 0; g < NSGroupGrid::kRows; ++g) {
        m_inputClear->addButton(mutg_in_clear[g], g);
        m_outputClear->addButton(mutg_out_clear[g], g);
    }
    connect(m_inputClear, &QButtonGroup::idClicked, this, &MUTE_Group_Assign::clear_Mute_InputGrid);
    connect(m_outputClear, &QButtonGroup::idClicked, this, &MUTE_Group_Assign::clear_Mute_OutputGrid);

    initInputMuteSafeButtons();
    m_inputView = NSGroupGrid::insertScrollView(layout18, mutg_in_label->width(),
                                                mutg_in_grid->height() - mutg_in_buttonGroup_Frame->height(),
                                                mutg_in_grid, {frame24}, NSGroupGrid::ViewKind::Plain);
    NSGroupGrid::setGridLines(mutg_in_cGrid, QString::fromLatin1(NSGroupGrid::kRowLinePattern),
                              NSGroupGrid::kRows, false);
    NSGroupGrid::setGridLines(mutg_out_cGrid, QString::fromLatin1(NSGroupGrid::kRowLinePattern),
                              NSGroupGrid::kRows, false);

    m_inChannelCursor = channelCursor(mutg_in_label, "mute_ch_list_off", "mute_ch_list_on");
    m_inGroupCursor = groupCursor(mutg_in_group);
    m_outChannelCursor = channelCursor(mutg_out_label, "mute_ch_list_off_output", "mute_ch_list_on_output");
    m_outGroupCursor = groupCursor(mutg_out_group);

    connect(mutg_in_cGrid, &CGrid::cursorMoved, this, &MUTE_Group_Assign::inCursorMoved);
    connect(mutg_in_cGrid, &CGrid::cursorOff, this, &MUTE_Group_Assign::clearSelectedHeaderIn);
    connect(mutg_out_cGrid, &CGrid::cursorMoved, this, &MUTE_Group_Assign::outCursorMoved);
    connect(mutg_out_cGrid, &CGrid::cursorOff, this, &MUTE_Group_Assign::clearSelectedHeaderOut);
    connect(mutg_in_cGrid, &CGrid::kbCursorMoved, this, &MUTE_Group_Assign::kbCursorMoved);
    setBackgrounds();
}

void MUTE_Group_Assign::setBackgrounds() {
    auto fill = [](QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::All, role, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    fill(this, backgroundRole(), kMutePageColour);
    // The frames' edges keep the grey they were built with.
    for (CFrame* frame : {in_frame, out_frame})
        fill(frame, frame->backgroundRole(), kMutePageColour);
    setBackgroundImage(mutg_in_group, "mute_in_bak_row_header");
    setBackgroundImage(mutg_out_group, "mute_out_bak_row_header");
    setBackgroundImage(mutg_out_muteBGroup_Frame, "mute_out_bak_row_header");
    setBackgroundImage(mutg_out_label, "mute_upper_output");
    setBackgroundImage(mutg_in_buttonGroup_Frame, "mute_in_safebtn_bak");
    setBackgroundImage(frame24, "mute_in_right_bak");
    setBackgroundImage(mutg_in_clearGroup_Frame, "mute_in_right_bak");
    setBackgroundImage(mutg_in_display, "mute_txt_input_dca");
    setBackgroundImage(mutg_out_display, "mute_txt_output_dca");
}

void MUTE_Group_Assign::initInputMuteSafeButtons() {
    if (!m_inputSafe)
        return;
    // "%2x": two lower-case digits, a space before a single one; the address reader takes the space
    // for 0, so button i is channel i.
    for (QAbstractButton* button : m_inputSafe->buttons()) {
        const int i = m_inputSafe->id(button);
        if (auto* safe = qobject_cast<COnOffButton*>(button))
            safe->setNamedAddress(QString::asprintf("%2xkMuteSafeInput/kMuteSafeOn", i));
    }
}

void MUTE_Group_Assign::clear_Mute_InputGrid(int row) {
    NSGroupGrid::clearRowAfterQuestion(this, mutg_in_cGrid, row,
                                       tr("Clear MUTE MASTER %1 Assigns?").arg(row + 1));
}

void MUTE_Group_Assign::clear_Mute_OutputGrid(int row) {
    NSGroupGrid::clearRowAfterQuestion(this, mutg_out_cGrid, row,
                                       tr("Clear MUTE MASTER %1 Assigns?").arg(row + 1));
}

void MUTE_Group_Assign::kbCursorMoved(int column, int row) {
    if (sender() != mutg_in_cGrid)
        return;
    NSGroupGrid::scrollToCell(m_inputView, mutg_in_cGrid, column, row);
}

void MUTE_Group_Assign::updateMuteOutputGrid(int) {
    mutg_out_cGrid->update();
}

void MUTE_Group_Assign::updateMuteInputGrid(int) {
    mutg_in_cGrid->update();
}

void MUTE_Group_Assign::inCursorMoved(int column, int row) {
    NSGroupGrid::showCursors(m_inChannelCursor, m_inGroupCursor, column, row);
}

void MUTE_Group_Assign::outCursorMoved(int column, int row) {
    NSGroupGrid::showCursors(m_outChannelCursor, m_outGroupCursor, column, row);
}

void MUTE_Group_Assign::clearSelectedHeaderIn() {
    NSGroupGrid::hideCursors(m_inChannelCursor, m_inGroupCursor);
}

void MUTE_Group_Assign::clearSelectedHeaderOut() {
    NSGroupGrid::hideCursors(m_outChannelCursor, m_outGroupCursor);
}

QList<CGrid*> MUTE_Group_Assign::grids() const {
    return {mutg_in_cGrid, mutg_out_cGrid};
}

void MUTE_Group_Assign::showCursorAgain(CGrid* grid, int column, int row) {
    if (grid == mutg_in_cGrid && m_inChannelCursor->cursor() < 0)
        inCursorMoved(column, row);
    else if (grid == mutg_out_cGrid && m_outChannelCursor->cursor() < 0)
        outCursorMoved(column, row);
}
