// The User Defined Keys Setup window as the window server opens it: the form joined with the editor
// interface; it makes the twelve key frames when it is handed the memory interface.
#pragma once

#include "IEditorExtensions.h"
#include "UserDefinedKeysSetup.h"

class IGenericEditorPluginInterface;
class WidgetGroup;

class UserDefinedKeysSetupIEditorExtensions : public UserDefinedKeysSetup, public IEditorExtensions {
    Q_OBJECT
public:
    UserDefinedKeysSetupIEditorExtensions(IGenericEditorPluginInterface* module, QWidget* parent,
                                          const char* name, Qt::WidgetAttribute attribute);

    IMemAPI* memapi() const override { return m_memAPI; }
    // The window keeps nothing in the saved window state: kE_FAIL.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Makes the key frames (once) and follows the console's user level; 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Not a dialog: kE_NOTIMPL.
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    WidgetGroup* keyFrame(int key) const;

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_module;
    WidgetGroup* m_frames[kKeyCount] = {};
};
