/*
 * Coalesces library change signals from the memory interface: the first one starts a single-shot
 * timer, later ones only raise a counter, and the timeout clears the counter and calls the repaint
 * callback. Preference changes go to the callback directly and leave a running delay alone.
 * Nothing arrives until attach() has connected the slots.
 */
#include "LibRepaintBurst.h"

#include "CLibAccessMapi.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"

#include <QTimer>

LibRepaintBurst::LibRepaintBurst(QObject* parent, std::function<void()> repaint)
    : QObject(parent), mRepaint(std::move(repaint)), mTimer(new QTimer(this)) {
    mTimer->setSingleShot(true);
    mTimer->setInterval(kDelayMs);
    connect(mTimer, &QTimer::timeout, this, &LibRepaintBurst::trigger);
}

LibRepaintBurst::~LibRepaintBurst() {
    if (mMemAPI)
        mMemAPI->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this,
                                 SLOT(libraryChanged(int, int, int)), false);
}

void LibRepaintBurst::attach(IMemAPI& memAPI) {
    if (mMemAPI)
        return;
    mMemAPI = &memAPI;
    memAPI.MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(libraryChanged(int, int, int)),
                           true);
    CSimpleNotifier::Create(memAPI, this, QStringLiteral("0EkSetupPreference/kPreference"),
                            CLibAccessMapi::kPreferenceSceneProtectsLinks, SLOT(protectionChanged(int)));
}

void LibRepaintBurst::libraryChanged(int, int, int) {
    // The delay is not restarted by later changes, so a steady stream still repaints: changes at
    // 0, 300 and 700 ms give one repaint at 750 ms.
    if (mPending++ == 0) {
        ++mDelaysStarted;
        mTimer->start();
    }
}

void LibRepaintBurst::trigger() {
    // Cleared before the callback runs, so a change reported during the repaint starts a new
    // delay.
    mPending = 0;
    mTimer->stop();
    repaintNow();
}

void LibRepaintBurst::protectionChanged(int) {
    repaintNow();
}

void LibRepaintBurst::repaintNow() {
    ++mRepaints;
    if (mRepaint)
        mRepaint();
}
