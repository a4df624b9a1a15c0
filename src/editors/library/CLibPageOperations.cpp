// The operations behind the buttons of the library and scene memory pages: store, recall, clear,
// protect, undo and the file buttons.
#include "CLibPageBase.h"

#include "COnOffButton.h"
#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TLibData.h"

#include <QCoreApplication>
#include <QProgressDialog>

using namespace NSLibrary;

// The dialog is created even when show is false, so callers always hold an object and pass one
// pointer through their loops.
std::unique_ptr<QProgressDialog> CLibPageBase::makeProgress(int count, bool show) const {
    return makeOperationProgress(count, show, tr("Stop"));
}

// Both callers hold a QPointer to the page and test it after this returns, because processEvents
// runs whatever is waiting, which can include the deletion of the page. It is also what delivers a
// click on Stop, which wasCanceled then reports.
bool CLibPageBase::stepProgress(QProgressDialog& dialog, const QString& label, int entry, int done) {
    if (dialog.isVisible())
        QCoreApplication::processEvents();
    dialog.setLabelText(label.arg(entry));
    // The value counts the entries finished before this one, so a run over three entries shows 0,
    // 1 and 2.
    dialog.setValue(done);
    emit progressStep(&dialog, entry);
    return !dialog.wasCanceled();
}

void CLibPageBase::showFailure(const QString& text) {
    const QString title =
        mStyle.translateTitle ? tr(mStyle.failureTitle) : QString::fromLatin1(mStyle.failureTitle);
    PlatformUi::current().messageBox(mStyle.failureIcon, this, title, text, QMessageBox::Ok, QMessageBox::Ok,
                                     QMessageBox::Ok);
}

// The verb brings its own trailing space, as in "Recall from ", because none is added before the
// library name.
QString CLibPageBase::question(const char* verb, int number) const {
    return QString::fromLatin1(verb) + libName(mKind) + QStringLiteral(" #") + entryNumberText(number) +
           QStringLiteral("?");
}

// With namesFailedRecall set, the question text is reused: chopped(1) drops its final "?" before "
// failed: " and the reason are appended.
QString CLibPageBase::recallFailureText(int number, const QString& error) const {
    return mStyle.namesFailedRecall
               ? question("Recall from ", number).chopped(1) + QStringLiteral(" failed: ") + error
               : error;
}

void CLibPageBase::afterOperation() {
    repaintActiveSide();
    slotSelectionChanged();
}

void CLibPageBase::MainStoreEvent() {
    store(operationTarget());
}

void CLibPageBase::MainRecallEvent() {
    recall(operationTarget());
}

void CLibPageBase::MainClearEvent() {
    clear();
}

void CLibPageBase::MainUndoEvent() {
    undo();
}

// Works through the selected entries in ascending order, since the numbers sit in a std::set, and
// writes target to each. A refusal on the first entry ends it before any write; a later error ends
// it with the earlier entries kept.
void CLibPageBase::store(int target) {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return;
    // The question box and the progress steps run an event loop in which the page can be deleted,
    // so self is tested after each of them before a member is used.
    QPointer<CLibPageBase> self(this);
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    // A selected channel that the library cannot take is said at once, not after a question.
    if (!numbers.empty()) {
        QObject* first = getLibInfo(*memAPI, mKind, *numbers.begin(), fileSide);
        const QString refusal = first ? first->property("lib_selection_refusal").toString() : QString();
        if (!refusal.isEmpty()) {
            showFailure(refusal);
            return;
        }
    }
    const bool confirm = preferenceOn(*memAPI, NS_Prefs::kConfirmStore, true);
    // A question for each entry already shows how far the run has come, so the dialog appears only
    // without confirmation and for two or more entries.
    const bool showProgress = !confirm && numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), showProgress);
    // Called once ahead of the loop, not per entry, so that the undo state is reset for the
    // operation as a whole.
    clearAllUndo(*memAPI, mKind);
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (confirm) {
            const bool yes =
                askYesNo(this, tr("Confirmation"), storeQuestion(*memAPI, mKind, number, fileSide));
            if (!self)
                return;
            // No skips just this entry; the next one is still asked about.
            if (!yes)
                continue;
        }
        if (showProgress) {
            const bool goOn = stepProgress(*progress, tr("Storing library slot #%1"), number, done);
            if (!self)
                return;
            // Stop leaves the loop but not the method: entries stored so far stay, and
            // afterOperation still refreshes the page.
            if (!goOn)
                break;
        }
        ++done;
        if (!info)
            continue;
        // Writing the property performs the store. Its outcome is read back from
        // lib_recallstoreerr, where an empty text means success, and info is tested again in case
        // the write removed the object.
        info->setProperty("lib_store", target);
        const QString error = info ? info->property("lib_recallstoreerr").toString() : QString();
        if (!error.isEmpty()) {
            // What was stored before shows; the later entries stay as they were.
            progress.reset();
            repaintLists();
            slotSelectionChanged();
            // The message box comes last because it blocks: lists and buttons already show the new
            // state while it is open.
            showFailure(error);
            return;
        }
    }
    progress.reset();
    if (self)
        afterOperation();
}

// Returns true only when the entry was recalled without an error. A missing list, a selection of
// none or several, a refusal, a No and a failed recall all give false.
bool CLibPageBase::recall(int target) {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return false;
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    if (numbers.size() != 1)
        return false;
    const int number = *numbers.begin();
    QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
    if (!info || (mStyle.recallNeedsData && !info->property("lib_valid").toBool()))
        return false;
    // Checked before the confirmation, so the user is not asked about a recall that is bound to be
    // refused.
    const QString refusal = info->property("lib_selection_refusal").toString();
    if (!refusal.isEmpty()) {
        showFailure(recallFailureText(number, refusal));
        return false;
    }
    if (preferenceOn(*memAPI, NS_Prefs::kConfirmRecall, false)) {
        QPointer<CLibPageBase> self(this);
        const bool yes = askYesNo(this, tr("Confirmation"), question("Recall from ", number));
        // self is tested first because the page may have gone while the question was open; the
        // entry object may have gone as well.
        if (!self || !yes || !info)
            return false;
    }
    clearAllUndo(*memAPI, mKind);
    info->setProperty("lib_recall_lib", target);
    const QString error = info ? info->property("lib_recallstoreerr").toString() : QString();
    if (!error.isEmpty()) {
        // The mix stays as it was; the engineer must know the entry is not in force.
        repaintLists();
        slotSelectionChanged();
        showFailure(recallFailureText(number, error));
        return false;
    }
    afterOperation();
    return true;
}

// Returns true even after Stop or when nothing was done, so callers refresh the page; only a
// deleted page gives false, and then they must not touch it.
bool CLibPageBase::forEachEntryWithData(const std::set<int>& numbers, bool fileSide, const char* label,
                                        const std::function<bool(QObject*)>& skip,
                                        const std::function<void(QObject*)>& act) {
    IMemAPI* memAPI = api();
    if (!memAPI)
        return true;
    QPointer<CLibPageBase> self(this);
    // Counts the selected numbers, not those with data: two selected entries of which one is empty
    // still show the dialog.
    const bool several = numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), several);
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (!info || !info->property("lib_valid").toBool() || skip(info))
            continue;
        if (several) {
            // The label is a literal marked with QT_TR_NOOP by the caller, translated here with
            // its %1 still in place for stepProgress to fill.
            const bool goOn = stepProgress(*progress, tr(label), number, done);
            if (!self)
                return false;
            if (!goOn)
                break;
        }
        ++done;
        if (info)
            act(info);
    }
    return true;
}

// Asks one question for the whole selection, unlike store, which asks entry by entry.
void CLibPageBase::clear() {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return;
    QPointer<CLibPageBase> self(this);
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    const bool yes = askYesNo(this, tr("Confirmation"), clearQuestion(mKind, numbers, fileSide));
    // mActive is tested a second time because the list content can disappear while the question is
    // open.
    if (!self || !yes || !mActive)
        return;
    clearAllUndo(*memAPI, mKind);
    // A protected entry keeps its data, even when the button was pressed before it was protected.
    if (forEachEntryWithData(
            numbers, fileSide, QT_TR_NOOP("Clearing library slot #%1"),
            [](QObject* info) { return info->property("lib_protect").toBool(); },
            [](QObject* info) { info->setProperty("lib_clear", true); }))
        afterOperation();
}

// Runs without a question and without touching the undo state. The skip test passes nobody over,
// so entries already in the wanted state are written again.
void CLibPageBase::protectSelection(bool on) {
    if (!api() || !mActive)
        return;
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    if (forEachEntryWithData(
            numbers, fileSide, QT_TR_NOOP("Protecting library slot #%1"), [](QObject*) { return false; },
            [on](QObject* info) { info->setProperty("lib_protect", on); }))
        afterOperation();
}

// Works on the library kind and not on the selection, so it needs no active list and repaints
// through repaintLists instead of the active side alone.
void CLibPageBase::undo() {
    IMemAPI* memAPI = api();
    if (!memAPI || !undoAllUserEntries(*memAPI, mKind))
        return;
    repaintLists();
    slotSelectionChanged();
}

void CLibPageBase::fileOperation(COnOffButton* button, FileAction action) {
    QPointer<CLibPageBase> self(this);
    fileOperationStarts();
    switch (action) {
    case FileAction::Open:
        mFile.doLoad();
        break;
    case FileAction::Close:
        mFile.doClose(true);
        break;
    case FileAction::Save:
        mFile.doSave();
        break;
    case FileAction::SaveAs:
        mFile.doSaveAs();
        break;
    }
    // The file operation may outlive the page, so neither the closing hook nor the button is
    // touched before this test.
    if (!self)
        return;
    fileOperationEnded();
    // The button is released whatever the operation's outcome, as it stands for an action and not
    // for a state.
    button->setChecked(false);
    repaintFileSide();
    slotSelectionChanged();
}
