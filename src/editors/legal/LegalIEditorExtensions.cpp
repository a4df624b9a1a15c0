/*
 * Adapts the Legal dialog to the editor interface by fixing its size and running it modally.
 */
#include "LegalIEditorExtensions.h"

#include <QLayout>

HRESULT LegalIEditorExtensions::EX_postInitialize(IMemAPI*) {
    setFixedSize(size());
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    return 0;
}

HRESULT LegalIEditorExtensions::EX_execute() {
    // The window server deletes the window once the run ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    exec();
    return 0;
}

HRESULT LegalIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // The caller's pointer is cleared even though the call fails, so it holds no stale value.
    if (module)
        *module = nullptr;
    return kE_FAIL;
}
