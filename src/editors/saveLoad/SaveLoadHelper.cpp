#include "SaveLoadHelper.h"

#include "ComTypes.h"
#include "EditorIPrefsQuery.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "ProgramSettings.h"
#include "TDocuSaveLoad.h"
#include "Utilities.h"

#include <QDir>
#include <QSettings>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {
enum Command { kNew = 1, kOpen = 2, kSave = 3, kSaveAs = 4 };

// The folder the document dialogs start in is kept in the user's settings store as well, so that it
// outlasts the program: the other preferences reach the store only when the user keeps them as
// defaults, and are read from it only once a console port is connected.
QString rememberedFolder(IPrefsQuery& prefs) {
    const QString folder = prefs.getProperty(NS_Prefs::kDocumentFolder).toString();
    if (!folder.isEmpty())
        return folder;
    return EditorIPrefsQuery::openUserSettings()
        ->value(EditorIPrefsQuery::settingsKey(NS_Prefs::kDocumentFolder))
        .toString();
}

void warn(QWidget* parent, const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QString(), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}

// A folder that cannot be kept is said once a run, not after every file.
void rememberFolder(IPrefsQuery& prefs, const QString& folder, QWidget* parent) {
    prefs.setProperty(NS_Prefs::kDocumentFolder, folder);
    const std::unique_ptr<QSettings> settings = EditorIPrefsQuery::openUserSettings();
    const QString key = EditorIPrefsQuery::settingsKey(NS_Prefs::kDocumentFolder);
    if (settings->value(key).toString() == folder)
        return;
    settings->setValue(key, folder);
    const QString failure = settingsWriteFailure(*settings);
    static std::atomic<bool> said{false};
    if (!failure.isEmpty() && !said.exchange(true))
        warn(parent,
             SaveLoadHelper::tr("The folder of this file will not be remembered at the next start.\n\n%1")
                 .arg(failure));
}
} // namespace

SaveLoadHelper::SaveLoadHelper(IMemAPI* memAPI, IClientServices* services, QWidget* parent, int command)
    : m_memAPI(memAPI), m_services(services), m_parent(parent), m_command(command) {
    if (!NS_Utilities::mainThreadRunning() || !m_memAPI) {
        deleteLater();
        return;
    }
    m_memAPI->MAPI_lock(true);
    QTimer::singleShot(kDelayMs, this, &SaveLoadHelper::performAction);
}

void SaveLoadHelper::performAction() {
    m_memAPI->MAPI_lock(false);
    auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(m_memAPI->MAPI_qself());
    QWidget* parent = m_parent.data();
    IPrefsQuery* prefs = m_memAPI->MAPI_prefs();
    HRESULT result = kE_FAIL;
    if (document) {
        if (prefs)
            document->DSL_setWorkingDirectry(rememberedFolder(*prefs));
        switch (m_command) {
        case kNew:
            document->DSL_newSession();
            result = 0;
            break;
        case kOpen:
            result = document->DSL_load(parent, 0);
            break;
        case kSave:
            result = document->DSL_save(parent, 0);
            break;
        case kSaveAs:
            result = document->DSL_saveAs(parent, 0);
            break;
        default:
            break;
        }
        if (m_command == kOpen) {
            if (m_services)
                m_services->CS_reopenDefaultEditors(true);
            if (document->DSL_errorShown()) {
                result = 0; // the document said what went wrong
            } else if (result != 0 && !NS_Utilities::aborted(result)) {
                QString text;
                m_memAPI->MAPI_translateErrorCode(result, &text);
                // The file and what is wrong with it, when the document found that out.
                const QString problem = document->DSL_loadProblem();
                if (!problem.isEmpty())
                    text = problem;
                const QString path = document->DSL_lastLoadPath();
                if (!path.isEmpty())
                    text = QDir::toNativeSeparators(path) + QLatin1Char('\n') + text;
                warn(m_parent.data(), tr("Load operation not complete due to an error.\n\n%1").arg(text));
                result = 0; // said once
            }
        }
        if (prefs)
            rememberFolder(*prefs, document->DSL_getWorkingDirectry(), m_parent.data());
    }
    if (result != 0 && !NS_Utilities::aborted(result))
        warn(m_parent.data(), tr("Action failed!\n\n[error:%1]").arg(static_cast<std::int32_t>(result)));
    deleteLater();
}
