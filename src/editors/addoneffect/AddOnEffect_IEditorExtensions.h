// Every add-on effect editor window: the plain form T made an editor of the window server. It
// holds the extended memory interface, learns the effect type it is made for from its object name
// (the type's name in the memory interface's table), watches the type and the utility of the
// effect unit it is bound to ("FE") and removes itself once the unit stops holding that type.
//
// T derives from AddOnEffectForm, which carries the meta-object: a class template may not.
#pragma once

#include "AddOnEffectForm.h"
#include "CSimpleNotifier.h"
#include "ComTypes.h"
#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "MainThread.h"
#include "TMarshallEvent.h"

#include <QShowEvent>
#include <QTimer>
#include <QVariant>

#include <type_traits>

class IGenericEditorPluginInterface;

namespace NS_AddOnEffect {
// The notifiers' addresses; "FE" is the effect unit the Effect Editor binds the window to.
inline const char* const kTypeAddress = "FEkEffect/kEffectType";
inline const char* const kUtilityAddress = "FEkEffect/kEffectUtility";
// Only the low byte of kEffectType names the type.
constexpr int kTypeMask = 0xFF;
} // namespace NS_AddOnEffect

template <class T> class AddOnEffect_IEditorExtensions : public T, public IEditorExtensions {
    static_assert(std::is_base_of<AddOnEffectForm, T>::value,
                  "an add-on effect form derives from AddOnEffectForm");

public:
    AddOnEffect_IEditorExtensions(IGenericEditorPluginInterface* owner, QWidget* parent, const char* name,
                                  Qt::WidgetAttribute attribute)
        : T(parent, name, attribute), m_owner(owner) {}

    ~AddOnEffect_IEditorExtensions() override { dropNotifiers(); }

    AddOnEffect_IEditorExtensions(const AddOnEffect_IEditorExtensions&) = delete;
    AddOnEffect_IEditorExtensions& operator=(const AddOnEffect_IEditorExtensions&) = delete;

    IMemAPIxtnd* memapi() const override { return m_xtnd; }

    // -1 until EX_postInitialize, and for a name that is no effect type's.
    int effectTypeIndex() const override { return m_typeIndex; }
    CSimpleNotifier* typeNotifier() const { return m_typeNotifier; }
    CSimpleNotifier* utilityNotifier() const { return m_utilityNotifier; }

    HRESULT ppd_save(QVariant* state) override {
        if (state)
            *state = QVariant(this->unit());
        return kS_OK;
    }

    HRESULT ppd_load(const QVariant* state) override {
        if (state)
            this->setUnit(state->toInt());
        return kS_OK;
    }

    HRESULT EX_postInitialize(IMemAPI* memAPI) override {
        if (memAPI && m_xtnd && memAPI == static_cast<IMemAPI*>(m_xtnd))
            return kS_OK;
        if (!memAPI) {
            m_xtnd = nullptr;
            return kS_OK;
        }
        IMemAPIxtnd* x = memAPI->MAPI_xtndInterface(nullptr);
        m_xtnd = x;
        if (!x)
            return kS_OK;
        int code = 0;
        m_typeIndex = x->MAPI_fxTypeName2Index(this->objectName(), nullptr, &code);
        // Another interface replaces the pair, never adds a second one.
        dropNotifiers();
        m_typeNotifier =
            CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(NS_AddOnEffect::kTypeAddress), -1,
                                    SLOT(effectTypeChanged(int)));
        m_utilityNotifier =
            CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(NS_AddOnEffect::kUtilityAddress), -1,
                                    SLOT(effectUtilityChanged(int)));
        T::postInitialize(memAPI);
        return kS_OK;
    }

    // Never run as a dialog.
    HRESULT EX_execute() override { return kE_NOTIMPL; }

    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        if (!module || !m_owner)
            return kE_FAIL;
        *module = m_owner;
        return kS_OK;
    }

    // Closes a visible window whose unit no longer holds its type (low byte) or whose utility is
    // 0. Off the GUI thread it only posts itself there.
    void effectChanged() override {
        if (!memapi())
            return;
        if (!NS_Utilities::mainThreadRunning()) {
            TMarshallEvent::post(new TMarshallEvent(static_cast<QObject*>(this), &effectChanged_bridge));
            return;
        }
        if (!this->isVisible() || !m_typeNotifier || !m_utilityNotifier)
            return;
        const int type = m_typeNotifier->getValue();
        const int utility = m_utilityNotifier->getValue();
        if ((type & NS_AddOnEffect::kTypeMask) != m_typeIndex || utility == 0)
            this->deleteLater();
    }

    // The marshalled call: null (the window went meanwhile) or another class does nothing.
    static void effectChanged_bridge(QObject* object) {
        if (auto* form = dynamic_cast<T*>(object))
            form->effectChanged();
    }

protected:
    // A window hidden while its unit changed type would otherwise stay embedded, writing the
    // effect parameters with another type's meaning: once shown, it checks again, after the
    // turn that shows it, and only when its notifiers are bound to a unit.
    void showEvent(QShowEvent* event) override {
        T::showEvent(event);
        QTimer::singleShot(0, static_cast<QObject*>(this), [this] {
            if (m_typeNotifier && m_utilityNotifier && m_typeNotifier->mConnected &&
                m_utilityNotifier->mConnected)
                effectChanged();
        });
    }

private:
    void dropNotifiers() {
        CSimpleNotifier* type = m_typeNotifier;
        m_typeNotifier = nullptr;
        delete type;
        CSimpleNotifier* utility = m_utilityNotifier;
        m_utilityNotifier = nullptr;
        delete utility;
    }

    IMemAPIxtnd* m_xtnd = nullptr;
    IGenericEditorPluginInterface* m_owner;
    int m_typeIndex = -1;
    CSimpleNotifier* m_typeNotifier = nullptr;
    CSimpleNotifier* m_utilityNotifier = nullptr;
};
