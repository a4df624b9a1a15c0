// The add-on effect editors' tests: the real memory interface (through the editors' fixture) and
// the seven add-ons made as the registry makes them, each holding one reference of its own.
#pragma once

#include "AddOnEffectAddOn.h"
#include "DBXS_AddOn.h"
#include "DBX_AddOn.h"
#include "EditorsFixture.h"
#include "REVERB_AddOn.h"
#include "ReelPair_AddOn.h"
#include "SSCompSingle_AddOn.h"
#include "SSComp_AddOn.h"
#include "TONE9_AddOn.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

namespace addoneffecttest {

// Effect type codes (kEffectType) of the unit types the tests use.
constexpr int kKnee41Code = 52;
constexpr int kKnee41sCode = 53;
constexpr int kKnee43Code = 54;
constexpr int kKnee43sCode = 55;

class AddOnEffectFixture : public editorstest::EditorsFixture {
protected:
    AddOnEffectFixture() { keepSession = true; }
    void startBare() {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn")};
        options.console = false;
        start(options);
    }

    void TearDown() override {
        for (AddOnEffectAddOn* a : made)
            a->Release();
        made.clear();
        EditorsFixture::TearDown();
    }

    template <class AddOn> AddOn* makeAddOn(bool initialise = true) {
        auto* a = new AddOn;
        made.push_back(a);
        if (initialise)
            a->GP_initialize(api, nullptr);
        return a;
    }

    // An editor as the window server opens it: created, post-initialised, sub-id selected.
    QWidget* openEditorOf(AddOnEffectAddOn* addOn, int subId) {
        QWidget* w = addOn->GP_create(subId, nullptr);
        if (!w)
            return nullptr;
        if (IEditorExtensions* x = addOn->GP_extension(w, nullptr))
            x->EX_postInitialize(api);
        addOn->GP_selectSubId(w, subId);
        return w;
    }

    // The unit's type and utility as the console would hold them.
    void holdType(int unit, int code, int utility = 1) {
        set(elem::kEffect, param::kEffect::kEffectUtility, static_cast<short>(unit), utility);
        set(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(unit), code);
    }

    // Runs out a button's pressed look, which holds further presses off, as its timer would.
    static void endPressedLook(QAbstractButton* b) {
        if (QTimer* hold = b->findChild<QTimer*>(QStringLiteral("clickDelay")))
            QMetaObject::invokeMethod(hold, "timeout");
        QCoreApplication::processEvents();
    }

    // Runs posted events until the editor is gone or the rounds run out; true when gone.
    static bool goneAfterEvents(const QPointer<QWidget>& w) {
        for (int i = 0; i < 5 && w; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        return !w;
    }

    std::vector<AddOnEffectAddOn*> made;
};

} // namespace addoneffecttest
