// Opens an editor window on a double-click on a section that holds controls of two channels side by
// side: the channel of the part left of the split, or of the part right of it. The event goes on to
// the section all the same.
#pragma once

#include "KGuid.h"

#include <QObject>

class IMemAPI;

class SeparatedOpenEditorEventFilter : public QObject {
    Q_OBJECT
public:
    // Only these modifier bits take part in the comparison.
    static constexpr unsigned kModifierMask = 0xFE000000u;
    // A double-click further right than this many pixels is on the right part.
    static constexpr int kSplitX = 108;

    SeparatedOpenEditorEventFilter(QObject* parent, IMemAPI& memAPI, int leftChannel, int rightChannel,
                                   const K_GUID& clsid, int subId, int modifiers);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The channel a double-click at x (in the watched section) stands for.
    int channelAt(int x) const { return x > kSplitX ? mRightChannel : mLeftChannel; }

private:
    IMemAPI* mMemAPI;
    int mLeftChannel;
    int mRightChannel;
    K_GUID mClsid;
    int mSubId;
    int mModifiers;
};
