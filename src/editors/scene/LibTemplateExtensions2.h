// The scene memory page as an editor window: holds the memory interface and repaints the
// console-side list once per burst of library changes.
#pragma once

#include "CLibTemplate2.h"
#include "IEditorExtensions.h"

class IClientServices;
class IGenericEditorPluginInterface;
class LibTemplateAddOn;
class QTimer;

class LibTemplateExtensions2 : public CLibTemplate2, public IEditorExtensions {
    Q_OBJECT
public:
    // A burst of library changes repaints once, this long after its first change.
    static constexpr int kRepaintDelayMs = 750;
    static constexpr char kObjectName[] = "PatchEditorWindow";

    LibTemplateExtensions2(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                           const char* name, Qt::WidgetAttribute attribute);
    ~LibTemplateExtensions2() override;

    IMemAPI* memapi() const override { return mMemAPI; }
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    int repaintCount() const { return mRepaints; }
    // Lets the page add-on build this page for sub-id 1.
    static void registerWithPageAddOn();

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
    QTimer* mTimer = nullptr;
};
