#include "Flex15GEQIEditorExtensions.h"

#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "Flex15GEQAddOn.h"
#include "GEQQuestionCloser.h"
#include "IClientServices.h"
#include "IMemAPI.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

Flex15GEQIEditorExtensions::Flex15GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner,
                                                       QWidget* parent, const char* name,
                                                       Qt::WidgetAttribute attribute)
    : flex15GEQ(parent, name, Qt::WindowFlags()), m_owner(owner), m_locked(locked) {
    if (m_owner)
        m_owner->AddRef();
    setAttribute(attribute);
    if (m_locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

Flex15GEQIEditorExtensions::~Flex15GEQIEditorExtensions() {
    if (m_owner)
        m_owner->Release();
}

int Flex15GEQIEditorExtensions::channel() const {
    return rackHolder() ? rack() : 0;
}

void Flex15GEQIEditorExtensions::setChannel(int ch) {
    if (ch >= 0 && ch < kRacks && rackHolder())
        rackHolder()->setValue(ch);
}

HRESULT Flex15GEQIEditorExtensions::ppd_save(QVariant* state) {
    if (m_locked && state && rackHolder())
        *state = QVariant(rack());
    return kS_OK;
}

HRESULT Flex15GEQIEditorExtensions::ppd_load(const QVariant* state) {
    if (m_locked && state && state->userType() == QMetaType::Int)
        setChannel(state->toInt());
    return kS_OK;
}

HRESULT Flex15GEQIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    if (m_memAPI && !m_linkNotifier)
        m_linkNotifier = CSimpleNotifier::Create(*m_memAPI, this, QStringLiteral("FEkGEQ/kGEQLRLink"), -1,
                                                 SLOT(handle_linkModeChange(int)));
    postInitialize(-1);
    if (m_memAPI)
        m_memAPI->MAPI_assignServer(this, 0);
    connectSelectionProxy();
    return kS_OK;
}

HRESULT Flex15GEQIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT Flex15GEQIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !m_owner)
        return kE_FAIL;
    *module = m_owner;
    return kS_OK;
}

void Flex15GEQIEditorExtensions::handle_linkModeChange(int value) {
    // The engine keeps the side link as one bit: any value but 0 is a link.
    linkButton()->setChecked(value != 0 && value != CSimpleNotifier::kUnsetValue);
}

void Flex15GEQIEditorExtensions::invokePairingDialog() {
    linkButton()->setChecked(!linkButton()->isChecked());
    QPointer<Flex15GEQIEditorExtensions> alive(this);
    doLinkingDialog();
    if (alive && m_linkNotifier)
        m_linkNotifier->triggerValueChanged();
}

void Flex15GEQIEditorExtensions::doLinkingDialog() {
    auto* addOn = dynamic_cast<Flex15GEQAddOn*>(m_owner);
    const int r = rack();
    if (!addOn || !addOn->clientServices() || !m_memAPI || r < 0 || r >= kRacks)
        return;
    QWidget* opened = nullptr;
    if (addOn->clientServices()->CS_openEditor(Flex15GEQAddOn::classId(), Flex15GEQAddOn::kLinkingSubId,
                                               &opened, nullptr, false) != 0 ||
        !opened)
        return;
    QPointer<QWidget> dialog(opened);
    auto* extensions = dynamic_cast<IEditorExtensions*>(opened);
    if (!extensions)
        return;
    auto* watch = new GEQQuestionCloser(*m_memAPI, r, dialog);
    connect(watch, SIGNAL(closeQuestion()), dialog, SLOT(reject()));
    connect(this, SIGNAL(rackNoChanged()), dialog, SLOT(reject()));
    dialog->setProperty("channel", r);
    extensions->EX_execute();
}
