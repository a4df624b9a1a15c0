// Opens an editor window for the channel of a bound widget when its label's hot spot is
// double-clicked with exactly the opener's keyboard modifiers (or any, for -1).
#pragma once

#include "KGuid.h"

#include <QObject>

class CHotspotLabel;
class IClientServices;
class TMemProxy;

class EditorOpener : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnyModifiers = -1;

    EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const K_GUID& clsid, int subId, int modifiers,
                 int channelOffset);

    // Opens the editor as a workspace window and gives it the channel; false when none opened.
    static bool openWindow(IClientServices* services, const K_GUID& clsid, int subId, int channel);

public slots:
    void openAnEditor(Qt::KeyboardModifiers modifiers);
    void openAnEditor(int modifiers);
    void openAnEditor();

private:
    K_GUID mClsid;
    int mSubId;
    int mModifiers;
    TMemProxy* mProxy;
    int mChannelOffset;
};
