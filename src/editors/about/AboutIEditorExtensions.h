// The About window as the window server sees it: nothing to save, run modally.
#pragma once

#include "About.h"
#include "IEditorExtensions.h"

class AboutIEditorExtensions : public About, public IEditorExtensions {
    Q_OBJECT
public:
    using About::About;

    HRESULT ppd_save(QVariant*) override { return 0; }
    HRESULT ppd_load(const QVariant*) override { return 0; }
    // Fixes the window at its current size.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Runs the dialog modally; the window server deletes it afterwards.
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
};
