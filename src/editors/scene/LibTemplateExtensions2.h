// The scene memory page as an editor window: holds the memory interface and repaints the
// console-side lists once per burst of library changes.
#pragma once

#include "CLibTemplate2.h"
#include "LibPageEditor.h"

class IClientServices;
class IGenericEditorPluginInterface;

class LibTemplateExtensions2 : public LibPageEditor<CLibTemplate2> {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "PatchEditorWindow";

    LibTemplateExtensions2(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                           const char* name, Qt::WidgetAttribute attribute);
    ~LibTemplateExtensions2() override;

    // Lets the page add-on build this page for sub-id 1.
    static void registerWithPageAddOn();
};
