/*
 * Builds a tab dialog with one page per patch add-on and answers the add-on framework's calls on
 * it. The constructor adds the six pages by class id and sets size and colours; the current tab is
 * stored and restored through the base dialog's saveTab and loadTab. The memory interface arrives
 * later, through EX_postInitialize, so memapi() gives null until then.
 */
#include "PatchIEditorExtensions.h"

#include "AddOnClassId.h"
#include "CDWTabWidget.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"

#include <QCoreApplication>

namespace {

const char* const kWindowName = "Patch Editor";
const QColor kDisabledTabText(102, 102, 102);
const QColor kPageColour(51, 51, 51);
const QColor kWindowBackground(102, 102, 102);

// The add-ons of the pages, in tab order.
const char* const kPageAddOns[PatchIEditorExtensions::kPageCount] = {
    "InputPatchAddOn",        "OutputPatchAddOn",    "InputInsertPatchAddOn",
    "OutputInsertPatchAddOn", "DirectOutPatchAddOn", "PatchListAddOn",
};

} // namespace

// Runs parallel to kPageAddOns: one index picks both text and add-on, so reorder the two together.
// QT_TRANSLATE_NOOP only marks the texts; the constructor translates them, and the context string
// must be the same in both places.
const char* const PatchIEditorExtensions::kTabTexts[kPageCount] = {
    QT_TRANSLATE_NOOP("PatchIEditorExtensions", "INPUT PATCH"),
    QT_TRANSLATE_NOOP("PatchIEditorExtensions", "OUTPUT PATCH"),
    QT_TRANSLATE_NOOP("PatchIEditorExtensions", "INPUT INSERT PATCH"),
    QT_TRANSLATE_NOOP("PatchIEditorExtensions", "OUTPUT INSERT PATCH"),
    QT_TRANSLATE_NOOP("PatchIEditorExtensions", "DIRECT OUT PATCH"),
    QT_TRANSLATE_NOOP("PatchIEditorExtensions", "PATCH LIST"),
};

PatchIEditorExtensions::PatchIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                               IClientServices* services, QWidget* parent, const char*,
                                               Qt::WidgetAttribute attribute)
    : CTabDialog(kPageCount, services, parent, kWindowName), m_addOn(addOn), m_services(services) {
    setAttribute(attribute);
    for (int page = 0; page < kPageCount; ++page)
        AddPage(toKGuid(NS_AddOnClassId::classIdOf(kPageAddOns[page])),
                QCoreApplication::translate("PatchIEditorExtensions", kTabTexts[page]));
    // Six tabs of 136 make 816, which fits the minimum width of 860.
    tabWidget()->setTabWidth(kTabWidth);
    setGeometry(0, 0, kMinimumWidth, kMinimumHeight);
    setMinSize(kMinimumWidth, kMinimumHeight);
    setDisablFontColor(kDisabledTabText);
    setDisablTabColor(Qt::black);
    setPageColor(kPageColour, false);
    setPaletteBackgroundColor(kWindowBackground);
}

HRESULT PatchIEditorExtensions::ppd_save(QVariant* state) {
    if (!state)
        return kE_FAIL;
    saveTab(state);
    return kS_OK;
}

HRESULT PatchIEditorExtensions::ppd_load(const QVariant* state) {
    if (!state)
        return kE_FAIL;
    return loadTab(state);
}

HRESULT PatchIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // Null or the interface already held changes nothing, so a repeated call does not reach
    // MAPI_assignServer again. The member is set first, so memapi() already answers during that
    // call.
    if (memAPI && memAPI != m_memAPI) {
        m_memAPI = memAPI;
        memAPI->MAPI_assignServer(this, 0);
    }
    return kS_OK;
}

HRESULT PatchIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT PatchIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    // A window made without an add-on has written null to *module by the time it reports the
    // failure.
    return m_addOn ? kS_OK : kE_FAIL;
}
