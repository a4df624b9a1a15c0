/*
 * Builds the tabbed Scene window and ties it to its add-on, its memory interface and its saved
 * state. The constructor adds the pages and sets the look, but the start page is opened only in
 * EX_postInitialize, when the memory interface arrives. ppd_load can later replace that tab with
 * the saved one. Closing goes through checkForClose, which may show a warning first.
 */
#include "SceneIEditorExtensions.h"
#include "LibraryOperationHelpers.h"

#include "AddOnClassId.h"
#include "CDWTabWidget.h"
#include "ComTypes.h"
#include "FadeTimePage.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "LibTemplateAddOn.h"
#include "LibTemplateExtensions2.h"
#include "LibraryFunctions.h"
#include "PlatformUi.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStackedWidget>

namespace {

const QColor kSceneWindowColour(102, 102, 102);
const QColor kSceneTabsColour(51, 51, 51);
const QColor kSceneDisabledTabText(102, 102, 102);
constexpr int kSceneTabWidth = 116;
constexpr int kSceneStackX = 8;
constexpr int kSceneStackY = 26;
constexpr int kSceneStackBottom = 10;
const char kSceneHolder[] = "page_SceneMemory";
const char kRecallSafeHolder[] = "page_RecallSafe";
const char kFadeTimeHolder[] = "page_FadeTime";

} // namespace

SceneIEditorExtensions::SceneIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                               IClientServices* services, QWidget* parent, const char* name,
                                               int startPage)
    : CTabDialog(0, services, parent, name), mAddOn(addOn), mStartPage(startPage) {
    // This reference keeps the add-on alive as long as the window; the destructor gives it back,
    // under the same null test.
    if (mAddOn)
        mAddOn->AddRef();
    setWindowTitle(QStringLiteral("Scene"));
    // Its file side belongs to the session it was built in: a session opened shows NO FILE there.
    setProperty(kEditorBuiltAnewOnOpen, true);
    // The first two pages are added by class id and the third as a finished widget. The order of
    // the calls must match the Tab enum, because page() and the start page go by index.
    AddPage(toKGuid(LibTemplateAddOn::classId()), QCoreApplication::translate("Scene", "SCENE MEMORY"), 1,
            QString::fromLatin1(kSceneHolder));
    AddPage(toKGuid(NS_AddOnClassId::classIdOf("RecallSafeAddOn")),
            QCoreApplication::translate("Scene", "RECALL SAFE"), 1, QString::fromLatin1(kRecallSafeHolder));
    mFadeTime = new FadeTimePage;
    AddPage(mFadeTime, QCoreApplication::translate("Scene", "FADE TIME"),
            QString::fromLatin1(kFadeTimeHolder));
    tabWidget()->setTabWidth(kSceneTabWidth);
    tabWidget()->setEnblFontColor(Qt::white);
    setDisablFontColor(kSceneDisabledTabText);
    setDisablTabColor(Qt::black);
    pageStack()->move(kSceneStackX, kSceneStackY);
    tabWidget()->setWidgetStackMarginBottom(kSceneStackBottom);
    setPageColor(kSceneTabsColour, false);
    setPaletteBackgroundColor(kSceneWindowColour);
    tabWidget()->setTabBGColour(kSceneWindowColour);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    resize(kSceneWindowWidth, kSceneWindowHeight);
    setMinimumSize(kSceneWindowMinWidth, kSceneWindowMinHeight);
}

SceneIEditorExtensions::~SceneIEditorExtensions() {
    if (mAddOn)
        mAddOn->Release();
}

// Gives null while the tab has no holder or its editor has not been made. Scene memory is found by
// object name at any depth, whereas Recall Safe is the first direct child of its holder.
QWidget* SceneIEditorExtensions::page(int tab) const {
    QWidget* holder = pageContainer(tab);
    if (!holder)
        return nullptr;
    switch (tab) {
    case kSceneMemoryTab:
        return holder->findChild<QWidget*>(QString::fromLatin1(LibTemplateExtensions2::kObjectName));
    case kFadeTimeTab:
        return mFadeTime;
    default: {
        const QList<QWidget*> children =
            holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return children.isEmpty() ? nullptr : children.front();
    }
    }
}

int SceneIEditorExtensions::currentTab() const {
    return tabWidget()->tabId();
}

HRESULT SceneIEditorExtensions::ppd_save(QVariant* state) {
    return saveTab(state);
}

HRESULT SceneIEditorExtensions::ppd_load(const QVariant* state) {
    const HRESULT result = loadTab(state);
    // Tab n is passed as -n - 1, so tab 2 becomes -3 and tab 0 becomes -1, which stays distinct
    // from a plain index. The tab is read after loadTab, so it is the restored one, and a failed
    // load changes no page here.
    if (result == 0)
        showPage(-currentTab() - 1);
    return result;
}

HRESULT SceneIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A repeated call with the same interface does nothing, so the user's tab is not reset. As
    // mMemAPI starts as null, a first call with null also ends here and opens no page.
    if (memAPI == mMemAPI)
        return 0;
    mMemAPI = memAPI;
    mFadeTime->setMemApi(memAPI);
    if (memAPI)
        memAPI->MAPI_assignServer(this, 0);
    // The scene memory page is always made; the Recall Safe editor waits for its tab.
    openPage(kSceneMemoryTab);
    // A start page outside 0 to 2 falls back to tab 0.
    const int start = mStartPage >= 0 && mStartPage < kSceneTabs ? mStartPage : 0;
    showPage(-start - 1);
    mFadeTime->adjustToModel();
    return 0;
}

HRESULT SceneIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT SceneIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !mAddOn)
        return kE_FAIL;
    *module = mAddOn;
    return 0;
}

bool SceneIEditorExtensions::checkForClose(bool) {
    // The interface is tested for null before it is asked for anything. No warning is shown when
    // there is no extended interface or when MAPI_ignoreIntermediateChanges answers 0.
    if (!mMemAPI || !mMemAPI->MAPI_xtndInterface(nullptr) || mMemAPI->MAPI_ignoreIntermediateChanges() == 0)
        return true;
    if (mMemAPI->MAPI_xtndInterface(nullptr)->MAPI_libFileDirty(NSLibrary::kLibScene, nullptr))
        PlatformUi::current().messageBox(QMessageBox::Warning, this,
                                         QString::fromLatin1(NSLibrary::kOperationTitle),
                                         QCoreApplication::translate("Scene", "Scene is not saved yet !"),
                                         QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    return true;
}

void SceneIEditorExtensions::closeEvent(QCloseEvent* event) {
    // checkForClose here returns true on both paths, so the ignore branch runs only if a derived
    // class overrides it and returns false.
    if (checkForClose(true))
        event->accept();
    else
        event->ignore();
}

void SceneIEditorExtensions::mousePressEvent(QMouseEvent* event) {
    // Qt passes an ignored press on to the parent widget, if there is one.
    event->ignore();
}
