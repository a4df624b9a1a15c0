// The Group/Link window: a tab window whose DCA GROUP ASSIGN, MUTE GROUP ASSIGN and CHANNEL LINK
// pages are the editors of their own add-ons, each opened the first time its page is shown. It
// keeps the page in front in the saved window state.
#pragma once

#include "CTabDialog.h"
#include "IEditorExtensions.h"

class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;

class DcaMuteIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions {
    Q_OBJECT
public:
    static constexpr int kPages = 3;

    DcaMuteIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                             const char* name, Qt::WidgetAttribute attribute);
    ~DcaMuteIEditorExtensions() override;

    // The index of the page in front.
    HRESULT ppd_save(QVariant* state) override;
    // Brings the saved page to the front: 0 once applied; kE_FAIL for null or a page it lacks.
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    virtual IMemAPI* memapi() const { return m_memAPI; }

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
};
