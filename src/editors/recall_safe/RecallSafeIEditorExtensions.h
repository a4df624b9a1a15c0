// The Recall Safe editor as an editor window: holds the memory interface and its add-on.
#pragma once

#include "IEditorExtensions.h"
#include "RecallSafe.h"

// Makes one object both the RecallSafe widget and the IEditorExtensions interface. memapi() gives
// null until EX_postInitialize() has stored an interface, whereas owner() is set from
// construction. The add-on is held by reference count, the memory interface by a plain pointer.
class RecallSafeIEditorExtensions : public RecallSafe, public IEditorExtensions {
    Q_OBJECT
public:
    RecallSafeIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                                Qt::WidgetAttribute attribute);
    ~RecallSafeIEditorExtensions() override;

    IMemAPI* memapi() const override { return mMemAPI; }
    IGenericEditorPluginInterface* owner() const override { return mAddOn; }
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

private:
    IMemAPI* mMemAPI = nullptr;
    IGenericEditorPluginInterface* mAddOn;
};
