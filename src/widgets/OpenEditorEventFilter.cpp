/*
 * Compares an event's type and then the masked keyboard modifiers with the stored ones, and on a
 * match asks EditorOpener for the window of the stored channel.
 */
#include "OpenEditorEventFilter.h"

#include "EditorOpener.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "Utilities.h"

OpenEditorEventFilter::OpenEditorEventFilter(QObject* parent, IMemAPI& memAPI, int channel,
                                             const K_GUID& clsid, int subId, QEvent::Type type, int modifiers)
    : QObject(parent), mMemAPI(&memAPI), mChannel(channel), mClsid(clsid), mSubId(subId), mType(type),
      mModifiers(modifiers) {}

bool OpenEditorEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != mType)
        return false;
    const unsigned held = unsigned(NS_Utilities::modifierState()) & kModifierMask;
    // Only the held bits are masked, so mModifiers must have no bit below 0x02000000 or nothing
    // matches.
    if (held != unsigned(mModifiers))
        return false;
    EditorOpener::openWindow(mMemAPI->MAPI_cs(), mClsid, mSubId, mChannel);
    return false;
}
