#include "AboutIEditorExtensions.h"

#include <QLayout>

HRESULT AboutIEditorExtensions::EX_postInitialize(IMemAPI*) {
    setFixedSize(size());
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    return 0;
}

HRESULT AboutIEditorExtensions::EX_execute() {
    // The window server deletes the window once the run ends; a deletion on close inside the run
    // would leave it a freed window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    exec();
    return 0;
}

HRESULT AboutIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (module)
        *module = nullptr;
    return kE_FAIL;
}
