/*
 * Offers the MIX window as its only editor, under sub-id 1. GP_inforamtion describes the menu
 * entry, shortcut and control, and GP_create builds the window with sixteen strips; both answer
 * another sub-id with a null pointer and kE_FAIL. The archiver gets a factory that makes the
 * add-on.
 */
#include "MixerAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "MixerIEditorExtensions.h"
#include "TGP_Information.h"

#include <QKeySequence>

namespace {

constexpr std::uint16_t kMixMenuGroup = 300;
constexpr std::uint16_t kMixFlags = TGP_Information::kSingleWindow | TGP_Information::kCreatedDisabled;

// Returns the value unchanged and writes the status if the caller gave a place for it. Success
// comes from ok, not from the pointer. Calls with nullptr must name T, which cannot be deduced
// from it.
template <class T> T* answerMix(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid MixerAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MixerAddOn");
    return id;
}

MixerAddOn::MixerAddOn(IUnknown* outer) : CAddOnBase(outer) {}

int MixerAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* MixerAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return answerMix<TGP_Information>(nullptr, result, false);
    const QString title = QStringLiteral("MIX");
    const QString path = QStringLiteral("&Windows[/]Overview[/]MIX");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+Alt+5"));
    info->menuGroup = kMixMenuGroup;
    info->menuOrder = kMenuOrder;
    info->flags = kMixFlags;
    info->setControlName("OVERVIEW");
    info->controlExtra = kControlNumber;
    info->controlIndex = 0;
    // The same number as the menu order, 305, so a change of kMenuOrder changes both.
    info->actionData = kMenuOrder;
    return answerMix(info, result, true);
}

QWidget* MixerAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return answerMix<QWidget>(nullptr, result, false);
    // With WA_DeleteOnClose a closed window destroys itself, so the returned pointer is good only
    // until then.
    auto* window = new MixerIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose, kStrips,
                                              QStringLiteral("MIX"), 1);
    return answerMix<QWidget>(window, result, true);
}

void MixerAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MixerAddOn"), [] {
        return static_cast<IGenericEditorPluginInterface*>(new MixerAddOn);
    });
}
