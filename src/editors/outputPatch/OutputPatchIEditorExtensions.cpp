/*
 * Builds and binds the output patch page, whose one grid spans four kinds of output port: omni
 * outs, slots, rack inputs and two-track outs. The first accepted memory interface creates the
 * editor, translates the shared port symbols and connects them to the grid; later ones only
 * reassign the server. From then on each change the grid announces passes through confirmPatch,
 * which puts the question the preferences call for.
 */
#include "OutputPatchIEditorExtensions.h"

#include "CGrid.h"
#include "CPatchEditor.h"
#include "PatchCommonFunctions.h"
#include "PatchPageQuestions.h"
#include "PatchRowHeaders.h"
#include "Utilities.h"

#include <QFrame>

namespace {

const char* const kOutputGridAddress = "FEkPatchInInput/kPatchIn";
// The monitor rows can't feed the rack inputs: (column, row, columns, rows).
const char* const kMonitorOnRackInputs = "(64, 27, 16, 3)";
// The rack inputs start after the omni and slot ports: 16 + 3 * 16 = 64 columns, or 32 + 3 * 16 =
// 80 with the stage box, and 8 racks of 2 make the width 16. Row 27 is the first after the 16 + 8
// + 3 buses. A change to the port counts below has to be carried into both strings.
const char* const kMonitorOnRackInputsStageBox = "(80, 27, 16, 3)";
constexpr quint16 kOmniPorts = 16;
constexpr quint16 kOmniPortsStageBox = 32;
constexpr quint16 kOutputSlots = 3;
constexpr quint16 kOutputSlotPorts = 16;
constexpr quint16 kOutputRacks = 8;
constexpr quint16 kOutputRackInputs = 2;
constexpr quint16 kTwoTrackPorts = 2;
constexpr int kOutputSymbols = 4;

} // namespace

// Shared by all pages. An element of -1 marks a symbol as not yet translated and the null name
// ends the list. The order of the four entries must match that of the records in
// EX_postInitialize.
IMemAPI::TSymbolQuery OutputPatchIEditorExtensions::patch_symbols[5] = {
    {"kPatchOutOmniOutSrc/kOmniOut", -1, -1},
    {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1},
    {"kPatchOutRackSrc/kRackIn1", -1, -1},
    {"kPatchOutD2trSrc/kD2trOut", -1, -1},
    {nullptr, 0, 0}};

OutputPatchIEditorExtensions::OutputPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent,
                                                           const char* name, Qt::WidgetAttribute attribute)
    : O_Patch(addOn, parent, name, attribute) {
    for (const QString& channel : NSPatchCommon::extraChannels)
        _extraChannels.append(channel);
}

// Null until EX_postInitialize has created the patch editor.
CGrid* OutputPatchIEditorExtensions::grid() const {
    return m_patchEditor ? m_patchEditor->grid() : nullptr;
}

HRESULT OutputPatchIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeInterface(memAPI))
        return kS_OK;
    // The grid area is built once: a later interface only takes over the bindings.
    if (m_patchEditor) {
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    using NSPatchPages::OutGrid;
    // The stage box model changes three things together: the port images with the "_es" suffix,
    // the disabled rectangle and the number of omni ports. They have to agree, or cells and
    // headings no longer line up.
    const bool stageBox = m_model == NSPatchPages::kModelStageBox;
    const QString es = stageBox ? QStringLiteral("_es") : QString();
    auto* rowHeader = new outputPatchRowHeader(patchSite);
    rowHeader->setRows(NSPatchPages::kOutputPatchRows);
    // Connected before the editor is given the header, so that widgets the header creates from
    // then on reach onRowHeaderCreate.
    connect(rowHeader, &NS_Utilities::CGridLayout::widgetCreated, this, &PatchPageBase::onRowHeaderCreate);
    // Kept in a local because constData points into it; a temporary would be gone before the
    // constructor below uses the pointer.
    const QByteArray gridName = objectName().toLatin1();
    m_patchEditor = new CPatchEditor(
        patchSite, gridName.isEmpty() ? nullptr : gridName.constData(),
        QString::fromLatin1(kOutputGridAddress),
        static_cast<quint16>(NSPatchPages::rowCount(OutGrid::OutputPatch, m_model)),
        static_cast<quint16>(NSPatchPages::columnCount(OutGrid::OutputPatch, m_model)),
        QStringLiteral(":/img/k9rx_ptch_bak_output_corner.png"),
        QStringLiteral(":/img/k9rx_ptch_bak_output_l_upperframe%1.png").arg(es),
        QStringLiteral(":/img/k9rx_ptch_bak_output_row_headings.png"),
        QStringLiteral(":/img/k9rx_ptch_bal_orange.png"),
        QStringLiteral(":/img/k9rx_output_patch_port_off%1.png").arg(es),
        QStringLiteral(":/img/k9rx_output_patch_port_on%1.png").arg(es), QStringLiteral("2224"), QString(),
        rowHeader, nullptr, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
    CGrid* g = grid();
    if (!g)
        return kS_OK;
    adoptGrid(m_patchEditor);
    g->setDisabledRects(QString::fromLatin1(stageBox ? kMonitorOnRackInputsStageBox : kMonitorOnRackInputs));
    connect(g, &CGrid::aboutToChangeValue, this, &OutputPatchIEditorExtensions::confirmPatch);
    setFocusProxy(g);
    NS_Utilities::changeFontPointSize(patchSite);

    // The first symbol stands for the whole table: once its element is no longer -1, further pages
    // skip the translation.
    if (patch_symbols[0].element == -1)
        memAPI->MAPI_translateSymbolicNames(patch_symbols);
    m_patchEditor->postInitialise(memAPI, false);
    memAPI->MAPI_assignServer(this, 0);
    // One record per symbol, in the same order, beginning with the number of units and the ports
    // in each: 16 * 1 omni, 3 * 16 slot, 8 * 2 rack and 2 * 1 two-track make 82 ports, or 98 with
    // the stage box's 32 omni ports.
    NSPatchCommon::TSymbolInfo records[kOutputSymbols] = {
        {stageBox ? kOmniPortsStageBox : kOmniPorts, 1, NSPatchPages::kOutputPatchOffset, 0},
        {kOutputSlots, kOutputSlotPorts, NSPatchPages::kOutputPatchOffset, 0},
        {kOutputRacks, kOutputRackInputs, NSPatchPages::kOutputPatchOffset, 0},
        {kTwoTrackPorts, 1, NSPatchPages::kOutputPatchOffset, 0}};
    NSPatchCommon::connectMultiAddressGrid(g, patch_symbols, records, kOutputSymbols);
    fitRowLabels();
    return kS_OK;
}

// Without a grid, readable preferences or any enabled question it returns and leaves the change as
// the grid made it. Otherwise the question is built from the proposed row, column and value, and
// settleChange gets it together with the column, that is, the port.
void OutputPatchIEditorExtensions::confirmPatch(CGrid* grid, int row, int column, int value) {
    NSPatchCommon::PatchConfirmPrefs prefs;
    if (!grid || !readPrefs(&prefs) || !prefs.any())
        return;
    settleChange(grid,
                 NSPatchPages::outGridQuestion(*m_memAPI, prefs, NSPatchPages::OutGrid::OutputPatch, row,
                                               column, value),
                 column);
}
