/*
 * Opens a window after a double-click with matching modifiers, the horizontal position choosing
 * between the two stored channels. The type test has to come first, because the cast to
 * QMouseEvent is valid only for a mouse event.
 */
#include "SeparatedOpenEditorEventFilter.h"

#include "EditorOpener.h"
#include "IMemAPI.h"
#include "Utilities.h"

#include <QMouseEvent>
#include <QtMath>

SeparatedOpenEditorEventFilter::SeparatedOpenEditorEventFilter(QObject* parent, IMemAPI& memAPI,
                                                               int leftChannel, int rightChannel,
                                                               const K_GUID& clsid, int subId, int modifiers)
    : QObject(parent), mMemAPI(&memAPI), mLeftChannel(leftChannel), mRightChannel(rightChannel),
      mClsid(clsid), mSubId(subId), mModifiers(modifiers) {}

bool SeparatedOpenEditorEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const unsigned held = unsigned(NS_Utilities::modifierState()) & kModifierMask;
    if (held != unsigned(mModifiers))
        return false;
    // Rounding comes before the comparison with the split: 108.4 becomes 108 and counts as left,
    // 108.5 becomes 109 and counts as right.
    const int x = qRound(static_cast<QMouseEvent*>(event)->localPos().x());
    // Opened as a workspace window, as every other opener of the strips opens it.
    EditorOpener::openWindow(mMemAPI->MAPI_cs(), mClsid, mSubId, channelAt(x));
    return false;
}
