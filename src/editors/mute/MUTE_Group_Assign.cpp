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

// What differs between the input and the output section.
struct MUTE_Group_Assign::SectionShape {
    const char* prefix;
    const char* frameName;
    int height;
    int mastersHeight;
    const char* masterSuffix;
    // The grid frame: only resized in the scrolled input section, fixed and top-aligned in the other.
    int gridWidth;
    bool scrolled;
    int columns;
    QString address;
    const char* clearColumnName;
    int clearFrameHeight;
};

namespace {

QByteArray partName(const char* prefix, const char* part) {
    return QByteArray(prefix) + part;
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
    const SectionShape input{"mutg_in",
                             "in_frame",
                             kInputHigh,
                             kInputHigh - 1,
                             "_2",
                             NSGroupGrid::kInputGridWidth,
                             true,
                             NSGroupGrid::kInputColumns,
                             QStringLiteral("FEkInputMute/kMuteAssign1"),
                             "frame24",
                             kInputHigh - 1};
    beginSection(inputSection, input);
    inputSection.frame->setFixedHeight(252);
    inputSection.frame->setMaximumWidth(1002);
    gridLayout->addWidget(inputSection.frame, 0, 0);
    for (int i = 0; i < kInputSafeButtons; ++i)
        mutg_in_safe[i] = safeButton(inputSection.safeFrame, inputSafeName(i), i);
    endSection(inputSection, input);

    const SectionShape output{"mutg_out",
                              "out_frame",
                              kOutputHigh,
                              kOutputHigh,
                              "",
                              kOutputGridWide,
                              false,
                              kOutputColumns,
                              QString::fromLatin1(kOutputGridAddress),
                              "frame25",
                              185};
    beginSection(outputSection, output);
    gridLayout->addWidget(outputSection.frame, 2, 0);
    gridLayout->setRowStretch(3, 1);
    for (int c = 0; c < kOutputColumns; ++c) {
        mutg_out_safe[c] = safeButton(outputSection.safeFrame, outputSafeName(c), c);
        mutg_out_safe[c]->setNamedAddress(outputSafeAddress(c));
    }
    endSection(outputSection, output);
    outputSection.row->addStretch(1);
}

void MUTE_Group_Assign::beginSection(MuteSection& s, const SectionShape& shape) {
    s.frame = NSGroupGrid::sectionFrame(page, shape.frameName);
    s.layout = new QVBoxLayout(s.frame);
    s.layout->setContentsMargins(11, 11, 11, 11);
    s.layout->setSpacing(6);
    s.display = new QLabel(s.frame);
    s.display->setObjectName(QString::fromLatin1(partName(shape.prefix, "_display")));
    s.display->setFixedSize(121, 14);
    s.layout->addWidget(s.display);
    s.row = new QHBoxLayout();
    s.row->setSpacing(0);
    s.layout->addLayout(s.row);

    QFrame* group =
        NSGroupGrid::addRowHeader(s, s.frame, partName(shape.prefix, "_group").constData(), shape.height);
    s.mastersFrame = NSGroupGrid::plainFrame(group, partName(shape.prefix, "_muteBGroup_Frame").constData());
    s.mastersFrame->setGeometry(0, 0, NSGroupGrid::kGroupWidth, shape.mastersHeight);
    for (int g = 0; g < NSGroupGrid::kRows; ++g)
        s.masters[g] = masterButton(s.mastersFrame,
                                    QStringLiteral("%1_mute%2%3")
                                        .arg(QLatin1String(shape.prefix))
                                        .arg(g + 1)
                                        .arg(QLatin1String(shape.masterSuffix)),
                                    g);

    s.gridFrame = NSGroupGrid::plainFrame(s.frame, partName(shape.prefix, "_grid").constData());
    if (shape.scrolled) {
        s.gridFrame->resize(shape.gridWidth, shape.height);
        s.row->addWidget(s.gridFrame);
        // The input header strip shows the pair mode's single frame.
        auto* header = new StateDisplayWidget(s.gridFrame, nullptr);
        header->setObjectName(QString::fromLatin1(partName(shape.prefix, "_label")));
        header->setGeometry(0, 0, shape.gridWidth, NSGroupGrid::kHeaderHeight);
        header->setCombinedImage(NS_Utilities::loadPixmap(muteImage("mute_upper")));
        header->setnSubImages(1);
        header->setNamedAddress(QStringLiteral("00kSetupPairMode/kPairMode"));
        s.label = header;
    } else {
        s.gridFrame->setFixedSize(shape.gridWidth, shape.height);
        s.row->addWidget(s.gridFrame, 0, Qt::AlignTop);
        // The output header strip is drawn by its background image.
        s.label = new QLabel(s.gridFrame);
        s.label->setObjectName(QString::fromLatin1(partName(shape.prefix, "_label")));
        s.label->setGeometry(0, 0, shape.gridWidth, 28);
    }
    s.grid =
        muteGrid(s.gridFrame, partName(shape.prefix, "_cGrid").constData(), shape.columns, shape.address);
    s.safeFrame =
        NSGroupGrid::plainFrame(s.gridFrame, partName(shape.prefix, "_buttonGroup_Frame").constData());
    s.safeFrame->setGeometry(0, kSafeRowTop, shape.gridWidth, kSafeRowHigh);
}

void MUTE_Group_Assign::endSection(MuteSection& s, const SectionShape& shape) {
    const QByteArray clearFrame = partName(shape.prefix, "_clearGroup_Frame");
    const QByteArray clearPrefix = partName(shape.prefix, "_clear");
    NSGroupGrid::addClearColumn(s, s.frame,
                                {shape.clearColumnName, QSize(kClearFrameWide, shape.height),
                                 clearFrame.constData(), QRect(0, 0, kClearFrameWide, shape.clearFrameHeight),
                                 clearPrefix.constData(), kClearLeft, kMuteRowTop},
                                muteImage("mute_btn_clear"), shape.scrolled ? Qt::Alignment() : Qt::AlignTop);
}

void MUTE_Group_Assign::init() {
    m_inputSafe = new QButtonGroup(this);
    m_inputSafe->setExclusive(false);
    int id = 0;
    for (COnOffButton* button :
         inputSection.safeFrame->findChildren<COnOffButton*>(QString(), Qt::FindDirectChildrenOnly))
        m_inputSafe->addButton(button, id++);
    NSGroupGrid::groupClearButtons(inputSection, this);
    NSGroupGrid::groupClearButtons(outputSection, this);
    connect(inputSection.clearButtons, &QButtonGroup::idClicked, this,
            &MUTE_Group_Assign::clear_Mute_InputGrid);
    connect(outputSection.clearButtons, &QButtonGroup::idClicked, this,
            &MUTE_Group_Assign::clear_Mute_OutputGrid);

    initInputMuteSafeButtons();
    MuteSection& in = inputSection;
    MuteSection& out = outputSection;
    m_inputView = NSGroupGrid::insertScrollView(in.row, in.label->width(),
                                                in.gridFrame->height() - in.safeFrame->height(), in.gridFrame,
                                                {in.clearColumn}, NSGroupGrid::ViewKind::Plain);
    for (const MuteSection* section : {&in, &out})
        NSGroupGrid::setGridLines(section->grid, QString::fromLatin1(NSGroupGrid::kRowLinePattern),
                                  NSGroupGrid::kRows, false);

    in.channelCursor = channelCursor(in.label, "mute_ch_list_off", "mute_ch_list_on");
    in.groupCursor = groupCursor(in.group);
    out.channelCursor = channelCursor(out.label, "mute_ch_list_off_output", "mute_ch_list_on_output");
    out.groupCursor = groupCursor(out.group);

    connect(in.grid, &CGrid::cursorMoved, this, &MUTE_Group_Assign::inCursorMoved);
    connect(in.grid, &CGrid::cursorOff, this, &MUTE_Group_Assign::clearSelectedHeaderIn);
    connect(out.grid, &CGrid::cursorMoved, this, &MUTE_Group_Assign::outCursorMoved);
    connect(out.grid, &CGrid::cursorOff, this, &MUTE_Group_Assign::clearSelectedHeaderOut);
    connect(in.grid, &CGrid::kbCursorMoved, this, &MUTE_Group_Assign::kbCursorMoved);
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
    const MuteSection& in = inputSection;
    const MuteSection& out = outputSection;
    for (CFrame* frame : {in.frame, out.frame})
        fill(frame, frame->backgroundRole(), kMutePageColour);
    setBackgroundImage(in.group, "mute_in_bak_row_header");
    setBackgroundImage(out.group, "mute_out_bak_row_header");
    setBackgroundImage(out.mastersFrame, "mute_out_bak_row_header");
    setBackgroundImage(out.label, "mute_upper_output");
    setBackgroundImage(in.safeFrame, "mute_in_safebtn_bak");
    setBackgroundImage(in.clearColumn, "mute_in_right_bak");
    setBackgroundImage(in.clearFrame, "mute_in_right_bak");
    setBackgroundImage(in.display, "mute_txt_input_dca");
    setBackgroundImage(out.display, "mute_txt_output_dca");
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
    NSGroupGrid::clearRowAfterQuestion(this, inputSection.grid, row,
                                       tr("Clear MUTE MASTER %1 Assigns?").arg(row + 1));
}

void MUTE_Group_Assign::clear_Mute_OutputGrid(int row) {
    NSGroupGrid::clearRowAfterQuestion(this, outputSection.grid, row,
                                       tr("Clear MUTE MASTER %1 Assigns?").arg(row + 1));
}

void MUTE_Group_Assign::kbCursorMoved(int column, int row) {
    if (sender() != inputSection.grid)
        return;
    NSGroupGrid::scrollToCell(m_inputView, inputSection.grid, column, row);
}

void MUTE_Group_Assign::updateMuteOutputGrid(int) {
    outputSection.grid->update();
}

void MUTE_Group_Assign::updateMuteInputGrid(int) {
    inputSection.grid->update();
}

void MUTE_Group_Assign::inCursorMoved(int column, int row) {
    NSGroupGrid::showCursors(inputSection, column, row);
}

void MUTE_Group_Assign::outCursorMoved(int column, int row) {
    NSGroupGrid::showCursors(outputSection, column, row);
}

void MUTE_Group_Assign::clearSelectedHeaderIn() {
    NSGroupGrid::hideCursors(inputSection);
}

void MUTE_Group_Assign::clearSelectedHeaderOut() {
    NSGroupGrid::hideCursors(outputSection);
}

QList<CGrid*> MUTE_Group_Assign::grids() const {
    return {inputSection.grid, outputSection.grid};
}

void MUTE_Group_Assign::showCursorAgain(CGrid* grid, int column, int row) {
    if (grid == inputSection.grid && inputSection.channelCursor->cursor() < 0)
        inCursorMoved(column, row);
    else if (grid == outputSection.grid && outputSection.channelCursor->cursor() < 0)
        outCursorMoved(column, row);
}
