#include "LibTemplateExtensions.h"

#include "CSimpleNotifier.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "ListView.h"
#include "ListViewContent.h"

#include <QTimer>

LibTemplateExtensions::LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices*,
                                             QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : CLibTemplate(parent, name, attribute), mAddOn(addOn) {
    // The page names its add-on as its module: the add-on must outlive it.
    if (mAddOn)
        mAddOn->AddRef();
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    mTimer->setInterval(kRepaintDelayMs);
    connect(mTimer, &QTimer::timeout, this, &LibTemplateExtensions::post_triggerUpdate);
}

LibTemplateExtensions::~LibTemplateExtensions() {
    if (mMemAPI)
        mMemAPI->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this,
                                 SLOT(handle_libAttrChanged(int, int, int)), false);
    if (mAddOn)
        mAddOn->Release();
}

HRESULT LibTemplateExtensions::ppd_save(QVariant*) {
    return 0;
}

HRESULT LibTemplateExtensions::ppd_load(const QVariant*) {
    return 0;
}

HRESULT LibTemplateExtensions::EX_postInitialize(IMemAPI* memAPI) {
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

HRESULT LibTemplateExtensions::EX_execute() {
    return static_cast<HRESULT>(0x80000001u);
}

HRESULT LibTemplateExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !mAddOn)
        return static_cast<HRESULT>(0x80000008u);
    *module = mAddOn;
    return 0;
}

void LibTemplateExtensions::handle_libAttrChanged(int, int, int) {
    if (mPending++ == 0) {
        ++mDelaysStarted;
        mTimer->start();
    }
}

void LibTemplateExtensions::post_triggerUpdate() {
    mPending = 0;
    mTimer->stop();
    repaintInternal();
}

void LibTemplateExtensions::handle_updateProtectMark(int) {
    repaintInternal();
}

void LibTemplateExtensions::repaintInternal() {
    if (auto* list = findChild<ListView*>(QStringLiteral("cListInternal"))) {
        ++mRepaints;
        if (list->content())
            list->content()->update();
    }
}
