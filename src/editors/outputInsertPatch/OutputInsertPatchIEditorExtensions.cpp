/*
 * Builds the output insert patch page on the first memory interface it accepts: row header, patch
 * editor, left grid, then right grid with one address per bus. Later interfaces only reassign the
 * server, because the widgets already exist.
 */
#include "OutputInsertPatchIEditorExtensions.h"

#include "CPatchEditor.h"
#include "PatchRowHeaders.h"

#include <QFrame>
#include <QStringList>

namespace {

// The buses' insert-in parameters in row order, each with its number of channels.
struct BusInsertIn {
    const char* name;
    int channels;
};
constexpr BusInsertIn kBusInsertIns[] = {{"kPatchInInsertMix/kPatchIn", 16},
                                         {"kPatchInInsertMatrix/kPatchIn", 8},
                                         {"kPatchInInsertStereo/kPatchIn", 3}};

} // namespace

OutputInsertPatchIEditorExtensions::OutputInsertPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent,
                                                                       const char* name,
                                                                       Qt::WidgetAttribute attribute)
    : OI_Patch(addOn, parent, name, attribute) {}

HRESULT OutputInsertPatchIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeInterface(memAPI))
        return kS_OK;
    // An existing editor means the grids are built; going on would create a second header and
    // editor in the same site.
    if (insertOutEditor()) {
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    // Its name editors bind once the editor hands it the interface.
    auto* rowHeader = new outputPatchRowHeader(patch_l_site);
    rowHeader->setRows(NSPatchPages::kBusRows);
    createPatchEditor(m_model, rowHeader);
    if (!insertOutGrid())
        return kS_OK;
    insertOutEditor()->postInitialise(memAPI, false);
    memAPI->MAPI_assignServer(this, 0);
    connectInsertOutGrid();
    QStringList rowAddresses;
    // The row's address is the channel as two upper-case hex digits followed by the name: mix
    // channel 10 gives "0AkPatchInInsertMix/kPatchIn", and row 16 starts the matrices with
    // "00kPatchInInsertMatrix/kPatchIn". toUpper covers the digits alone, as the name keeps its
    // mixed case. The 16 + 8 + 3 = 27 addresses must stay in the order of the rows.
    for (const BusInsertIn& bus : kBusInsertIns)
        for (int channel = 0; channel < bus.channels; ++channel)
            rowAddresses.append(QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper() +
                                QString::fromLatin1(bus.name));
    finishInsertInGrid(rowAddresses);
    fitRowLabels();
    return kS_OK;
}
