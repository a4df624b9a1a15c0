// The Legal window as the window server sees it: nothing to save, run modally.
#pragma once

#include "IEditorExtensions.h"
#include "Legal.h"

class LegalIEditorExtensions : public Legal, public IEditorExtensions {
    Q_OBJECT
public:
    using Legal::Legal;

    HRESULT ppd_save(QVariant*) override { return 0; }
    HRESULT ppd_load(const QVariant*) override { return 0; }
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Runs the dialog modally; the window server deletes it afterwards.
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
};
