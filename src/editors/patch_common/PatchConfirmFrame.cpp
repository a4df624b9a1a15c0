#include "PatchConfirmFrame.h"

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
    return {prefs.always || (prefs.steal && breaksPatch), std::move(text)};
}

int openConfirmMessageBox(QWidget* parent, QObject* closer, const QString& text) {
    const QPointer<QObject> parentAlive(parent);
    const QPointer<QObject> closerAlive(closer);
    const PlatformUi::ClosableAnswer answer = PlatformUi::current().questionWithCloser(
        QMessageBox::Question, parent, confirmationTitle(), text, kPatchQuestionButtons, QMessageBox::No,
        QMessageBox::No, closer, SIGNAL(closePatchConfirmDialog()));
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

QWidget* parentWidgetOf(const QObject& object) {
    return qobject_cast<QWidget*>(object.parent());
}

HRESULT confirmPatchChange(IMemAPI* memAPI, const DecideChange& decide, const ConfirmBox& box) {
    IPrefsQuery* prefsQuery = memAPI ? memAPI->MAPI_prefs() : nullptr;
    if (!prefsQuery)
        return kS_OK;
    const PatchConfirmPrefs prefs = readPatchConfirmPrefs(*prefsQuery);
    if (!prefs.any())
        return kS_OK;
    const ConfirmDecision decision = decide(*memAPI, prefs);
    if (!decision.ask)
        return kS_OK;
    const int answer = box.closable ? openConfirmMessageBox(box.parent, box.closer, decision.text)
                                    : askPatchQuestion(box.parent, decision.text);
    return answer == kConfirmYes ? kS_OK : kE_FAIL;
}

} // namespace NSPatchCommon
