/*
 * Joins the window and editor halves; GEQ is the first base, so it is already built when
 * GEQEditorExtensions receives it.
 */
#include "GEQIEditorExtensions.h"

GEQIEditorExtensions::GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                                           const char* name, Qt::WidgetAttribute attribute)
    : GEQ(parent, name, Qt::WindowFlags()),
      GEQEditorExtensions(*this, locked, owner, QStringLiteral("FEkGEQ/kGEQLink"), LinkKind::kRackPair) {
    setAttribute(attribute);
}
