/*
 * Offers the About window to the add-on system as an add-on with a single editor. registerInternal
 * hands over a factory; the add-on it makes then answers how many editors there are, describes
 * editor 1 and creates its window. Each answer also reports a code through an optional result
 * pointer: 0 on success, kE_FAIL for another sub id.
 */
#include "AboutAddOn.h"

#include "AboutIEditorExtensions.h"
#include "AddOnArchiver.h"
#include "IClientServices.h"
#include "K9Version.h"
#include "TGP_Information.h"
#include "Utilities.h"

const QUuid AboutAddOn::guid(QStringLiteral("{918AE6B7-0813-40F8-A182-1B9DA8F14BD8}"));

namespace {

// Calls that pass nullptr must name T, since it cannot be deduced from that argument.
template <class T> T* answer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}
} // namespace

void AboutAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("AboutAddOn"), [] {
        // Each call makes a new add-on and initialises it before handing it out.
        auto* addOn = new AboutAddOn;
        addOn->Init_AboutAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}

int AboutAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return 1;
}

TGP_Information* AboutAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return answer<TGP_Information>(nullptr, result, kE_FAIL);
    const QString title = QStringLiteral("Help");
    const QString path = QStringLiteral("&Help[/]Info for " K9RX_PROGRAM_NAME);
    TGP_Information* info = newGPInformation(guid, &title, &path);
    info->flags =
        TGP_Information::kSingleWindow | TGP_Information::kSeparatorBefore | TGP_Information::kModalDialog;
    return answer(info, result, 0);
}

QWidget* AboutAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return answer<QWidget>(nullptr, result, kE_FAIL);
    const bool shift = NS_Utilities::modifierState().testFlag(Qt::ShiftModifier);
    // Stays null without client services, and the window is then created without a parent.
    QWidget* main = nullptr;
    if (clientServices())
        clientServices()->CS_mainWidget(&main);
    return answer<QWidget>(new AboutIEditorExtensions(main ? main->parentWidget() : nullptr, shift), result,
                           0);
}
