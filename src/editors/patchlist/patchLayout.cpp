/*
 * Builds the rows of the patch list one at a time, when the grid layout calls createWidget. The
 * kind picks an input or an output row; newInputRow and newOutputRow make the bare widgets, and
 * createInputRow and createOutputRow add the address or the label text and search. These two also
 * move the shared position, which puts extra gaps between rows on top of the grid's own spacing.
 * The finished row goes out through a signal, and the page finds its parts by object name, so
 * those names must stay the same on both sides.
 */
#include "patchLayout.h"

#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "IMemAPI.h"
#include "PatchCommonFunctions.h"
#include "PixmapUtilities.h"

#include <QFont>
#include <QFrame>
#include <QPalette>

namespace {

const QColor kListLabelBackground(51, 51, 51);
const QColor kListInputLabelText(102, 204, 255);
const QColor kListOutputLabelText(255, 153, 0);
const char* const kListFontFamily = "Dewarden Dot Font 3";
constexpr int kListFontPoints = 8;
// An input row fills its 139 pixels: label from 1 to 35, editor from 36 to 87, pop-up from 95 to
// 139. An output row likewise ends at 113 + 44 = 157, so a changed width must be carried into the
// row width.
constexpr int kInputLabelWidth = 34;
constexpr int kOutputLabelWidth = 52;
constexpr int kListLabelLeft = 1;
constexpr int kListEditorWidth = 51;
constexpr int kInputEditorLeft = 36;
constexpr int kOutputEditorLeft = 55;
constexpr int kListPopupWidth = 44;
constexpr int kInputPopupLeft = 95;
constexpr int kOutputPopupLeft = 113;
constexpr int kPopupColumns = 8;
const QSize kPopupCell(55, 16);
constexpr int kInputPortTable = 153;
constexpr int kOutputPortTable = 154;
constexpr int kRowsPerBlock = 4;
constexpr int kBlockGap = 2;
// After row 32 of the 32-channel model: to the third column, one row pitch above the top.
constexpr int kThirdColumnStep = 143;
// Row height 13 plus the row gap of 2 that the page passes to createGroup; it has to follow both.
constexpr int kRowPitch = 15;
// Between the stereo bus and the monitor buses.
constexpr int kMonitorGap = 17;
const char* const kInputPatchParameter = "kPatchInInput/kPatchIn";
const char* const kGrouping48 = "1;48;8;48;16";
const char* const kGrouping32 = "1;32;8;48;16";

void paintListWidget(QWidget& widget, const QColor& text, const QColor& background) {
    QPalette pal = widget.palette();
    pal.setBrush(QPalette::All, widget.backgroundRole(), QBrush(background));
    pal.setBrush(QPalette::All, widget.foregroundRole(), QBrush(text));
    widget.setPalette(pal);
    // Without auto fill Qt would not paint the background brush of a child widget.
    widget.setAutoFillBackground(true);
}

QFrame* newRowFrame(QWidget* parent, const char* name, const QPoint& at, int width, const char* image) {
    auto* row = new QFrame(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setGeometry(at.x(), at.y(), width, patchLayout::kRowHeight);
    row->setFrameShape(QFrame::NoFrame);
    row->setFrameShadow(QFrame::Plain);
    row->setLineWidth(0);
    QPalette pal = row->palette();
    pal.setBrush(QPalette::All, row->backgroundRole(),
                 QBrush(NS_Utilities::loadPixmap(QString::fromLatin1(image))));
    row->setPalette(pal);
    row->setAutoFillBackground(true);
    QFont font(QString::fromLatin1(kListFontFamily));
    font.setPointSize(kListFontPoints);
    // Child widgets without a font of their own inherit this one, and the page resets its input
    // labels to it before fitting them.
    row->setFont(font);
    return row;
}

CLabelDisplay* newRowLabel(QWidget* row, const char* name, int width, const QColor& text) {
    auto* label = new CLabelDisplay(row, nullptr);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(kListLabelLeft, 0, width, patchLayout::kRowHeight);
    paintListWidget(*label, text, kListLabelBackground);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

CNameEditor* newRowEditor(QWidget* row, const char* name, int left, Qt::FocusPolicy focus) {
    auto* editor = new CNameEditor(row, nullptr);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setGeometry(left, 0, kListEditorWidth, patchLayout::kRowHeight);
    paintListWidget(*editor, Qt::white, Qt::black);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editor->setMaxLength(patchLayout::kFormNameLength);
    editor->setFocusPolicy(focus);
    return editor;
}

CPopup* newRowPopup(QWidget* row, const char* name, int left, int table) {
    auto* popup = new CPopup(row, nullptr);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setGeometry(left, 0, kListPopupWidth, patchLayout::kRowHeight);
    popup->setButtonTextColor(Qt::white);
    popup->setBackgroundColor(Qt::black);
    popup->setTableId(table);
    popup->setColumnsCount(kPopupColumns);
    popup->setLabelSize(kPopupCell);
    return popup;
}

} // namespace

patchLayout::patchLayout(QObject* parent, IMemAPI* memAPI) : CGridLayout(parent), mMemAPI(memAPI) {}

bool patchLayout::is32ChannelModel(IMemAPI* memAPI) {
    IMemAPIxtnd* extended = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    return extended && !extended->MAPI_is48Model(nullptr);
}

// Channels count from 0. Row 33 is channel 32 on the 48-channel model; on the 32-channel model the
// shift of 16 moves it to 48.
int patchLayout::inputChannelOfRow(int row, bool model32) {
    return row - 1 + (model32 && row > kLastMonoRow32 ? NSPatchCommon::kStereoShiftOn32 : 0);
}

QFrame* patchLayout::newInputRow(QWidget* frame, const QPoint& at) {
    QFrame* base = newRowFrame(frame, "baseFrameIn", at, kInputRowWidth, ":/img/k9rx_ptch_in_base.png");
    newRowLabel(base, "chDisplay", kInputLabelWidth, kListInputLabelText);
    newRowEditor(base, "nameEditor", kInputEditorLeft, Qt::StrongFocus);
    newRowPopup(base, "busPopup", kInputPopupLeft, kInputPortTable);
    return base;
}

QFrame* patchLayout::newOutputRow(QWidget* frame, const QPoint& at, bool withName) {
    QFrame* base = newRowFrame(frame, "baseFrameOut", at, kOutputRowWidth, ":/img/k9rx_ptch_out_base.png");
    newRowLabel(base, "chDisplayOut", kOutputLabelWidth, kListOutputLabelText);
    if (withName)
        newRowEditor(base, "chNameOut", kOutputEditorLeft, Qt::StrongFocus);
    CPopup* popup = newRowPopup(base, "busPopupOut", kOutputPopupLeft, kOutputPortTable);
    // A bus can feed several ports at once, while an input has one source.
    popup->setExtSelectionsEnabled(true);
    return base;
}

QWidget* patchLayout::createWidget(QWidget* frame, QPoint& position, int row, int kind) {
    return kind >= kOutputKind ? createOutputRow(frame, position, row) : createInputRow(frame, position, row);
}

// Binds the pop-up by address: row 40 of the 32-channel model is channel 55, which is 37 in
// hexadecimal, so the address is 37kPatchInInput/kPatchIn. The label gets no text and the name no
// binding here; the page adds both.
QWidget* patchLayout::createInputRow(QWidget* frame, QPoint& position, int row) {
    const bool model32 = is32ChannelModel(mMemAPI);
    QFrame* base = newInputRow(frame, position);
    auto* popup = base->findChild<CPopup*>(QStringLiteral("busPopup"));
    popup->setGroupOverride(QString::fromLatin1(model32 ? kGrouping32 : kGrouping48));
    const int channel = inputChannelOfRow(row, model32);
    popup->setNamedAddress(QStringLiteral("%1%2")
                               .arg(channel, 2, 16, QLatin1Char('0'))
                               .arg(QString::fromLatin1(kInputPatchParameter)));

    if (row % kRowsPerBlock == 0)
        position.ry() += kBlockGap;
    // Comes after the block gap and replaces it for row 32: y becomes -15, so that the row step of
    // 15 that follows brings row 33 to 0, the top of the third column.
    if (model32 && row == kLastMonoRow32) {
        position.rx() += kThirdColumnStep;
        position.setY(-kRowPitch);
    }
    emit inPatchCreated(base);
    return base;
}

// Makes a row with its label text and a search that has no rules or channel yet; the page's
// postInitialize supplies them. Rows 4, 8, 12, 20 and 24 add a gap of 2 and row 27 adds 17, while
// rows 16 and 28 add nothing.
QWidget* patchLayout::createOutputRow(QWidget* frame, QPoint& position, int row) {
    const bool monitor = row > kLastNamedOutputRow;
    QFrame* base = newOutputRow(frame, position, true);
    auto* label = base->findChild<CLabelDisplay*>(QStringLiteral("chDisplayOut"));
    if (monitor)
        paintListWidget(*label, Qt::white, kListLabelBackground);
    label->setText(NSPatchCommon::setChannelLabel(nullptr, false, static_cast<signed char>(row), false));
    // Takes the monitor names out of the tab order and stops a click from starting an edit.
    if (monitor)
        base->findChild<CNameEditor*>(QStringLiteral("chNameOut"))->setFocusPolicy(Qt::NoFocus);
    auto* popup = base->findChild<CPopup*>(QStringLiteral("busPopupOut"));
    // A child of the row, because the page looks for it there by its object name.
    auto* search = new CSearchablePopup(base);
    search->setObjectName(QStringLiteral("searchablePopup"));
    search->setPopup(popup, false);

    // Blocks of four, but not where the column ends or the stereo bus gives way to the monitors.
    if (row % kRowsPerBlock == 0 && row != kOutputRowsPerColumn && row < kLastNamedOutputRow)
        position.ry() += kBlockGap;
    if (row == kLastNamedOutputRow)
        position.ry() += kMonitorGap;
    emit outPatchCreated(base);
    return base;
}
