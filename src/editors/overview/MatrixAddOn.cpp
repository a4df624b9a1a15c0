/*
 * Describes, registers and creates the single MATRIX window. The factory given to AddOnArchiver
 * builds the add-on; its description joins the class id, key 6 and control number 5, and GP_create
 * then makes the window with eight strips counted from 1.
 */
#include "MatrixAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "MatrixIEditorExtensions.h"
#include "OverviewWindowState.h"
#include "TGP_Information.h"

namespace {

constexpr int kMatrixKey = 6;
constexpr std::uint16_t kMatrixControlNumber = 5;

} // namespace

QUuid MatrixAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MatrixAddOn");
    return id;
}

MatrixAddOn::MatrixAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT MatrixAddOn::Init_MatrixAddOn() {
    return kS_OK;
}

int MatrixAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* MatrixAddOn::GP_inforamtion(int subId, int* result) {
    const NSOverviewWindow::Entry entry{
        classId(), QStringLiteral("MATRIX"), kMatrixKey,
        std::uint16_t(TGP_Information::kSingleWindow | TGP_Information::kCreatedDisabled),
        kMatrixControlNumber};
    return NSOverviewWindow::describe(entry, subId, result);
}

// The window is handed WA_DeleteOnClose, under which Qt destroys a widget when it closes, so a
// caller must not keep the pointer beyond that.
QWidget* MatrixAddOn::GP_create(int, int* result) {
    if (result)
        *result = kS_OK;
    return new MatrixIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose,
                                       MatrixIEditorExtensions::kStrips, QStringLiteral("MATRIX"), 1);
}

// The dynamic_cast gives null for a null editor or a widget of another class, and that null is
// what extensionAnswer then gets.
IEditorExtensions* MatrixAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<MatrixIEditorExtensions*>(editor), result);
}

void MatrixAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MatrixAddOn"), [] {
        auto* addOn = new MatrixAddOn;
        addOn->Init_MatrixAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
