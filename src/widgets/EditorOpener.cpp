/*
 * Checks the modifiers of a double click, then asks the client services for the editor and gives
 * the new window its channel. The openAnEditor overloads end in the one taking an int, which calls
 * openWindow with the proxy's channel plus the offset.
 */
#include "EditorOpener.h"

#include "CHotspotLabel.h"
#include "IClientServices.h"
#include "KGuidConversion.h"
#include "TMemProxy.h"
#include "Utilities.h"

#include <QVariant>
#include <QWidget>

// The label becomes the parent and so deletes the opener; without a label or proxy no double click
// is connected.
EditorOpener::EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const K_GUID& clsid, int subId,
                           int modifiers, int channelOffset)
    : QObject(label), mClsid(clsid), mSubId(subId), mModifiers(modifiers), mProxy(proxy),
      mChannelOffset(channelOffset) {
    if (label && proxy)
        connect(label, &CHotspotLabel::hotspotDoubleClicked_iMod, this,
                qOverload<int>(&EditorOpener::openAnEditor));
}

bool EditorOpener::openWindow(IClientServices* services, const K_GUID& clsid, int subId, int channel) {
    if (!services)
        return false;
    QWidget* window = nullptr;
    if (services->CS_openEditor(toQUuid(clsid), subId, &window, nullptr, true) != 0 || !window)
        return false;
    window->setProperty("channel", channel);
    window->show();
    window->setFocus(Qt::OtherFocusReason);
    return true;
}

void EditorOpener::openAnEditor(int modifiers) {
    if (mModifiers != kAnyModifiers && mModifiers != modifiers)
        return;
    if (!mProxy || !mProxy->mMemAPI)
        return;
    // The channel is read at the click, so a proxy moved to another channel is followed.
    openWindow(mProxy->mMemAPI->MAPI_cs(), mClsid, mSubId, mProxy->channel + mChannelOffset);
}

void EditorOpener::openAnEditor(Qt::KeyboardModifiers modifiers) {
    openAnEditor(int(modifiers));
}

void EditorOpener::openAnEditor() {
    openAnEditor(NS_Utilities::modifierState());
}
