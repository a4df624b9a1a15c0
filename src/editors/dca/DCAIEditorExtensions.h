// The DCA group assign page as an editor: it binds the grid, the header strip and the DCA names to
// the memory interface, follows every membership parameter, and disables the columns a 32-channel
// console lacks.
#pragma once

#include "DCA_Group_Assign.h"
#include "IEditorExtensions.h"

class CAddOnBase;

class DCAIEditorExtensions : public DCA_Group_Assign, public IEditorExtensions {
    Q_OBJECT
public:
    DCAIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~DCAIEditorExtensions() override;

    IMemAPI* memapi() const override { return m_memAPI; }
    // The page keeps no saved state: 0x80000001.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Binds the page once per memory interface; 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    int notifierCount() const { return m_notifiers; }
    bool on32Channels() const { return m_on32; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IMemAPI* m_memAPI = nullptr;
    CAddOnBase* m_addOn = nullptr;
    int m_notifiers = 0;
    bool m_on32 = false;
    bool m_modelChecked = false;
};
