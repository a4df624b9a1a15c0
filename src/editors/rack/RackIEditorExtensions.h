// The editor classes of the Rack add-on: each form of the Rack window family with the memory
// interface and the add-on that made it. The first memory interface an editor receives binds it and
// runs its form's set-up.
#pragma once

#include "ExternalHAPages.h"
#include "GEQEffect.h"
#include "GEQEffectRack.h"
#include "HAUnits.h"
#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "Rack.h"
#include "RackAddOn.h"

// Form supplies the widget and its virtual hooks, while this layer answers IEditorExtensions for
// it. A concrete editor normally adds only afterBinding, which starts its form's own set-up.
template <class Form> class RackEditorExtensions : public Form, public IEditorExtensions {
public:
    // The remaining arguments go to the form unchanged. The form is built before m_addOn and
    // m_memAPI are set, and virtual calls made from its constructor do not reach the overrides
    // here, so work that needs memapi() or owner() belongs in afterBinding.
    template <class... Args>
    RackEditorExtensions(RackAddOn* addOn, Args&&... args)
        : Form(std::forward<Args>(args)...), m_addOn(addOn) {
        // The window names its add-on as its module: the add-on must outlive it.
        if (m_addOn)
            m_addOn->AddRef();
    }
    // This balances the constructor's AddRef. It runs before the form's own destructor, so nothing
    // torn down there may still count on the add-on.
    ~RackEditorExtensions() override {
        if (m_addOn)
            m_addOn->Release();
    }

    // By default an editor has no state to keep, so saving and loading both answer failure.
    // RackIEditorExtensions replaces the pair.
    HRESULT ppd_save(QVariant*) override { return kE_FAIL; }
    HRESULT ppd_load(const QVariant*) override { return kE_FAIL; }
    // Passing the interface already held changes nothing, so a repeated call does not run the
    // set-up twice. Null on an unbound editor takes the same early way out. A different non-null
    // interface runs the set-up again.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override {
        if (memAPI == m_memAPI)
            return kS_OK;
        // The pointer is stored first, so that memapi() already answers the new interface while
        // afterBinding runs.
        m_memAPI = memAPI;
        if (memAPI) {
            memAPI->MAPI_assignServer(this, 0);
            afterBinding();
        }
        return kS_OK;
    }
    HRESULT EX_execute() override { return kE_NOTIMPL; }
    // A null argument fails before anything is written. Without an add-on the caller's pointer is
    // still set, to null, and the answer is failure.
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        if (!module)
            return kE_FAIL;
        *module = m_addOn;
        return m_addOn ? kS_OK : kE_FAIL;
    }
    // Null until EX_postInitialize has been given an interface.
    IMemAPI* memapi() const override { return m_memAPI; }
    RackAddOn* owner() const override { return m_addOn; }

protected:
    // Called from EX_postInitialize only with a non-null interface, after the server has been
    // assigned.
    virtual void afterBinding() = 0;

private:
    IMemAPI* m_memAPI = nullptr;
    // May be null: the constructor, the destructor and EX_module each test it.
    RackAddOn* m_addOn;
};

// The one editor here with state to save, so it overrides both ppd_save and ppd_load.
class RackIEditorExtensions final : public RackEditorExtensions<Rack> {
public:
    RackIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    // The tab in front, as an unsigned integer.
    HRESULT ppd_save(QVariant* state) override;
    // Shows the saved tab: only an integer that names a tab of this console model.
    HRESULT ppd_load(const QVariant* state) override;

protected:
    void afterBinding() override;
};

class GEQEffectIEditorExtensions final : public RackEditorExtensions<GEQEffect> {
public:
    GEQEffectIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name,
                               Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute) {}

protected:
    // This form's postInitialize is given -1, whereas the rack variants below call theirs without
    // an argument.
    void afterBinding() override { postInitialize(-1); }
};

class GEQEffectRackIEditorExtensions final : public RackEditorExtensions<GEQEffectRack> {
public:
    GEQEffectRackIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name,
                                   Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute) {}

protected:
    void afterBinding() override { postInitialize(); }
};

class ExternalHAIEditorExtensions final : public RackEditorExtensions<ExternalHA> {
public:
    ExternalHAIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name,
                                Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute) {}

protected:
    void afterBinding() override { postInitialize(-1); }
};

class ExternalHA_NV27ESIEditorExtensions final : public RackEditorExtensions<ExternalHA_NV27ES> {
public:
    ExternalHA_NV27ESIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name,
                                       Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute) {}

protected:
    void afterBinding() override { postInitialize(-1); }
};

class ExternalHA_KV6TBIEditorExtensions final : public RackEditorExtensions<ExternalHA_KV6TB> {
public:
    ExternalHA_KV6TBIEditorExtensions(RackAddOn* addOn, bool portRoute, QWidget* parent, const char* name,
                                      Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute), m_portRoute(portRoute) {}
    // The value is fixed at construction and is in place before afterBinding can run, so the
    // form's set-up sees it. A call from the form's own constructor would not arrive here.
    bool portRoute() const override { return m_portRoute; }

protected:
    void afterBinding() override { postInitialize(-1); }

private:
    bool m_portRoute;
};

class ExternalHARack_KV6TBIEditorExtensions final : public RackEditorExtensions<ExternalHARack_KV6TB> {
public:
    ExternalHARack_KV6TBIEditorExtensions(RackAddOn* addOn, bool portRoute, QWidget* parent, const char* name,
                                          Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute), m_portRoute(portRoute) {}
    // As with the single KV6TB editor, the form must not ask for this before its set-up.
    bool portRoute() const override { return m_portRoute; }

protected:
    void afterBinding() override { postInitialize(); }

private:
    bool m_portRoute;
};

class ExternalHARack_NV27ESIEditorExtensions final : public RackEditorExtensions<ExternalHARack_NV27ES> {
public:
    ExternalHARack_NV27ESIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name,
                                           Qt::WidgetAttribute attribute)
        : RackEditorExtensions(addOn, parent, name, attribute) {}

protected:
    void afterBinding() override { postInitialize(); }
};

// The editor interface of a widget made by the Rack add-on, or null.
IEditorExtensions* rackExtensionOf(QWidget* editor);
