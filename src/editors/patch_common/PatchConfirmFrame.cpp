/*
 * Asks the user to confirm a patch change and turns the answer into a result code. CUA_accept
 * reads the current address from its binding and passes it with the old and new values to
 * confirmPatchChange, which reads the preferences, lets the stored decide function judge the
 * change and opens a box only if that is called for. Whatever needs no question is accepted, and
 * of the answers only Yes accepts. Because windows can be destroyed while a box is open,
 * everything needed afterwards is held in locals.
 */
#include "PatchConfirmFrame.h"

#include "CPopup.h"
#include "CSearchablePopup.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace NSPatchCommon {

const QString extraChannels[kExtraChannelCount] = {
    QStringLiteral("MONITOR L"), QStringLiteral("MONITOR R"), QStringLiteral("MONITOR C"),
    QStringLiteral("OSC"),       QStringLiteral("TALKBACK"),
};

namespace {

QString confirmationTitle() {
    return QCoreApplication::translate("NSPatchCommon", "Confirmation");
}

constexpr QMessageBox::StandardButtons kPatchQuestionButtons = QMessageBox::Yes | QMessageBox::No;

// True when something that was there before the box is gone after it.
bool lostWhileOpen(const QObject* before, const QPointer<QObject>& after) {
    // The old pointer is only compared with null, never followed, since its object may be gone. A
    // parent or closer that was null from the start does not count as lost.
    return before && !after;
}

} // namespace

PatchConfirmPrefs readPatchConfirmPrefs(IPrefsQuery& prefs) {
    PatchConfirmPrefs read;
    read.always = prefs.getProperty(NS_Prefs::kConfirmPatch).toBool();
    read.steal = prefs.getProperty(NS_Prefs::kConfirmPatchSteal).toBool();
    return read;
}

ConfirmDecision decideByPrefs(const PatchConfirmPrefs& prefs, bool breaksPatch, QString text) {
    // With always off and steal on, a change that breaks no patch goes through without a question,
    // and one that does is asked about. With always on, breaksPatch makes no difference.
    return {prefs.always || (prefs.steal && breaksPatch), std::move(text)};
}

QString changeQuestion(const QString& unit, const QString& oldName, const QString& newName) {
    // One arg call with all the names replaces the markers in a single pass, so a channel name
    // that itself contains "%2" is shown as typed. Chained calls would replace inside the names
    // already inserted.
    return QCoreApplication::translate("NSPatchCommon", "Change patch?\n[%1] : %2 -> %3")
        .arg(unit, oldName, newName);
}

QString takeOverQuestion(const QString& unit, const QString& oldName, const QString& newName,
                         const QString& heldName, const QString& heldBy) {
    return QCoreApplication::translate("NSPatchCommon",
                                       "Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")
        .arg(unit, oldName, newName, heldName, heldBy);
}

int openConfirmMessageBox(QWidget* parent, QObject* closer, const QString& text) {
    // Guards are taken before the box opens, because events keep running while it is up and may
    // delete the parent or the closer.
    const QPointer<QObject> parentAlive(parent);
    const QPointer<QObject> closerAlive(closer);
    // The signal is given by its text, so a closer without closePatchConfirmDialog() is not
    // noticed when compiling.
    const PlatformUi::ClosableAnswer answer = PlatformUi::current().questionWithCloser(
        QMessageBox::Question, parent, confirmationTitle(), text, kPatchQuestionButtons, QMessageBox::No,
        QMessageBox::No, closer, SIGNAL(closePatchConfirmDialog()));
    // Checked before the button: if the closer's signal or a deletion ended the box, its button is
    // not the user's choice.
    if (answer.closed || lostWhileOpen(parent, parentAlive) || lostWhileOpen(closer, closerAlive))
        return kConfirmDismissed;
    return answer.button == QMessageBox::Yes ? kConfirmYes : kConfirmNo;
}

int askPatchQuestion(QWidget* parent, const QString& text) {
    const QPointer<QObject> parentAlive(parent);
    const QMessageBox::StandardButton answer =
        PlatformUi::current().messageBox(QMessageBox::Question, parent, confirmationTitle(), text,
                                         kPatchQuestionButtons, QMessageBox::No, QMessageBox::No);
    if (lostWhileOpen(parent, parentAlive))
        return kConfirmDismissed;
    return answer == QMessageBox::Yes ? kConfirmYes : kConfirmNo;
}

HRESULT confirmPatchChange(IMemAPI* memAPI, const DecideChange& decide, const ConfirmBox& box) {
    // Without a memory interface or preferences there is nothing to say that a question is wanted,
    // so the change is accepted.
    IPrefsQuery* prefsQuery = memAPI ? memAPI->MAPI_prefs() : nullptr;
    if (!prefsQuery)
        return kS_OK;
    const PatchConfirmPrefs prefs = readPatchConfirmPrefs(*prefsQuery);
    // Leaves before decide is called, which spares its lookups when no kind of question is
    // switched on.
    if (!prefs.any())
        return kS_OK;
    const ConfirmDecision decision = decide(*memAPI, prefs);
    if (!decision.ask)
        return kS_OK;
    const int answer = box.closable ? openConfirmMessageBox(box.parent, box.closer, decision.text)
                                    : askPatchQuestion(box.parent, decision.text);
    // No and dismissed both refuse the change, so a box that vanishes with its window never lets a
    // patch through.
    return answer == kConfirmYes ? kS_OK : kE_FAIL;
}

ConfirmBinding::ConfirmBinding(CPopup* popup) : mPopup(popup) {}

ConfirmBinding::ConfirmBinding(CSearchablePopup* popup) : mSearchable(popup) {}

ConfirmBinding ConfirmBinding::fixedChannel(int channel) {
    ConfirmBinding binding;
    binding.mChannel = channel;
    return binding;
}

// Called for each change, so a pop-up that has moved to another channel is followed. A live CPopup
// gives the full address; a searchable pop-up or a fixed channel fills in only the channel. If the
// bound pop-up is gone, mChannel is used.
PopupAddress ConfirmBinding::read() const {
    if (const CPopup* popup = mPopup.data())
        return {popup->element, popup->param, popup->channel};
    PopupAddress address;
    const CSearchablePopup* searchable = mSearchable.data();
    address.channel = searchable ? searchable->currentChannel() : mChannel;
    return address;
}

PatchConfirmation::PatchConfirmation(IMemAPI* memAPI, ConfirmBinding binding, DecideAtChannel decide,
                                     QuestionOwners owners)
    : mMemAPI(memAPI), mBinding(std::move(binding)),
      mDecide([decide](IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const PopupAddress& address,
                       int oldValue,
                       int newValue) { return decide(memAPI, prefs, address.channel, oldValue, newValue); }),
      mOwners(std::move(owners)) {}

PatchConfirmation::PatchConfirmation(IMemAPI* memAPI, ConfirmBinding binding, DecideAtAddress decide,
                                     QuestionOwners owners)
    : mMemAPI(memAPI), mBinding(std::move(binding)), mDecide(decide), mOwners(std::move(owners)) {}

int PatchConfirmation::CUA_accept(QWidget*, int oldValue, int newValue) {
    const PopupAddress address = mBinding.read();
    // Copied out of the members because this object may be destroyed together with its window
    // while the box is open.
    const ConfirmBox box{mOwners.closable, mOwners.parent.data(), mOwners.closer.data()};
    // The decision is made before the box opens; after it only these locals are used.
    return confirmPatchChange(
        mMemAPI,
        [&](IMemAPI& memAPI, const PatchConfirmPrefs& prefs) {
            return mDecide(memAPI, prefs, address, oldValue, newValue);
        },
        box);
}

// The window becomes the QObject parent and so deletes this confirmation along with itself. It is
// also the parent of the box and, for Closable, the object whose signal closes it; a Plain
// question gets a null closer.
WindowPatchConfirmation::WindowPatchConfirmation(IMemAPI* memAPI, QWidget* window, ConfirmBinding binding,
                                                 DecideAtChannel decide, QuestionKind kind)
    : QObject(window), PatchConfirmation(memAPI, std::move(binding), decide,
                                         {kind == QuestionKind::Closable, window,
                                          kind == QuestionKind::Closable ? window : nullptr}) {}

} // namespace NSPatchCommon
