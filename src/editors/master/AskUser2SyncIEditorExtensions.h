// The Re-Synchronize editor: asks for the direction and contents of a whole-console run (a
// partial run, set up by the memory interface, asks nothing), keeps the choices as preferences,
// runs the synchronisation with a progress dialog, reports a failure and deletes itself.
#pragma once

#include "IEditorExtensions.h"
#include "IMPClientProgressHandler.h"
#include "askUser2Sync.h"

#include <QPointer>
#include <QProgressDialog>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

class IGenericEditorPluginInterface;
class IMemAPI;
struct IUnknown;

class AskUser2SyncIEditorExtensions : public askUser2Sync, public IEditorExtensions, public IMPClientProgressHandler {
    Q_OBJECT
public:
    // Reported by a stop of the user: the dialog's Stop button, closing or destroying it.
    static constexpr int kUserStop = 1223;
    // How long the editor lingers after a run before it deletes itself.
    static constexpr int kLingerMs = 250;
    static constexpr int kProgressMinimumWidth = 360;

    AskUser2SyncIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, Qt::WindowFlags flags);
    ~AskUser2SyncIEditorExtensions() override;

    // Nothing is kept with the window state: kE_FAIL.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // 0, or kE_FAIL when an interface is already set.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Runs the editor to its end and schedules its deletion; always 0.
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }

    // Progress of the synchronisation thread, on any thread: keeps the latest value and text and
    // keeps at most one update pending for the GUI thread. 0.
    HRESULT MPProgress(IUnknown* caller, int value, int maximum, const unsigned short* text) override;
    // Stores the abort code; any thread. 0.
    HRESULT MPAbort(IUnknown* caller, int code) override;

    // True on model type 2, which alone shows Stage Box Setup.
    bool isES() const;

    QProgressDialog* progressDialog() const { return m_progress.data(); }
    int abortWord() const { return m_abort.load(); }
    int pendingProgress();

public slots:
    void handle_MPProgress() override;
    void stopSynchronization();
    virtual void handle_DirectionClicked(int itemId);

private:
    static void progressBridge(QObject* target);
    // The run between the form and the failure report; false when the editor went away.
    void run(const QPointer<AskUser2SyncIEditorExtensions>& self);
    void writePreferences();
    void reportFailure(int code, int runResult);
    void progressDialogGone();

    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
    QPointer<QProgressDialog> m_progress;
    // Read by the memory interface every few milliseconds while the thread may write it.
    std::atomic<int> m_abort{0};
    QRecursiveMutex m_progressMutex;
    int m_progressValue = 0;
    int m_progressMaximum = 0;
    QString m_progressText;
    int m_pending = 0;
    bool m_dialogExists = false; // under the mutex: the thread never touches the guarded pointer
    bool m_rememberedStageBox = false;
};
