// The Meter window: a tab window of 1000 by 602 whose INPUT METER and OUTPUT METER pages are the
// editors of their own add-ons, opened the first time each page is shown. It keeps the page in
// front in the saved window state.
#pragma once

#include "CTabDialog.h"
#include "IEditorExtensions.h"

class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;

constexpr int kMeterWindowWidth = 1000;
constexpr int kMeterWindowHeight = 602;

class MeterIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions {
    Q_OBJECT
public:
    MeterIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                           const char* name, Qt::WidgetAttribute attribute);
    ~MeterIEditorExtensions() override;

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
