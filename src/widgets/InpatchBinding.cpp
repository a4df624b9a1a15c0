/*
 * Finds the parameter behind a channel's input patch and reads, observes and copies that one
 * instead of the widget's own. The symbolic name is translated to a base address, connect resolves
 * it for the proxy's channel, and read and disconnect rely on the stored result. While mNotFed is
 * true there is no resolved address to use.
 */
#include "InpatchBinding.h"

#include "CSimpleNotifier.h"
#include "TMemProxy.h"
#include "TParamInfo.h"

void InpatchBinding::setXtraInfo(const QString& text) {
    if (text != mXtraInfo)
        mXtraInfo = text;
}

void InpatchBinding::parseXtraInfo(IMemAPI& api) {
    if (mBaseElement != -1 || mXtraInfo.isEmpty())
        return;
    // Kept in a local because the query holds a pointer into its bytes.
    const QByteArray name = mXtraInfo.toLatin1();
    IMemAPI::TSymbolQuery query[2] = {{name.constData(), -1, -1}, {nullptr, 0, 0}};
    api.MAPI_translateSymbolicNames(query);
    // An unknown name translates to element 0, which no converter parameter lives in.
    if (query[0].element > 0) {
        mBaseElement = query[0].element;
        mBaseParam = query[0].param;
    }
}

short InpatchBinding::baseElement(IMemAPI* api) {
    if (api)
        parseXtraInfo(*api);
    return mBaseElement;
}

short InpatchBinding::baseIndex(IMemAPI* api) {
    if (api)
        parseXtraInfo(*api);
    return mBaseParam;
}

int InpatchBinding::notifierCount() const {
    int n = 0;
    // A notifier deleted elsewhere leaves a null QPointer behind, which is not counted.
    for (const auto& p : mNotifiers)
        n += p.isNull() ? 0 : 1;
    return n;
}

void InpatchBinding::ensureNotifiers(IMemAPI& api, QObject* owner, int channel, const char* slot) {
    if (notifiersExist() && mNotifierChannel == channel)
        return;
    mPatchNotifier.clear();
    // Notifiers already gone read as null here, and deleting null does nothing.
    for (auto& p : mNotifiers)
        delete p.data();
    mNotifiers.clear();
    mNotifierChannel = channel;
    // The port channel is written as two hex digits, so c = 10 gives 0AkSetupWK370/kWK370Port.
    for (int c = 0; c < kPortChannels; ++c)
        mNotifiers.emplace_back(CSimpleNotifier::Create(
            api, owner, QString::asprintf("%02X", c) + QStringLiteral("kSetupWK370/kWK370Port"), c, slot));
    mNotifiers.emplace_back(
        CSimpleNotifier::Create(api, owner, QStringLiteral("00kWK370Host/kWK370HostID"), 0, slot));
    // Made last: its presence tells that the set is complete.
    CSimpleNotifier* patch =
        CSimpleNotifier::Create(api, owner, QStringLiteral("FEkPatchInInput/kPatchIn"), channel, slot);
    mNotifiers.emplace_back(patch);
    mPatchNotifier = patch;
}

// Starts from the not-fed state, so an early return leaves nothing to read or unregister. Call
// disconnect first when already connected: mResolved is overwritten here, and the old observer's
// key is built from it.
void InpatchBinding::connect(IMemAPI& api, TMemProxy& proxy) {
    mNotFed = true;
    mResolved = IMemAPI::TSingleBaseAddress();
    parseXtraInfo(api);
    if (mBaseElement < 0 || proxy.channel < 0)
        return;
    bool notFound = false;
    IMemAPI::TSingleBaseAddress address;
    api.MAPI_getWK370FromInpatch(mBaseElement, mBaseParam, proxy.channel, &notFound, &address, nullptr);
    // A source that is found but has no stand-in for this parameter is not fed either.
    mNotFed = notFound || address.element < 0;
    if (mNotFed)
        return;
    mResolved = address;
    api.MAPI_registerObserver(&proxy, IMemAPI::observerKey(address.element, address.param, address.channel),
                              nullptr);
}

// Rebuilds the key from the address connect registered; a second call does nothing, as mNotFed is
// then true.
void InpatchBinding::disconnect(IMemAPI& api, TMemProxy& proxy) {
    if (!mNotFed)
        api.MAPI_unregisterObserver(
            &proxy, IMemAPI::observerKey(mResolved.element, mResolved.param, mResolved.channel));
    mNotFed = true;
}

int InpatchBinding::read(IMemAPI& api) const {
    if (mNotFed)
        return 0;
    return api.MAPI_getIndParam(mResolved.element, mResolved.param, mResolved.channel, false, nullptr);
}

int InpatchBinding::valueForOperation(IMemAPI& api, TMemProxy& proxy, const quint8* data,
                                      int operation) const {
    int value = read(api);
    // The byte pointer is taken to be a QDataStream; const is dropped because reading and writing
    // move the stream.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case 3:
        if (stream && !mNotFed) {
            TParamInfo record;
            record.element = mResolved.element;
            record.channel = mResolved.channel;
            record.param = mResolved.param;
            record.value = value;
            TParamInfoWriter(record, stream);
        }
        break;
    case 1:
        if (proxy.memAPIReady())
            value = api.MAPI_getIndParamDefault(proxy.element, proxy.param, proxy.channel, false, nullptr);
        break;
    case 2:
        if (stream && proxy.memAPIReady()) {
            TParamInfoReader record(stream);
            // A pasted value counts only if the record was read whole and its parameter matches
            // the proxy's; otherwise the value read above stays.
            if (stream->status() == QDataStream::Ok &&
                api.MAPI_identicalElements(proxy.element, proxy.param, record.param, nullptr))
                value = record.value;
        }
        break;
    default:
        break;
    }
    return value;
}
