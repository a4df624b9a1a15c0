// The editor side of a group assign page (DCA or mute): it holds the memory interface and the
// add-on, keeps no saved state, binds the page once per memory interface, follows every membership
// parameter, disables the input channels a 32-channel console lacks, and hands the keyboard focus
// to a grid under the pointer.
//
// Page needs: a constructor (parent, name, attribute); grids(), its assignment grids, the first the
// input grid; a virtual memapi(); showCursorAgain(grid, column, row) for a pointer back on a grid.
// The editor class gives the page's own parts through the hooks below.
#pragma once

#include "CAddOnBase.h"
#include "CGrid.h"
#include "GroupGridTools.h"
#include "IEditorExtensions.h"
#include "IMemAPI.h"

#include <QEvent>

template <class Page> class TGroupPageEditor : public Page, public IEditorExtensions {
public:
    TGroupPageEditor(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
        : Page(parent, name, attribute), m_addOn(addOn) {}
    ~TGroupPageEditor() override {
        // The grids go with the page; their filter must not reach a half-destroyed page.
        for (CGrid* grid : Page::grids())
            grid->removeEventFilter(this);
    }

    IMemAPI* memapi() const override { return m_memAPI; }
    // The page keeps no saved state: kE_NOTIMPL.
    HRESULT ppd_save(QVariant*) override { return kE_NOTIMPL; }
    HRESULT ppd_load(const QVariant*) override { return kE_NOTIMPL; }
    HRESULT EX_execute() override { return kE_NOTIMPL; }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        if (!module || !m_addOn)
            return kE_FAIL;
        *module = m_addOn;
        return kS_OK;
    }

    // Binds the page once per memory interface; 0. A later interface takes over the bindings the
    // first one made.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override {
        if (!memAPI || memAPI == m_memAPI)
            return kS_OK;
        const bool first = m_memAPI == nullptr;
        m_memAPI = memAPI;
        if (first)
            bindBeforeServer(*memAPI);
        memAPI->MAPI_assignServer(this, 0);
        if (!first)
            return kS_OK;
        m_notifiers += followMembership(*memAPI);
        // Asked once: a later change of model reopens the windows.
        if (!m_modelChecked) {
            m_modelChecked = true;
            IMemAPIxtnd* extended = memAPI->MAPI_xtndInterface(nullptr);
            m_on32 = extended && !extended->MAPI_is48Model(nullptr);
            if (m_on32) {
                Page::grids().first()->setDisabledRects(QString::fromLatin1(NSGroupGrid::kDisabledOn32));
                disableOn32();
            }
        }
        for (CGrid* grid : Page::grids())
            grid->installEventFilter(this);
        return kS_OK;
    }

    int notifierCount() const { return m_notifiers; }
    bool on32Channels() const { return m_on32; }

protected:
    // Bindings made before the page is assigned to the memory (the DCA names); none by default.
    virtual void bindBeforeServer(IMemAPI&) {}
    // Creates a notifier for each membership parameter; answers how many.
    virtual int followMembership(IMemAPI& memAPI) = 0;
    // What else a 32-channel console disables beside the input grid's columns; nothing by default.
    virtual void disableOn32() {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        IClientServices* services = m_addOn ? m_addOn->clientServices() : nullptr;
        for (CGrid* grid : Page::grids()) {
            if (watched != grid)
                continue;
            NSGroupGrid::handOverFocus(watched, event, grid, services, this, &firstPage);
            int column = 0;
            int row = 0;
            // Back from outside a grid: its cursors show again even on the same cell.
            if (NSGroupGrid::cellOfPointerMove(watched, event, grid, &column, &row))
                Page::showCursorAgain(grid, column, row);
        }
        return Page::eventFilter(watched, event);
    }

private:
    static QWidget* firstPage(QWidget* window) {
        if (auto* page = qobject_cast<Page*>(window))
            return page;
        return window ? window->template findChild<Page*>() : nullptr;
    }

    IMemAPI* m_memAPI = nullptr;
    CAddOnBase* m_addOn = nullptr;
    int m_notifiers = 0;
    bool m_on32 = false;
    bool m_modelChecked = false;
};
