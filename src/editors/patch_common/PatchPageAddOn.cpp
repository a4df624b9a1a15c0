/*
 * Answers the plug-in requests for one Patch Editor page: only sub-id kPage yields a description
 * or a widget, and the subclass supplies the widget through createPage.
 */
#include "PatchPageAddOn.h"

#include "IEditorExtensions.h"
#include "TGP_Information.h"

#include <QWidget>

#include <QCoreApplication>

namespace {

// Sets the result code when the caller wants one and passes the value through, so each answer
// stays a single return.
template <class T> T* patchPageAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

// Only the pointers context and title are kept, so both strings must outlive the add-on. They are
// translated per request, in the language installed at that time.
PatchPageAddOn::PatchPageAddOn(IUnknown* outer, const QUuid& classId, const char* context, const char* title)
    : CAddOnBase(outer), m_classId(classId), m_context(context), m_title(title) {}

int PatchPageAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* PatchPageAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != kPage)
        return patchPageAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate(m_context, m_title);
    TGP_Information* info = newGPInformation(m_classId, &title, nullptr);
    // Never brought forward: every Patch Editor opens a page of its own.
    info->flags = 0;
    return patchPageAnswer(info, result, true);
}

QWidget* PatchPageAddOn::GP_create(int subId, int* result) {
    if (subId != kPage)
        return patchPageAnswer<QWidget>(nullptr, result, false);
    return patchPageAnswer(createPage(), result, true);
}

IEditorExtensions* PatchPageAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<IEditorExtensions*>(editor), result);
}
