// The mute group assign page as an editor: it binds both grids, the header strip, the masters and
// the mute safe switches, follows every membership parameter, and disables the input channels a
// 32-channel console lacks.
#pragma once

#include "IEditorExtensions.h"
#include "MUTE_Group_Assign.h"

class CAddOnBase;

class MuteIEditorExtensions : public MUTE_Group_Assign, public IEditorExtensions {
    Q_OBJECT
public:
    MuteIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                          Qt::WidgetAttribute attribute);
    ~MuteIEditorExtensions() override;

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
