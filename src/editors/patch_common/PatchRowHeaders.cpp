/*
 * Builds the label and name editor of each patch row and ties the editors to the console's names.
 * The grid layout calls createWidget per row; the derived classes supply only the colours, the
 * focus policy and the first name number. An editor is bound at once if the memory interface is
 * known, otherwise it is queued in mWaiting until postInitialise.
 */
#include "PatchRowHeaders.h"

#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "PatchCommonFunctions.h"
#include "PatchNameEditorEventFilter.h"

#include <QFont>
#include <QFrame>
#include <QPalette>

namespace {

const QColor kRowLabelBackground(51, 51, 51);
const QColor kInputRowLabelText(102, 204, 255);
const QColor kOutputRowLabelText(255, 153, 0);
// Label numbers are signed characters.
constexpr int kLastLabelledRow = 127;

// The brushes go to the roles the widget itself reports, in every colour group, so the row looks
// the same when disabled or inactive. Without the automatic fill, the background brush might not
// be painted.
void paintRowWidget(QWidget& widget, const QColor& text, const QColor& background) {
    QPalette pal = widget.palette();
    pal.setBrush(QPalette::All, widget.backgroundRole(), QBrush(background));
    pal.setBrush(QPalette::All, widget.foregroundRole(), QBrush(text));
    widget.setPalette(pal);
    widget.setAutoFillBackground(true);
}

} // namespace

// No row may be made from this constructor: createWidget calls pure virtual methods that only the
// derived object implements.
PatchRowHeaderBase::PatchRowHeaderBase(QObject* parent, IMemAPI* memAPI, bool input)
    : CGridLayout(parent), mMemAPI(memAPI), mInput(input) {}

void PatchRowHeaderBase::setRows(int count) {
    setGroupPosition(QPoint(0, 0));
    setKind(0);
    setCellCount(count);
    setCellsPerLine(1);
    setGaps(kRowGap, kRowGap);
    setRowWise(true);
    setFirstCellPosition(QPoint(0, 0));
}

// The index counts from 1. The position is shared with the layout, so changing it here moves the
// rows that follow and not this one.
QWidget* PatchRowHeaderBase::createWidget(QWidget* frame, QPoint& position, int index, int) {
    auto* row = new QFrame(frame);
    row->setObjectName(QStringLiteral("baseFrameIn"));
    row->setGeometry(position.x(), position.y(), kRowWidth, kRowHeight);
    row->setFrameShape(QFrame::NoFrame);
    row->setFrameShadow(QFrame::Plain);
    row->setLineWidth(0);

    auto* label = new CLabelDisplay(row, "chDisplay");
    label->setGeometry(0, 0, kLabelWidth, kRowHeight);
    paintRowWidget(*label, labelTextColour(index), kRowLabelBackground);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Row 128 would become -128 in a signed character, so rows past 127 keep their label without
    // text.
    if (index <= kLastLabelledRow)
        label->setText(
            NSPatchCommon::setChannelLabel(nullptr, mInput, static_cast<signed char>(index), false));
    label->updateErasePixmap();

    auto* editor = new CNameEditor(row, "nameEditor");
    editor->setGeometry(kEditorLeft, 0, kEditorWidth, kRowHeight);
    paintRowWidget(*editor, Qt::white, Qt::black);
    // Its own font, so that the page's font scaling reaches it.
    QFont font = editor->font();
    // Setting the size, even to the same value, marks it as the editor's own, so a size inherited
    // from a parent no longer replaces it.
    font.setPointSizeF(font.pointSizeF());
    editor->setFont(font);
    editor->setMaxLength(NSPatchCommon::kPatchNameCharacters);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editor->setFocusPolicy(editorFocus(index));

    // The filter belongs to this layout object and passes the editor's focus event on as this
    // class's own signal.
    auto* filter = new PatchNameEditorEventFilter(this);
    connect(filter, &PatchNameEditorEventFilter::nameEditorFocusIn, this,
            &PatchRowHeaderBase::nameEditorFocusIn);
    editor->installEventFilter(filter);

    // Row 1 takes firstNameNumber() itself, hence the - 1.
    if (mMemAPI)
        NSPatchCommon::name_edit_helper(editor, firstNameNumber() + index - 1, mMemAPI);
    else
        mWaiting.append(editor);

    // Added after rows 4, 8, 12 and so on: with 13-pixel rows and gaps of 2, row 4 starts at 45
    // and row 5 at 62 instead of 60.
    if (index % kRowsPerBlock == 0)
        position.ry() += kBlockGap;
    return row;
}

void PatchRowHeaderBase::postInitialise(IMemAPI* memAPI) {
    if (!memAPI || memAPI == mMemAPI)
        return;
    mMemAPI = memAPI;
    // Numbers are handed out by place in the queue, not by row index, so this matches createWidget
    // only if the queued rows were made in order from row 1. The number advances for a destroyed
    // editor too, which keeps the later ones on their own names. The queue is not emptied, so a
    // different interface later binds the same editors again.
    int number = firstNameNumber();
    for (const QPointer<CNameEditor>& editor : mWaiting)
        NSPatchCommon::name_edit_helper(editor.data(), number++, mMemAPI);
}

inputPatchRowHeader::inputPatchRowHeader(QObject* parent, IMemAPI* memAPI)
    : PatchRowHeaderBase(parent, memAPI, true) {}

QColor inputPatchRowHeader::labelTextColour(int) const {
    return kInputRowLabelText;
}
Qt::FocusPolicy inputPatchRowHeader::editorFocus(int) const {
    return Qt::StrongFocus;
}
int inputPatchRowHeader::firstNameNumber() const {
    return NSPatchCommon::kFirstInputNameNumber;
}

outputPatchRowHeader::outputPatchRowHeader(QObject* parent, IMemAPI* memAPI)
    : PatchRowHeaderBase(parent, memAPI, false) {}

// Row 27 is still orange; rows 28 and up are white.
QColor outputPatchRowHeader::labelTextColour(int row) const {
    return row <= kLastNamedRow ? kOutputRowLabelText : QColor(Qt::white);
}
Qt::FocusPolicy outputPatchRowHeader::editorFocus(int row) const {
    // Without a focus policy the monitor editors take no focus by click or Tab, which is what
    // keeps their names from being edited.
    return row <= kLastNamedRow ? Qt::StrongFocus : Qt::NoFocus;
}
int outputPatchRowHeader::firstNameNumber() const {
    return NSPatchCommon::kFirstMixNameNumber;
}
