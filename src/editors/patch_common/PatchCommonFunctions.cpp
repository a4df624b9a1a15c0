/*
 * Fills and connects the parts of a patch page's rows: name editors, channel labels, colours and
 * grid addresses. Input rows pass through inputIndexOfRow, which turns a row into the console's
 * channel index for the current model, so that a row's name editor and its label mean the same
 * channel. Output rows use fixed number ranges and texts and need no model. The grid functions
 * expand two parallel tables into single addresses, in a fixed nested order.
 */
#include "PatchCommonFunctions.h"

#include "CGrid.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "PatchConfirmFrame.h"
#include "TNameObserver.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <array>

namespace NSPatchCommon {

namespace {

// True for the 48-channel and stage-box models; without an extended interface, a 48-channel model.
bool patchNamesOn48Model(IMemAPI& memAPI) {
    IMemAPIxtnd* xtnd = memAPI.MAPI_xtndInterface(nullptr);
    return !xtnd || xtnd->MAPI_is48Model(nullptr);
}

// The input-channel index an input row number (counted from 0) stands for.
int inputIndexOfRow(int row, bool is48Model) {
    // On the 32-channel model row 31 stays 31, row 32 becomes 48 and row 39 becomes 55. Row 40
    // becomes 56, the first index without a stored name. On the 48-channel models the row is the
    // index.
    return !is48Model && row >= kRowsBeforeStereoOn32 ? row + kStereoShiftOn32 : row;
}

// An earlier observer is found only as a direct child of the editor. It is deleted at once, not
// with deleteLater, so it is gone before the new one connects.
void bindPatchName(CNameEditor& editor, const QString& address) {
    // One observer per editor: a second one would write every edit twice.
    for (TNameObserver* old : editor.findChildren<TNameObserver*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    editor.setMaxLength(kPatchNameCharacters);
    TNameObserver::CreateAndConnect(&editor, address, true, kPatchNameWords, false);
}

// Output row labels 17 to 30; the mixes before them are numbered.
constexpr int kFirstFixedOutputLabel = 17;
constexpr int kLastOutputLabel = 30;
constexpr int kFirstTwoDigitMix = 10;
// The size comes from the label numbers, 30 - 17 + 1 = 14. If the range grew without new texts,
// the spare entries would be null pointers and still compile.
const std::array<const char*, kLastOutputLabel - kFirstFixedOutputLabel + 1> kFixedOutputLabels = {
    "MATRIX1", "MATRIX2", "MATRIX3", "MATRIX4", "MATRIX5",   "MATRIX6",   "MATRIX7",
    "MATRIX8", "ST L",    "ST R",    "MONO(C)", "MONITOR L", "MONITOR R", "MONITOR C"};

QString outputRowLabel(int number) {
    if (number < 1 || number > kLastOutputLabel)
        return QString();
    // The space keeps the labels equally long: 9 gives "MIX 9" and 10 gives "MIX10".
    if (number < kFirstTwoDigitMix)
        return QStringLiteral("MIX %1").arg(number);
    if (number < kFirstFixedOutputLabel)
        return QStringLiteral("MIX%1").arg(number);
    // Number 17 picks entry 0, "MATRIX1", and 30 picks entry 13, "MONITOR C". The range check at
    // the top keeps the index inside the array.
    return QString::fromLatin1(kFixedOutputLabels[size_t(number - kFirstFixedOutputLabel)]);
}

void colourRowWidget(QWidget& widget, const QColor& text, const QColor& background) {
    // The brushes go to the roles the widget itself paints with, which need not be the window
    // roles, and to all colour groups, so a disabled or inactive row keeps the same colours.
    QPalette pal = widget.palette();
    pal.setBrush(QPalette::All, widget.backgroundRole(), QBrush(background));
    pal.setBrush(QPalette::All, widget.foregroundRole(), QBrush(text));
    widget.setPalette(pal);
}

void colourRowLabel(CLabelDisplay& label, const QColor& text, const QColor& background) {
    colourRowWidget(label, text, background);
    // Comes after the palette change and before the repaint, so that the pixmap is renewed with
    // the new colours in place.
    label.updateErasePixmap();
    label.update();
}

void colourRowEditor(CNameEditor& editor, const QColor& text, const QColor& background) {
    colourRowWidget(editor, text, background);
    editor.update();
}

// Pairs symbols[i] with info[i], so both tables must hold at least entries records. firstChannel
// is the one point where the two record types differ. For example param 5, first channel 3, 2
// channels and 2 params append (param, channel) 5,3 then 6,3 then 5,4 then 6,4 and answer 4. An
// entry with zero channels or params adds nothing.
template <class Info>
int appendSymbolAddresses(CGrid* grid, IMemAPI::TSymbolQuery* symbols, Info* info, int entries,
                          int (*firstChannel)(const Info&)) {
    if (!grid || !symbols || !info || entries <= 0)
        return 0;
    int appended = 0;
    for (int i = 0; i < entries; ++i) {
        const IMemAPI::TSymbolQuery& symbol = symbols[i];
        const Info& entry = info[i];
        const int first = firstChannel(entry);
        for (int c = first; c < first + entry.channels; ++c)
            for (int k = 0; k < entry.params; ++k) {
                grid->appendAddress(symbol.element, static_cast<short>(symbol.param + k),
                                    static_cast<short>(c), entry.offset, entry.altOffset);
                ++appended;
            }
    }
    return appended;
}

int channelsFromZero(const TSymbolInfo&) {
    return 0;
}
int channelsFromFirst(const TSymbolInfoEx& entry) {
    return entry.firstChannel;
}

} // namespace

void name_edit_helper(CNameEditor* editor, int number, IMemAPI* memAPI) {
    if (!editor)
        return;
    if (number >= kFirstInputNameNumber && number <= kLastInputNameNumber) {
        if (!memAPI)
            return;
        // Only input numbers need the model, so a missing memory interface leaves the editor
        // untouched here, while the bus names below are bound without one.
        const int index = inputIndexOfRow(number, patchNamesOn48Model(*memAPI));
        // Rows past the stored names have nothing to show or to write.
        if (index >= kInputNameChannels) {
            editor->setReadOnly(true);
            return;
        }
        // The address starts with the channel as two hex digits: index 48 gives
        // "30kNameInputChannel/kNameShort1".
        bindPatchName(*editor, QString::asprintf("%02xkNameInputChannel/kNameShort1", index));
        return;
    }
    // Each bus kind counts its channels from 0 again, so number 85 is matrix 85 - 80 = 5 and its
    // address starts with "05".
    if (number >= kFirstMixNameNumber && number <= kLastBusNameNumber) {
        QString address;
        if (number < kFirstMatrixNameNumber)
            address = QString::asprintf("%02xkNameMixModule/kNameShort1", number - kFirstMixNameNumber);
        else if (number < kFirstStereoNameNumber)
            address = QString::asprintf("%02xkNameMatrixModule/kNameShort1", number - kFirstMatrixNameNumber);
        else
            address =
                QString::asprintf("%02xkNameStereoOutModule/kNameShort1", number - kFirstStereoNameNumber);
        bindPatchName(*editor, address);
        return;
    }
    if (number >= kFirstReadOnlyNameNumber && number <= kLastReadOnlyNameNumber)
        editor->setReadOnly(true);
}

QString setChannelLabel(IMemAPI* memAPI, bool input, signed char number, bool pair) {
    if (!input)
        return outputRowLabel(number);
    if (!memAPI)
        return QString();
    // Labels count from 1 and rows from 0: on the 32-channel model number 33 is row 32 and
    // therefore channel index 48.
    const int value = inputIndexOfRow(number - 1, patchNamesOn48Model(*memAPI));
    QString text;
    memAPI->MAPI_getDisplayStringForValue(0, kChannelTable, &text, nullptr, value, pair ? 1 : 0, 0, 0);
    return text;
}

void setRowHeaderColour(QWidget* widget, const QColor& labelText, const QColor& labelBackground,
                        const QColor& editorText, const QColor& editorBackground, bool descendants) {
    if (!widget)
        return;
    // Without descendants only the widget itself is coloured, and only if it is a label or a name
    // editor. With descendants the search goes through all levels below, but the widget itself
    // keeps its colours.
    if (!descendants) {
        if (auto* label = qobject_cast<CLabelDisplay*>(widget))
            colourRowLabel(*label, labelText, labelBackground);
        else if (auto* editor = qobject_cast<CNameEditor*>(widget))
            colourRowEditor(*editor, editorText, editorBackground);
        return;
    }
    for (CLabelDisplay* label : widget->findChildren<CLabelDisplay*>())
        colourRowLabel(*label, labelText, labelBackground);
    for (CNameEditor* editor : widget->findChildren<CNameEditor*>())
        colourRowEditor(*editor, editorText, editorBackground);
}

void updateChLabels(IMemAPI* memAPI, QWidget& widget, int row, bool pair) {
    // A row beyond what a label number can hold reads as no channel.
    const int number = row + 1;
    const QString text = number >= 1 && number <= 127
                             ? setChannelLabel(memAPI, true, static_cast<signed char>(number), pair)
                             : QString();
    for (CLabelDisplay* label : widget.findChildren<CLabelDisplay*>()) {
        label->setText(text);
        label->updateErasePixmap();
    }
}

int connectMultiAddressGrid(CGrid* grid, IMemAPI::TSymbolQuery* symbols, TSymbolInfo* info, int entries) {
    return appendSymbolAddresses(grid, symbols, info, entries, &channelsFromZero);
}

int connectMultiAddressGrid(CGrid* grid, IMemAPI::TSymbolQuery* symbols, TSymbolInfoEx* info, int entries) {
    return appendSymbolAddresses(grid, symbols, info, entries, &channelsFromFirst);
}

} // namespace NSPatchCommon
