// The editor side every strip window shares: it holds the memory interface and the add-on, saves
// the fold mask as its window state, and answers the add-on as its module.
#pragma once

#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "OverviewWindowState.h"
#include "StripWindowState.h"
#include "TStripWindow.h"

class IGenericEditorPluginInterface;

template <class T> class TStripEditor : public TStripWindow<T>, public IEditorExtensions {
public:
    TStripEditor(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                 Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel)
        : TStripWindow<T>(parent, name, attribute, count, title, firstChannel), m_addOn(addOn) {}

    HRESULT ppd_save(QVariant* state) override { return NSStripWindowState::save(*this, state); }
    HRESULT ppd_load(const QVariant* state) override { return NSStripWindowState::load(*this, state); }
    HRESULT EX_execute() override { return kE_NOTIMPL; }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        return NSOverviewWindow::answerModule(m_addOn, module);
    }
    IMemAPI* memapi() const { return m_memAPI; }

protected:
    // Holds memAPI and answers true when it is a new one; false for null or the one held.
    bool takeMemAPI(IMemAPI* memAPI) {
        if (!memAPI || memAPI == m_memAPI)
            return false;
        m_memAPI = memAPI;
        return true;
    }
    // False for a 32-channel console and without an extended interface.
    static bool on48Channels(IMemAPI* memAPI) {
        IMemAPIxtnd* extended = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
        return extended && extended->MAPI_is48Model(nullptr);
    }

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn = nullptr;
};
