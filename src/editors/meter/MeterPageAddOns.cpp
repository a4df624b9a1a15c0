/*
 * Provides the two page add-ons through which the tab window gets its input and output pages.
 * Registration stores a factory under the class name; the add-on it makes then reports one editor,
 * describes it, creates the page widget and finds the page's extension interface again from the
 * widget. The two classes differ in their sub-ids: the input add-on ignores the number, while the
 * output add-on accepts 1 only.
 */
#include "MeterPageAddOns.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "InputMeter.h"
#include "OutputMeter.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

// Passes value through and reports the outcome beside it. The caller states success in ok, since
// value itself is not tested; result may be null.
template <class T> T* pageAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

int onePage(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

} // namespace

QUuid inputMeterAddOn::classId() {
    // The id is worked out on the first call and kept for the life of the process.
    static const QUuid id = NS_AddOnClassId::classIdOf("inputMeterAddOn");
    return id;
}

inputMeterAddOn::inputMeterAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT inputMeterAddOn::Init_inputMeterAddOn() {
    return kS_OK;
}

int inputMeterAddOn::GP_editorCount(int* result) {
    return onePage(result);
}

TGP_Information* inputMeterAddOn::GP_inforamtion(int, int* result) {
    const QString title = QCoreApplication::translate("inputMeterAddOn", "Input Meter");
    return pageAnswer(newGPInformation(classId(), &title), result, true);
}

QWidget* inputMeterAddOn::GP_create(int, int* result) {
    // The page has no parent yet, and WA_DeleteOnClose makes it delete itself when it is closed,
    // so nobody should keep a bare pointer to it past that.
    return pageAnswer<QWidget>(
        new inputMeterIEditorExtensions(this, nullptr, "InputMeter", Qt::WA_DeleteOnClose), result, true);
}

IEditorExtensions* inputMeterAddOn::GP_extension(QWidget* editor, int* result) {
    // The cast goes from the widget to the concrete page class, which is also an
    // IEditorExtensions; a null editor or one of another class comes out as null.
    return extensionAnswer(dynamic_cast<inputMeterIEditorExtensions*>(editor), result);
}

HRESULT inputMeterAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}

void inputMeterAddOn::registerInternal() {
    // Each run of the factory makes a new add-on. The cast gives the lambda the interface pointer
    // as its return type, where the plain pointer would give the concrete class.
    AddOnArchiver::registerInternalAddOn(QStringLiteral("inputMeterAddOn"), [] {
        auto* addOn = new inputMeterAddOn;
        addOn->Init_inputMeterAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}

QUuid outputMeterAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("outputMeterAddOn");
    return id;
}

outputMeterAddOn::outputMeterAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT outputMeterAddOn::Init_outputMeterAddOn() {
    return kS_OK;
}

int outputMeterAddOn::GP_editorCount(int* result) {
    return onePage(result);
}

TGP_Information* outputMeterAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return pageAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("outputMeterAddOn", "output Meter");
    return pageAnswer(newGPInformation(classId(), &title), result, true);
}

QWidget* outputMeterAddOn::GP_create(int subId, int* result) {
    // A bare nullptr gives the template nothing to deduce T from, so the type is spelt out.
    if (subId != 1)
        return pageAnswer<QWidget>(nullptr, result, false);
    auto* page = new outputMeterIEditorExtensions(this, nullptr, "OutputMeter");
    // This page's constructor takes no attribute, unlike the input page's, so it is set
    // afterwards.
    page->setAttribute(Qt::WA_DeleteOnClose);
    return pageAnswer<QWidget>(page, result, true);
}

IEditorExtensions* outputMeterAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<outputMeterIEditorExtensions*>(editor), result);
}

HRESULT outputMeterAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}

void outputMeterAddOn::registerInternal() {
    // The name is the same string that classId() derives its id from.
    AddOnArchiver::registerInternalAddOn(QStringLiteral("outputMeterAddOn"), [] {
        auto* addOn = new outputMeterAddOn;
        addOn->Init_outputMeterAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
