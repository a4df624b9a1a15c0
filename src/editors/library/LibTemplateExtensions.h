// The library page as an editor window: holds the memory interface, publishes the dynamics target
// as the property dynamicsId, and repaints the console-side list once per burst of library changes.
#pragma once

#include "CLibTemplate.h"
#include "LibPageEditor.h"

class IClientServices;
class IGenericEditorPluginInterface;

class LibTemplateExtensions : public LibPageEditor<CLibTemplate> {
    Q_OBJECT
    Q_PROPERTY(int dynamicsId READ dynamicsId WRITE setDynamicsId)
public:
    LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                          const char* name, Qt::WidgetAttribute attribute);
    ~LibTemplateExtensions() override;

    int dynamicsId() const override { return CLibTemplate::dynamicsId(); }
    void setDynamicsId(int id) override { CLibTemplate::setDynamicsId(id); }
};
