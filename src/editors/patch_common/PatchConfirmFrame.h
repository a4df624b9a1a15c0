// What every patch-change question shares: the two preferences that decide whether to ask, the
// decision a member makes from them and the memory, the texts and the question box, and the frame
// that turns an answer into the pop-up's go-ahead (0) or refusal (kE_FAIL).
//
// A member's decision is a plain function of the preferences, the memory and the old and new value,
// so it can be checked without widgets; the box is asked only after it, and nothing of the member is
// touched once the box has been open (the window, and with it the member, may be gone by then).
#pragma once

#include "ComTypes.h"
#include "DisplayTables.h"
#include "IConfirmUserAction.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CPopup;
class CSearchablePopup;
class IMemAPI;
class IPrefsQuery;
class QWidget;

namespace NSPatchCommon {

// The display tables that name the values of patch pop-ups.
using NS_DisplayTables::kChannelTable;
using NS_DisplayTables::kInputPortTable;
using NS_DisplayTables::kOutputPortTable;
using NS_DisplayTables::kOutputSourceTable;
using NS_DisplayTables::kRackDestinationTable;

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

// The question of a change of one patch: "Change patch?\n[unit] : old -> new".
QString changeQuestion(const QString& unit, const QString& oldName, const QString& newName);
// The same question where the new value already feeds something: "… heldName is already patched to
// heldBy".
QString takeOverQuestion(const QString& unit, const QString& oldName, const QString& newName,
                         const QString& heldName, const QString& heldBy);

// The modal Yes/No question titled "Confirmation", No the default and the escape answer. A closing
// object's closePatchConfirmDialog() dismisses it; so does the end of the parent or the closing
// object while it is open, so that an answer never outlives what it was about. Answers
// kConfirmYes, kConfirmNo or kConfirmDismissed.
int openConfirmMessageBox(QWidget* parent, QObject* closer, const QString& text);
// The same question without a closing object, as a plain box.
int askPatchQuestion(QWidget* parent, const QString& text);

// A pop-up that is gone or unbound stands for no channel.
constexpr int kNoChannel = -1;

struct ConfirmBox {
    bool closable = true; // openConfirmMessageBox, else askPatchQuestion
    QWidget* parent = nullptr;
    QObject* closer = nullptr;
};
using DecideChange = std::function<ConfirmDecision(IMemAPI&, const PatchConfirmPrefs&)>;
// No memory interface or no preferences, or both preferences off: 0 without deciding or asking.
// Otherwise 0 when the decision does not ask or the user answers Yes, kE_FAIL on any other answer.
HRESULT confirmPatchChange(IMemAPI* memAPI, const DecideChange& decide, const ConfirmBox& box);

// The address a member's pop-up is bound to when it asks.
struct PopupAddress {
    int element = -1;
    int param = -1;
    int channel = kNoChannel;
};

// Where a member reads the place of a change when its pop-up asks: a selection pop-up's bound
// address, a searchable pop-up's current channel, or a channel fixed when the member is made. A
// pop-up that is gone stands at no channel.
class ConfirmBinding {
public:
    explicit ConfirmBinding(CPopup* popup);
    explicit ConfirmBinding(CSearchablePopup* popup);
    static ConfirmBinding fixedChannel(int channel);

    PopupAddress read() const;

private:
    ConfirmBinding() = default;

    QPointer<CPopup> mPopup;
    QPointer<CSearchablePopup> mSearchable;
    int mChannel = kNoChannel;
};

// How a member's question is shown: closable (closed by closer, see openConfirmMessageBox) or a
// plain box, and its parent. Whichever is gone by the time of asking counts as none.
struct QuestionOwners {
    bool closable = true;
    QPointer<QWidget> parent;
    QPointer<QObject> closer;
};

// The course of every patch-change question when its pop-up asks: read where the change is made,
// then decide, then ask (confirmPatchChange). A member gives what differs as data: where it is bound,
// its decision and its question's owners.
class PatchConfirmation : public NS_Utilities::IConfirmUserAction {
public:
    using DecideAtChannel = ConfirmDecision (*)(IMemAPI&, const PatchConfirmPrefs&, int channel, int oldValue,
                                                int newValue);
    using DecideAtAddress = ConfirmDecision (*)(IMemAPI&, const PatchConfirmPrefs&,
                                                const PopupAddress& address, int oldValue, int newValue);

    PatchConfirmation(IMemAPI* memAPI, ConfirmBinding binding, DecideAtChannel decide, QuestionOwners owners);
    PatchConfirmation(IMemAPI* memAPI, ConfirmBinding binding, DecideAtAddress decide, QuestionOwners owners);
    PatchConfirmation(const PatchConfirmation&) = delete;
    PatchConfirmation& operator=(const PatchConfirmation&) = delete;

    int CUA_accept(QWidget* widget, int oldValue, int newValue) final;

private:
    using Decide =
        std::function<ConfirmDecision(IMemAPI&, const PatchConfirmPrefs&, const PopupAddress&, int, int)>;

    IMemAPI* mMemAPI;
    ConfirmBinding mBinding;
    Decide mDecide;
    QuestionOwners mOwners;
};

enum class QuestionKind { Closable, Plain };

// A member its window owns as a child: the window is its question's parent and closes a closable
// question.
class WindowPatchConfirmation : public QObject, public PatchConfirmation {
    Q_OBJECT
protected:
    WindowPatchConfirmation(IMemAPI* memAPI, QWidget* window, ConfirmBinding binding, DecideAtChannel decide,
                            QuestionKind kind);
};

} // namespace NSPatchCommon
