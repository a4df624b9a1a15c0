// The operations behind the buttons of the scene memory page: store, recall, clear, protect,
// undo and the file buttons.
#include "CLibTemplate2.h"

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

namespace {

QString sceneOpTr(const char* text) {
    return QCoreApplication::translate("CLibTemplate2", text);
}

bool askSceneYes(QWidget* parent, const QString& text) {
    return askYesNo(parent, sceneOpTr("Confirmation"), text);
}

QString sceneQuestion(const char* verb, int kind, int number) {
    return QString::fromLatin1(verb) + libName(kind) + QStringLiteral(" #") + entryNumberText(number) +
           QStringLiteral("?");
}

} // namespace

std::unique_ptr<QProgressDialog> CLibTemplate2::makeProgress(int count, bool show) const {
    return makeOperationProgress(count, show, sceneOpTr("Stop"));
}

bool CLibTemplate2::stepProgress(QProgressDialog& dialog, const QString& label, int entry, int done) {
    if (dialog.isVisible())
        QCoreApplication::processEvents();
    dialog.setLabelText(label.arg(entry));
    dialog.setValue(done);
    emit progressStep(&dialog, entry);
    return !dialog.wasCanceled();
}

void CLibTemplate2::showError(const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Critical, this, sceneOpTr("Error"), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}

void CLibTemplate2::afterOperation() {
    if (mActive)
        repaintSide(mActive->isFileSide());
    slotSelectionChanged();
}

void CLibTemplate2::MainStoreEvent() {
    store(0);
}

void CLibTemplate2::MainRecallEvent() {
    recall(0);
}

void CLibTemplate2::MainClearEvent() {
    clear();
}

void CLibTemplate2::MainUndoEvent() {
    undo();
}

void CLibTemplate2::MainProtectEvent() {
    protect();
}

void CLibTemplate2::store(int target) {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive || !memAPI->MAPI_prefs())
        return;
    QPointer<CLibTemplate2> self(this);
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    const bool ask = preferenceOn(*memAPI, NS_Prefs::kConfirmStore, true);
    const bool showProgress = !ask && numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), showProgress);
    clearAllUndo(*memAPI, mKind);
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (ask) {
            const bool yes = askSceneYes(this, sceneQuestion("Store to ", mKind, number));
            if (!self)
                return;
            if (!yes)
                continue;
        }
        if (showProgress) {
            const bool goOn = stepProgress(*progress, sceneOpTr("Storing library slot #%1"), number, done);
            if (!self)
                return;
            if (!goOn)
                break;
        }
        ++done;
        if (!info)
            continue;
        info->setProperty("lib_store", target);
        const QString error = info ? info->property("lib_recallstoreerr").toString() : QString();
        if (!error.isEmpty()) {
            // What was stored before shows; the later scenes stay as they were.
            progress.reset();
            afterOperation();
            showError(error);
            return;
        }
    }
    progress.reset();
    if (self)
        afterOperation();
}

bool CLibTemplate2::recall(int target) {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive || !memAPI->MAPI_prefs())
        return false;
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    if (numbers.size() != 1)
        return false;
    const int number = *numbers.begin();
    QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
    // Nothing was recalled without an entry object.
    if (!info)
        return false;
    if (preferenceOn(*memAPI, NS_Prefs::kConfirmRecall, false)) {
        QPointer<CLibTemplate2> self(this);
        const bool yes = askSceneYes(this, sceneQuestion("Recall from ", mKind, number));
        if (!self || !yes || !info)
            return false;
    }
    clearAllUndo(*memAPI, mKind);
    info->setProperty("lib_recall_lib", target);
    const QString error = info ? info->property("lib_recallstoreerr").toString() : QString();
    if (!error.isEmpty()) {
        // The mix stays as it was; the engineer must know the scene is not in force.
        afterOperation();
        showError(sceneQuestion("Recall from ", mKind, number).chopped(1) + QStringLiteral(" failed: ") +
                  error);
        return false;
    }
    afterOperation();
    return true;
}

void CLibTemplate2::clear() {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return;
    QPointer<CLibTemplate2> self(this);
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    const bool yes = askSceneYes(this, clearQuestion(mKind, numbers, fileSide));
    if (!self || !yes || !mActive)
        return;
    const bool several = numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), several);
    clearAllUndo(*memAPI, mKind);
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (!info || !info->property("lib_valid").toBool() || info->property("lib_protect").toBool())
            continue;
        if (several) {
            const bool goOn = stepProgress(*progress, sceneOpTr("Clearing library slot #%1"), number, done);
            if (!self)
                return;
            if (!goOn)
                break;
        }
        ++done;
        if (info)
            info->setProperty("lib_clear", true);
    }
    progress.reset();
    afterOperation();
}

void CLibTemplate2::protect() {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return;
    QPointer<CLibTemplate2> self(this);
    std::set<int> numbers;
    bool fileSide = false;
    selectedEntries(numbers, fileSide);
    const bool several = numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), several);
    const bool on = onoffProtect->isChecked();
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (!info || !info->property("lib_valid").toBool())
            continue;
        if (several) {
            const bool goOn = stepProgress(*progress, sceneOpTr("Protecting library slot #%1"), number, done);
            if (!self)
                return;
            if (!goOn)
                break;
        }
        ++done;
        if (info)
            info->setProperty("lib_protect", on);
    }
    progress.reset();
    afterOperation();
}

void CLibTemplate2::undo() {
    IMemAPI* memAPI = api();
    if (!memAPI || !undoAllUserEntries(*memAPI, mKind))
        return;
    repaintAll();
    slotSelectionChanged();
}

// ---- file buttons ----

template <class Op> void CLibTemplate2::fileOperation(COnOffButton* button, Op op, bool fileSideRepaint) {
    QPointer<CLibTemplate2> self(this);
    if (mFile2.DSL_documentDirty())
        mFile.DSL_setDocumentDirty(true);
    struct Mirror {
        QPointer<CLibTemplate2> page;
        ~Mirror() {
            if (page)
                page->mFile2.DSL_setDocumentDirty(page->mFile.DSL_documentDirty());
        }
    } mirror{self};
    op();
    if (!self)
        return;
    button->toggle();
    if (fileSideRepaint)
        repaintSide(true);
    else if (mContents[kFileRight])
        mContents[kFileRight]->update();
    slotSelectionChanged();
}

void CLibTemplate2::FileOpenEvent() {
    fileOperation(
        onoffFileOpen, [this] { mFile.doLoad(); }, true);
}

void CLibTemplate2::FileCloseEvent() {
    fileOperation(
        onoffFileClose, [this] { mFile.doClose(true); }, true);
}

void CLibTemplate2::FileSaveEvent() {
    fileOperation(
        onoffFileSave, [this] { mFile.doSave(); }, false);
}

void CLibTemplate2::FileSaveAsEvent() {
    fileOperation(
        onoffFileSaveAs, [this] { mFile.doSaveAs(); }, false);
}
