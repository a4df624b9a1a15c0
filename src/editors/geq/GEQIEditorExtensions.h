// The 31-band equaliser window as an editor of the window server: the memory interface, the locked
// state, the saved rack, the "channel" property through which a container chooses the rack, and
// the link button that runs the pair-link dialog of the same add-on.
#pragma once

#include "GEQ.h"
#include "IEditorExtensions.h"

class IGenericEditorPluginInterface;

class GEQIEditorExtensions : public GEQ, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent, const char* name,
                         Qt::WidgetAttribute attribute);
    ~GEQIEditorExtensions() override;

    IMemAPI* memapi() const override { return m_memAPI; }
    bool isLocked() const override { return m_locked; }
    // The rack held, 0xDEADBEEF before one is set, 0 before the window is bound.
    int channel() const;
    CSimpleNotifier* linkNotifier() const { return m_linkNotifier; }

    // A locked window stores its rack as an integer; the following one stores nothing.
    HRESULT ppd_save(QVariant* state) override;
    // A locked window takes an integer rack 0 to 7; anything else leaves the rack.
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

public slots:
    void invokePairingDialog();
    void handle_linkModeChange(int value);
    // Racks 0 to 7 once the window is bound; anything else is ignored.
    void setChannel(int ch);

private:
    void doLinkingDialog();

    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_owner;
    CSimpleNotifier* m_linkNotifier = nullptr;
    bool m_locked;
};
