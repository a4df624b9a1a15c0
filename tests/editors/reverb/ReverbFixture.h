// The HALO-7 editors' tests: the three forms made standalone, or by the add-on and bound to an
// effect unit over the real memory interface as the Effect Editor binds them.
#pragma once

#include "AddOnEffectFixture.h"
#include "CAnimMenu.h"
#include "COnOffButton.h"
#include "ReverbEffects.h"

#include <QTest>

#include <memory>

namespace reverbtest {

constexpr int kHallCode = 58;
constexpr int kRoomCode = 59;
constexpr int kPlateCode = 60;
constexpr int kReverbUnit = 3;

// One editor of each kind: its type code and the add-on's first sub-id for it.
struct KindCase {
    NS_Reverb::Kind kind;
    const char* objectName;
    int code;
    int firstSubId;
};
inline const KindCase kKinds[] = {
    {NS_Reverb::Kind::Hall, "HALO-7 HALL", kHallCode, 1},
    {NS_Reverb::Kind::Room, "HALO-7 ROOM", kRoomCode, 10},
    {NS_Reverb::Kind::Plate, "HALO-7 PLATE", kPlateCode, 19},
};

inline std::unique_ptr<ReverbEffectForm> makeForm(NS_Reverb::Kind kind, const char* name) {
    switch (kind) {
    case NS_Reverb::Kind::Room:
        return std::make_unique<reverbRoomEffect>(nullptr, name, Qt::WA_DeleteOnClose);
    case NS_Reverb::Kind::Plate:
        return std::make_unique<reverbPlateEffect>(nullptr, name, Qt::WA_DeleteOnClose);
    case NS_Reverb::Kind::Hall:
        break;
    }
    return std::make_unique<reverbEffect>(nullptr, name, Qt::WA_DeleteOnClose);
}

class ReverbFixture : public addoneffecttest::AddOnEffectFixture {
protected:
    // The add-on's editor of that kind, post-initialised, shown and (unless told) bound to the unit.
    ReverbEffectForm* reverbEditor(const KindCase& k, bool bind = true) {
        holdType(kReverbUnit, k.code);
        if (!reverbAddOn)
            reverbAddOn = makeAddOn<REVERB_AddOn>();
        QWidget* w = openEditorOf(reverbAddOn, k.firstSubId);
        owned.emplace_back(w);
        w->show();
        if (bind)
            api->MAPI_assignServer(w, kReverbUnit);
        settleEvents();
        return dynamic_cast<ReverbEffectForm*>(w);
    }
    int param(int n) {
        return get(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), kReverbUnit);
    }
    void setParam(int n, int value) {
        set(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), kReverbUnit, value);
        settleEvents();
    }
    static void settleEvents() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // A click, then the end of the button's pressed look, which holds off presses until then.
    static void press(COnOffButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        b->clickDelayDone();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        owned.clear();
        AddOnEffectFixture::TearDown();
    }

    REVERB_AddOn* reverbAddOn = nullptr;
    std::vector<std::unique_ptr<QWidget>> owned;
};

} // namespace reverbtest
