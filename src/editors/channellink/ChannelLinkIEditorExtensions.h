// The channel link page as an editor: built and bound once per memory interface, with the two
// link-parameter masks followed through their own notifiers.
#pragma once

#include "ChannelLink.h"
#include "IEditorExtensions.h"

class CAddOnBase;

class ChannelLinkIEditorExtensions : public ChannelLink, public IEditorExtensions {
    Q_OBJECT
public:
    ChannelLinkIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                 Qt::WidgetAttribute attribute);
    ~ChannelLinkIEditorExtensions() override;

    IMemAPI* memapi() const override { return m_memAPI; }
    // The page keeps no saved state: kE_NOTIMPL.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

private:
    IMemAPI* m_memAPI = nullptr;
    CAddOnBase* m_addOn = nullptr;
};
