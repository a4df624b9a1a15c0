// The Patch Editor: one window with six tabs whose pages are the editors of the patch pages' own
// add-ons, each opened the first time its tab is shown. The window adds the frame, its size and
// colours, and keeps its current tab in the saved window state.
#pragma once

#include "CTabDialog.h"
#include "IEditorExtensions.h"

class IClientServices;

class PatchIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions {
    Q_OBJECT
public:
    static constexpr int kPageCount = 6;
    static constexpr int kMinimumWidth = 860;
    static constexpr int kMinimumHeight = 594;
    // Wide enough for the longest tab text at the bar's font, and six of them within the window.
    static constexpr int kTabWidth = 136;

    // The name is not used: the window is always "Patch Editor".
    PatchIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                           const char* name, Qt::WidgetAttribute attribute);

    // The current tab's number in the state: 0; kE_FAIL for no state.
    HRESULT ppd_save(QVariant* state) override;
    // Back to the stored tab: 0; kE_FAIL for no state or a tab the window does not have.
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const { return m_memAPI; }
    IClientServices* clientServices() const { return m_services; }

    // The tab texts in tab order.
    static const char* const kTabTexts[kPageCount];

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn = nullptr;
    IClientServices* m_services = nullptr;
};
