/*
 * Ties the channel link page to a memory interface and to the add-on that made it. Binding runs
 * through EX_postInitialize, which builds the page, assigns the server and then creates the two
 * mask notifiers that call the base's update slots.
 */
#include "ChannelLinkIEditorExtensions.h"

#include "CAddOnBase.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"

ChannelLinkIEditorExtensions::ChannelLinkIEditorExtensions(CAddOnBase* addOn, QWidget* parent,
                                                           const char* name, Qt::WidgetAttribute attribute)
    : ChannelLink(parent, name), m_addOn(addOn) {
    setAttribute(attribute);
}

ChannelLinkIEditorExtensions::~ChannelLinkIEditorExtensions() = default;

HRESULT ChannelLinkIEditorExtensions::ppd_save(QVariant*) {
    return kE_NOTIMPL;
}

HRESULT ChannelLinkIEditorExtensions::ppd_load(const QVariant*) {
    return kE_NOTIMPL;
}

HRESULT ChannelLinkIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT ChannelLinkIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // The output is written only on success; on kE_FAIL the caller's pointer keeps its old value.
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}

HRESULT ChannelLinkIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // Null, or the interface already bound, counts as success and changes nothing, so repeated
    // calls do no second binding.
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    // Stored before postInitialize so that memapi() already returns the new interface while the
    // page is being built.
    m_memAPI = memAPI;
    postInitialize(*memAPI);
    memAPI->MAPI_assignServer(this, 0);
    // A later interface rebinds the notifiers above; the mask notifiers are made once.
    if (!m_firstMaskNotifier)
        m_firstMaskNotifier =
            CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kGroupSelectorMask/kSelectorMask"), 0,
                                    SLOT(updateLinkParam1(int)));
    if (!m_secondMaskNotifier)
        m_secondMaskNotifier = CSimpleNotifier::Create(
            *memAPI, this, QStringLiteral("00kGroupSelectorMask/kMixMatrixSelectorMask"), 0,
            SLOT(updateLinkParam2(int)));
    return kS_OK;
}
