/*
 * Serves the Scene window to its host: describes the menu entries, makes the window and steers an
 * open one to a tab. Sub-ids run from 1 and tabs from 0, so GP_inforamtion, GP_create and
 * GP_selectSubId subtract one once sceneSubId has passed the number. registerInternal hands
 * AddOnArchiver a factory that runs Init_SceneAddOn before it gives the new object out as an
 * interface.
 */
#include "SceneAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "ComTypes.h"
#include "LibTemplateExtensions2.h"
#include "SceneIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr std::uint16_t kSceneGroup = 300;
constexpr std::uint16_t kSceneFirstOrder = 1001;
constexpr int kSceneWindowKey = 1;
const char* const kSceneEntryNames[SceneAddOn::kEntries] = {QT_TRANSLATE_NOOP("SceneAddOn", "Scene Memory"),
                                                            QT_TRANSLATE_NOOP("SceneAddOn", "Recall Safe"),
                                                            QT_TRANSLATE_NOOP("SceneAddOn", "Fade Time")};

bool sceneSubId(int subId) {
    return subId >= 1 && subId <= SceneAddOn::kEntries;
}

// The result pointer is optional, so the code is stored only when there is one. Calls that pass
// nullptr must name T, which cannot be deduced from it.
template <class T> T* sceneAnswer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}

} // namespace

QUuid SceneAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("SceneAddOn");
    return id;
}

SceneAddOn::SceneAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT SceneAddOn::Init_SceneAddOn() {
    return 0;
}

int SceneAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return kEntries;
}

TGP_Information* SceneAddOn::GP_inforamtion(int subId, int* result) {
    if (!sceneSubId(subId))
        return sceneAnswer<TGP_Information>(nullptr, result, kE_FAIL);
    const QString title = QCoreApplication::translate("SceneAddOn", "Scene");
    const QString path = QStringLiteral("&Windows[/]Scene[/]") +
                         QCoreApplication::translate("SceneAddOn", kSceneEntryNames[subId - 1]);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    if (subId == 1)
        info->shortcut = new QKeySequence(QStringLiteral("Ctrl+9"));
    info->menuGroup = kSceneGroup;
    // Sub-ids 1, 2 and 3 get the orders 1001, 1002 and 1003, the same order as kSceneEntryNames.
    info->menuOrder = static_cast<std::uint16_t>(kSceneFirstOrder + subId - 1);
    info->flags = TGP_Information::kSingleWindow;
    info->setControlName("SCENE___");
    info->controlIndex = subId - 1;
    info->controlExtra = static_cast<std::uint16_t>(subId - 1);
    // The key is the same for each entry, unlike controlIndex, which runs from 0 to 2.
    info->instanceSubId = kSceneWindowKey;
    return sceneAnswer(info, result, 0);
}

QWidget* SceneAddOn::GP_create(int subId, int* result) {
    if (!sceneSubId(subId))
        return sceneAnswer<QWidget>(nullptr, result, kE_FAIL);
    auto* window = new SceneIEditorExtensions(this, clientServices(), nullptr, "SceneWindow", subId - 1);
    // Qt deletes the window once a close is accepted, so a raw pointer to it must not be used
    // after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    return sceneAnswer<QWidget>(window, result, 0);
}

IEditorExtensions* SceneAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<SceneIEditorExtensions*>(editor), result);
}

HRESULT SceneAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<SceneIEditorExtensions*>(editor);
    if (!window)
        return kE_FAIL;
    // An unknown sub-id leaves the tab alone and still answers 0; kE_FAIL is for a null editor or
    // one of another class.
    if (sceneSubId(subId))
        window->showPage(subId - 1);
    return 0;
}

void SceneAddOn::registerInternal() {
    LibTemplateExtensions2::registerWithPageAddOn();
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SceneAddOn"), [] {
        auto* addOn = new SceneAddOn;
        addOn->Init_SceneAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
