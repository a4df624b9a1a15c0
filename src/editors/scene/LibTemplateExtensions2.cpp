/*
 * Supplies the page add-on with two functions for the scene page: one creates the page and sets it
 * up for the scene library, the other finds the editor interface of a given widget, or null if the
 * widget is another kind of page.
 */
#include "LibTemplateExtensions2.h"

#include "LibTemplateAddOn.h"
#include "LibraryFunctions.h"

constexpr char LibTemplateExtensions2::kObjectName[];

LibTemplateExtensions2::LibTemplateExtensions2(IGenericEditorPluginInterface* addOn, IClientServices*,
                                               QWidget* parent, const char* name,
                                               Qt::WidgetAttribute attribute)
    : LibPageEditor<CLibTemplate2>(addOn, parent, name, attribute) {}

LibTemplateExtensions2::~LibTemplateExtensions2() = default;

void LibTemplateExtensions2::registerWithPageAddOn() {
    LibTemplateAddOn::setScenePage(
        [](LibTemplateAddOn* addOn, IClientServices* services, IMemAPI* memAPI) -> QWidget* {
            // The page has no parent and deletes itself when closed, so a plain pointer to it must
            // not be used after that.
            auto* page =
                new LibTemplateExtensions2(addOn, services, nullptr, kObjectName, Qt::WA_DeleteOnClose);
            page->goSetupWindow(memAPI, NSLibrary::kLibScene);
            return page;
        },
        [](QWidget* page) -> IEditorExtensions* { return dynamic_cast<LibTemplateExtensions2*>(page); });
}
