// The library page as an editor window: holds the memory interface, publishes the dynamics target
// as the property dynamicsId, and repaints the console-side list once per burst of library changes.
#pragma once

#include "CLibTemplate.h"
#include "IEditorExtensions.h"

class IClientServices;
class IGenericEditorPluginInterface;
class QTimer;

class LibTemplateExtensions : public CLibTemplate, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int dynamicsId READ dynamicsId WRITE setDynamicsId)
public:
    // A burst of library changes repaints once, this long after its first change.
    static constexpr int kRepaintDelayMs = 750;

    LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                          const char* name, Qt::WidgetAttribute attribute);
    ~LibTemplateExtensions() override;

    IMemAPI* memapi() const override { return mMemAPI; }
    int dynamicsId() const override { return CLibTemplate::dynamicsId(); }
    void setDynamicsId(int id) override { CLibTemplate::setDynamicsId(id); }

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    int pendingRepaints() const { return mPending; }
    // How often the console-side list was repainted for library changes, and how often a
    // delayed repaint was started.
    int repaintCount() const { return mRepaints; }
    int delayedRepaintsStarted() const { return mDelaysStarted; }
    QTimer* repaintTimer() const { return mTimer; }

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);
    void handle_updateProtectMark(int value);
    void post_triggerUpdate();

private:
    void repaintInternal();

    IMemAPI* mMemAPI = nullptr;
    IGenericEditorPluginInterface* mAddOn;
    int mPending = 0;
    int mRepaints = 0;
    int mDelaysStarted = 0;
    QTimer* mTimer = nullptr;
};
