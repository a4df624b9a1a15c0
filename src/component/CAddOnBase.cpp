/*
 * Gives add-ons default answers to the plug-in interface: notifications succeed, while requests
 * for an object yield null with kE_FAIL. An add-on replaces just the answers it has something for.
 */
#include "CAddOnBase.h"

#include "IEditorExtensions.h"
#include "TGP_Information.h"

#include <QWidget>

namespace {
// The caller may pass a null result; the returned pointer alone then tells success from failure.
template <class T> T* answer(T* value, int* result) {
    if (result)
        *result = value ? kS_OK : kE_FAIL;
    return value;
}
} // namespace

CAddOnBase::CAddOnBase(IUnknown* outer, std::optional<K_GUID> factory)
    : ComObject(outer, IGenericEditorPluginInterface::iid(), factory) {}

HRESULT CAddOnBase::GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) {
    m_memAPI = memAPI;
    m_clientServices = clientServices;
    return kS_OK;
}

HRESULT CAddOnBase::GP_terminate() {
    return kS_OK;
}

HRESULT CAddOnBase::GP_uiEvent(std::uint32_t) {
    return kS_OK;
}

// Zero editors is a valid count, so this reports kS_OK rather than failing as the null answers do.
int CAddOnBase::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 0;
}

TGP_Information* CAddOnBase::GP_inforamtion(int, int* result) {
    return answer<TGP_Information>(nullptr, result);
}

TGP_Information* CAddOnBase::GP_menuInformation(int subId, int* result) {
    return GP_inforamtion(subId, result);
}

HRESULT CAddOnBase::GP_releaseInformation(TGP_Information* information) {
    return releaseGPInformation(information);
}

QWidget* CAddOnBase::GP_create(int, int* result) {
    return answer<QWidget>(nullptr, result);
}

// An editor that is null or lacks IEditorExtensions casts to null, giving kE_FAIL.
IEditorExtensions* CAddOnBase::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<IEditorExtensions*>(editor), result);
}

// Lets code outside this file use the file-local answer rule.
IEditorExtensions* CAddOnBase::extensionAnswer(IEditorExtensions* extension, int* result) {
    return answer(extension, result);
}

HRESULT CAddOnBase::GP_selectSubId(QWidget*, int) {
    return kS_OK;
}

void* CAddOnBase::GP_queryInterface(const QUuid&) {
    return nullptr;
}
