#include "GEQIEditorExtensions.h"

#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "GEQAddOn.h"
#include "GEQQuestionCloser.h"
#include "IClientServices.h"
#include "IMemAPI.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

GEQIEditorExtensions::GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                                           const char* name, Qt::WidgetAttribute attribute)
    : GEQ(parent, name, Qt::WindowFlags()), m_owner(owner), m_locked(locked) {
    // The link button runs a dialog of the add-on: it must outlive the window.
    if (m_owner)
        m_owner->AddRef();
    setAttribute(attribute);
    if (m_locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

GEQIEditorExtensions::~GEQIEditorExtensions() {
    if (m_owner)
        m_owner->Release();
}

int GEQIEditorExtensions::channel() const {
    return rackHolder() ? rack() : 0;
}

void GEQIEditorExtensions::setChannel(int ch) {
    if (ch < 0 || ch >= kRacks || !rackHolder())
        return;
    rackHolder()->setValue(ch);
}

HRESULT GEQIEditorExtensions::ppd_save(QVariant* state) {
    if (m_locked && state && rackHolder())
        *state = QVariant(rack());
    return kS_OK;
}

HRESULT GEQIEditorExtensions::ppd_load(const QVariant* state) {
    if (!m_locked || !state || state->userType() != QMetaType::Int)
        return kS_OK;
    setChannel(state->toInt());
    return kS_OK;
}

HRESULT GEQIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    if (m_memAPI && !m_linkNotifier)
        m_linkNotifier = CSimpleNotifier::Create(*m_memAPI, this, QStringLiteral("FEkGEQ/kGEQLink"), -1,
                                                 SLOT(handle_linkModeChange(int)));
    postInitialize(-1);
    if (m_memAPI)
        m_memAPI->MAPI_assignServer(this, 0);
    connectSelectionProxy();
    return kS_OK;
}

HRESULT GEQIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT GEQIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !m_owner)
        return kE_FAIL;
    *module = m_owner;
    return kS_OK;
}

void GEQIEditorExtensions::handle_linkModeChange(int value) {
    form().link_button->setChecked(value > 0 && value != CSimpleNotifier::kUnsetValue);
}

void GEQIEditorExtensions::invokePairingDialog() {
    // The button only ever shows the link parameter.
    form().link_button->setChecked(!form().link_button->isChecked());
    QPointer<GEQIEditorExtensions> alive(this);
    doLinkingDialog();
    if (alive && m_linkNotifier)
        m_linkNotifier->triggerValueChanged();
}

void GEQIEditorExtensions::doLinkingDialog() {
    auto* addOn = dynamic_cast<GEQAddOn*>(m_owner);
    if (!addOn || !addOn->clientServices() || !m_memAPI)
        return;
    const int r = rack();
    // A window without a rack has no pair to link.
    if (r < 0 || r >= kRacks)
        return;
    QWidget* opened = nullptr;
    if (addOn->clientServices()->CS_openEditor(GEQAddOn::classId(), GEQAddOn::kLinkingSubId, &opened, nullptr,
                                               false) != 0 ||
        !opened)
        return;
    QPointer<QWidget> dialog(opened);
    auto* extensions = dynamic_cast<IEditorExtensions*>(opened);
    if (!extensions)
        return;
    const int first = r & ~1;
    // Owned by the dialog: a mount change of either rack of the pair closes it unanswered.
    for (int b = first; b <= first + 1; ++b) {
        auto* watch = new GEQQuestionCloser(*m_memAPI, b, dialog);
        connect(watch, SIGNAL(closeQuestion()), dialog, SLOT(reject()));
    }
    connect(this, SIGNAL(rackNoChanged()), dialog, SLOT(reject()));
    dialog->setProperty("channel", r);
    extensions->EX_execute();
}
