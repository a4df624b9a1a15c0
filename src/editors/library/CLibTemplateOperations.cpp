// The operations behind the buttons of the library page: store, recall, clear, undo and the file
// buttons.
#include "CLibTemplate.h"

#include "COnOffButton.h"
#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "MemIds.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TLibData.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

using namespace NSLibrary;

namespace {

constexpr int kLastInputChannel = 55;
constexpr int kLastLinkGroup = 26;

QString opTr(const char* text) {
    return QCoreApplication::translate("CLibTemplate", text);
}

bool askYes(QWidget* parent, const QString& text) {
    return askYesNo(parent, opTr("Confirmation"), text);
}

} // namespace

std::unique_ptr<QProgressDialog> CLibTemplate::makeProgress(int count, bool show) const {
    return makeOperationProgress(count, show, opTr("Stop"));
}

bool CLibTemplate::stepProgress(QProgressDialog& dialog, const QString& label, int entry, int done) {
    if (dialog.isVisible())
        QCoreApplication::processEvents();
    dialog.setLabelText(label.arg(entry));
    dialog.setValue(done);
    emit progressStep(&dialog, entry);
    return !dialog.wasCanceled();
}

void CLibTemplate::showRefusal(const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Information, this, QString::fromLatin1(kOperationTitle),
                                     text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void CLibTemplate::afterOperation() {
    if (mActive)
        mActive->update();
    slotSelectionChanged();
}

void CLibTemplate::MainStoreEvent() {
    store(operationTarget());
}

void CLibTemplate::store(int target) {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return;
    QPointer<CLibTemplate> self(this);
    QPointer<LibraryListViewContent> list(mActive);
    std::set<int> numbers;
    list->selectedLibIndices(numbers);
    const bool fileSide = list->isFileSide();
    const bool confirm = preferenceOn(*memAPI, NS_Prefs::kConfirmStore, true);
    const bool showProgress = !confirm && numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), showProgress);
    clearAllUndo(*memAPI, mKind);
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (confirm) {
            const bool yes =
                askYes(this, QStringLiteral("Store to ") + libName(mKind) + QStringLiteral(" #") +
                                 entryNumberText(number) + QStringLiteral("?"));
            if (!self)
                return;
            if (!yes)
                continue;
        }
        if (showProgress) {
            const bool goOn = stepProgress(*progress, opTr("Storing library slot #%1"), number, done);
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
            // The later entries stay as they were; what was stored before shows.
            repaintLists();
            slotSelectionChanged();
            progress.reset();
            showRefusal(error);
            return;
        }
    }
    progress.reset();
    if (self)
        afterOperation();
}

void CLibTemplate::MainRecallEvent() {
    IMemAPI* memAPI = api();
    bool linked = false;
    if (memAPI && mKind == kLibInputChannel) {
        const int channel = selectedChannel();
        if (channel >= 0 && channel <= kLastInputChannel) {
            const int group = memAPI->MAPI_getIndParam(elem::kGroupID_Input, param::kGroupID_Input::kGroupID,
                                                       static_cast<short>(channel), false, nullptr);
            linked = group >= 1 && group <= kLastLinkGroup;
        }
    }
    QPointer<CLibTemplate> self(this);
    if (recall(operationTarget()) && linked && self)
        showRefusal(opTr("Removed from the Channel Link group."));
}

bool CLibTemplate::recall(int target) {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return false;
    std::set<int> numbers;
    mActive->selectedLibIndices(numbers);
    if (numbers.size() != 1)
        return false;
    const bool confirm = preferenceOn(*memAPI, NS_Prefs::kConfirmRecall, false);
    const int number = *numbers.begin();
    QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, mActive->isFileSide());
    // Nothing to recall: no question, no change.
    if (!info || !info->property("lib_valid").toBool())
        return false;
    QPointer<CLibTemplate> self(this);
    if (confirm) {
        const bool yes = askYes(this, QStringLiteral("Recall from ") + libName(mKind) + QStringLiteral(" #") +
                                          entryNumberText(number) + QStringLiteral("?"));
        if (!self || !yes || !info)
            return false;
    }
    clearAllUndo(*memAPI, mKind);
    info->setProperty("lib_recall_lib", target);
    const QString error = info ? info->property("lib_recallstoreerr").toString() : QString();
    if (!error.isEmpty()) {
        repaintLists();
        slotSelectionChanged();
        showRefusal(error);
        return false;
    }
    afterOperation();
    return true;
}

void CLibTemplate::MainClearEvent() {
    clear();
}

void CLibTemplate::clear() {
    IMemAPI* memAPI = api();
    if (!memAPI || !mActive)
        return;
    QPointer<CLibTemplate> self(this);
    std::set<int> numbers;
    mActive->selectedLibIndices(numbers);
    const bool fileSide = mActive->isFileSide();
    const bool yes = askYes(this, clearQuestion(mKind, numbers, fileSide));
    if (!self || !yes || !mActive)
        return;
    const bool several = numbers.size() >= 2;
    std::unique_ptr<QProgressDialog> progress = makeProgress(int(numbers.size()), several);
    clearAllUndo(*memAPI, mKind);
    int done = 0;
    for (int number : numbers) {
        QPointer<QObject> info = getLibInfo(*memAPI, mKind, number, fileSide);
        if (!info || !info->property("lib_valid").toBool())
            continue;
        if (several) {
            const bool goOn = stepProgress(*progress, opTr("Clearing library slot #%1"), number, done);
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

void CLibTemplate::MainUndoEvent() {
    undo();
}

void CLibTemplate::undo() {
    IMemAPI* memAPI = api();
    if (!memAPI || !undoAllUserEntries(*memAPI, mKind))
        return;
    repaintLists();
    slotSelectionChanged();
}

void CLibTemplate::FileOpenEvent() {
    QPointer<CLibTemplate> self(this);
    mFile.doLoad();
    if (!self)
        return;
    onoffFileOpen->setChecked(false);
    if (mFileContent)
        mFileContent->update();
    slotSelectionChanged();
}

void CLibTemplate::FileCloseEvent() {
    QPointer<CLibTemplate> self(this);
    mFile.doClose(true);
    if (!self)
        return;
    onoffFileClose->setChecked(false);
    if (mFileContent)
        mFileContent->update();
    slotSelectionChanged();
}

void CLibTemplate::FileSaveEvent() {
    QPointer<CLibTemplate> self(this);
    mFile.doSave();
    if (self)
        onoffFileSave->setChecked(false);
}

void CLibTemplate::FileSaveAsEvent() {
    QPointer<CLibTemplate> self(this);
    mFile.doSaveAs();
    if (self)
        onoffFileSaveAs->setChecked(false);
}
