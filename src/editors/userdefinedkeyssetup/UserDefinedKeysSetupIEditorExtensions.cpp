/*
 * Joins the key setup form to the editor interface: EX_postInitialize builds one WidgetGroup per
 * key and ties them all to the edit-level pop-up. The window and its frames then work on the
 * memory interface handed over there. Until that call, keyFrame answers null for every key.
 */
#include "UserDefinedKeysSetupIEditorExtensions.h"

#include "CPopup.h"
#include "IMemAPI.h"
#include "Utilities.h"
#include "WidgetGroup.h"
#include <QFrame>

UserDefinedKeysSetupIEditorExtensions::UserDefinedKeysSetupIEditorExtensions(
    IGenericEditorPluginInterface* module, QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : UserDefinedKeysSetup(parent, name, attribute), m_module(module) {}

HRESULT UserDefinedKeysSetupIEditorExtensions::ppd_save(QVariant*) {
    return kE_FAIL;
}

HRESULT UserDefinedKeysSetupIEditorExtensions::ppd_load(const QVariant*) {
    return kE_FAIL;
}

HRESULT UserDefinedKeysSetupIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // The frames are made once, however often the window server hands the interface over.
    if (!m_frames[0]) {
        // The same k picks the placeholder, which becomes the frame's parent, and numbers the key,
        // so placeholders must stand in key order.
        for (int k = 0; k < kKeyCount; ++k) {
            auto* frame = new WidgetGroup(widgetGroupPlaceHolder[k], nullptr, Qt::WindowFlags());
            frame->postInitialize(k, memAPI);
            connect(popupEditUserLevel, QOverload<int>::of(&CPopup::selectionChanged), frame,
                    &WidgetGroup::editUserLevelChanged);
            NS_Utilities::changeFontPointSize(frame);
            m_frames[k] = frame;
        }
    }
    // A null or unchanged interface is passed over, which keeps a repeated call from assigning the
    // window twice.
    if (memAPI && memAPI != m_memAPI) {
        m_memAPI = memAPI;
        m_memAPI->MAPI_assignServer(this, 0);
        postInitialize();
    }
    return kS_OK;
}

HRESULT UserDefinedKeysSetupIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT UserDefinedKeysSetupIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // The caller's pointer is written even when m_module is null; the result tells the cases
    // apart.
    if (!module)
        return kE_FAIL;
    *module = m_module;
    return m_module ? kS_OK : kE_FAIL;
}

WidgetGroup* UserDefinedKeysSetupIEditorExtensions::keyFrame(int key) const {
    return key >= 0 && key < kKeyCount ? m_frames[key] : nullptr;
}
