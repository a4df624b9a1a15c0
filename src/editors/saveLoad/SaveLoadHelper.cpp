#include "SaveLoadHelper.h"

#include "ComTypes.h"
#include "EditorIPrefsQuery.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TDocuSaveLoad.h"
#include "Utilities.h"

#include <QSettings>
#include <QTimer>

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

void rememberFolder(IPrefsQuery& prefs, const QString& folder) {
    prefs.setProperty(NS_Prefs::kDocumentFolder, folder);
    EditorIPrefsQuery::openUserSettings()->setValue(EditorIPrefsQuery::settingsKey(NS_Prefs::kDocumentFolder),
                                                    folder);
}

void warn(QWidget* parent, const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QString(), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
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
            if (result != 0 && !NS_Utilities::aborted(result)) {
                QString text;
                m_memAPI->MAPI_translateErrorCode(result, &text);
                warn(m_parent.data(), tr("Load operation not complete due to an error.\n\n%1").arg(text));
                result = 0; // said once
            }
        }
        if (prefs)
            rememberFolder(*prefs, document->DSL_getWorkingDirectry());
    }
    if (result != 0 && !NS_Utilities::aborted(result))
        warn(m_parent.data(), tr("Action failed!\n\n[error:%1]").arg(static_cast<std::int32_t>(result)));
    deleteLater();
}
