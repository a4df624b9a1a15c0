// Opens an editor window for a channel when a chosen event with exactly the chosen modifiers
// reaches the watched widget; the event goes on to the widget all the same.
#pragma once

#include "KGuid.h"

#include <QEvent>
#include <QObject>

class IMemAPI;

class OpenEditorEventFilter : public QObject {
    Q_OBJECT
public:
    // Only these modifier bits take part in the comparison.
    static constexpr unsigned kModifierMask = 0xFE000000u;

    OpenEditorEventFilter(QObject* parent, IMemAPI& memAPI, int channel, const K_GUID& clsid, int subId,
                          QEvent::Type type, int modifiers);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IMemAPI* mMemAPI;
    int mChannel;
    K_GUID mClsid;
    int mSubId;
    QEvent::Type mType;
    int mModifiers;
};
