#include "RackPatchConfirmations.h"

#include "CPopup.h"
#include "CSearchablePopup.h"
#include "MemIds.h"
#include "PatchConfirmLookups.h"

namespace NSPatchCommon {

namespace {

constexpr int kRackUnitCount = 8;
constexpr int kFirstEffectRackInput = 8;
constexpr int kEffectRackInputCount = 8;
constexpr int kRackUnitSides = 2;

bool rackIndexIn(int value, int first, int count) {
    return value >= first && value < first + count;
}

// An equaliser unit by its rack input index (output members) or its unit index (input members).
QString equaliserOfRackInput(int rackInput) {
    return rackIndexIn(rackInput, 0, kRackInputCount)
               ? QStringLiteral("GEQ%1").arg(rackInput / kRackUnitSides + 1)
               : QString();
}
QString equaliserOfUnit(int unit) {
    return rackIndexIn(unit, 0, kRackUnitCount) ? QStringLiteral("GEQ%1").arg(unit + 1) : QString();
}

struct TwoForms {
    QString shortForm;
    QString longForm;
};

ConfirmDecision equaliserOutputDecision(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                        const TwoForms& forms, int rackInput, int oldValue, int newValue,
                                        bool insertReturn) {
    const QString unit = equaliserOfRackInput(rackInput);
    const QString oldName = patchValueName(memAPI, kRackDestinationTable, oldValue);
    const QString newName = patchValueName(memAPI, kRackDestinationTable, newValue);
    const int held = rackDestinationInput(memAPI, newValue, insertReturn);
    const bool moves = oldValue > 0 && newValue != 0;
    const bool takesOver = oldValue == 0 && held > 0;
    const QString text =
        held > 0 ? forms.longForm.arg(unit, oldName, newName, patchValueName(memAPI, kInputPortTable, held),
                                      withWordAfterFourth(newName, QStringLiteral("IN ")))
                 : forms.shortForm.arg(unit, oldName, newName);
    return decideByPrefs(prefs, moves || takesOver, text);
}

ConfirmDecision equaliserInputDecision(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const TwoForms& forms,
                                       int unit, int oldValue, int newValue) {
    const QString unitName = equaliserOfUnit(unit);
    const QString oldName = patchValueName(memAPI, kOutputSourceTable, oldValue);
    const QString newName = patchValueName(memAPI, kOutputSourceTable, newValue);
    // Only an insert send can feed two equalisers at once.
    const int holder = newValue >= kFirstInsertSource && newValue <= kLastInsertSource
                           ? firstEqualiserInputFedBy(memAPI, newValue)
                           : -1;
    const bool moves = oldValue > 0 && newValue != 0;
    const bool takesOver = oldValue == 0 && holder >= 0;
    const QString text =
        holder >= 0 ? forms.longForm.arg(unitName, oldName, newName,
                                         patchValueName(memAPI, kInputPortTable, kFirstRackPort + holder),
                                         withWordAfterFourth(newName, QStringLiteral("OUT ")))
                    : forms.shortForm.arg(unitName, oldName, newName);
    return decideByPrefs(prefs, moves || takesOver, text);
}

int boundChannel(const QPointer<CPopup>& popup) {
    return popup ? popup->channel : kNoChannel;
}

int searchedRackInput(const QPointer<CSearchablePopup>& popup) {
    return popup ? popup->currentChannel() : kNoChannel;
}

} // namespace

GEQPatchIConfirmUserAction::GEQPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent,
                                                       CSearchablePopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision GEQPatchIConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                   int rackInput, int oldValue, int newValue) {
    return equaliserOutputDecision(memAPI, prefs,
                                   {tr("Change patch?\n[%1] : %2 -> %3"),
                                    tr("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")},
                                   rackInput, oldValue, newValue, false);
}

int GEQPatchIConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int rackInput = searchedRackInput(mPopup);
    QWidget* window = parentWidgetOf(*this);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, rackInput, oldValue, newValue);
                              },
                              {true, window, window});
}

Flex15GEQPatchInsertOutConfirmUserAction::Flex15GEQPatchInsertOutConfirmUserAction(IMemAPI* memAPI,
                                                                                   QWidget* parent,
                                                                                   CSearchablePopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision Flex15GEQPatchInsertOutConfirmUserAction::decide(IMemAPI& memAPI,
                                                                 const PatchConfirmPrefs& prefs,
                                                                 int rackInput, int oldValue, int newValue) {
    return equaliserOutputDecision(memAPI, prefs,
                                   {tr("Change patch?\n[%1] : %2 -> %3"),
                                    tr("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")},
                                   rackInput, oldValue, newValue, true);
}

int Flex15GEQPatchInsertOutConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int rackInput = searchedRackInput(mPopup);
    QWidget* window = parentWidgetOf(*this);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, rackInput, oldValue, newValue);
                              },
                              {true, window, window});
}

GEQPatchInsInConfirmUserAction::GEQPatchInsInConfirmUserAction(IMemAPI* memAPI, QWidget* parent,
                                                               CPopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision GEQPatchInsInConfirmUserAction::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                       int unit, int oldValue, int newValue) {
    return equaliserInputDecision(memAPI, prefs,
                                  {tr("Change patch?\n[%1] : %2 -> %3"),
                                   tr("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")},
                                  unit, oldValue, newValue);
}

int GEQPatchInsInConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int unit = boundChannel(mPopup);
    QWidget* window = parentWidgetOf(*this);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, unit, oldValue, newValue);
                              },
                              {true, window, window});
}

Flex15GEQPatchInsertInputConfirmUserAction::Flex15GEQPatchInsertInputConfirmUserAction(IMemAPI* memAPI,
                                                                                       QWidget* parent,
                                                                                       CPopup* popup)
    : QObject(parent), mPopup(popup), mMemAPI(memAPI) {}

ConfirmDecision Flex15GEQPatchInsertInputConfirmUserAction::decide(IMemAPI& memAPI,
                                                                   const PatchConfirmPrefs& prefs, int unit,
                                                                   int oldValue, int newValue) {
    return equaliserInputDecision(memAPI, prefs,
                                  {tr("Change patch?\n[%1] : %2 -> %3"),
                                   tr("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")},
                                  unit, oldValue, newValue);
}

int Flex15GEQPatchInsertInputConfirmUserAction::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int unit = boundChannel(mPopup);
    QWidget* window = parentWidgetOf(*this);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, unit, oldValue, newValue);
                              },
                              {true, window, window});
}

EffectInPatchConfirm::EffectInPatchConfirm(IMemAPI* memAPI, CPopup* popup, QObject* closer)
    : mMemAPI(memAPI), mPopup(popup), mCloser(closer) {}

EffectInPatchConfirm::~EffectInPatchConfirm() = default;

ConfirmDecision EffectInPatchConfirm::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                             const RackSource& source, int oldValue, int newValue) {
    const bool leftSide = source.param == param::kPatchOutRackSrc::kRackIn1;
    const QString unit = rackIndexIn(source.channel, 0, kRackUnitCount)
                             ? QStringLiteral("RACKIN %1%2")
                                   .arg(source.channel + 1)
                                   .arg(leftSide ? QStringLiteral("L") : QStringLiteral("R"))
                             : QString();
    const bool bound = source.element > 0 && source.param >= 0 && source.channel >= 0;
    const int stored =
        bound ? memAPI.MAPI_getIndParam(static_cast<short>(source.element), static_cast<short>(source.param),
                                        static_cast<short>(source.channel), false, nullptr)
              : 0;
    const QString text = QStringLiteral("Change patch?\n[%1] : %2 -> %3")
                             .arg(unit, patchValueName(memAPI, kOutputSourceTable, oldValue),
                                  patchValueName(memAPI, kOutputSourceTable, newValue));
    return decideByPrefs(prefs, newValue != 0 && stored != 0, text);
}

int EffectInPatchConfirm::CUA_accept(QWidget*, int oldValue, int newValue) {
    RackSource source;
    if (CPopup* popup = mPopup.data())
        source = {popup->element, popup->param, popup->channel};
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, source, oldValue, newValue);
                              },
                              {true, mPopup.data(), mCloser.data()});
}

MultiSelectionEffectOutPatchConfirm::MultiSelectionEffectOutPatchConfirm(IMemAPI* memAPI,
                                                                         CSearchablePopup* popup,
                                                                         QObject* closer)
    : mMemAPI(memAPI), mPopup(popup), mCloser(closer) {}

MultiSelectionEffectOutPatchConfirm::~MultiSelectionEffectOutPatchConfirm() = default;

ConfirmDecision MultiSelectionEffectOutPatchConfirm::decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs,
                                                            int rackInput, int oldValue, int newValue) {
    const MultiPatchForms forms{
        QStringLiteral("Change patch?\n[%1] : %2 %3 -> %4 %5"),
        QStringLiteral("Change patch?\n[%1] : %2 %3 -> %4 %5\n\n%6 is already patched to %7."),
        QStringLiteral("[%1 patches]")};
    MultiPatchChange change;
    if (rackIndexIn(rackInput, kFirstEffectRackInput, kEffectRackInputCount))
        change.unitName =
            QStringLiteral("RACKOUT %1%2")
                .arg(rackInput / kRackUnitSides + 1)
                .arg(rackInput % kRackUnitSides == 0 ? QStringLiteral("L") : QStringLiteral("R"));
    change.oldName = patchValueName(memAPI, kRackDestinationTable, oldValue);
    change.newName = patchValueName(memAPI, kRackDestinationTable, newValue);
    change.oldValue = oldValue;
    change.newValue = newValue;
    // The effect output seen as the input port that the destinations hold.
    change.own = kFirstRackPort + rackInput;
    change.count = countInputPatchesHolding(memAPI, change.own);
    change.held = rackDestinationInput(memAPI, newValue);
    change.heldName = patchValueName(memAPI, kInputPortTable, change.held);
    return decideByPrefs(prefs, multiPatchTakesOver(change), multiPatchText(forms, change));
}

int MultiSelectionEffectOutPatchConfirm::CUA_accept(QWidget*, int oldValue, int newValue) {
    const int rackInput = searchedRackInput(mPopup);
    return confirmPatchChange(mMemAPI,
                              [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
                                  return decide(memAPI, prefs, rackInput, oldValue, newValue);
                              },
                              {true, nullptr, mCloser.data()});
}

} // namespace NSPatchCommon
