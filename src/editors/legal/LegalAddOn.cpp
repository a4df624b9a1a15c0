/*
 * Offers the Legal window to the editor framework as a single editor with sub-id 1. The framework
 * can ask for the count, the description with its menu path, and the window itself; other sub-ids
 * get a null pointer and a failure code. Each answer also goes through an optional result pointer.
 */
#include "LegalAddOn.h"

#include "AddOnArchiver.h"
#include "IClientServices.h"
#include "LegalIEditorExtensions.h"
#include "TGP_Information.h"

const QUuid LegalAddOn::guid(QStringLiteral("{918AE6B7-0813-40F8-A182-1B9DA8F14BD9}"));

namespace {
// A dialog with a title bar and system menu and no resize handle.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint;

// Stores the code only when the caller passed a place for it, then hands the value through so that
// a method can return in one statement.
template <class T> T* answer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}
} // namespace

void LegalAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("LegalAddOn"), [] {
        auto* addOn = new LegalAddOn;
        addOn->Init_LegalAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}

int LegalAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return 1;
}

TGP_Information* LegalAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return answer<TGP_Information>(nullptr, result, kE_FAIL);
    const QString title = QStringLiteral("Legal");
    const QString path = QStringLiteral("&Help[/]Legal ");
    TGP_Information* info = newGPInformation(guid, &title, &path);
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kModalDialog;
    return answer(info, result, 0);
}

QWidget* LegalAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return answer<QWidget>(nullptr, result, kE_FAIL);
    QWidget* main = nullptr;
    if (clientServices())
        clientServices()->CS_mainWidget(&main);
    // The parent is the main widget's own parent; without client services or a main widget the
    // dialog is created without a parent.
    auto* window = new LegalIEditorExtensions(main ? main->parentWidget() : nullptr);
    // Replaces the whole set of flags chosen in the Legal constructor, so a flag wanted here must
    // be in kDialogFlags.
    window->setWindowFlags(kDialogFlags);
    return answer<QWidget>(window, result, 0);
}
