/*
 * Answers the host's service calls by finding the aggregating component anew on each call and
 * passing recall work to its memory interface. Starting or cancelling a recall fails with
 * kUnexpected when either of the two is absent, while the feature-set query falls back to a fixed
 * answer. Texts are handed out as OLE strings through the caller's pointers.
 */
#include "CompIMPServices.h"

#include "CompIMPInitialise.h"
#include "HostUtilities.h"
#include "IMemAPI.h"
#include "Utilities.h"

#include <QFileInfo>
#include <QUrl>

namespace {
const QString kBundleIdentifier = QStringLiteral("k9rx.editor");
const QString kFeatureSetNames = QStringLiteral("All;Current");
} // namespace

CompIMPServices::CompIMPServices(IUnknown* outer) : ComObject(outer, DW2Host::IID_IMPServices()) {}

HRESULT CompIMPServices::Init_CompIMPServices() {
    return kS_OK;
}

// Null when the outer object is not a CompIMPInitialise, so callers test the result before use.
CompIMPInitialise* CompIMPServices::component() const {
    return dynamic_cast<CompIMPInitialise*>(outer());
}

HRESULT CompIMPServices::MPRecall(bool upload, IMPClientProgressHandler* handler, unsigned featureSet) {
    CompIMPInitialise* comp = component();
    if (!comp || !comp->memAPI())
        return kUnexpected;
    return comp->memAPI()->MAPI_totalRecall(nullptr, upload, featureSet, handler, nullptr);
}

// The text is just the number in decimal, so -5 gives "-5"; the component is only checked for
// presence.
HRESULT CompIMPServices::MPTranslateErrorCode(int code, unsigned short** text) {
    if (!text || !component())
        return kUnexpected;
    *text = DW2Host::CreateOLEString(QString::number(code));
    return kS_OK;
}

HRESULT CompIMPServices::MPTerminateRecall() {
    CompIMPInitialise* comp = component();
    if (!comp || !comp->memAPI())
        return kUnexpected;
    comp->memAPI()->MAPI_cancelRecall();
    // Passing on the cancel request still answers kAborted, so the host never sees kS_OK from this
    // call.
    return kAborted;
}

HRESULT CompIMPServices::MPImageURL(unsigned short** offImage, unsigned short** onImage) {
    const QString folder = moduleLocation();
    auto url = [&folder](const char* file) {
        return QUrl::fromLocalFile(folder + QLatin1Char('/') + QLatin1String(file)).toString();
    };
    if (onImage)
        *onImage = DW2Host::CreateOLEString(url("icon_host_on.png"));
    if (offImage)
        *offImage = DW2Host::CreateOLEString(url("icon_host_off.png"));
    return kS_OK;
}

HRESULT CompIMPServices::MPRecallFeatureSet(unsigned* count, unsigned short** names, unsigned* current,
                                            bool* flag, unsigned* last) {
    CompIMPInitialise* comp = component();
    IMemAPI* memAPI = comp ? comp->memAPI() : nullptr;
    if (memAPI) {
        // A negative answer counts as failure and falls through to the defaults, which then set
        // each output the caller asked for.
        const HRESULT answer = memAPI->MAPI_recallFeatureSet(count, names, current, flag, last);
        if (answer >= 0)
            return answer;
    }
    if (count)
        *count = 1;
    if (names)
        *names = DW2Host::CreateOLEString(kFeatureSetNames);
    if (current)
        *current = 0;
    // Bit 0 of the online state is inverted: a clear bit gives true. Without a memory interface
    // the flag is false.
    if (flag)
        *flag = memAPI ? (memAPI->MAPI_online() & 1u) == 0 : false;
    if (last)
        *last = 0;
    return kS_OK;
}

QString CompIMPServices::moduleLocation() const {
    const QString resources = NS_Utilities::moduleLocation(&kBundleIdentifier);
    if (resources.isEmpty())
        return QString();
    // Drops the last path element: "/opt/app/Resources" gives "/opt/app".
    return QFileInfo(resources).absolutePath();
}
