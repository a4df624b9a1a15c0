/*
 * Builds the direct out patch grid for the console's model and puts a question before a patch
 * where the preferences ask for one. EX_postInitialize drives the set-up: it creates the patch
 * editor, translates the port symbols, binds the page and connects the grid to the port addresses.
 * From then on a pair mode change renews the row labels, and a pending grid change runs through
 * confirmPatch to settleChange(). The translated symbols are shared by all pages of this class.
 */
#include "DirectOutPatchIEditorExtensions.h"

#include "CGrid.h"
#include "CPatchEditor.h"
#include "CSimpleNotifier.h"
#include "PatchCommonFunctions.h"
#include "PatchPageQuestions.h"
#include "PatchRowHeaders.h"
#include "Utilities.h"

#include <QFrame>

namespace {

const char* const kDirectGridAddress = "FEkPatchInInput/kPatchIn";
const char* const kDirectPairModeAddress = "00kSetupPairMode/kPairMode";
constexpr int kDirectPairModeOn = 1;
constexpr quint16 kDirectOmniPorts = 16;
constexpr quint16 kDirectOmniPortsStageBox = 32;
constexpr quint16 kDirectSlots = 3;
constexpr quint16 kDirectSlotPorts = 16;
constexpr int kDirectSymbols = 2;

} // namespace

// Element -1 marks a symbol that is not translated yet. The entry without a name closes the array,
// which is passed for translation without a length; kDirectSymbols does not count it.
IMemAPI::TSymbolQuery DirectOutPatchIEditorExtensions::patch_symbols[3] = {
    {"kPatchOutOmniOutSrc/kOmniOut", -1, -1}, {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1}, {nullptr, 0, 0}};

DirectOutPatchIEditorExtensions::DirectOutPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent,
                                                                 const char* name,
                                                                 Qt::WidgetAttribute attribute)
    : D_Patch(addOn, parent, name, attribute) {}

CGrid* DirectOutPatchIEditorExtensions::grid() const {
    // Null until createPatchEditor() has run.
    return m_patchEditor ? m_patchEditor->grid() : nullptr;
}

void DirectOutPatchIEditorExtensions::createPatchEditor(int model) {
    using NSPatchPages::OutGrid;
    // Picks the image set: a stage box model loads "directout_patch_port_on_es.png", while the
    // other models fill %1 with nothing.
    const QString es = model == NSPatchPages::kModelStageBox ? QStringLiteral("_es") : QString();
    const int rows = NSPatchPages::rowCount(OutGrid::DirectOut, model);
    auto* rowHeader = new inputPatchRowHeader(patchSite, m_memAPI);
    rowHeader->setRows(rows);
    // Connected before the header goes to the editor, so that row widgets made from then on reach
    // onRowHeaderCreate.
    connect(rowHeader, &NS_Utilities::CGridLayout::widgetCreated, this, &PatchPageBase::onRowHeaderCreate);
    m_patchEditor = new CPatchEditor(
        patchSite, nullptr, QString::fromLatin1(kDirectGridAddress), static_cast<quint16>(rows),
        static_cast<quint16>(NSPatchPages::columnCount(OutGrid::DirectOut, model)),
        QStringLiteral(":/img/k9rx_ptch_bak_direct_corner.png"),
        QStringLiteral(":/img/k9rx_ptch_bak_directout_upperframe%1.png").arg(es),
        QStringLiteral(":/img/k9rx_ptch_bak_direct_row_headings.png"),
        QStringLiteral(":/img/k9rx_ptch_bal_blue.png"),
        QStringLiteral(":/img/k9rx_directout_patch_port_off%1.png").arg(es),
        QStringLiteral(":/img/k9rx_directout_patch_port_on%1.png").arg(es), QStringLiteral("2224"), QString(),
        rowHeader, nullptr, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
    if (CGrid* g = grid()) {
        adoptGrid(m_patchEditor);
        connect(g, &CGrid::aboutToChangeValue, this, &DirectOutPatchIEditorExtensions::confirmPatch);
        setFocusProxy(g);
    }
    NS_Utilities::changeFontPointSize(patchSite);
}

HRESULT DirectOutPatchIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeInterface(memAPI))
        return kS_OK;
    // A later interface finds the grid already built. Only the assignment is repeated; a second
    // notifier or grid connection would handle each change twice.
    if (m_patchEditor) {
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    createPatchEditor(m_model);
    CGrid* g = grid();
    if (!g)
        return kS_OK;
    // The first entry stands for both, since they are translated together. A later page finds the
    // elements filled in and skips the call.
    if (patch_symbols[0].element == -1)
        memAPI->MAPI_translateSymbolicNames(patch_symbols);
    m_patchEditor->postInitialise(memAPI, true);
    CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(kDirectPairModeAddress), 0,
                            SLOT(onVerticalPairModeChange(int)));
    memAPI->MAPI_assignServer(this, 0);
    // An unknown model keeps its notifier and assignment, but its grid is connected to no port
    // addresses.
    if (!NSPatchPages::knownModel(m_model))
        return kS_OK;
    const bool stageBox = m_model == NSPatchPages::kModelStageBox;
    // The records follow the order of patch_symbols: the omni ports first, 32 with a stage box and
    // 16 otherwise, then 3 slots of 16 ports, which makes 48 slot outputs.
    NSPatchCommon::TSymbolInfo records[kDirectSymbols] = {
        {stageBox ? kDirectOmniPortsStageBox : kDirectOmniPorts, 1, NSPatchPages::kDirectOutOffset, 0},
        {kDirectSlots, kDirectSlotPorts, NSPatchPages::kDirectOutOffset, 0}};
    NSPatchCommon::connectMultiAddressGrid(g, patch_symbols, records, kDirectSymbols);
    return kS_OK;
}

void DirectOutPatchIEditorExtensions::onVerticalPairModeChange(int pairMode) {
    const QList<QWidget*>& rows = rowFrames();
    for (int i = 0; i < rows.size(); ++i)
        if (QWidget* row = rows.at(i))
            NSPatchCommon::updateChLabels(m_memAPI, *row, i, pairMode == kDirectPairModeOn);
    fitRowLabels();
}

void DirectOutPatchIEditorExtensions::confirmPatch(CGrid* grid, int row, int column, int value) {
    NSPatchCommon::PatchConfirmPrefs prefs;
    // Without readable preferences, or with none that asks for a question, settleChange() is not
    // called. This also ensures that prefs is filled before it is used below.
    if (!grid || !readPrefs(&prefs) || !prefs.any())
        return;
    settleChange(
        grid,
        NSPatchPages::outGridQuestion(*m_memAPI, prefs, NSPatchPages::OutGrid::DirectOut, row, column, value),
        column);
}
