// The Effect Editor as an editor of the window server: the memory interface, the locked state,
// the saved unit and the "channel" property through which a container chooses the unit.
#pragma once

#include "EFFECT.h"
#include "IEditorExtensions.h"

class IGenericEditorPluginInterface;

class EFFECTIEditorExtensions : public EFFECT, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    EFFECTIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                            const char* name, Qt::WidgetAttribute attribute);
    ~EFFECTIEditorExtensions() override;

    IMemAPI* memapi() const override { return m_memAPI; }
    bool isLocked() const override { return m_locked; }
    // The unit shown; 0xDEADBEEF before one is given, 0 before the window is bound.
    int channel() const;

    // A locked window stores its unit as an integer; the following one stores nothing.
    HRESULT ppd_save(QVariant* state) override;
    // A locked window takes an integer unit 0 to 3; anything else leaves the unit.
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

public slots:
    // Units 0 to 3, once the window is bound; the same unit again changes nothing.
    void setChannel(int ch);

protected:
    PageChoices& pageChoices() override;

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_owner;
    bool m_locked;
};
