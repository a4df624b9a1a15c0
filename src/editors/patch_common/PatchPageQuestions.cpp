/*
 * Decides whether a cell change needs a question and builds its text. Both entry points return the
 * decision as constructed when neither preference is on; otherwise they name the destination, the
 * present source and the proposed one, then set ask and text together. The text is filled in even
 * when ask stays false, so callers must go by ask. Nothing is written here.
 */
#include "PatchPageQuestions.h"

#include "IMemAPI.h"
#include "MemIds.h"

#include <QCoreApplication>

namespace NSPatchPages {

namespace {

constexpr int kRackSides = 2;
constexpr int kMountGraphicEq = 1;
constexpr int kMountFlex15Eq = 2;
constexpr int kInsertOutTableOfChannels = 18;

QString pageText(const char* text) {
    return QCoreApplication::translate("NSPatchPages", text);
}

// The three-argument form of arg fills all the places in one pass, so a percent sign inside a name
// is not taken for another place marker.
QString shortQuestion(const QString& destination, const QString& from, const QString& to) {
    return pageText("Change patch?\n[%1] : %2 -> %3").arg(destination, from, to);
}

// Proposing 0 takes the source away, so the text must show the name of source 0 and not that of
// the row clicked.
QString noneOr(IMemAPI& memAPI, int proposed, const QString& name) {
    return proposed == 0 ? NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kOutputSourceTable, 0) : name;
}

// Two ports share a unit: 81 and 82 give rack 0, 95 and 96 give rack 7. The caller must check
// isRackInputPort first, because port 80 would also round to rack 0 and read the wrong unit.
bool rackHoldsEqualiser(IMemAPI& memAPI, int port) {
    const int rack = (port - kFirstRackInputPort) / kRackSides;
    const int mount = memAPI.MAPI_getIndParam(elem::kRackMount, param::kRackMount::kRackMountType,
                                              static_cast<short>(rack), false, nullptr);
    return mount == kMountGraphicEq || mount == kMountFlex15Eq;
}

} // namespace

NSPatchCommon::ConfirmDecision outGridQuestion(IMemAPI& memAPI, const NSPatchCommon::PatchConfirmPrefs& prefs,
                                               OutGrid grid, int row, int column, int proposed) {
    NSPatchCommon::ConfirmDecision decision;
    const int model = NSPatchCommon::consoleModel(memAPI);
    const int port = outputPortOfColumn(grid, model, column);
    if (!prefs.any() || port == 0)
        return decision;
    const int source = NSPatchCommon::outputPortSource(memAPI, port);
    // A source of 0 alone does not prove the port is free, hence the second test for a stored
    // value outside the limit.
    const bool fed = source != 0 || !NSPatchCommon::outputPortSourceWithinLimit(memAPI, port);
    const QString destination = NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kOutputPortTable, port);
    const QString from = NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kOutputSourceTable, source);
    // A bus row proposes its source number: named as every other question names sources ("MIX1"),
    // not as the row header names the bus.
    const QString to =
        grid == OutGrid::OutputPatch
            ? NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kOutputSourceTable, proposed)
            : noneOr(memAPI, proposed, rowSourceName(memAPI, grid, row));

    const bool insertGrid = grid == OutGrid::InputInsertOut || grid == OutGrid::OutputInsertOut;
    int heldBy = -1;
    // The tests run from cheap to costly: the mount type and the equaliser search read the console
    // only for an insert source going to a rack input.
    if (insertGrid && proposed > 0 && isRackInputPort(port) && rackHoldsEqualiser(memAPI, port))
        heldBy = NSPatchCommon::firstEqualiserInputFedBy(memAPI, proposed);
    // 0 is a valid rack input, so -1 marks that none was found. A hit asks under either
    // preference, even if the destination has no source yet, and returns before the general rule
    // below can clear ask. The last place shows the new source with the word put in, so "INS CH1"
    // becomes "INS OUT CH1".
    if (heldBy >= 0) {
        const QString held = NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kInputPortTable,
                                                           NSPatchCommon::kFirstRackPort + heldBy);
        decision.ask = true;
        decision.text = pageText("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")
                            .arg(destination, from, to, held,
                                 NSPatchCommon::withWordAfterFourth(to, QStringLiteral("OUT ")));
        return decision;
    }
    // Without the always preference, removing a source (proposed 0) or filling a free port passes
    // without a question.
    decision.ask = prefs.always || (proposed != 0 && fed);
    decision.text = shortQuestion(destination, from, to);
    return decision;
}

NSPatchCommon::ConfirmDecision insertInQuestion(IMemAPI& memAPI,
                                                const NSPatchCommon::PatchConfirmPrefs& prefs, bool busRows,
                                                int row, int current, int proposed) {
    NSPatchCommon::ConfirmDecision decision;
    if (!prefs.any())
        return decision;
    const QString destination =
        busRows ? rowSourceName(memAPI, OutGrid::OutputInsertOut, row)
                : NSPatchCommon::patchValueName(memAPI, kInsertOutTableOfChannels, row + 1);
    // The caller supplies current, so unlike outGridQuestion this does not read what the
    // destination holds. Going from 0 to 57 asks only under the always preference; going from 57
    // to 58 asks under either.
    decision.ask = prefs.always || (current > 0 && proposed != 0);
    decision.text = shortQuestion(
        destination, NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kInputPortTable, current),
        NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kInputPortTable, proposed));
    return decision;
}

} // namespace NSPatchPages
