/*
 * Builds the library page by forwarding the add-on, parent, name and window attribute to its
 * LibPageEditor base.
 */
#include "LibTemplateExtensions.h"

LibTemplateExtensions::LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices*,
                                             QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : LibPageEditor<CLibTemplate>(addOn, parent, name, attribute) {}

LibTemplateExtensions::~LibTemplateExtensions() = default;
