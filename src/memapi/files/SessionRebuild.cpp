#include "SessionRebuild.h"

#include "CMixerMemory.h"
#include "ConsoleModel.h"
#include "EditorOnlySettings.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "MainThread.h"
#include "MemAPILibraries.h"
#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "MemoryGlobal.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TRecallController.h"
#include "ToralIMemAPI.h"
#include "Utilities.h"
#include "ValueDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMutexLocker>
#include <QTimer>
#include <QtDebug>

using namespace NS_MemAPIResult;

namespace {

struct LibraryFile {
    int kind;
    const char* name;
};

// The order in which the question lists them.
constexpr LibraryFile kLibraryFiles[] = {
    {0, "Scene"},  {7, "Dynamics"}, {5, "Input EQ"},      {6, "Output EQ"},
    {9, "Effect"}, {8, "GEQ"},      {3, "Input Channel"}, {4, "Output Channel"},
};

constexpr const char* kProgramTitle = K9RX_PROGRAM_NAME;
constexpr int kDevices = 8;

} // namespace

void SessionRebuild::endTask() {
    MemAPITask* task = nullptr;
    {
        QMutexLocker locker(&mApi.mLock);
        task = mApi.mTask;
        mApi.mTask = nullptr;
    }
    if (!task)
        return;
    // The task polls the memory lock: it is let go while waiting, so the task can finish its
    // parameter and notice the request.
    const int depth = mApi.releaseLockFully();
    task->requestTermination();
    if (!task->wait(kTaskWaitLogMs)) {
        qWarning("The memory task has not ended after %d ms; waiting on.", kTaskWaitLogMs);
        task->wait();
    }
    delete task;
    mApi.restoreLock(depth);
}

void SessionRebuild::dropSelections() {
    if (!mApi.mRecall)
        return;
    mApi.mRecall->dropSelections();
    if (QTimer* timer = mApi.mRecall->selectiveTimer(); timer && NS_Utilities::mainThreadRunning())
        timer->stop();
}

void SessionRebuild::reset2defaults(bool rebuild) {
    if (NS_Utilities::mainThreadRunning())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        // A running synchronisation needs the memory lock to end: it is let go while it ends.
        const int depth = mApi.releaseLockFully();
        mApi.MAPI_cancelRecall();
        mApi.restoreLock(depth);
    }
    MemAPILockGuard lock(mApi);
    dropSelections();
    endTask();

    // Entry objects reach into the memory: they go before it.
    mApi.mLibraries.reset();
    if (IPrefsQuery* prefs = mApi.MAPI_prefs()) {
        // A number beyond the eight devices would spill into the message kind: it reads as 0, as
        // when associating.
        const int device = prefs->getProperty(NS_Prefs::kDeviceNumber).toInt();
        mApi.mDeviceNumber.store(static_cast<quint8>(device >= 0 && device < kDevices ? device : 0));
    }
    mApi.mUndo.flush();
    // Flushing may have woken a task: it ends as well.
    endTask();

    dropSelections();
    mApi.mModel->releaseModelNameObserver();
    mApi.mDisplay->releaseFsNotifier();
    mApi.setEffectDisplay(nullptr);
    mApi.mMemory.reset();
    mApi.mBuffers.reset();
    mApi.mEditorOnly->reset();
    if (!rebuild)
        return;
    // A fresh memory from the compiled-in tables, with nothing to send and nothing new to show.
    mApi.buildMemory();
    mApi.mLibraries = std::make_unique<MemAPILibraries>(mApi);
    mApi.mDisplay->fsNotifier(nullptr);
    mApi.mModel->modelNameObserver();
}

std::int32_t SessionRebuild::reloadModel() {
    MemAPILockGuard lock(mApi);
    IPrefsQuery* prefs = mApi.MAPI_prefs();
    if (!prefs)
        return kFail;
    mApi.mModel->releaseModelNameObserver();
    const std::int32_t result = mApi.MAPI_setModelType(prefs->getProperty(NS_Prefs::kModelType).toInt());
    mApi.mModel->modelNameObserver();
    return result;
}

QStringList SessionRebuild::dirtyLibraryFiles() {
    QStringList names;
    for (const LibraryFile& file : kLibraryFiles)
        if (mApi.MAPI_libFileDirty(file.kind, nullptr))
            names << QString::fromLatin1(file.name);
    return names;
}

bool SessionRebuild::canResetLibFile(QWidget* parent, ToralIMemAPI::LibFileDrop by) {
    const QStringList names = dirtyLibraryFiles();
    if (names.isEmpty())
        return true;
    if (!NS_Utilities::cancelPopupWidgets())
        return false;
    QWidget* owner = parent ? parent : mApi.MAPI_workspace(nullptr);
    const QString title = QString::fromLatin1(kProgramTitle);
    // The question names what the user is doing, which is not always closing the program.
    QString action = QStringLiteral("Close %1").arg(title);
    if (by == ToralIMemAPI::LibFileDrop::OpenSession)
        action = QStringLiteral("Open a session");
    else if (by == ToralIMemAPI::LibFileDrop::NewSession)
        action = QStringLiteral("Start a new session");
    const QString text = QStringLiteral("Library file has been modified. %1 anyway?\n\n(%2)")
                             .arg(action, names.join(QLatin1Char('/')));
    const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
        QMessageBox::Question, owner, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
        QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    for (int kind = 0; kind < MemAPILibraries::kNumKinds; ++kind)
        mApi.MAPI_setLibFileDirty(kind, false);
    return true;
}
