/*
 * Builds the library list pages on request, keyed by sub-id. Sub-id 1 goes to a maker function
 * handed in through setScenePage(), while sub-ids 2 to 11 create a LibTemplateExtensions. The
 * maker and its extension lookup are shared by all instances of the add-on, so they have to be set
 * before a scene page is asked for. GP_create() yields the page, and GP_extension() then finds the
 * editor interface of such a page.
 */
#include "LibTemplateAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "ComTypes.h"
#include "LibTemplateExtensions.h"
#include "TGP_Information.h"

namespace {

// The first sub-id of a library page; sub-id 1 is the scene memory page.
constexpr int kFirstLibraryPage = 2;
constexpr int kLibScenePage = 1;

// Writes the code only where the caller passed a place for it and hands the value through, so one
// return expression sets both.
template <class T> T* libAnswer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}

LibTemplateAddOn::ScenePageMaker gScenePageMaker = nullptr;
LibTemplateAddOn::ScenePageExtension gScenePageExtension = nullptr;

} // namespace

void LibTemplateAddOn::setScenePage(ScenePageMaker maker, ScenePageExtension extension) {
    gScenePageMaker = maker;
    gScenePageExtension = extension;
}

QUuid LibTemplateAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("LibTemplateAddOn");
    return id;
}

LibTemplateAddOn::LibTemplateAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT LibTemplateAddOn::Init_LibTemplateAddOn() {
    return 0;
}

int LibTemplateAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return 1;
}

TGP_Information* LibTemplateAddOn::GP_inforamtion(int subId, int* result) {
    if (subId < 1 || subId > kLastSubId)
        return libAnswer<TGP_Information>(nullptr, result, kE_FAIL);
    TGP_Information* info = newGPInformation(classId());
    info->flags = 0;
    info->instanceSubId = 0;
    return libAnswer(info, result, 0);
}

QWidget* LibTemplateAddOn::GP_create(int subId, int* result) {
    // Without a maker, sub-id 1 drops to the range check below and is refused with kE_FAIL.
    if (subId == kLibScenePage && memAPI() && gScenePageMaker) {
        QWidget* scenePage = gScenePageMaker(this, clientServices(), memAPI());
        return libAnswer<QWidget>(scenePage, result, scenePage ? 0 : kE_FAIL);
    }
    if (!memAPI() || subId < kFirstLibraryPage || subId > kLastSubId)
        return libAnswer<QWidget>(nullptr, result, kE_FAIL);
    auto* page = new LibTemplateExtensions(this, clientServices(), nullptr, "Library list window",
                                           Qt::WA_DeleteOnClose);
    // Sub-ids run one ahead of the kinds: sub-id 5 sets up kind 4, the output channel library.
    page->goSetupWindow(memAPI(), subId - 1, false);
    return libAnswer<QWidget>(page, result, 0);
}

IEditorExtensions* LibTemplateAddOn::GP_extension(QWidget* editor, int* result) {
    // The scene lookup is tried only on widgets that are not library pages; when it finds nothing,
    // the cast below gives null.
    if (gScenePageExtension && editor && !dynamic_cast<LibTemplateExtensions*>(editor))
        if (IEditorExtensions* scene = gScenePageExtension(editor))
            return extensionAnswer(scene, result);
    return extensionAnswer(dynamic_cast<LibTemplateExtensions*>(editor), result);
}

HRESULT LibTemplateAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}

void LibTemplateAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("LibTemplateAddOn"), [] {
        auto* addOn = new LibTemplateAddOn;
        addOn->Init_LibTemplateAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
