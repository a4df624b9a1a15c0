// The Effect Editor tests' fixture: the program's Effect Editor add-on over the real component and
// memory interface, a stub add-on effect editor that a test can file for a type, and helpers to open
// locked and following windows and wait for their refreshes.
#pragma once

#include "COnOffButton.h"
#include "CValueRangeProxy.h"
#include "ConsoleModel.h"
#include "EFFECTAddOn.h"
#include "EFFECTIEditorExtensions.h"
#include "EditorsFixture.h"
#include "MemIds.h"

#include <QTest>

#include <memory>

namespace effecttest {

// Display positions of the effect types the tests use, and their type codes.
constexpr int kReverbHallCode = 0;
constexpr int kReverbRoomCode = 1;
constexpr int kTone9Code = 56;
constexpr int kTone9Index = 52;
constexpr int kHalo7HallCode = 58;
constexpr int kHalo7HallIndex = 45;

class EffectWindowFixture : public editorstest::EditorsFixture {
protected:
    EffectWindowFixture() { keepSession = true; }
    // The stub add-on's editors: one instance per channel (window sub-id - 1) of the association.
    static std::vector<componenttest::EditorSpec> stubEditors() {
        std::vector<componenttest::EditorSpec> specs(9);
        for (auto& s : specs) {
            s.size = QSize(300, 200);
            s.fixedSize = true;
        }
        return specs;
    }

    // Online with a console of the memory's own model (another would close the windows).
    void goOnlineSameModel() {
        const int model = api->MAPI_xtndInterface(nullptr)->MAPI_getModelType(nullptr);
        console->setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                          static_cast<int>(ConsoleModel::modelTypeToModelName(model)));
        goOnline();
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    void startEffect(bool console = false, int model = -1) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("EFFECTAddOn")};
        options.console = console;
        options.model = model;
        stub = new componenttest::TestAddOn(QUuid(QStringLiteral("{0E000000-0000-0000-0000-0000000000AD}")),
                                            stubEditors());
        options.extra = {stub};
        start(options);
        effectAddOn = addOn<EFFECTAddOn>(QStringLiteral("EFFECTAddOn"));
        ASSERT_NE(effectAddOn, nullptr);
    }

    // Files the stub editor for a display index on every channel, as an add-on effect does.
    void fileStubFor(int displayIndex) {
        for (short ch = 0; ch < 9; ++ch)
            api->MAPI_associateEditor(elem::kEffect, param::kEffect::kEffectType, ch, displayIndex,
                                      stub->clsid(), ch + 1);
    }

    // The window of a sub-id, opened as the window server opens it, after its first refresh.
    EFFECTIEditorExtensions* openEffect(int subId, int unit = -1) {
        auto* w = openEditor<EFFECTIEditorExtensions>(EFFECTAddOn::classId(), subId);
        if (!w)
            return nullptr;
        if (unit >= 0)
            w->setChannel(unit);
        waitForRefresh(w);
        return w;
    }

    // Waits until no refresh is pending (a refresh runs 100 ms after the first change).
    static bool waitForRefresh(EFFECT* window) {
        QPointer<EFFECT> w(window);
        const bool done = editorstest::waitUntil([w] { return !w || w->pendingUnitChanges() == 0; }) && w;
        QCoreApplication::processEvents();
        return done;
    }

    void setType(int unit, int code) {
        set(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(unit), code);
    }
    int typeOf(int unit) { return get(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(unit)); }

    componenttest::TestAddOn* stub = nullptr;
    EFFECTAddOn* effectAddOn = nullptr;
};

} // namespace effecttest
