/*
 * Builds the Recall Safe page and ties its switches, grids and name fields to the mixer's memory.
 * The constructor lays out the fixed parts; postInitialize needs a memory interface and then adds
 * the row labels, safe switches and name fields and registers the notifiers that refresh them.
 * Bulk buttons act through set_all_onoff for switches and through the grid itself for a column.
 * The cursor signals and the event filter share the remembered column and row of each grid, which
 * keeps header picture and row highlight in step.
 */
#include "RecallSafe.h"

#include "CFrame.h"
#include "CGrid.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CSimpleNotifier.h"
#include "FittedFont.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "MyScrollView.h"
#include "NameEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "TNameObserver.h"
#include "UndoEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <optional>

const QColor RecallSafe::s_colInputCh(102, 204, 255);
const QColor RecallSafe::s_colInputChSel(255, 255, 255);
const QColor RecallSafe::s_colOutputCh(255, 153, 0);
const QColor RecallSafe::s_colOutputChSel(255, 255, 255);
const QColor RecallSafe::s_colNameEdit(255, 255, 255);
const QColor RecallSafe::s_colNameEditBG(0, 0, 0);
const QColor RecallSafe::s_colBGNormal(51, 51, 51);
const QColor RecallSafe::s_colBGSel(0, 204, 0);

namespace {

const QColor kSafeSection(102, 102, 102);
// Zero-based rows 32 to 47, sixteen in all, get no safe switch and no name field when the mixer is
// not a 48 model.
constexpr int kFirstMissing32 = 32;
constexpr int kLastMissing32 = 47;
constexpr int kInputNameLength = 8;
constexpr int kOutputNameLength = 6;
// The bulk buttons are 13 pixels high, so the set row ends at 471 and the clear row starts two
// pixels below it.
constexpr int kBulkSetY = 458;
constexpr int kBulkClearY = 473;

// One bulk button pair above a grid column's field: the suffix goes into the object names and x
// places both buttons. The position in the array is the column number handed to the grid, so the
// entries have to stay in the grid's column order.
struct BulkColumn {
    const char* suffix;
    int x;
};
const BulkColumn kInputBulk[RecallSafe::kInputColumns] = {
    {"all", 168},       {"ha", 191},         {"input_patch", 205}, {"insert_patch", 220},
    {"insert", 234},    {"direct_out", 249}, {"att", 263},         {"eq", 278},
    {"dynamics1", 292}, {"dynamics2", 307},  {"mixon", 321},       {"mixsend", 336},
    {"matrixon", 350},  {"matrixsend", 365}, {"fader", 379},       {"chon", 394}};
const BulkColumn kOutputBulk[RecallSafe::kOutputColumns] = {
    {"all", 168},        {"output_patch", 191}, {"insert_patch", 205}, {"insert", 220},
    {"att", 234},        {"eq", 249},           {"dynamics1", 263},    {"matrixon", 278},
    {"matrixsend", 292}, {"fader", 307},        {"chon", 321},         {"withmixsend", 336}};

// Two upper-case hexadecimal digits, the index prefix of the named addresses: 10 gives "0A" and 47
// gives "2F".
QString hex2(int i) {
    return QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
}

// Cycles through a comma-separated pattern until count entries are written, so "2,1" with a count
// of 5 gives "2,1,2,1,2". A count of 0 gives an empty string.
QString repeated(const QString& pattern, int count) {
    const QStringList parts = pattern.split(QLatin1Char(','));
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << parts.at(k % parts.size());
    return out.join(QLatin1Char(','));
}

CFrame* safeSection(QWidget* parent, const char* name, const QRect& place, int xRnd) {
    auto* frame = new CFrame(parent, name);
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setxRnd(static_cast<uint>(xRnd));
    frame->setyRnd(2);
    frame->setinsideColor(kSafeSection);
    return frame;
}

QLabel* safeCaption(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    // A null image leaves the label without a pixmap; the global caption uses this because its
    // picture is set as a background brush instead.
    if (image)
        label->setPixmap(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    return label;
}

QFrame* plainFrame(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    return frame;
}

COnOffButton* safeButton(QWidget* parent, const QString& name, const QRect& place, const QString& image) {
    auto* b = new COnOffButton(parent, name.toLatin1().constData());
    b->setGeometry(place);
    // Without a focus policy a click on the switch leaves the keyboard focus where it was, in a
    // grid or a name field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    b->setCombinedImage(NS_Utilities::loadPixmap(image));
    b->setnSubImages(3);
    return b;
}

// Fonts differ between desktops: a channel name too wide for its label is drawn smaller.
void setLabelText(QLabel* label, const QString& text) {
    // The indent takes width from the text but not height, so it is subtracted from the width
    // alone. The label's geometry, indent and base font must therefore be set before this is
    // called.
    label->setFont(
        FittedFont::fit(label->font(), text, label->contentsRect().size() - QSize(label->indent(), 0)));
    label->setText(text);
}

// Puts the brush on the widget's own background role for the active, inactive and disabled groups.
// Auto-fill has to be on as well, since a child widget otherwise lets its parent's background show
// through.
void fillBackground(QWidget* widget, const QBrush& brush) {
    QPalette pal = widget->palette();
    pal.setBrush(QPalette::All, widget->backgroundRole(), brush);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

CGrid* safeGrid(QWidget* parent, const char* name, int rows, int columns, const QString& rowLines,
                const QString& columnLines, const QString& disabled) {
    auto* grid = new CGrid(parent, name);
    // The label frame beside the grid is 152 pixels wide, which leaves a gap of two pixels.
    grid->move(154, 0);
    // The horizontal count takes the rows and the vertical count the columns; swapping them would
    // turn the grid on its side.
    grid->setHorCount(rows);
    grid->setVerCount(columns);
    grid->setValueAsBitMask(true);
    grid->setCellWidths(QStringLiteral("27"));
    grid->setCellHeights(QStringLiteral("13"));
    grid->setGridWidths(columnLines);
    grid->setGridHeights(rowLines);
    grid->setCursorThickness(13);
    grid->setCursorLineColor(QColor(192, 241, 167));
    grid->setGridLineColor(QColor(102, 102, 102));
    grid->setBallImg(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_recl_ball_g.png")));
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->setDisabledRects(disabled);
    // The size hint is asked for last, when the counts, cell sizes and line widths have been
    // given.
    grid->resize(grid->sizeHint());
    return grid;
}

} // namespace

RecallSafe::RecallSafe(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    // This has to run first, because the scroll views below take the frames it makes as their
    // parents and contents.
    buildForm();
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setAttribute(attribute);
    // The scroll views and the row backgrounds.
    mInputView = new MyScrollView(mInputFrame);
    mOutputView = new MyScrollView(mOutputFrame);
    for (auto pair :
         {std::make_pair(mInputView, mInputContent), std::make_pair(mOutputView, mOutputContent)}) {
        MyScrollView* view = pair.first;
        view->setLineWidth(0);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(view->parentWidget()->size());
        // setWidget moves the content frame into the view's viewport and makes the view its owner.
        // The label frame and the grid are children of that frame and go along, so they scroll
        // together.
        view->setWidget(pair.second);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // Enter and Leave can reach the filter before postInitialize has made any label, which is why
    // the filter checks the row against the size of the label vector.
    mInputGrid->installEventFilter(this);
    mOutputGrid->installEventFilter(this);
    fillBackground(mInputContent, kSafeSection);
    fillBackground(mOutputFrame, kSafeSection);
    const QBrush rows(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_recl_bak_input_row_headings.png")));
    fillBackground(mInputLabelsFrame, rows);
    fillBackground(mOutputLabelsFrame, rows);
}

RecallSafe::~RecallSafe() = default;

// Everything is placed by absolute geometry inside a background of fixed size, and the layout
// holds nothing but that background. Moving a section means changing its rectangle and those of
// the captions above it.
void RecallSafe::buildForm() {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RecallSafe"));
    setWindowTitle(QStringLiteral("Recall Safe Editor"));
    resize(985, 584);
    setMinimumSize(985, 580);
    QFont f = font();
    f.setFamily(QStringLiteral("Dewarden Dot Font 1"));
    setFont(f);
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    mBackground = plainFrame(this, "background", QRect(0, 0, 985, 580));
    mBackground->setFixedSize(985, 580);
    gridLayout->addWidget(mBackground, 0, 0);

    safeCaption(mBackground, "pixmapLabelInput", QRect(1, 49, 316, 15),
                ":/img/k9rx_recl_input_txt_input_safe.png");
    safeCaption(mBackground, "pixmapLabelOutput", QRect(438, 49, 273, 15),
                ":/img/k9rx_recl_input_txt_output_safe.png");
    QLabel* global = safeCaption(mBackground, "pixmapLabelGlobal", QRect(818, 49, 150, 15), nullptr);
    fillBackground(global, QBrush(NS_Utilities::loadPixmap(
                               QStringLiteral(":/img/k9rx_recl_other_txt_global_recall_safe.png"))));
    mFrameInput = safeSection(mBackground, "frameInput", QRect(1, 64, 430, 493), 2);
    mFrameOutput = safeSection(mBackground, "frameOutput", QRect(438, 64, 373, 493), 3);
    mFrameGlobal = safeSection(mBackground, "frameGlobal", QRect(818, 64, 166, 493), 3);

    // Input section.
    mInputHeader = new CPixmapSwitcher(mFrameInput, "pswInputParams");
    mInputHeader->setGeometry(133, 10, 274, 74);
    mInputHeader->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_recl_input_bak_header.png")));
    // One picture more than there are columns: picture 0 is shown while the pointer is outside the
    // grid, and column c shows picture c + 1, up to 16 for the last one.
    mInputHeader->setnSubImages(17);
    mInputFrame = plainFrame(mFrameInput, "input_frame", QRect(8, 86, 417, 368));
    // The content is 866 pixels high in a frame of 368, so most input rows are reached by
    // scrolling.
    mInputContent = plainFrame(mInputFrame, "input_frame_2", QRect(0, 0, 416, 866));
    mInputLabelsFrame = plainFrame(mInputContent, "input_labels_frame", QRect(0, 0, 152, 866));
    mInputGrid = safeGrid(mInputContent, "input_safe_cGrid", kInputRows, kInputColumns,
                          repeated(QStringLiteral("2,2,2,4"), kInputRows),
                          repeated(QStringLiteral("2,1"), kInputColumns), QStringLiteral("(3, 48, 3, 8)"));
    safeCaption(mFrameInput, "pixmapLabelInputAll", QRect(8, 458, 121, 28),
                ":/img/k9rx_recl_input_bak_lower.png");

    // Output section.
    mOutputHeader = new CPixmapSwitcher(mFrameOutput, "pswOutputParams");
    mOutputHeader->setGeometry(133, 10, 216, 74);
    mOutputHeader->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_recl_output_bak_header.png")));
    mOutputHeader->setnSubImages(13);
    mOutputFrame = plainFrame(mFrameOutput, "output_frame", QRect(8, 86, 360, 368));
    mOutputContent = plainFrame(mOutputFrame, "output_frame_2", QRect(0, 0, 360, 415));
    mOutputLabelsFrame = plainFrame(mOutputContent, "output_labels_frame", QRect(0, 0, 152, 415));
    mOutputLabelsFrame->setMinimumSize(152, 415);
    // Read as column, row, width and height, the first disabled rectangle covers matrixon and
    // matrixsend in rows 16 to 23, the matrix outputs. The second covers withmixsend in rows 24 to
    // 26, the stereo and mono outputs.
    mOutputGrid = safeGrid(mOutputContent, "output_safe_cGrid", kOutputRows, kOutputColumns,
                           repeated(QStringLiteral("2,2,2,4"), kOutputRows),
                           repeated(QStringLiteral("2,1"), kOutputColumns),
                           QStringLiteral("(7, 16, 2, 8);(11, 24, 1, 3)"));
    safeCaption(mFrameOutput, "pixmapLabel1", QRect(8, 458, 121, 28), ":/img/k9rx_recl_output_bak_lower.png");

    // Global section.
    struct Global {
        // One switch of the upper global group; image is the part of the picture's file name that
        // differs, and address is the memory parameter the switch is bound to.
        const char* name;
        QRect place;
        const char* image;
        const char* address;
    };
    const Global patches[] = {
        {"input_patch", QRect(26, 88, 55, 21), "input_patch", "00kSetupRecallSafeInputPatch/kRecallSafeOn"},
        {"input_name", QRect(86, 88, 55, 21), "input_name", "00kSetupRecallSafeInputName/kRecallSafeOn"},
        {"output_patch", QRect(26, 112, 55, 21), "output_patch",
         "00kSetupRecallSafeOutputPatch/kRecallSafeOn"},
        {"output_name", QRect(86, 112, 55, 21), "output_name", "00kSetupRecallSafeOutputName/kRecallSafeOn"}};
    for (const Global& g : patches) {
        COnOffButton* b =
            safeButton(mFrameGlobal, QString::fromLatin1(g.name), g.place,
                       QStringLiteral(":/img/k9rx_recl_btn_%1.png").arg(QString::fromLatin1(g.image)));
        b->setNamedAddress(QString::fromLatin1(g.address));
        mGlobalButtons.push_back(b);
    }
    // Collected apart from mGlobalButtons because the loop works row by row, while the final list
    // holds the four patch and name switches, then the DCA "all" switches, then the racks.
    std::vector<COnOffButton*> dcaAll, racks;
    for (int n = 1; n <= kDCAs; ++n) {
        // Rows are 24 pixels apart and n counts from 1 while addresses count from 0: n = 3 gives y
        // = 253 and the address prefix "02".
        const int y = 205 + 24 * (n - 1);
        COnOffButton* all = safeButton(mFrameGlobal, QStringLiteral("dca_%1_all").arg(n),
                                       QRect(18, y, 21, 21), QStringLiteral(":/img/k9rx_recl_btn_all_1.png"));
        all->setFixedSize(21, 21);
        all->setNamedAddress(hex2(n - 1) + QStringLiteral("kSetupRecallSafeDCAAll/kRecallSafeOn"));
        dcaAll.push_back(all);
        COnOffButton* level =
            safeButton(mFrameGlobal, QStringLiteral("dca_%1_level_on").arg(n), QRect(43, y, 55, 21),
                       QStringLiteral(":/img/k9rx_recl_btn_level_on.png"));
        level->setNamedAddress(hex2(n - 1) + QStringLiteral("kSetupRecallSafeDCA/kRecallSafeOn"));
        // The level switches go into a list of their own, because the global "set all" button
        // leaves them out and only "clear all" adds them.
        mDCALevel.push_back(level);
        COnOffButton* rack = safeButton(mFrameGlobal, QStringLiteral("rack_%1").arg(n), QRect(105, y, 55, 21),
                                        QStringLiteral(":/img/k9rx_recl_btn_rack%1.png").arg(n));
        rack->setFixedSize(55, 21);
        rack->setNamedAddress(hex2(n - 1) + QStringLiteral("kSetupRecallSafeRack/kRecallSafeOn"));
        racks.push_back(rack);
    }
    mGlobalButtons.insert(mGlobalButtons.end(), dcaAll.begin(), dcaAll.end());
    mGlobalButtons.insert(mGlobalButtons.end(), racks.begin(), racks.end());
    auto* line = new QFrame(mFrameGlobal);
    line->setObjectName(QStringLiteral("lineGlobalRecallSafe"));
    line->setGeometry(9, 160, 148, 1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QLabel* header = safeCaption(mFrameGlobal, "pixmapLabelDCARack", QRect(44, 188, 103, 9),
                                 ":/img/k9rx_recl_other_txt_header.png");
    header->setMaximumSize(103, 9);
    safeCaption(mFrameGlobal, "pixmapLabelDCARackNo", QRect(3, 205, 14, 189),
                ":/img/k9rx_recl_other_txt_1_8.png");
    safeCaption(mFrameGlobal, "pixmapLabelGlobalRecallSafeAll", QRect(7, 458, 56, 28),
                ":/img/k9rx_recl_other_bak_lower.png");
    // The bulk buttons are children of the three section frames, so those have to exist by now.
    buildBulkButtons();
}

// Searches the whole tree below this widget by object name, such as "input_set_all_eq", and gives
// null when no such button exists.
COnOffButton* RecallSafe::bulkButton(const QString& name) const {
    return findChild<COnOffButton*>(name);
}

void RecallSafe::buildBulkButtons() {
    // A bulk button triggers an action and holds no value: it is not checkable, so it does not
    // stay pressed, and its own undo recording is off.
    auto make = [](QWidget* parent, const QString& name, int x, bool set) {
        auto* b = safeButton(parent, name, QRect(x, set ? kBulkSetY : kBulkClearY, 13, 13),
                             set ? QStringLiteral(":/img/k9rx_recl_btn_set_all.png")
                                 : QStringLiteral(":/img/k9rx_recl_btn_all.png"));
        b->setFixedSize(13, 13);
        b->setCheckable(false);
        b->setUndoEnable(false);
        return b;
    };
    // The first pass makes the upper row of buttons that set, the second the lower row that
    // clears; the verb keeps their object names apart.
    for (bool set : {true, false}) {
        const QString verb = set ? QStringLiteral("set") : QStringLiteral("clr");
        COnOffButton* other = make(mFrameGlobal, QStringLiteral("other_%1_all").arg(verb), 67, set);
        // The list is read at the click, not now, because mGlobal is filled later by buildRows. It
        // is copied, so adding the level switches leaves the member unchanged.
        connect(other, &QAbstractButton::clicked, this, [this, set] {
            // LEVEL/ON goes off with the others and comes back with them on one Undo.
            std::vector<COnOffButton*> buttons = mGlobal;
            if (!set)
                buttons.insert(buttons.end(), mDCALevel.begin(), mDCALevel.end());
            set_all_onoff(buttons, set, true);
        });
        COnOffButton* inSafe =
            make(mFrameInput, QStringLiteral("input_%1_all_ch_safe_onoff").arg(verb), 140, set);
        connect(inSafe, &QAbstractButton::clicked, this,
                [this, set] { set_all_onoff(mInputSafes, set, true); });
        COnOffButton* outSafe =
            make(mFrameOutput, QStringLiteral("output_%1_all_ch_safe_onoff").arg(verb), 140, set);
        connect(outSafe, &QAbstractButton::clicked, this,
                [this, set] { set_all_onoff(mOutputSafes, set, true); });
        for (int c = 0; c < kInputColumns; ++c) {
            COnOffButton* b =
                make(mFrameInput,
                     QStringLiteral("input_%1_all_%2").arg(verb, QString::fromLatin1(kInputBulk[c].suffix)),
                     kInputBulk[c].x, set);
            // The column and the direction are captured by value, as the loop variables are gone
            // when the click comes. Column 7 of the input grid, for instance, is "eq".
            connect(b, &QAbstractButton::clicked, this,
                    [this, c, set] { mInputGrid->setAllChannelsForField(c, set); });
        }
        for (int c = 0; c < kOutputColumns; ++c) {
            COnOffButton* b =
                make(mFrameOutput,
                     QStringLiteral("output_%1_all_%2").arg(verb, QString::fromLatin1(kOutputBulk[c].suffix)),
                     kOutputBulk[c].x, set);
            connect(b, &QAbstractButton::clicked, this,
                    [this, c, set] { mOutputGrid->setAllChannelsForField(c, set); });
        }
    }
}

// ---- texts and addresses ----

QString RecallSafe::outputChannelNumberString(int i) {
    // The number is padded to two places so that the names line up: 0 gives "MIX 1" and 9 gives
    // "MIX10".
    if (i >= 0 && i < 16)
        return QString::asprintf("MIX%2d", i + 1);
    // Matrix rows start at 16 and are numbered from 1, so 16 gives "MATRIX1" and 23 gives
    // "MATRIX8".
    if (i >= 16 && i < 24)
        return QString::asprintf("MATRIX%d", i - 15);
    // The index into this table is i - 24, so kOutputRows must not go beyond 27 without a further
    // name here.
    static const char* const kStereoNames[] = {"ST L", "ST R", "MONO(C)"};
    if (i >= 24 && i < kOutputRows)
        return QString::fromLatin1(kStereoNames[i - 24]);
    return QString();
}

// The index starts again at 0 in each group of outputs: row 17 gives
// "01kSetupRecallSafeMatrix/kRecallSafeOn" and row 26 gives
// "02kSetupRecallSafeStereo/kRecallSafeOn". A row outside the range gives an empty string.
QString RecallSafe::outputNamedAddressForIndex(int i) {
    if (i >= 0 && i < 16)
        return hex2(i) + QStringLiteral("kSetupRecallSafeMix/kRecallSafeOn");
    if (i >= 16 && i < 24)
        return hex2(i - 16) + QStringLiteral("kSetupRecallSafeMatrix/kRecallSafeOn");
    if (i >= 24 && i < kOutputRows)
        return hex2(i - 24) + QStringLiteral("kSetupRecallSafeStereo/kRecallSafeOn");
    return QString();
}

// Asks the mixer for the channel's display text, which depends on the pair mode read just before.
// The labels therefore go stale when that mode changes, and slotPairModeChange asks again for each
// of them. Without a memory interface the text is empty.
QString RecallSafe::inputChannelNumberString(int i) const {
    IMemAPI* memAPI = memapi();
    if (!memAPI)
        return QString();
    const int pair =
        memAPI->MAPI_getIndParam(elem::kSetupPairMode, param::kSetupPairMode::kPairMode, 0, false, nullptr);
    QString text;
    memAPI->MAPI_getDisplayStringForValue(0, 23, &text, nullptr, i, pair == 1 ? 1 : 0, 0, 0);
    return text;
}

// ---- set-up ----

void RecallSafe::postInitialize(int) {
    IMemAPI* memAPI = memapi();
    // A call without memory returns before the flag is set, so a later call can still do the work.
    // Once it is done, further calls stop here; otherwise rows and notifiers would be made twice.
    if (!memAPI || mPostInitialized)
        return;
    mPostInitialized = true;
    mInputGrid->setNamedAddress(QStringLiteral("FEkSetupRecallSafeIn/kRecallSafeMode"));
    mInputGrid->setOrientation(CGrid::ChannelsDown);
    // The list after the colon has 16 entries, as many as the input grid has columns; the output
    // grid's list below has 12 for the same reason.
    mInputGrid->setBitOrder(QStringLiteral("0,55:0,11,13,15,14,16,12,1,2,3,7,6,9,8,4,5"));
    // The three parts follow the order of the rows: mix, matrix, then stereo, as in
    // outputNamedAddressForIndex.
    mOutputGrid->setNamedAddress(
        QStringLiteral("FEkSetupRecallSafeMix/kRecallSafeMode;08FEkSetupRecallSafeMatrix/"
                       "kRecallSafeMode;03FEkSetupRecallSafeStereo/kRecallSafeMode"));
    mOutputGrid->setOrientation(CGrid::ChannelsDown);
    mOutputGrid->setBitOrder(QStringLiteral("0,35:0,17,15,14,12,1,2,9,8,4,5,10"));
    // Loaded once and shared by the safe switches of both sections; buildRows uses it, so this
    // line has to come before that call.
    mSafeImage = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_recl_btn_on.png"));
    buildRows();
    connect(mInputGrid, &CGrid::cursorMoved, this, &RecallSafe::inputCursorMoved);
    connect(mOutputGrid, &CGrid::cursorMoved, this, &RecallSafe::outputCursorMoved);
    connect(mInputGrid, &CGrid::kbCursorMoved, this, &RecallSafe::inputGridKbCursorMoved);
    connect(mOutputGrid, &CGrid::kbCursorMoved, this, &RecallSafe::outputGridKbCursorMoved);
    IMemAPIxtnd* xtnd = memAPI->MAPI_xtndInterface(nullptr);
    // Without the extended interface the mixer counts as a 48 model and nothing more is disabled,
    // the same choice buildRows makes for the switches and names.
    if (xtnd && !xtnd->MAPI_is48Model(nullptr))
        mInputGrid->setDisabledRects(QStringLiteral("(0, 32, 12, 16)"));
    CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSetupPairMode/kPairMode"), -1,
                            SLOT(slotPairModeChange()));
    // Labels are made for the full run of rows, even those without a switch or name, so that a
    // label's index in the vector equals its grid row. The highlight code relies on this.
    for (int i = 0; i < kInputRows; ++i) {
        auto* label = new QLabel(mInputLabelsFrame);
        label->setObjectName(QStringLiteral("input_ch_%1").arg(i + 1));
        label->setGeometry(0, rowTop(i), 56, 13);
        label->setIndent(2);
        QFont f = font();
        f.setFamily(QStringLiteral("Dewarden Dot Font 3"));
        label->setFont(f);
        setLabelText(label, inputChannelNumberString(i));
        paintLabel(label, true, false);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        label->show();
        mInputLabels.push_back(label);
    }
    // Each row has its own notifier, but they share one slot, and that slot refreshes the whole
    // grid.
    for (int i = 0; i < kInputRows; ++i)
        CSimpleNotifier::Create(*memAPI, this, hex2(i) + QStringLiteral("kSetupRecallSafeIn/kRecallSafeMode"),
                                -1, SLOT(updateInputGrid(int)));
    const std::pair<const char*, int> outputs[] = {
        {"kSetupRecallSafeMix", 16}, {"kSetupRecallSafeMatrix", 8}, {"kSetupRecallSafeStereo", 3}};
    for (const auto& out : outputs)
        for (int i = 0; i < out.second; ++i)
            CSimpleNotifier::Create(
                *memAPI, this, hex2(i) + QString::fromLatin1(out.first) + QStringLiteral("/kRecallSafeMode"),
                -1, SLOT(updateOutputGrid(int)));
    // Switched on last, after the addresses, bit orders, labels and notifiers are in place.
    mInputGrid->setAutoUpdates(true);
    mOutputGrid->setAutoUpdates(true);
}

void RecallSafe::buildRows() {
    IMemAPIxtnd* xtnd = memapi() ? memapi()->MAPI_xtndInterface(nullptr) : nullptr;
    const bool wide = !xtnd || xtnd->MAPI_is48Model(nullptr);
    // True for rows 32 to 47 on a mixer that is not a 48 model; row 48 and those after it exist on
    // both kinds.
    auto missing = [wide](int i) { return !wide && i >= kFirstMissing32 && i <= kLastMissing32; };
    auto makeSafe = [this](QWidget* frame, int i, const QString& address) {
        auto* b =
            new COnOffButton(frame, QStringLiteral("chsafe_onoff_%1").arg(i + 1).toLatin1().constData());
        // The switch fills the right edge of the 152-pixel label frame, from 132 on; the channel
        // label takes 0 to 56 and the name field starts at 57.
        b->setGeometry(132, rowTop(i), 20, 13);
        b->setFixedSize(20, 13);
        b->setFocusPolicy(Qt::NoFocus);
        b->setText(QString());
        b->setCombinedImage(mSafeImage);
        b->setnSubImages(3);
        b->setNamedAddress(address);
        b->show();
        return b;
    };
    auto makeName = [this](QWidget* frame, MyScrollView* view, int i, int length, const QString& address) {
        auto* edit = new CNameEditor(frame, QStringLiteral("name_edit_%1").arg(i + 1).toLatin1().constData());
        edit->setGeometry(57, rowTop(i), 64, 13);
        QFont f = font();
        f.setFamily(QStringLiteral("Dewarden Dot Font 3"));
        edit->setFont(f);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::All, QPalette::Text, s_colNameEdit);
        pal.setColor(QPalette::All, QPalette::Base, s_colNameEditBG);
        edit->setPalette(pal);
        edit->setFrame(false);
        edit->setFocusPolicy(Qt::StrongFocus);
        edit->setMaxLength(length);
        edit->installEventFilter(this);
        // Qt runs the filter installed last before the earlier ones, so this one sees an event
        // ahead of the page's own eventFilter.
        edit->installEventFilter(new NameEditorEventFilter(view));
        TNameObserver::CreateAndConnect(edit, address, true, 2, false);
        edit->show();
    };
    // Missing rows are skipped here, so the index in mInputSafes is not the row: on the smaller
    // mixer entry 32 belongs to row 48. Code that needs the row has to account for that gap.
    for (int i = 0; i < kInputRows; ++i)
        if (!missing(i))
            mInputSafes.push_back(
                makeSafe(mInputLabelsFrame, i, hex2(i) + QStringLiteral("kSetupRecallSafeIn/kRecallSafeOn")));
    // Names are made from the top down because Qt's default Tab order follows the order of
    // creation.
    for (int i = 0; i < kInputRows; ++i)
        if (!missing(i))
            makeName(mInputLabelsFrame, mInputView, i, kInputNameLength,
                     hex2(i) + QStringLiteral("kNameInputChannel/kNameShort1"));
    // As with the safe switches, the address index starts again in each group: row 25 gives
    // "01kNameStereoOutModule/kNameShort1".
    for (int i = 0; i < kOutputRows; ++i) {
        QString address;
        if (i < 16)
            address = hex2(i) + QStringLiteral("kNameMixModule/kNameShort1");
        else if (i < 24)
            address = hex2(i - 16) + QStringLiteral("kNameMatrixModule/kNameShort1");
        else
            address = hex2(i - 24) + QStringLiteral("kNameStereoOutModule/kNameShort1");
        makeName(mOutputLabelsFrame, mOutputView, i, kOutputNameLength, address);
    }
    for (int i = 0; i < kOutputRows; ++i)
        mOutputSafes.push_back(makeSafe(mOutputLabelsFrame, i, outputNamedAddressForIndex(i)));
    for (int i = 0; i < kOutputRows; ++i) {
        auto* label = new QLabel(mOutputLabelsFrame);
        label->setObjectName(QStringLiteral("output_ch_%1").arg(i + 1));
        label->setGeometry(0, rowTop(i), 56, 13);
        label->setIndent(2);
        QFont f = font();
        f.setFamily(QStringLiteral("Dewarden Dot Font 3"));
        label->setFont(f);
        setLabelText(label, outputChannelNumberString(i));
        paintLabel(label, false, false);
        label->show();
        mOutputLabels.push_back(label);
    }
    // From here on the global bulk buttons have switches to work on; until now mGlobal was not
    // filled.
    mGlobal = mGlobalButtons;
}

// ---- bulk ----

void RecallSafe::set_all_onoff(const std::vector<COnOffButton*>& buttons, bool set, bool recordUndo) {
    // The switches and what their rules write beside them are one undo step.
    std::optional<UndoEdit> edit;
    // The edit is made only on request and lives until the function returns, so it spans the whole
    // loop below.
    if (recordUndo)
        edit.emplace(memapi());
    for (COnOffButton* b : buttons)
        b->setChecked(set);
}

// ---- cursor and highlight ----

void RecallSafe::paintLabel(QLabel* label, bool input, bool highlighted) {
    QPalette pal = label->palette();
    // Input and output differ in text colour only while not highlighted; the two highlighted
    // colours are both white, on a green background instead of grey.
    const QColor text =
        highlighted ? (input ? s_colInputChSel : s_colOutputChSel) : (input ? s_colInputCh : s_colOutputCh);
    pal.setColor(QPalette::All, label->foregroundRole(), text);
    pal.setColor(QPalette::All, label->backgroundRole(), highlighted ? s_colBGSel : s_colBGNormal);
    label->setPalette(pal);
    label->setAutoFillBackground(true);
}

void RecallSafe::cursorMoved(bool input, int column, int row) {
    // References, so that the assignments below write back to the members of the grid concerned.
    int& last = input ? mLastInputColumn : mLastOutputColumn;
    int& highlighted = input ? mInputRow : mOutputRow;
    const std::vector<QLabel*>& labels = input ? mInputLabels : mOutputLabels;
    // The header changes only with the column, so moving up or down within a column does not touch
    // it.
    if (column != last) {
        (input ? mInputHeader : mOutputHeader)->setCurrentImage(column + 1);
        last = column;
    }
    if (row == highlighted)
        return;
    // The old row is repainted first. If the new row lies outside the labels, nothing is
    // highlighted but the old row stays remembered, and the Enter branch of eventFilter paints it
    // again.
    if (highlighted >= 0 && highlighted < int(labels.size()))
        paintLabel(labels[size_t(highlighted)], input, false);
    if (row >= 0 && row < int(labels.size())) {
        paintLabel(labels[size_t(row)], input, true);
        highlighted = row;
    }
}

void RecallSafe::inputCursorMoved(int column, int row) {
    cursorMoved(true, column, row);
}

void RecallSafe::outputCursorMoved(int column, int row) {
    cursorMoved(false, column, row);
}

bool RecallSafe::eventFilter(QObject* watched, QEvent* event) {
    // False for the output grid and for name fields alike; the test that follows tells those two
    // apart.
    const bool input = watched == mInputGrid;
    if (input || watched == mOutputGrid) {
        const std::vector<QLabel*>& labels = input ? mInputLabels : mOutputLabels;
        CPixmapSwitcher* header = input ? mInputHeader : mOutputHeader;
        if (event->type() == QEvent::Enter) {
            // Leave clears the pictures but not the remembered column and row, so the last
            // position can be shown again here.
            header->setCurrentImage((input ? mLastInputColumn : mLastOutputColumn) + 1);
            const int row = input ? mInputRow : mOutputRow;
            if (row >= 0 && row < int(labels.size()))
                paintLabel(labels[size_t(row)], input, true);
            // The grid under the pointer takes the arrow keys while this page is in the active window.
            if (isActiveWindow())
                static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
        } else if (event->type() == QEvent::Leave) {
            header->setCurrentImage(0);
            // Clearing the full set saves having to know which row was lit, and mInputRow and
            // mOutputRow keep their values for the next Enter.
            for (QLabel* label : labels)
                paintLabel(label, input, false);
        }
    } else if (event->type() == QEvent::Drop) {
        // Besides the grids, the name fields have this filter installed; one that receives dropped
        // text also takes the focus.
        if (auto* edit = qobject_cast<CNameEditor*>(watched))
            edit->setFocus(Qt::OtherFocusReason);
    }
    // The base class returns false, so the widget still handles the event itself after this.
    return QWidget::eventFilter(watched, event);
}

void RecallSafe::gridKbCursorMoved(CGrid* grid, QScrollArea* view, int column, int row) {
    if (!grid || !view)
        return;
    QRect cell;
    grid->index2PixelRect(QPoint(column, row), cell);
    // mapTo needs the content frame to be an ancestor of the grid, which holds because the grid
    // was created as its child.
    const QPoint at = grid->mapTo(view->widget(), cell.topLeft());
    // The cell's size is passed as the margin around its top-left corner, which brings the whole
    // cell into view. With a view 368 high at the top and a cell 13 high at y = 400, the view
    // scrolls to 45 and shows everything down to 413.
    view->ensureVisible(at.x(), at.y(), cell.width(), cell.height());
}

// Only the kbCursorMoved signal scrolls the view; cursorMoved changes the header and the highlight
// and leaves the scroll position alone.
void RecallSafe::inputGridKbCursorMoved(int column, int row) {
    gridKbCursorMoved(mInputGrid, mInputView, column, row);
}

void RecallSafe::outputGridKbCursorMoved(int column, int row) {
    gridKbCursorMoved(mOutputGrid, mOutputView, column, row);
}

void RecallSafe::slotPairModeChange() {
    // Only the texts change with the pair mode, so rows, addresses and highlight stay;
    // setLabelText also fits the font to the new text.
    for (size_t i = 0; i < mInputLabels.size(); ++i)
        setLabelText(mInputLabels[i], inputChannelNumberString(int(i)));
}

void RecallSafe::updateInputGrid(int) {
    // Counts the notices for both grids together, not the paints: update merely schedules one, and
    // Qt merges several requests made before the next paint.
    ++mGridRepaints;
    mInputGrid->clearBG();
    mInputGrid->update();
}

// Serves mix, matrix and stereo rows alike, since the three groups share one grid; the value in
// the notice is not used.
void RecallSafe::updateOutputGrid(int) {
    ++mGridRepaints;
    mOutputGrid->clearBG();
    mOutputGrid->update();
}
