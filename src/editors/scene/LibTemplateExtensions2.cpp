#include "LibTemplateExtensions2.h"

#include "CSimpleNotifier.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "LibTemplateAddOn.h"
#include "LibraryFunctions.h"
#include "ListView.h"
#include "ListViewContent.h"

#include <QTimer>

constexpr char LibTemplateExtensions2::kObjectName[];

LibTemplateExtensions2::LibTemplateExtensions2(IGenericEditorPluginInterface* addOn, IClientServices*,
                                               QWidget* parent, const char* name,
                                               Qt::WidgetAttribute attribute)
    : CLibTemplate2(parent, name, attribute), mAddOn(addOn) {
    // The page names its add-on as its module: the add-on must outlive it.
    if (mAddOn)
        mAddOn->AddRef();
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    mTimer->setInterval(kRepaintDelayMs);
    connect(mTimer, &QTimer::timeout, this, &LibTemplateExtensions2::post_triggerUpdate);
}

LibTemplateExtensions2::~LibTemplateExtensions2() {
    if (mMemAPI)
        mMemAPI->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this,
                                 SLOT(handle_libAttrChanged(int, int, int)), false);
    if (mAddOn)
        mAddOn->Release();
}

void LibTemplateExtensions2::registerWithPageAddOn() {
    LibTemplateAddOn::setScenePage(
        [](LibTemplateAddOn* addOn, IClientServices* services, IMemAPI* memAPI) -> QWidget* {
            auto* page =
                new LibTemplateExtensions2(addOn, services, nullptr, kObjectName, Qt::WA_DeleteOnClose);
            page->goSetupWindow(memAPI, NSLibrary::kLibScene);
            return page;
        },
        [](QWidget* page) -> IEditorExtensions* { return dynamic_cast<LibTemplateExtensions2*>(page); });
}

HRESULT LibTemplateExtensions2::ppd_save(QVariant*) {
    return 0;
}

HRESULT LibTemplateExtensions2::ppd_load(const QVariant*) {
    return 0;
}

HRESULT LibTemplateExtensions2::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == mMemAPI)
        return 0;
    mMemAPI = memAPI;
    memAPI->MAPI_assignServer(this, 0);
    postInitialize();
    memAPI->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this,
                            SLOT(handle_libAttrChanged(int, int, int)), true);
    CSimpleNotifier::Create(*memAPI, this, QStringLiteral("0EkSetupPreference/kPreference"), 14,
                            SLOT(handle_updateProtectMark(int)));
    return 0;
}

HRESULT LibTemplateExtensions2::EX_execute() {
    return static_cast<HRESULT>(0x80000001u);
}

HRESULT LibTemplateExtensions2::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !mAddOn)
        return static_cast<HRESULT>(0x80000008u);
    *module = mAddOn;
    return 0;
}

void LibTemplateExtensions2::handle_libAttrChanged(int, int, int) {
    if (mPending++ == 0)
        mTimer->start();
}

void LibTemplateExtensions2::post_triggerUpdate() {
    mPending = 0;
    mTimer->stop();
    repaintInternal();
}

void LibTemplateExtensions2::handle_updateProtectMark(int) {
    repaintInternal();
}

void LibTemplateExtensions2::repaintInternal() {
    if (auto* list = findChild<ListView*>(QStringLiteral("cListInternal"))) {
        ++mRepaints;
        if (list->content())
            list->content()->update();
    }
}
