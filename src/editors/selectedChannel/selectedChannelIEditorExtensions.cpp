/*
 * Binds the selected-channel window to the window server's extension calls. The server hands over
 * the memory interface through EX_postInitialize, which registers the window and then runs the
 * base class set-up. The channel is held by the notifier inherited from the base class, so saving,
 * loading and the library pages all read or write it there. Only a locked view saves and restores
 * its channel. The two library helpers are switched between input and output libraries just before
 * their page is shown.
 */
#include "selectedChannelIEditorExtensions.h"

#include "CValueRangeProxy.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "libHelper.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

// Input channels and stereo inputs: the channel kinds whose libraries are the input ones.
constexpr int kFirstOutputChannel = 56;

} // namespace

selectedChannelIEditorExtensions::selectedChannelIEditorExtensions(bool locked,
                                                                   IGenericEditorPluginInterface* addOn,
                                                                   QWidget* parent, const char* name,
                                                                   Qt::WidgetAttribute attribute)
    : selectedChannel(parent, name, attribute), m_addOn(addOn), m_locked(locked) {
    // The window names its add-on as its module: the add-on must outlive it.
    if (m_addOn)
        m_addOn->AddRef();
    if (m_locked)
        setWindowTitle(QCoreApplication::translate("selectedChannelIEditorExtensions", "%1 [Locked]")
                           .arg(windowTitle()));
}

selectedChannelIEditorExtensions::~selectedChannelIEditorExtensions() {
    if (m_addOn)
        m_addOn->Release();
}

// An unlocked view leaves the variant untouched and still reports success, so the result code does
// not tell the caller whether a channel was written.
HRESULT selectedChannelIEditorExtensions::ppd_save(QVariant* state) {
    if (m_locked && state)
        *state = QVariant(channel());
    return kS_OK;
}

HRESULT selectedChannelIEditorExtensions::ppd_load(const QVariant* state) {
    // The channel goes through the channel notifier, which the window has once it follows channels.
    if (!m_locked || !state || !mChannelNotifier)
        return kS_OK;
    bool ok = false;
    // toInt gives 0 for a value that is not a number; the ok flag keeps that apart from a saved
    // channel 0.
    const int saved = state->toInt(&ok);
    // A saved channel outside the console's channels keeps the view on channel 0.
    if (ok && saved >= 0 && saved < kChannelCount)
        setchannel(saved);
    return kS_OK;
}

HRESULT selectedChannelIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A repeated call with the same interface stops here, so the set-up below does not run twice.
    // Because the member starts as null, a first call with null stops here as well.
    if (memAPI == m_memAPI)
        return kS_OK;
    m_memAPI = memAPI;
    if (m_memAPI)
        m_memAPI->MAPI_assignServer(this, 0);
    // Runs after m_memAPI is stored, because base class code reaches the interface through
    // memapi(), which returns that member.
    postInitialize(0);
    return kS_OK;
}

HRESULT selectedChannelIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT selectedChannelIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}

// Reads 0 while there is no notifier, so callers that must tell this from a real channel 0 test
// the notifier themselves, as showLib does.
int selectedChannelIEditorExtensions::channel() const {
    return mChannelNotifier ? mChannelNotifier->getValue() : 0;
}

void selectedChannelIEditorExtensions::setchannel(int channel) {
    if (mChannelNotifier)
        mChannelNotifier->setValue(channel);
}

void selectedChannelIEditorExtensions::setChLibHelper(NSLibraryCommon::libHelper* helper) {
    m_chLibHelper = helper;
    if (helper)
        connect(helper, &NSLibraryCommon::libHelper::aboutToShowPage, this,
                &selectedChannelIEditorExtensions::showLib);
}

void selectedChannelIEditorExtensions::setEqLibHelper(NSLibraryCommon::libHelper* helper) {
    m_eqLibHelper = helper;
    if (helper)
        connect(helper, &NSLibraryCommon::libHelper::aboutToShowPage, this,
                &selectedChannelIEditorExtensions::showLib);
}

// One slot serves both helpers and tells them apart by comparing pointers. A sender that is
// neither helper keeps its kind.
void selectedChannelIEditorExtensions::showLib(QObject* sender) {
    auto* helper = qobject_cast<NSLibraryCommon::libHelper*>(sender);
    if (!helper || !mChannelNotifier)
        return;
    // Channel 55 still gets the input libraries, channel 56 is the first to get the output ones.
    // The kind is worked out at each showing, so it follows a channel change made since the last
    // one.
    const bool inputKind = channel() >= 0 && channel() < kFirstOutputChannel;
    if (helper == m_chLibHelper)
        helper->setKind(inputKind ? NSLibraryCommon::libHelper::kInputCH
                                  : NSLibraryCommon::libHelper::kOutputCH);
    else if (helper == m_eqLibHelper)
        helper->setKind(inputKind ? NSLibraryCommon::libHelper::kInputEQ
                                  : NSLibraryCommon::libHelper::kOutputEQ);
}
