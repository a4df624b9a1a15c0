// The Rack Module window as an editor of the window server: the memory interface, the locked
// state, the saved rack and the "channel" property through which the rack strip chooses the rack.
#pragma once

#include "IEditorExtensions.h"
#include "RackModule.h"

class IGenericEditorPluginInterface;

class RackModuleEditorExtensions : public RackModule, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    RackModuleEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                               const char* name, Qt::WidgetAttribute attribute);

    IMemAPI* memapi() const override { return m_memAPI; }
    bool isLocked() const override { return m_locked; }
    // The rack shown, the no-value mark before one is given, 0 before the window is bound.
    int channel() const;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

public slots:
    // Racks 0 to 7 once the window is bound; anything else is ignored.
    void setChannel(int ch);

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_owner;
    bool m_locked;
};
