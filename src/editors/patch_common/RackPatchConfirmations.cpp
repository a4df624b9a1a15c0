/*
 * Supplies the rack editors' patch popups with their rules for when a change needs confirming and
 * how the question reads. Each class hands its popup and its decide function to a shared
 * confirmation base; decide gets the memory interface, the preferences, the rack position and the
 * old and new values as arguments, and keeps no state of its own. The four equaliser classes meet
 * in equaliserDecision, through one helper for outputs and one for inputs. The two effect classes
 * build their own unit names and tests.
 */
#include "RackPatchConfirmations.h"

#include "CPopup.h"
#include "MemIds.h"
#include "PatchConfirmLookups.h"

namespace NSPatchCommon {

namespace {

constexpr int kRackUnitCount = 8;
// Effect outputs are named only for rack inputs 8 to 15, the sides of units 5 to 8.
constexpr int kFirstEffectRackInput = 8;
constexpr int kEffectRackInputCount = 8;
constexpr int kRackUnitSides = 2;

// The range is half open: with first 8 and count 8, 15 is inside and 16 is not.
bool rackIndexIn(int value, int first, int count) {
    return value >= first && value < first + count;
}

// An equaliser unit by its rack input index (output members) or its unit index (input members).
QString equaliserOfRackInput(int rackInput) {
    return rackIndexIn(rackInput, 0, kRackInputCount)
               ? QStringLiteral("GEQ%1").arg(rackInput / kRackUnitSides + 1)
               : QString();
}
// Takes the unit itself, so 2 is GEQ3 here while rack input 2 is GEQ2 above. Mixing up the two
// kinds of index would name the wrong unit.
QString equaliserOfUnit(int unit) {
    return rackIndexIn(unit, 0, kRackUnitCount) ? QStringLiteral("GEQ%1").arg(unit + 1) : QString();
}

// A rack unit's side: the left one takes the first rack input of the unit.
QString sideLetter(bool left) {
    return left ? QStringLiteral("L") : QStringLiteral("R");
}

// Moving an equaliser's patch breaks it, and so does taking a value that something else holds (held,
// in the input-port numbering); the question then names held and, as where it goes, the new value's
// name with word after its first four characters.
ConfirmDecision equaliserDecision(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const QString& unit,
                                  int table, int oldValue, int newValue, int held, const QString& word) {
    const QString oldName = patchValueName(memAPI, table, oldValue);
    const QString newName = patchValueName(memAPI, table, newValue);
    // Clearing a patch (new value 0) is not a move. An equaliser without a patch counts only if
    // something else holds the new value: old 0 with held 0 gives false, old 0 with held above 0
    // gives true, and old 12 to new 13 gives true whatever held is.
    const bool moves = oldValue > 0 && newValue != 0;
    const bool takesOver = oldValue == 0 && held > 0;
    // The wording depends on held alone, so a move onto a value in use also names its holder,
    // although the move by itself was already a reason to ask.
    const QString text =
        held > 0 ? takeOverQuestion(unit, oldName, newName, patchValueName(memAPI, kInputPortTable, held),
                                    withWordAfterFourth(newName, word))
                 : changeQuestion(unit, oldName, newName);
    return decideByPrefs(prefs, moves || takesOver, text);
}

// Serves both output members. The holder is whatever input the new destination has now, looked up
// with insertReturn, the one point in which the two members differ.
ConfirmDecision equaliserOutputDecision(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                        int oldValue, int newValue, bool insertReturn) {
    return equaliserDecision(memAPI, prefs, equaliserOfRackInput(rackInput), kRackDestinationTable, oldValue,
                             newValue, rackDestinationInput(memAPI, newValue, insertReturn),
                             QStringLiteral("IN "));
}

// Serves both input members. A new value outside the insert sources skips the search and counts as
// held by nothing.
ConfirmDecision equaliserInputDecision(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int unit,
                                       int oldValue, int newValue) {
    // Only an insert send can feed two equalisers at once; what feeds it is held by that rack input.
    const int holder = newValue >= kFirstInsertSource && newValue <= kLastInsertSource
                           ? firstEqualiserInputFedBy(memAPI, newValue)
                           : -1;
    // The search result is a rack input counted from 0, so it is moved into the input-port
    // numbering that equaliserDecision expects. Its -1 must become 0 here, because adding it to
    // the first rack port would name an unrelated port.
    return equaliserDecision(memAPI, prefs, equaliserOfUnit(unit), kOutputSourceTable, oldValue, newValue,
                             holder >= 0 ? kFirstRackPort + holder : 0, QStringLiteral("OUT "));
}

} // namespace

// The decision function is passed as a plain pointer, so decide must stay static and take all it
// needs from its arguments.
GEQPatchIConfirmUserAction::GEQPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent,
                                                       CSearchablePopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Closable) {}

// Expects a rack input index (0 to 15), not a unit index.
ConfirmDecision GEQPatchIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                   int rackInput, int oldValue, int newValue) {
    return equaliserOutputDecision(memAPI, prefs, rackInput, oldValue, newValue, false);
}

Flex15GEQPatchInsertOutConfirmUserAction::Flex15GEQPatchInsertOutConfirmUserAction(IMemAPI* memAPI,
                                                                                   QWidget* parent,
                                                                                   CSearchablePopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Closable) {}

// Differs from the graphic equaliser's output rule only in the insertReturn flag, so a change to
// the shared helper affects both.
ConfirmDecision Flex15GEQPatchInsertOutConfirmUserAction::decide(IMemAPI& memAPI,
                                                                 const PatchConfirmPrefs& prefs,
                                                                 int rackInput, int oldValue, int newValue) {
    return equaliserOutputDecision(memAPI, prefs, rackInput, oldValue, newValue, true);
}

GEQPatchInsInConfirmUserAction::GEQPatchInsInConfirmUserAction(IMemAPI* memAPI, QWidget* parent,
                                                               CPopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Closable) {}

// Expects a unit index (0 to 7), not a rack input index.
ConfirmDecision GEQPatchInsInConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                       int unit, int oldValue, int newValue) {
    return equaliserInputDecision(memAPI, prefs, unit, oldValue, newValue);
}

Flex15GEQPatchInsertInputConfirmUserAction::Flex15GEQPatchInsertInputConfirmUserAction(IMemAPI* memAPI,
                                                                                       QWidget* parent,
                                                                                       CPopup* popup)
    : WindowPatchConfirmation(memAPI, parent, ConfirmBinding(popup), &decide, QuestionKind::Closable) {}

// Follows the same rule as GEQPatchInsInConfirmUserAction, so the two must be changed apart if
// their units ever need different questions.
ConfirmDecision Flex15GEQPatchInsertInputConfirmUserAction::decide(IMemAPI& memAPI,
                                                                   const PatchConfirmPrefs& prefs, int unit,
                                                                   int oldValue, int newValue) {
    return equaliserInputDecision(memAPI, prefs, unit, oldValue, newValue);
}

EffectInPatchConfirm::EffectInPatchConfirm(IMemAPI* memAPI, CPopup* popup, QObject* closer)
    : PatchConfirmation(memAPI, ConfirmBinding(popup), &decide, {true, popup, closer}) {}

// The popup's address does two jobs: channel and param give the name in the question, and all
// three parts locate the stored source.
ConfirmDecision EffectInPatchConfirm::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                             const PopupAddress& source, int oldValue, int newValue) {
    // Channel 2 with param kRackIn1 gives "RACKIN 3L"; any other param gives the R side. A channel
    // outside 0 to 7 leaves the name empty.
    const QString unit = rackIndexIn(source.channel, 0, kRackUnitCount)
                             ? QStringLiteral("RACKIN %1%2")
                                   .arg(source.channel + 1)
                                   .arg(sideLetter(source.param == param::kPatchOutRackSrc::kRackIn1))
                             : QString();
    // An address that is not filled in must not reach the memory interface; its stored source then
    // counts as 0.
    const bool bound = source.element > 0 && source.param >= 0 && source.channel >= 0;
    const int stored =
        bound ? memAPI.MAPI_getIndParam(static_cast<short>(source.element), static_cast<short>(source.param),
                                        static_cast<short>(source.channel), false, nullptr)
              : 0;
    // The test uses the value in the console, not oldValue, which appears only in the text. A
    // change therefore counts as replacing a source even if the popup reported 0 as its old value
    // while the console holds one.
    return decideByPrefs(prefs, newValue != 0 && stored != 0,
                         changeQuestion(memAPI, unit, kOutputSourceTable, oldValue, newValue));
}

MultiSelectionEffectOutPatchConfirm::MultiSelectionEffectOutPatchConfirm(IMemAPI* memAPI,
                                                                         CSearchablePopup* popup,
                                                                         QObject* closer)
    : PatchConfirmation(memAPI, ConfirmBinding(popup), &decide, {true, nullptr, closer}) {}

// One effect output can feed several destinations, so the decision also needs the number of input
// patches that hold it, besides what the new destination holds.
ConfirmDecision MultiSelectionEffectOutPatchConfirm::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                            int rackInput, int oldValue, int newValue) {
    // Rack input 8 gives 8 / 2 + 1 = 5 and an even remainder, so "RACKOUT 5L"; 9 gives "RACKOUT
    // 5R" and 15 "RACKOUT 8R". Inputs 0 to 7 get an empty name.
    const QString unit = rackIndexIn(rackInput, kFirstEffectRackInput, kEffectRackInputCount)
                             ? QStringLiteral("RACKOUT %1%2")
                                   .arg(rackInput / kRackUnitSides + 1)
                                   .arg(sideLetter(rackInput % kRackUnitSides == 0))
                             : QString();
    // The effect output seen as the input port that the destinations hold.
    const int own = kFirstRackPort + rackInput;
    // The values are matched to the members by position, so their order must follow the
    // declaration of MultiPatchSide. The port, the count and the holder are next to each other and
    // could be swapped unnoticed.
    const MultiPatchSide side{unit,
                              kRackDestinationTable,
                              kInputPortTable,
                              own,
                              countInputPatchesHolding(memAPI, own),
                              rackDestinationInput(memAPI, newValue),
                              true};
    return decideMultiPatch(memAPI, prefs, side, oldValue, newValue);
}

} // namespace NSPatchCommon
