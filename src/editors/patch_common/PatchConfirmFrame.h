// What every patch-change question shares: the two preferences that decide whether to ask, the
// decision a member makes from them and the memory, the question box, and the frame that turns an
// answer into the pop-up's go-ahead (0) or refusal (kE_FAIL).
//
// A member's decision is a plain function of the preferences, the memory and the old and new value,
// so it can be checked without widgets; the box is asked only after it, and nothing of the member is
// touched once the box has been open (the window, and with it the member, may be gone by then).
#pragma once

#include "ComTypes.h"

#include <QString>

#include <functional>

class IMemAPI;
class IPrefsQuery;
class QObject;
class QWidget;

namespace NSPatchCommon {

// The display tables that name the values of patch pop-ups.
constexpr int kInputPortTable = 15;
constexpr int kOutputSourceTable = 16;
constexpr int kChannelTable = 23;
constexpr int kRackDestinationTable = 151;
constexpr int kOutputPortTable = 152;

// The monitor channels after the last channel of the channel table, named by the first three.
constexpr int kExtraChannelCount = 5;
extern const QString extraChannels[kExtraChannelCount];

// The answers of openConfirmMessageBox.
constexpr int kConfirmYes = 0x4000;
constexpr int kConfirmNo = 0x10000;
constexpr int kConfirmDismissed = 0;

// "Patch Confirmation" asks before every change; "Steal Patch Confirmation" only before a change
// that breaks or takes over a patch.
struct PatchConfirmPrefs {
    bool always = false;
    bool steal = false;
    bool any() const { return always || steal; }
};
// A preference without a value reads as off.
PatchConfirmPrefs readPatchConfirmPrefs(IPrefsQuery& prefs);

struct ConfirmDecision {
    bool ask = false;
    QString text;
};
// Asks under "Patch Confirmation", or under "Steal Patch Confirmation" when the change breaks a patch.
ConfirmDecision decideByPrefs(const PatchConfirmPrefs& prefs, bool breaksPatch, QString text);

// The modal Yes/No question titled "Confirmation", No the default and the escape answer. A closing
// object's closePatchConfirmDialog() dismisses it; so does the end of the parent or the closing
// object while it is open, so that an answer never outlives what it was about. Answers
// kConfirmYes, kConfirmNo or kConfirmDismissed.
int openConfirmMessageBox(QWidget* parent, QObject* closer, const QString& text);
// The same question without a closing object, as a plain box.
int askPatchQuestion(QWidget* parent, const QString& text);

// A pop-up that is gone or unbound stands for no channel.
constexpr int kNoChannel = -1;
// The window a confirmation belongs to, as the parent of its question; null when not a widget.
QWidget* parentWidgetOf(const QObject& object);

struct ConfirmBox {
    bool closable = true; // openConfirmMessageBox, else askPatchQuestion
    QWidget* parent = nullptr;
    QObject* closer = nullptr;
};
using DecideChange = std::function<ConfirmDecision(IMemAPI&, const PatchConfirmPrefs&)>;
// No memory interface or no preferences, or both preferences off: 0 without deciding or asking.
// Otherwise 0 when the decision does not ask or the user answers Yes, kE_FAIL on any other answer.
HRESULT confirmPatchChange(IMemAPI* memAPI, const DecideChange& decide, const ConfirmBox& box);

} // namespace NSPatchCommon
