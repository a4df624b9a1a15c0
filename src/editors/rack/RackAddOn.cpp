/*
 * Describes and creates the editors of the Rack add-on by sub-id. GP_inforamtion supplies title,
 * menu entry and flags, GP_create builds the widget through makeRackEditor, and GP_extension finds
 * the extension interface of a widget built that way. registerInternal supplies the factory that
 * makes the add-on itself. The add-on also holds externalHAView, which GP_initialize resets.
 */
#include "RackAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "RackIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr std::uint16_t kRackMenuGroup = 300;
constexpr std::uint16_t kRackMenuOrder = 700;

// Passes value through unchanged and reports ok as kS_OK or kE_FAIL; result may be null.
template <class T> T* rackAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

// Containers embed many of these: each request makes a new one.
bool multiInstance(int subId) {
    // Sub-ids 3, 5, 9 and 10, the strip and the units. The window and the pages are not in this
    // set, so GP_inforamtion leaves the flags of the pages as newGPInformation set them.
    return subId == RackAddOn::kRackStrip || subId == RackAddOn::kKV6TBUnitPortRoute ||
           subId == RackAddOn::kKV6TBUnitESRoute || subId == RackAddOn::kNV27ESUnit;
}

// Returns null for an unknown sub-id. Editors start without parent or name and delete themselves
// when closed, so a pointer kept to one can dangle after that. A new sub-id needs a case here, a
// higher kEditorCount and, if it brings a new class, a cast in rackExtensionOf.
QWidget* makeRackEditor(RackAddOn* addOn, int subId) {
    constexpr Qt::WidgetAttribute close = Qt::WA_DeleteOnClose;
    switch (subId) {
    case RackAddOn::kRackWindow:
        return new RackIEditorExtensions(addOn, nullptr, nullptr, close);
    case RackAddOn::kGEQEffectPage:
        return new GEQEffectIEditorExtensions(addOn, nullptr, nullptr, close);
    case RackAddOn::kRackStrip:
        return new GEQEffectRackIEditorExtensions(addOn, nullptr, nullptr, close);
    case RackAddOn::kExternalHAPage:
        return new ExternalHAIEditorExtensions(addOn, nullptr, nullptr, close);
    case RackAddOn::kKV6TBUnitPortRoute:
        // The flag selects the route, true for the converter port and false for the ES link, so
        // one class serves two sub-ids: 5 and 9 for the unit, 6 and 7 for the page.
        return new ExternalHARack_KV6TBIEditorExtensions(addOn, true, nullptr, nullptr, close);
    case RackAddOn::kKV6TBPagePortRoute:
        return new ExternalHA_KV6TBIEditorExtensions(addOn, true, nullptr, nullptr, close);
    case RackAddOn::kKV6TBPageESRoute:
        return new ExternalHA_KV6TBIEditorExtensions(addOn, false, nullptr, nullptr, close);
    case RackAddOn::kNV27ESPage:
        return new ExternalHA_NV27ESIEditorExtensions(addOn, nullptr, nullptr, close);
    case RackAddOn::kKV6TBUnitESRoute:
        return new ExternalHARack_KV6TBIEditorExtensions(addOn, false, nullptr, nullptr, close);
    case RackAddOn::kNV27ESUnit:
        return new ExternalHARack_NV27ESIEditorExtensions(addOn, nullptr, nullptr, close);
    default:
        return nullptr;
    }
}

} // namespace

QUuid RackAddOn::classId() {
    // Worked out on the first call and kept. The name is the one registerInternal registers, and
    // Rack::goSetupPage uses this id to open the embedded pages, so both places have to change
    // together.
    static const QUuid id = NS_AddOnClassId::classIdOf("RackAddOn");
    return id;
}

QUuid RackAddOn::rackModuleClassId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("RackModuleAddOn");
    return id;
}

RackAddOn::RackAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT RackAddOn::Init_RackAddOn() {
    return kS_OK;
}

HRESULT RackAddOn::GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) {
    // Each initialization goes back to view 0, the NV27-ES.
    externalHAView = 0;
    return CAddOnBase::GP_initialize(memAPI, clientServices);
}

int RackAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kEditorCount;
}

TGP_Information* RackAddOn::GP_inforamtion(int subId, int* result) {
    const QString title = QCoreApplication::translate("RackAddOn", "Rack");
    // Answers without checking the range: sub-id 99 also gets a plain description and kS_OK,
    // although GP_create would fail for it.
    if (subId != kRackWindow) {
        TGP_Information* info = newGPInformation(classId(), &title);
        if (multiInstance(subId))
            info->flags = 0;
        return rackAnswer(info, result, true);
    }
    const QString path = QCoreApplication::translate("RackAddOn", "&Windows[/]Rack[/]RACK");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+6"));
    info->menuGroup = kRackMenuGroup;
    info->menuOrder = kRackMenuOrder;
    info->flags = TGP_Information::kSingleWindow;
    info->setControlName("RACKEDIT");
    return rackAnswer(info, result, true);
}

// Returns null with kE_FAIL for a sub-id that makeRackEditor does not know.
QWidget* RackAddOn::GP_create(int subId, int* result) {
    QWidget* editor = makeRackEditor(this, subId);
    return rackAnswer(editor, result, editor != nullptr);
}

IEditorExtensions* RackAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(rackExtensionOf(editor), result);
}

HRESULT RackAddOn::GP_selectSubId(QWidget*, int) {
    // The sub-id of an editor is settled when GP_create builds it.
    return kE_NOTIMPL;
}

void RackAddOn::registerInternal() {
    // The factory makes a new add-on at each call and initializes it before handing it out. The
    // cast gives the lambda the interface pointer as its return type.
    AddOnArchiver::registerInternalAddOn(QStringLiteral("RackAddOn"), [] {
        auto* addOn = new RackAddOn;
        addOn->Init_RackAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
