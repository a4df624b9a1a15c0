/*
 * Joins the flex 15 window to the shared equaliser editor logic. The window base is constructed
 * first, so the logic can take a reference to it.
 */
#include "Flex15GEQIEditorExtensions.h"

Flex15GEQIEditorExtensions::Flex15GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner,
                                                       QWidget* parent, const char* name,
                                                       Qt::WidgetAttribute attribute)
    : flex15GEQ(parent, name, Qt::WindowFlags()),
      GEQEditorExtensions(*this, locked, owner, QStringLiteral("FEkGEQ/kGEQLRLink"), LinkKind::kSides) {
    setAttribute(attribute);
}
