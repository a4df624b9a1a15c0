/*
 * Sets up the two-page tab window and answers the editor interface for it. The constructor takes a
 * reference on the add-on, registers the pages by class id and fixes size and colours;
 * EX_postInitialize later supplies the memory interface and opens the first page. Saving and
 * loading state is left to the tab dialog's own saveTab and loadTab.
 */
#include "MeterIEditorExtensions.h"

#include "KGuidConversion.h"
#include "MeterPageAddOns.h"

#include <QCoreApplication>

namespace {

const QColor kDisabledTabText(102, 102, 102);
const QColor kDisabledTab(0, 0, 0);
const QColor kMeterPageColour(51, 51, 51);
const QColor kMeterWindowColour(102, 102, 102);

} // namespace

MeterIEditorExtensions::MeterIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                               IClientServices* services, QWidget* parent, const char* name,
                                               Qt::WidgetAttribute attribute)
    : CTabDialog(0, services, parent, name), m_addOn(addOn) {
    // The window names its add-on as its module: the add-on must outlive it.
    if (m_addOn)
        m_addOn->AddRef();
    setAttribute(attribute);
    // The order of the AddPage calls sets the page indices: input is 0, which openPage(0) relies
    // on, and output is 1.
    AddPage(toKGuid(inputMeterAddOn::classId()),
            QCoreApplication::translate("MeterIEditorExtensions", "INPUT METER"));
    AddPage(toKGuid(outputMeterAddOn::classId()),
            QCoreApplication::translate("MeterIEditorExtensions", "OUTPUT METER"));
    setFixedSize(kMeterWindowWidth, kMeterWindowHeight);
    setDisablFontColor(kDisabledTabText);
    setDisablTabColor(kDisabledTab);
    setPageColor(kMeterPageColour, false);
    setPaletteBackgroundColor(kMeterWindowColour);
}

MeterIEditorExtensions::~MeterIEditorExtensions() {
    // Balances the AddRef in the constructor; m_addOn is not reassigned in between.
    if (m_addOn)
        m_addOn->Release();
}

HRESULT MeterIEditorExtensions::ppd_save(QVariant* state) {
    return saveTab(state);
}

HRESULT MeterIEditorExtensions::ppd_load(const QVariant* state) {
    return loadTab(state);
}

HRESULT MeterIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // Stored before the page is opened, so memapi() already returns it while openPage runs.
    if (memAPI != m_memAPI)
        m_memAPI = memAPI;
    // The input page is always there, whichever page comes to the front; the output page is made
    // when it is first shown.
    openPage(0);
    return kS_OK;
}

HRESULT MeterIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT MeterIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // On failure *module is left untouched. On success the pointer is lent without a further
    // AddRef.
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}
