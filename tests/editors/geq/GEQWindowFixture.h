// The graphic equaliser tests' fixture: the program's GEQ add-on over the real component and
// memory interface, with helpers to open locked and following windows, give them a rack and wait
// for their coalesced re-binding.
#pragma once

#include "EditorsFixture.h"
#include "GEQAddOn.h"
#include "GEQIEditorExtensions.h"
#include "MemIds.h"
#include "ToralIMemAPI.h"

#include <QPointer>

namespace geqtest {

class GEQWindowFixture : public editorstest::EditorsFixture {
protected:
    GEQWindowFixture() { keepSession = true; }
    void startGEQ(int model = -1) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("GEQAddOn")};
        options.model = model;
        start(options);
        geqAddOn = addOn<GEQAddOn>(QStringLiteral("GEQAddOn"));
        ASSERT_NE(geqAddOn, nullptr);
    }

    // The window of a sub-id, opened as the window server opens it; with a rack, after its
    // re-binding.
    GEQIEditorExtensions* openGEQ(int subId, int rack = -1) {
        auto* w = openEditor<GEQIEditorExtensions>(GEQAddOn::classId(), subId);
        if (w && rack >= 0) {
            w->setChannel(rack);
            settle(w);
        }
        return w;
    }

    // Waits until no re-binding or fader refresh is pending (each runs 100 ms after a change).
    static bool settle(GEQ* window) {
        QPointer<GEQ> w(window);
        const bool done = editorstest::waitUntil([w] {
                              return !w || (w->pendingUnitChanges() == 0 && w->pendingFaderRefreshes() == 0);
                          }) &&
                          w;
        QCoreApplication::processEvents();
        return done;
    }

    int gain(int rack, int band) {
        return get(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), static_cast<short>(rack));
    }
    void setGain(int rack, int band, int value) {
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), static_cast<short>(rack), value);
    }
    // Sets a rack's mount type and lets the memory interface's alerts (posted) arrive.
    void setMount(int rack, int type) {
        set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(rack), type);
        deliverAlerts();
    }
    static void deliverAlerts() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    int undoSteps() const {
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        return toral ? toral->undoStores().undoCount() : -1;
    }

    GEQAddOn* geqAddOn = nullptr;
};

} // namespace geqtest
