/*
 * Serves the effect kinds of a layout table through numbered sub-ids. GP_initialize files the
 * sub-ids, GP_create turns one back into its kind and builds the editor, and GP_selectSubId gives
 * an editor its unit and title. They rely on the same numbering: blocks of nine in table order,
 * counted from 1.
 */
#include "AddOnEffectAddOn.h"

#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "MainThread.h"
#include "MemIds.h"
#include "TGP_Information.h"

namespace {

// The locked title counts the windows 1 to 8; the ninth (the following window) shows as 1.
constexpr int kTitleUnits = 8;

// Reports a code and a value in one return; a null result pointer means the caller wants no code.
template <class V> V* answerWith(V* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}

} // namespace

AddOnEffectAddOn::AddOnEffectAddOn(Layout layout, IUnknown* outer)
    : CAddOnBase(outer), m_layout(std::move(layout)) {}

HRESULT AddOnEffectAddOn::GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) {
    CAddOnBase::GP_initialize(memAPI, clientServices);
    if (!memAPI)
        return kS_OK;
    int block = 0;
    for (const Kind& kind : m_layout.kinds) {
        // For the second kind and window 3 the sub-id is 9 + 3 + 1 = 13; kindOf takes it back with
        // (13 - 1) / 9 = 1, the second kind.
        for (int u = 0; u < kWindows; ++u)
            memAPI->MAPI_associateEditor(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(u),
                                         kind.listPosition, m_layout.classId, block + u + 1);
        block += kWindows;
    }
    return kS_OK;
}

int AddOnEffectAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return subIdCount();
}

TGP_Information* AddOnEffectAddOn::GP_inforamtion(int subId, int* result) {
    if (!inRange(subId))
        return answerWith<TGP_Information>(nullptr, result, kE_FAIL);
    const QString title =
        m_layout.title.isEmpty() ? QString::fromLatin1(kindOf(subId).objectName) : m_layout.title.arg(subId);
    return answerWith(newGPInformation(m_layout.classId, &title), result, kS_OK);
}

QWidget* AddOnEffectAddOn::GP_create(int subId, int* result) {
    // kindOf indexes the table directly, so the range test must come first.
    if (!inRange(subId))
        return answerWith<QWidget>(nullptr, result, kE_FAIL);
    if (m_layout.multiType && (!memAPI() || !memAPI()->MAPI_xtndInterface(nullptr)))
        return answerWith<QWidget>(nullptr, result, kE_FAIL);
    const Kind& kind = kindOf(subId);
    return answerWith(kind.create(this, kind.objectName), result, kS_OK);
}

IEditorExtensions* AddOnEffectAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<IEditorExtensions*>(editor), result);
}

HRESULT AddOnEffectAddOn::GP_selectSubId(QWidget* editor, int subId) {
    if (!editor || !memAPI())
        return kE_FAIL;
    if (m_layout.multiType) {
        // Sub-id 13 gives 12 % 9 = 3, so the form becomes unit 3 and its title is numbered from 4.
        // The kind is found from the widget's class, not from the sub-id.
        const int r = (subId - 1) % kWindows;
        if (r < 0)
            return kE_FAIL;
        for (const Kind& kind : m_layout.kinds) {
            if (AddOnEffectForm* form = kind.match(editor)) {
                lockTitle(form, r + 1);
                form->setUnit(r);
                return kS_OK;
            }
        }
        return kE_FAIL;
    }
    const Kind& kind = m_layout.kinds.front();
    AddOnEffectForm* form = kind.match(editor);
    if (!form || subId < 1 || subId > kWindows)
        return kE_FAIL;
    form->setUnit(subId - 1);
    // Runs after setUnit, so that the callback can read the new number from the form.
    if (kind.unitSelected)
        kind.unitSelected(form);
    lockTitle(form, subId);
    return kS_OK;
}

void AddOnEffectAddOn::lockTitle(AddOnEffectForm* form, int k) {
    // Off the GUI thread the flag stays unset, so a later call on that thread can still add the
    // title.
    if (!form || form->titleSet() || !NS_Utilities::mainThreadRunning())
        return;
    form->setTitleSet(true);
    const int n = ((k - 1) % kTitleUnits) + 1;
    form->setWindowTitle(QStringLiteral("%1 [Unit %2] [Locked]").arg(form->windowTitle()).arg(n));
}
