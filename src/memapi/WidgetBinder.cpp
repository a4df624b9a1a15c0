#include "WidgetBinder.h"

#include "IMemAPIWidgetSide.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "TMemProxy.h"

#include <QObject>

using namespace NS_MemAPIResult;

namespace {

// Offsets of the relative channel codes F8 to FE (held as -8 to -2) from the window channel.
int relativeChannelOffset(qint16 code, bool& relative) {
    relative = true;
    switch (code) {
    case -2: // FE
        return 0;
    case -3: // FD
        return 1;
    case -8: // F8
        return 2;
    case -4: // FC
        return 48;
    case -5: // FB
        return 49;
    case -6: // FA
        return 56;
    case -7: // F9
        return 57;
    default:
        relative = false;
        return 0;
    }
}

constexpr qint16 kEveryChannelParameter = -1001;
const QString kParsedMark = QStringLiteral("VOID");

} // namespace

const IMemAPI::TSingleAddress* WidgetBinder::pickEntry(const IMemAPI::TCompleteAddress& parsed, int channel) {
    if (parsed.count < 1 || !parsed.entries)
        return nullptr;
    const IMemAPI::TSingleAddress& first = parsed.entries[0];
    if (first.channel >= -1 && first.param >= 0)
        return &first;
    for (int i = 0; i < parsed.count; ++i) {
        const IMemAPI::TSingleAddress& entry = parsed.entries[i];
        if ((entry.first <= channel && channel < entry.first + entry.count) ||
            entry.param <= kEveryChannelParameter)
            return &entry;
    }
    return nullptr;
}

IMemAPI::TSingleAddress WidgetBinder::resolve(const IMemAPI::TSingleAddress& entry, int channel) {
    IMemAPI::TSingleAddress resolved = entry;
    const int offset = channel - entry.first;
    bool relative = false;
    const int channelOffset = relativeChannelOffset(entry.channel, relative);
    if (relative)
        resolved.channel = static_cast<qint16>(offset + channelOffset);
    if (entry.param < 0) {
        const int p = entry.param < -1000 ? -1001 - entry.param : -1 - entry.param;
        resolved.param = static_cast<qint16>(3 * offset + p);
    }
    return resolved;
}

int32_t WidgetBinder::assignServerChannel(IMemAPI& memAPI, TMemProxy* proxy, int channel) {
    if (channel < 0 || !proxy)
        return kFail;
    MemAPILockGuard lock(memAPI);
    proxy->mMemAPI = &memAPI;
    if (proxy->mConnected)
        proxy->disconnectMemAPI();
    if (!proxy->mEventFilterInstalled) {
        // Only widgets see the mouse; the filter is the memory interface's own object.
        if (auto* object = dynamic_cast<QObject*>(proxy); object && object->isWidgetType()) {
            if (QObject* filter = memAPI.MAPI_qself())
                object->installEventFilter(filter);
        }
        proxy->mEventFilterInstalled = true;
    }
    // "VOID" marks a text parsed before; one that gave no entries is not read again as an address.
    if (proxy->mParsed.count == 0 && memAPI.MAPI_getNumElements(nullptr) > 0 &&
        !proxy->mNamedAddress.isEmpty() && proxy->mNamedAddress != kParsedMark) {
        memAPI.MAPI_parse(proxy->mParsed, proxy->mNamedAddress);
        // The entries serve every later binding; the text is not parsed again.
        proxy->mNamedAddress = kParsedMark;
    }
    if (const IMemAPI::TSingleAddress* entry = pickEntry(proxy->mParsed, channel)) {
        static_cast<IMemAPI::TSingleAddress&>(*proxy) = resolve(*entry, channel);
        proxy->mConnected = true;
    }
    proxy->applyConnection(channel);
    return kOk;
}

void WidgetBinder::walk(IMemAPI& memAPI, QObject* object, EActionMode mode, int channel) {
    if (!object || memAPI.MAPI_closingDown(false) == kOk)
        return;
    MemAPILockGuard lock(memAPI);
    // A copy: binding may show or hide children but must not trip over a changed list.
    const QObjectList children = object->children();
    for (QObject* child : children)
        walk(memAPI, child, mode, channel);
    auto* proxy = dynamic_cast<TMemProxy*>(object);
    if (!proxy)
        return;
    ++proxy->mSilent;
    switch (mode) {
    case eBlockSignals:
        object->blockSignals(true);
        break;
    case eUnblockAndRefresh:
        object->blockSignals(false);
        proxy->process(nullptr, 0, 1);
        break;
    case eAssign:
        assignServerChannel(memAPI, proxy, channel);
        break;
    case eRefresh:
        proxy->process(nullptr, 0, 0);
        break;
    }
    --proxy->mSilent;
}

int32_t WidgetBinder::assignServer(IMemAPI& memAPI, QObject* root, int channel) {
    if (memAPI.MAPI_closingDown(false) == kOk)
        return kOk;
    MemAPILockGuard lock(memAPI);
    QObject* self = memAPI.MAPI_qself();
    const bool wasBlocked = self ? self->blockSignals(true) : false;
    walk(memAPI, root, eBlockSignals, channel);
    walk(memAPI, root, eAssign, channel);
    if (self)
        self->blockSignals(wasBlocked);
    walk(memAPI, root, eUnblockAndRefresh, channel);
    return kOk;
}

void WidgetBinder::refresh(IMemAPI& memAPI, QObject* widget) {
    if (widget) {
        // One walk refreshes every proxy of the tree once, deeper ones first.
        walk(memAPI, widget, eRefresh, -1);
        return;
    }
    QMdiArea* workspace = memAPI.MAPI_workspace(nullptr);
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    if (!workspace || !side)
        return;
    const QList<QObject*> windows = side->workspaceWindows(workspace);
    for (QObject* window : windows)
        walk(memAPI, window, eRefresh, -1);
}
