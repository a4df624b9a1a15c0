// The DCA window: eight DCA strips bound to DCAs 1 to 8. The strips register no layers, so the
// window has no layer menu; its fold mask is still its saved window state.
#pragma once

#include "CMasterDCA.h"
#include "TStripEditor.h"

class MasterDCAIEditorExtensions : public TStripEditor<CMasterDCA> {
    Q_OBJECT
public:
    static constexpr int kStrips = 8;

    MasterDCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                               Qt::WidgetAttribute attribute, int count, const QString& title,
                               int firstChannel);
    ~MasterDCAIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
};
