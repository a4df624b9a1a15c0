// A library or scene memory page as an editor window: holds its add-on and the memory interface,
// and repaints the console side once per burst of library changes.
#pragma once

#include "ComTypes.h"
#include "IEditorExtensions.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "LibRepaintBurst.h"

#include <QTimer>

template <class Page> class LibPageEditor : public Page, public IEditorExtensions {
public:
    static constexpr int kRepaintDelayMs = LibRepaintBurst::kDelayMs;

    LibPageEditor(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                  Qt::WidgetAttribute attribute)
        : Page(parent, name, attribute), mAddOn(addOn),
          mBurst(new LibRepaintBurst(this, [this] { this->repaintConsoleSide(); })) {
        // The page names its add-on as its module: the add-on must outlive it.
        if (mAddOn)
            mAddOn->AddRef();
    }
    ~LibPageEditor() override {
        // No repaint may reach the page while it is taken down.
        delete mBurst;
        if (mAddOn)
            mAddOn->Release();
    }
    LibPageEditor(const LibPageEditor&) = delete;
    LibPageEditor& operator=(const LibPageEditor&) = delete;

    IMemAPI* memapi() const override { return mMemAPI; }

    HRESULT ppd_save(QVariant*) override { return 0; }
    HRESULT ppd_load(const QVariant*) override { return 0; }
    HRESULT EX_postInitialize(IMemAPI* memAPI) override {
        if (!memAPI || memAPI == mMemAPI)
            return 0;
        mMemAPI = memAPI;
        memAPI->MAPI_assignServer(this, 0);
        this->postInitialize();
        mBurst->attach(*memAPI);
        return 0;
    }
    HRESULT EX_execute() override { return kE_NOTIMPL; }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        if (!module || !mAddOn)
            return kE_FAIL;
        *module = mAddOn;
        return 0;
    }

    // The burst of library changes, as the memory reports it.
    void handle_libAttrChanged(int libKind, int libIndex, int ch) {
        mBurst->libraryChanged(libKind, libIndex, ch);
    }
    void handle_updateProtectMark(int value) { mBurst->protectionChanged(value); }
    void post_triggerUpdate() { mBurst->trigger(); }
    int pendingRepaints() const { return mBurst->pending(); }
    // How often the console side was repainted for library changes, and how often a delayed
    // repaint was started.
    int repaintCount() const { return mBurst->repaints(); }
    int delayedRepaintsStarted() const { return mBurst->delaysStarted(); }
    QTimer* repaintTimer() const { return mBurst->timer(); }

private:
    IMemAPI* mMemAPI = nullptr;
    IGenericEditorPluginInterface* mAddOn;
    LibRepaintBurst* mBurst;
};
