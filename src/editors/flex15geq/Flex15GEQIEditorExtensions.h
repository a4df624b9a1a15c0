// The flex 15 equaliser window as an editor of the window server: the memory interface, the
// locked state, the saved rack, the "channel" property and the A-B link button that runs the side
// link dialog of the same add-on.
#pragma once

#include "IEditorExtensions.h"
#include "flex15GEQ.h"

class IGenericEditorPluginInterface;

class Flex15GEQIEditorExtensions : public flex15GEQ, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    Flex15GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                               const char* name, Qt::WidgetAttribute attribute);
    ~Flex15GEQIEditorExtensions() override;

    IMemAPI* memapi() const override { return m_memAPI; }
    bool isLocked() const override { return m_locked; }
    int channel() const;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

public slots:
    void invokePairingDialog();
    void handle_linkModeChange(int value);
    void setChannel(int ch);

private:
    void doLinkingDialog();

    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_owner;
    CSimpleNotifier* m_linkNotifier = nullptr;
    bool m_locked;
};
