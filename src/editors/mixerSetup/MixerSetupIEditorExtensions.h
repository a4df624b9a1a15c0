// The Mixer Setup dialog as its add-on creates it: a dialog the window server binds and runs
// through EX_execute, at a fixed size, keeping nothing with the window state.
#pragma once

#include "IEditorExtensions.h"
#include "MixerSetup.h"

class MixerSetupIEditorExtensions : public MixerSetup, public IEditorExtensions {
    Q_OBJECT
public:
    MixerSetupIEditorExtensions(QWidget* parent, Qt::WindowFlags flags);

    // Nothing to keep: 0.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Binds a non-null interface; 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Runs the dialog to its end; 0.
    HRESULT EX_execute() override;
    // The dialog does not name its add-on: *module null, kE_FAIL.
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
};
