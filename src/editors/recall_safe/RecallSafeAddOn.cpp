/*
 * Makes the Recall Safe editor on request. registerInternal() files a factory; the add-on it makes
 * reports one editor, describes it, creates it and finds its extension interface, with sub-id 1 as
 * the one accepted number for describing and creating.
 */
#include "RecallSafeAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "RecallSafeIEditorExtensions.h"
#include "TGP_Information.h"

namespace {

constexpr std::uint16_t kRecallSafeMenuSlot = 2900;

// Stores the code only where the caller gave a place for it and passes the value through, so an
// exit can answer in one return.
template <class T> T* recallSafeAnswer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}

} // namespace

QUuid RecallSafeAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("RecallSafeAddOn");
    return id;
}

RecallSafeAddOn::RecallSafeAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT RecallSafeAddOn::Init_RecallSafeAddOn() {
    return 0;
}

int RecallSafeAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return 1;
}

TGP_Information* RecallSafeAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return recallSafeAnswer<TGP_Information>(nullptr, result, kE_FAIL);
    const QString title = QStringLiteral("RecallSafe Editor");
    TGP_Information* info = newGPInformation(classId(), &title);
    info->menuGroup = kRecallSafeMenuSlot;
    info->menuOrder = kRecallSafeMenuSlot;
    info->flags = 0;
    return recallSafeAnswer(info, result, 0);
}

QWidget* RecallSafeAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return recallSafeAnswer<QWidget>(nullptr, result, kE_FAIL);
    // The widget has no parent and deletes itself on close; it also takes a reference on this
    // add-on and gives it back in its destructor.
    auto* editor = new RecallSafeIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
    return recallSafeAnswer<QWidget>(editor, result, 0);
}

IEditorExtensions* RecallSafeAddOn::GP_extension(QWidget* editor, int* result) {
    // A widget of another class gives null from the cast.
    return extensionAnswer(dynamic_cast<RecallSafeIEditorExtensions*>(editor), result);
}

HRESULT RecallSafeAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}

void RecallSafeAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("RecallSafeAddOn"), [] {
        auto* addOn = new RecallSafeAddOn;
        addOn->Init_RecallSafeAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
