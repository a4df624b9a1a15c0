/*
 * Ties the editor window to the window server and to the add-on that owns it. EX_postInitialize
 * stores the memory interface, builds and binds the window, then asks for a first refresh. After
 * that the unit lives in the follower's value, which channel, setChannel and the saved state all
 * go through. The owner is referenced from construction to destruction.
 */
#include "EFFECTIEditorExtensions.h"

#include "CValueRangeProxy.h"
#include "EFFECTAddOn.h"
#include "IMemAPI.h"

#include <QVariant>

EFFECTIEditorExtensions::EFFECTIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner,
                                                 QWidget* parent, const char* name,
                                                 Qt::WidgetAttribute attribute)
    : EFFECT(parent, name, attribute), m_owner(owner), m_locked(locked) {
    // The window keeps the page choices of its add-on: the add-on must outlive it.
    if (m_owner)
        m_owner->AddRef();
    if (m_locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

EFFECTIEditorExtensions::~EFFECTIEditorExtensions() {
    if (m_owner)
        m_owner->Release();
}

int EFFECTIEditorExtensions::channel() const {
    return unitFollower() ? unit() : 0;
}

void EFFECTIEditorExtensions::setChannel(int ch) {
    // Returns silently without a follower, so a unit given too early is dropped, not remembered.
    if (ch < 0 || ch > 3 || !unitFollower())
        return;
    unitFollower()->setValue(ch);
}

HRESULT EFFECTIEditorExtensions::ppd_save(QVariant* state) {
    if (m_locked && state && unitFollower()) {
        const int u = unit();
        // The unset unit 0xDEADBEEF is negative as an int and fails this test, which leaves the
        // caller's state untouched.
        if (u >= 0 && u <= 3)
            *state = QVariant(u);
    }
    return kS_OK;
}

HRESULT EFFECTIEditorExtensions::ppd_load(const QVariant* state) {
    if (!m_locked || !state || state->userType() != QMetaType::Int)
        return kS_OK;
    setChannel(state->toInt());
    return kS_OK;
}

HRESULT EFFECTIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A repeated call with the same interface must not build the controls twice. A first call with
    // null also ends here, since the member starts as null.
    if (memAPI == m_memAPI)
        return kS_OK;
    // Stored before postInitialize, because the base class reaches the interface through memapi().
    m_memAPI = memAPI;
    postInitialize(-1);
    if (m_memAPI)
        m_memAPI->MAPI_assignServer(this, 0);
    connectSelectionProxy();
    updateUnitChange(-1);
    return kS_OK;
}

HRESULT EFFECTIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT EFFECTIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    if (auto* addOn = dynamic_cast<EFFECTAddOn*>(m_owner)) {
        *module = addOn;
        return kS_OK;
    }
    *module = nullptr;
    return kE_FAIL;
}

EFFECT::PageChoices& EFFECTIEditorExtensions::pageChoices() {
    if (auto* addOn = dynamic_cast<EFFECTAddOn*>(m_owner))
        return addOn->pageButtonStatus();
    return EFFECT::pageChoices();
}
