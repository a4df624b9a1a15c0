/*
 * Keeps a dial's visibility in step with a state in memory. Two notifiers watch the channel and
 * lead to the same slot, which ignores the value it is handed and reads the connected state
 * afresh.
 */
#include "CHADial.h"

#include "CSimpleNotifier.h"
#include "MemIds.h"

CHADial::CHADial(QWidget* parent, const char* name) : CDial(parent, name) {}

int CHADial::notifierCount() const {
    // A QPointer turns null when its notifier is destroyed, so just the living ones count.
    return (mPatchNotifier ? 1 : 0) + (mConnectedNotifier ? 1 : 0);
}

void CHADial::connectMemAPI() {
    if (memAPIReady() && mMemAPI) {
        // A rebound dial follows the channel it shows now; the old pair goes.
        delete mPatchNotifier.data();
        delete mConnectedNotifier.data();
        mPatchNotifier = CSimpleNotifier::Create(*mMemAPI, this, QStringLiteral("FEkPatchInInput/kPatchIn"),
                                                 channel, SLOT(handle_patchInChange(int)));
        mConnectedNotifier =
            CSimpleNotifier::Create(*mMemAPI, this, QStringLiteral("FEkBackupInputHA/kHAConnected"), channel,
                                    SLOT(handle_patchInChange(int)));
    }
    // The base class binds in either case, even when no notifier could be made.
    CDial::connectMemAPI();
}

void CHADial::handle_patchInChange(int) {
    if (!mMemAPI || channel < 0)
        return;
    const bool connected =
        mMemAPI->MAPI_getIndParam(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, channel, false,
                                  nullptr) != 0;
    setVisible(connected);
    emit changePatchIn(connected);
}
