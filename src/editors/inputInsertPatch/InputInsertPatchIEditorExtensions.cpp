/*
 * Builds the two grids of the input insert page once a memory interface arrives, and relabels the
 * rows when the pair mode changes. The insert out grid is created and bound first; its row count
 * then gives the addresses for the insert in grid. Both grids therefore show the same channels in
 * the same order.
 */
#include "InputInsertPatchIEditorExtensions.h"

#include "CPatchEditor.h"
#include "CSimpleNotifier.h"
#include "PatchCommonFunctions.h"
#include "PatchRowHeaders.h"

#include <QFrame>
#include <QStringList>

namespace {

const char* const kInsertPairModeAddress = "00kSetupPairMode/kPairMode";
const char* const kChannelInsertIn = "kPatchInInsertInput/kPatchIn";
constexpr int kInsertPairModeOn = 1;

} // namespace

InputInsertPatchIEditorExtensions::InputInsertPatchIEditorExtensions(CAddOnBase* addOn, QWidget* parent,
                                                                     const char* name,
                                                                     Qt::WidgetAttribute attribute)
    : II_Patch(addOn, parent, name, attribute) {}

HRESULT InputInsertPatchIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!takeInterface(memAPI))
        return kS_OK;
    // On a repeated call the grids already stand, so only the server is assigned again; building
    // on would create a second set.
    if (insertOutEditor()) {
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    const int rows = NSPatchPages::rowCount(NSPatchPages::OutGrid::InputInsertOut, m_model);
    auto* rowHeader = new inputPatchRowHeader(patch_l_site, memAPI);
    rowHeader->setRows(rows);
    createPatchEditor(m_model, rowHeader);
    // Nothing is bound when no grid came out of the creation step, and the call still answers
    // success.
    if (!insertOutGrid())
        return kS_OK;
    insertOutEditor()->postInitialise(memAPI, true);
    CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(kInsertPairModeAddress), 0,
                            SLOT(onVerticalPairModeChange(int)));
    memAPI->MAPI_assignServer(this, 0);
    connectInsertOutGrid();
    QStringList rowAddresses;
    // The channel is a two-digit hexadecimal prefix: row 10 gives
    // "0AkPatchInInsertInput/kPatchIn". Only the number is upper-cased, since the rest of the
    // address is in mixed case.
    for (int row = 0; row < rows; ++row)
        rowAddresses.append(QStringLiteral("%1").arg(row, 2, 16, QLatin1Char('0')).toUpper() +
                            QString::fromLatin1(kChannelInsertIn));
    finishInsertInGrid(rowAddresses);
    return kS_OK;
}

void InputInsertPatchIEditorExtensions::onVerticalPairModeChange(int pairMode) {
    const QList<QWidget*>& rows = rowFrames();
    // The list index is the channel number, so an empty slot is skipped but still counted.
    for (int i = 0; i < rows.size(); ++i)
        if (QWidget* row = rows.at(i))
            NSPatchCommon::updateChLabels(m_memAPI, *row, i, pairMode == kInsertPairModeOn);
    // The new labels may differ in length, so they are fitted after all rows have their text.
    fitRowLabels();
}
