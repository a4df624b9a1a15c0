/*
 * Runs the input patch page: it builds a grid for the console's model, binds each row to a
 * channel's patch and keeps the row headers in step with pointer, pair mode and patches.
 * EX_postInitialize starts it all, since model, symbol and notifiers come from the memory
 * interface. Clicks in the grid pass through confirmPatch before they take effect, while Clear
 * All, the preset and the removal of a missing port ask first and then write inside one undo edit.
 * Questions can outlive the page, so the slots check guarded pointers before they touch a member
 * again. The position in m_rows is the row number used throughout.
 */
#include "InputPatchIEditorExtensions.h"

#include "CAddOnBase.h"
#include "CGrid.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPatchEditor.h"
#include "CSimpleNotifier.h"
#include "IClientServices.h"
#include "IPrefsQuery.h"
#include "InputPatchGeometry.h"
#include "PatchCommonFunctions.h"
#include "PatchConfirmFrame.h"
#include "PatchRowHeaders.h"
#include "UndoEdit.h"
#include "Utilities.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>

namespace {

const QColor kNormalLabelText(102, 204, 255);
const QColor kNormalLabelBackground(51, 51, 51);
const QColor kHighlightBackground(10, 109, 255);
// A channel patched to an input the model lacks.
const QColor kMissingPortText(255, 153, 0);
const QColor kGridLineColour(102, 102, 102);
const QColor kCursorLineColour(177, 204, 255);
constexpr int kCursorThickness = 13;
constexpr int kPairModeOn = 1;

const char* const kPairModeAddress = "00kSetupPairMode/kPairMode";
const char* const kGridAddress = "FEkPatchInInput/kPatchIn";
const char* const kPatchParameter = "kPatchInInput/kPatchIn";

// The address of one channel's patch: its index in two upper-case hexadecimal digits, then the name.
QString channelPatchAddress(int channel) {
    // Channel 10 gives 0AkPatchInInput/kPatchIn. The digits are put in upper case before the name
    // is added, because the name's mixed case must stay as it is.
    return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper() +
           QString::fromLatin1(kPatchParameter);
}

} // namespace

// An element of -1 marks the symbol as not yet translated. The translating call gets no count, so
// the null name closes the table.
IMemAPI::TSymbolQuery InputPatchIEditorExtensions::patch_symbols[2] = {{kPatchParameter, -1, -1},
                                                                       {nullptr, 0, 0}};

InputPatchIEditorExtensions::InputPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                                         Qt::WidgetAttribute attribute)
    : I_Patch(parent, name), m_addOn(addOn) {
    setAttribute(attribute);
    init();
}

InputPatchIEditorExtensions::~InputPatchIEditorExtensions() {
    // The grid goes with the page; its filter must not reach a half-destroyed page.
    if (CGrid* g = grid())
        g->removeEventFilter(this);
}

HRESULT InputPatchIEditorExtensions::ppd_save(QVariant*) {
    return kE_NOTIMPL;
}

HRESULT InputPatchIEditorExtensions::ppd_load(const QVariant*) {
    return kE_NOTIMPL;
}

HRESULT InputPatchIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

// Without an add-on the caller still gets a defined null pointer along with the failure.
HRESULT InputPatchIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

CGrid* InputPatchIEditorExtensions::grid() const {
    return m_patchEditor ? m_patchEditor->grid() : nullptr;
}

// The table is static and shared by the pages, so once the element has changed from -1 later pages
// reuse the translation.
void InputPatchIEditorExtensions::resolveSymbols(IMemAPI& memAPI) {
    if (patch_symbols[0].element == -1)
        memAPI.MAPI_translateSymbolicNames(patch_symbols);
}

// The order matters: the symbol must be translated before bindRows reads it, and the model must be
// known before the grid is sized. A null interface or the one already held changes nothing and
// still counts as success.
HRESULT InputPatchIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    // The grid area is built once: a later interface only takes over the bindings.
    if (m_patchEditor) {
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    resolveSymbols(*memAPI);
    IMemAPIxtnd* extended = memAPI->MAPI_xtndInterface(nullptr);
    // Without the extended interface the page falls back to the 48-channel layout.
    m_model = extended ? extended->MAPI_getModelType(nullptr) : NSInputPatch::kModel48;
    createPatchEditor(m_model);
    if (!m_patchEditor)
        return kS_OK;
    m_patchEditor->postInitialise(memAPI, true);
    CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(kPairModeAddress), 0,
                            SLOT(onVerticalPairModeChange(int)));
    // One notifier for each shown row, addressed by channel rather than by row: on the 32-channel
    // model row 32 listens to channel 48. A change made anywhere to such a patch thus repaints the
    // grid and renews the marks.
    const int rows = NSInputPatch::rowCount(m_model);
    for (int row = 0; row < rows; ++row)
        CSimpleNotifier::Create(*memAPI, this, channelPatchAddress(NSInputPatch::channelOfRow(m_model, row)),
                                -1, SLOT(updateGrid(int)));
    memAPI->MAPI_assignServer(this, 0);
    bindRows();
    return kS_OK;
}

// Ties each grid row to the stored patch of its channel. It needs the grid built and the symbol
// translated; with an element of 0 or less nothing is bound.
void InputPatchIEditorExtensions::bindRows() {
    CGrid* g = grid();
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    if (!g || patch.element <= 0)
        return;
    g->setOrientation(CGrid::ChannelsAcross);
    const bool shifted = m_model == NSInputPatch::kModel32;
    const int rows = NSInputPatch::rowCount(m_model);
    for (int row = 0; row < rows; ++row) {
        const int channel = NSInputPatch::channelOfRow(m_model, row);
        // Ports count from 1 and columns from 0, hence the usual offset of 1. On the 32-channel
        // model the rows from 32 on also carry the shifted offset, 17, because port 49 sits in
        // column 32 there; other rows pass 0.
        const int altOffset =
            shifted && row >= NSInputPatch::kFirstShiftedIndex ? NSInputPatch::kShiftedPortOffset : 0;
        g->appendAddress(patch.element, patch.param, static_cast<short>(channel), NSInputPatch::kPortOffset,
                         altOffset);
    }
    if (shifted)
        g->setAltChannelThreshold(NSInputPatch::kFirstShiftedIndex);
}

// Must run only once for a page: a second run would connect the buttons again, and one click would
// then ask twice.
void InputPatchIEditorExtensions::createPatchEditor(int model) {
    const int rows = NSInputPatch::rowCount(model);
    const int columns = NSInputPatch::columnCount(model);
    const NSInputPatch::Pictures pictures = NSInputPatch::picturesFor(model);
    auto* rowHeader = new inputPatchRowHeader(patchSite, m_memAPI);
    rowHeader->setRows(rows);
    // Connected before the header is handed to the patch editor, so that rows created from then on
    // reach m_rows.
    connect(rowHeader, &NS_Utilities::CGridLayout::widgetCreated, this,
            &InputPatchIEditorExtensions::onRowHeaderCreate);
    m_patchEditor = new CPatchEditor(
        patchSite, "patchGrid", QString::fromLatin1(kGridAddress), static_cast<quint16>(rows),
        static_cast<quint16>(columns), pictures.corner, pictures.columnHeader, pictures.rowHeader,
        pictures.cell, pictures.portsOff, pictures.portsOn, QStringLiteral("2224"), QString(), rowHeader,
        nullptr, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
    if (CGrid* g = grid()) {
        g->setCursorThickness(kCursorThickness);
        g->setGridLineColor(kGridLineColour);
        g->setCursorLineColor(kCursorLineColour);
        g->installEventFilter(this);
        connect(g, &CGrid::cursorMoved, this, &InputPatchIEditorExtensions::cursorMoved);
        connect(g, &CGrid::kbCursorMoved, this, &InputPatchIEditorExtensions::kbCursorMoved);
        connect(g, &CGrid::aboutToChangeValue, this, &InputPatchIEditorExtensions::confirmPatch);
        connect(g, &CGrid::cursorOff, this, &InputPatchIEditorExtensions::clearSelectedHeader);
        // Focus given to the page goes on to the grid, which handles the keyboard cursor.
        setFocusProxy(g);
    }
    connect(clearAllButton, &QAbstractButton::clicked, this, &InputPatchIEditorExtensions::doClearAll);
    connect(presetButton, &QAbstractButton::clicked, this, &InputPatchIEditorExtensions::doPreset);
    NS_Utilities::changeFontPointSize(patchSite);
}

// Rows must arrive from top to bottom, because their place in the list is later taken as the row
// number. The filter on the label lets eventFilter see the double-click that offers to remove a
// missing port.
void InputPatchIEditorExtensions::onRowHeaderCreate(QWidget* row) {
    if (!row)
        return;
    m_rows.append(row);
    if (auto* label = row->findChild<CLabelDisplay*>())
        label->installEventFilter(this);
}

// Returns the port only if the channel is patched to one the grid has no column for, otherwise 0.
// On the 32-channel model a channel patched to port 40 gives 40, one patched to port 49 gives 0. A
// result above 0 also tells the callers that the memory interface is there.
int InputPatchIEditorExtensions::missingPortOfRow(int row) const {
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    const int channel = NSInputPatch::channelOfRow(m_model, row);
    if (!m_memAPI || patch.element <= 0 || channel < 0)
        return 0;
    const int port =
        m_memAPI->MAPI_getIndParam(patch.element, patch.param, static_cast<short>(channel), false, nullptr);
    return port > 0 && !NSInputPatch::portShown(m_model, port) ? port : 0;
}

void InputPatchIEditorExtensions::markMissingPorts() {
    for (int row = 0; row < m_rows.size(); ++row) {
        auto* label = m_rows.at(row) ? m_rows.at(row)->findChild<CLabelDisplay*>() : nullptr;
        if (!label)
            continue;
        const int port = missingPortOfRow(row);
        QString tip;
        if (port > 0) {
            QString name;
            m_memAPI->MAPI_getDisplayStringForValue(
                static_cast<short>(NSInputPatch::channelOfRow(m_model, row)), NSPatchCommon::kInputPortTable,
                &name, nullptr, port, 0, 0, 0);
            tip = tr("Patched to %1, an input this console model does not have.\n"
                     "Double-click here to remove the patch.")
                      .arg(name.trimmed());
        }
        // Set for every labelled row, so an empty tip and a 0 wipe the mark of a patch that has
        // since been changed.
        label->setToolTip(tip);
        label->setProperty("k9_missingPort", port);
        // The remembered row is left out, so that the white text of a lit header is not
        // overwritten; colourRow puts the mark back when it takes the light off.
        if (m_highlightedRow != row) {
            QPalette pal = label->palette();
            pal.setBrush(QPalette::All, label->foregroundRole(),
                         port > 0 ? kMissingPortText : kNormalLabelText);
            label->setPalette(pal);
        }
    }
}

void InputPatchIEditorExtensions::offerToRemoveMissing(int row) {
    const int port = missingPortOfRow(row);
    if (port <= 0)
        return;
    const QPointer<InputPatchIEditorExtensions> alive(this);
    QString name;
    m_memAPI->MAPI_getDisplayStringForValue(static_cast<short>(NSInputPatch::channelOfRow(m_model, row)),
                                            NSPatchCommon::kInputPortTable, &name, nullptr, port, 0, 0, 0);
    const int answer = NSPatchCommon::askPatchQuestion(
        this, tr("Remove the patch from %1, an input this console model does not have?").arg(name.trimmed()));
    // The patch is read again after the answer: if it changed while the question was open, the
    // answer was about another port and nothing is removed.
    if (!alive || answer != NSPatchCommon::kConfirmYes || missingPortOfRow(row) != port)
        return;
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    // One step, as any other patch change.
    const UndoEdit edit(m_memAPI);
    // Port 0 stands for no patch.
    m_memAPI->MAPI_setIndParam(patch.element, patch.param,
                               static_cast<short>(NSInputPatch::channelOfRow(m_model, row)), 0,
                               m_memAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

// The marks come last, so that relabelling the rows cannot leave a missing port unmarked.
void InputPatchIEditorExtensions::onVerticalPairModeChange(int pairMode) {
    for (int i = 0; i < m_rows.size(); ++i)
        if (QWidget* row = m_rows.at(i))
            NSPatchCommon::updateChLabels(m_memAPI, *row, i, pairMode == kPairModeOn);
    markMissingPorts();
}

// Called by the grid before it changes a value; the answer goes back through the grid's cancel
// flag, so the connection must stay a direct one. Without preferences, or with none of the
// questions switched on, the method returns without touching the flag.
void InputPatchIEditorExtensions::confirmPatch(CGrid* grid, int, int row, int value) {
    IPrefsQuery* prefsQuery = m_memAPI ? m_memAPI->MAPI_prefs() : nullptr;
    if (!grid || !prefsQuery)
        return;
    const NSPatchCommon::PatchConfirmPrefs prefs = NSPatchCommon::readPatchConfirmPrefs(*prefsQuery);
    if (!prefs.any())
        return;
    IMemAPIxtnd* extended = m_memAPI->MAPI_xtndInterface(nullptr);
    const bool is48 = !extended || extended->MAPI_is48Model(nullptr);
    // The display strings are looked up by channel, not by row, so row 32 on a 32-channel console
    // asks for channel 48.
    const int channel = row + (!is48 && row >= NSInputPatch::kFirstShiftedIndex ? NSInputPatch::kShift : 0);
    // The current value counts from 0 and the new one is already a port number. A current value of
    // 4 is therefore shown as port 5, and a negative one means the channel has no patch yet.
    const int current = grid->getValue(row, true);
    auto name = [&](int table, int shown) {
        QString text;
        m_memAPI->MAPI_getDisplayStringForValue(static_cast<short>(channel), table, &text, nullptr, shown, 0,
                                                0, 0);
        return text;
    };
    const QString text = tr("Change patch?\n[%1] : %2 -> %3")
                             .arg(name(NSPatchCommon::kChannelTable, channel),
                                  name(NSPatchCommon::kInputPortTable, current + 1),
                                  name(NSPatchCommon::kInputPortTable, value));
    const NSPatchCommon::ConfirmDecision decision =
        NSPatchCommon::decideByPrefs(prefs, value != 0 && current >= 0, text);
    if (!decision.ask)
        return;
    // The page, and with it the grid, may go while the question is open: then nothing is touched.
    const QPointer<InputPatchIEditorExtensions> alive(this);
    const QPointer<CGrid> gridAlive(grid);
    QWidget* parent = parentWidget() ? parentWidget() : this;
    const int answer = NSPatchCommon::openConfirmMessageBox(parent, nullptr, decision.text);
    if (!alive || !gridAlive)
        return;
    // Anything but Yes cancels, including a question that is closed unanswered. The focus then
    // returns to the grid, so that keyboard patching can go on.
    grid->setChangeOperationCancelled(answer != NSPatchCommon::kConfirmYes);
    grid->setFocus(Qt::OtherFocusReason);
}

// The question comes before the undo edit is opened, so a refusal leaves no edit behind. The edit
// lasts to the end of the method and so spans the whole clearing.
void InputPatchIEditorExtensions::doClearAll() {
    const QPointer<InputPatchIEditorExtensions> alive(this);
    const int answer = NSPatchCommon::askPatchQuestion(this, QStringLiteral("Clear All Input Patches?"));
    if (!alive || answer != NSPatchCommon::kConfirmYes)
        return;
    // Every channel's patch and what its rules move is one undo step, whatever started it.
    const UndoEdit edit(m_memAPI);
    if (CGrid* g = grid())
        g->clearAll();
}

void InputPatchIEditorExtensions::doPreset() {
    const QPointer<InputPatchIEditorExtensions> alive(this);
    const int answer =
        NSPatchCommon::askPatchQuestion(this, QStringLiteral("Load Factory Presets to All Input Patches?"));
    if (!alive || answer != NSPatchCommon::kConfirmYes || !m_memAPI)
        return;
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    // Every channel's patch and what its rules move is one undo step, whatever started it.
    const UndoEdit edit(m_memAPI);
    if (patch.element > 0) {
        const unsigned flags = m_memAPI->MAPI_dirtyAllFlags(nullptr);
        // Every stored channel, whether the model shows it or not.
        for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch) {
            // Channel 0 gets port 1 and channel 47 port 48; the stereo halves, channels 48 to 55,
            // get ports 113 to 120. On a 32-channel console channels 32 to 47 are written too,
            // though no row shows them.
            const int port = ch + (ch < NSInputPatch::kMonoChannels ? NSInputPatch::kPresetMonoOffset
                                                                    : NSInputPatch::kPresetStereoOffset);
            m_memAPI->MAPI_setIndParam(patch.element, patch.param, static_cast<short>(ch), port, flags,
                                       IMemAPI::ePostToConsole);
        }
    }
    if (CGrid* g = grid())
        g->update();
}

bool InputPatchIEditorExtensions::validRow(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows.at(row);
}

// Row -1, the state before any row was lit, fails the check, so callers may pass the remembered
// row without testing it.
void InputPatchIEditorExtensions::colourRow(int row, bool highlighted) {
    if (!validRow(row))
        return;
    if (highlighted)
        NSPatchCommon::setRowHeaderColour(m_rows.at(row), Qt::white, kHighlightBackground, Qt::white,
                                          kHighlightBackground, true);
    else
        NSPatchCommon::setRowHeaderColour(m_rows.at(row), kNormalLabelText, kNormalLabelBackground, Qt::white,
                                          Qt::black, true);
    // The normal colours have just replaced the label's text colour, so the mark of a missing port
    // has to be applied after them.
    if (!highlighted && missingPortOfRow(row) > 0)
        if (auto* label = m_rows.at(row)->findChild<CLabelDisplay*>()) {
            QPalette pal = label->palette();
            pal.setBrush(QPalette::All, label->foregroundRole(), kMissingPortText);
            label->setPalette(pal);
        }
}

// The old row loses its light before the new one is checked. If the pointer is on no valid row, no
// header stays lit and the remembered row does not change.
void InputPatchIEditorExtensions::cursorMoved(int, int row) {
    if (row == m_highlightedRow)
        return;
    colourRow(m_highlightedRow, false);
    if (!validRow(row))
        return;
    colourRow(row, true);
    m_highlightedRow = row;
}

void InputPatchIEditorExtensions::clearSelectedHeader() {
    // The row stays remembered, so that the pointer coming back to it does not light it again.
    colourRow(m_highlightedRow, false);
}

void InputPatchIEditorExtensions::kbCursorMoved(int column, int row) {
    CGrid* g = grid();
    QScrollArea* area = m_patchEditor ? m_patchEditor->scrollArea() : nullptr;
    if (!g || !area)
        return;
    QRect cell;
    g->index2PixelRect(QPoint(column, row), cell);
    // The margins are measured from the centre of the cell: with cells 20 pixels wide, 40 pixels
    // on either side are kept in view where the scroll range allows. The keyboard cursor thus
    // shows some of its neighbours.
    area->ensureVisible(cell.center().x(), cell.center().y(), 2 * cell.width(), 2 * cell.height());
}

// The new value is not needed, because the marks are read afresh from the memory interface.
void InputPatchIEditorExtensions::updateGrid(int) {
    if (CGrid* g = grid())
        g->update();
    markMissingPorts();
}

// Tells whether the active window is this page or holds it as the first patch page found inside.
// It also hands the window back, which eventFilter needs to move the focus on Leave. A result
// other than 0 from the client services counts as no active window.
bool InputPatchIEditorExtensions::ownsActiveWindow(QWidget** active) const {
    IClientServices* services = m_addOn ? m_addOn->clientServices() : nullptr;
    *active = nullptr;
    if (!services || services->CS_activeWindow(active) != 0 || !*active)
        return false;
    const I_Patch* first = qobject_cast<I_Patch*>(*active);
    if (!first)
        first = (*active)->findChild<I_Patch*>();
    return first == this;
}

bool InputPatchIEditorExtensions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched != grid())
        for (int row = 0; row < m_rows.size(); ++row)
            if (m_rows.at(row) && watched == m_rows.at(row)->findChild<CLabelDisplay*>()) {
                offerToRemoveMissing(row);
                // Leaves at once, without touching a member: the page may have gone while the
                // question was open. The double-click is consumed even if the row had no missing
                // port.
                return true;
            }
    CGrid* g = grid();
    const QEvent::Type type = event->type();
    // With no focus widget in the application the pointer must not pull the keyboard focus here.
    // Events that pass are still handed to the base class at the end, so the grid receives its own
    // Enter and Leave.
    if (!g || watched != g || (type != QEvent::Enter && type != QEvent::Leave) ||
        !QApplication::focusWidget())
        return I_Patch::eventFilter(watched, event);
    QWidget* active = nullptr;
    if (!ownsActiveWindow(&active))
        return I_Patch::eventFilter(watched, event);
    if (type == QEvent::Enter) {
        if (!g->hasFocus())
            g->setFocus(Qt::OtherFocusReason);
    } else {
        // A workspace frame hands its focus back to the child that had it last, the grid: the
        // window inside the frame takes it instead.
        auto* frame = qobject_cast<QMdiSubWindow*>(active);
        QWidget* target = frame && frame->widget() ? frame->widget() : active;
        if (!target->hasFocus())
            target->setFocus(Qt::OtherFocusReason);
    }
    return I_Patch::eventFilter(watched, event);
}
