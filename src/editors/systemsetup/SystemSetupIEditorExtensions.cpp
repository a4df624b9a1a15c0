/*
 * Adapts the settings dialog to the editor interface and adds the button that stores the present
 * settings as the user's defaults. EX_postInitialize() must come before EX_execute(), since it
 * binds the memory interface, connects that button and selects the stored ports, so that the
 * dialog opens on them. Storing defaults reuses the copying step that OK uses.
 */
#include "SystemSetupIEditorExtensions.h"

#include "EditorIPrefsQuery.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "K9Version.h"
#include "MPTypes.h"
#include "PlatformUi.h"
#include "ProgramSettings.h"
#include "TInputOutput_Editor.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>

namespace {

QString setDefaultText(const char* source) {
    return QCoreApplication::translate("SystemSetupIEditorExtensions", source);
}

} // namespace

SystemSetupIEditorExtensions::SystemSetupIEditorExtensions(IClientServices* services, QWidget* parent,
                                                           const char* name, Qt::WindowFlags flags)
    : SystemSetup(parent, name, true, flags), m_services(services) {}

// This dialog keeps no data of its own here, so saving and loading succeed without doing anything.
HRESULT SystemSetupIEditorExtensions::ppd_save(QVariant*) {
    return kS_OK;
}

HRESULT SystemSetupIEditorExtensions::ppd_load(const QVariant*) {
    return kS_OK;
}

HRESULT SystemSetupIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI)
        return kS_OK;
    postInitialize(*memAPI);
    // The unique connection keeps a second initialisation from making one click store the defaults
    // twice.
    connect(m_ui.buttonSetDefault, &QPushButton::clicked, this,
            &SystemSetupIEditorExtensions::performSetDefault, Qt::UniqueConnection);
    // Read back rather than taken from the argument, because postInitialize() keeps the first
    // interface it was given.
    IMemAPI* bound = this->memAPI();
    IPrefsQuery* prefs = bound ? bound->MAPI_prefs() : nullptr;
    if (!m_services || !prefs)
        return kS_OK;
    // The port information is updated before the stored pair, input first, is selected.
    m_services->CS_updatePortInformation();
    if (auto* port = dynamic_cast<TInputOutput_Editor*>(bound->MAPI_ioProxy(0))) {
        const QUuid pair[2] = {prefs->getGUID(false), prefs->getGUID(true)};
        port->selectPorts(pair, 0);
    }
    return kS_OK;
}

HRESULT SystemSetupIEditorExtensions::EX_execute() {
    execute();
    return kS_OK;
}

// No module is offered: the pointer is cleared so that a caller does not read an old value, and
// the call fails.
HRESULT SystemSetupIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (module)
        *module = nullptr;
    return kE_FAIL;
}

void SystemSetupIEditorExtensions::performSetDefault() {
    // The texts as the program has always shown them.
    QString message =
        setDefaultText("Unexpected error occured!?\n\nYou Default Preferences may be incorrect.");
    // Stays false, with the general error text, when there are no preferences or they answer with
    // a nonzero result.
    bool stored = false;
    IMemAPI* bound = memAPI();
    IPrefsQuery* prefs = bound ? bound->MAPI_prefs() : nullptr;
    if (prefs) {
        // Blocks reloads while the controls are copied and stored. Unlike on OK, the flag is
        // cleared afterwards because the dialog stays open.
        setBusy(true);
        DW2Host::tagMPPORTDATA lists[2];
        fetchPortLists(dynamic_cast<const DW2Host::IMIDIPortAccessor*>(bound->MAPI_ioProxy(0)), lists);
        // This changes the preferences in use as well as the defaults, so a later Cancel does not
        // take the values back.
        getPrefsFromUI(prefs, lists);
        DW2Host::freePortData(lists[0]);
        DW2Host::freePortData(lists[1]);
        std::int32_t result = 0;
        QString failure;
        {
            const std::unique_ptr<QSettings> settings = EditorIPrefsQuery::openUserSettings();
            result = prefs->setDefaultPreferences(*settings);
            // Whatever the preferences answer, they are stored only once the file holds them.
            failure = settingsWriteFailure(*settings);
        }
        setBusy(false);
        // A failed write outranks the result: even an answer of 0 is reported as not stored.
        if (!failure.isEmpty()) {
            message = setDefaultText("Your Default Preferences were not stored.") + QStringLiteral("\n\n") +
                      failure;
        } else if (result == 0) {
            stored = true;
            message = setDefaultText("Your Default Preferences were changed successfully.");
            // Only the concrete class knows how long the password is kept; with other preferences
            // the note is left out. The defaults still count as stored, so the box keeps its
            // information icon.
            const auto* editorPrefs = dynamic_cast<const EditorIPrefsQuery*>(prefs);
            if (editorPrefs && editorPrefs->passwordLastsSessionOnly())
                message +=
                    setDefaultText("\nThe administrator password could not be kept in the keyring: it is "
                                   "remembered until the program ends.");
        }
    }
    // Only stored preferences take the success box's icon; what was not stored is a warning.
    PlatformUi::current().messageBox(stored ? QMessageBox::Information : QMessageBox::Warning, this,
                                     setDefaultText(K9RX_PROGRAM_TITLE), message, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}
