// The patch pop-ups of every equaliser side, on the 31-band and on the flex 15 window alike: the
// rack input each side stands for, the choices it offers, and the channel names under the
// pop-ups, which follow the patches of the rack shown and read without the blanks that fill a
// stored name (a field holding them would scroll "MIX 2   " to "X 2").
#include "CNameEditor.h"
#include "CPopup.h"
#include "EditorsFixture.h"
#include "Flex15GEQAddOn.h"
#include "GEQAddOn.h"
#include "GEQWindowBase.h"
#include "TNameObserver.h"
#include "WholeState.h"

#include <gtest/gtest.h>

namespace {

class EqualiserSidesTest : public editorstest::EditorsFixture {
protected:
    EqualiserSidesTest() { keepSession = true; }
    void SetUp() override {
        editorstest::EditorsFixture::SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("GEQAddOn"),
                                     QStringLiteral("Flex15GEQAddOn")};
        start(options);
    }
    static void deliver() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    GEQWindowBase* openOn(const QUuid& addOn, int rack) {
        auto* w = openEditor<GEQWindowBase>(addOn, 1);
        if (!w)
            return nullptr;
        w->setProperty("channel", rack);
        deliver();
        // A rebinding done is not enough: the first may bind the rack the console selects, before the
        // chosen one's (gathered for 100 ms) runs.
        editorstest::waitUntil(
            [w, rack] { return w->rack() == rack && w->pendingUnitChanges() == 0 && w->rebinds() > 0; });
        deliver();
        return w;
    }
    void name(short element, short param, int channel, const char* text) {
        set(element, param, static_cast<short>(channel),
            TNameObserver::packWord(QString::fromLatin1(text), 0, false));
    }
};

TEST_F(EqualiserSidesTest, EverySideOffersInsertsAndNamesItsPatches) {
    constexpr int kRack = 3;
    name(elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, 1, "Kick");
    name(elem::kNameMixModule, param::kNameMixModule::kNameShort1, 1, "Bass");
    name(elem::kNameMatrixModule, param::kNameMatrixModule::kNameShort1, 2, "Fill");
    struct Window {
        QUuid addOn;
        short mountType;
        int sides;
    };
    const Window windows[] = {{GEQAddOn::classId(), 1, 1}, {Flex15GEQAddOn::classId(), 2, 2}};
    const short inputs[] = {param::kPatchOutRackSrc::kRackIn1, param::kPatchOutRackSrc::kRackIn2};
    for (const Window& window : windows) {
        for (int s = 0; s < window.sides; ++s) {
            // Mounting clears the rack's patches: mounted first. Side s sits in mix 2's insert: its
            // input takes the insert send (raw 128), its output (rack output 2 x rack + s) feeds the
            // insert return (raw 106); the other side's patches are clear.
            set(elem::kRackMount, param::kRackMount::kRackMountType, kRack, 0);
            set(elem::kRackMount, param::kRackMount::kRackMountType, kRack, window.mountType);
            for (int other = 0; other < 2; ++other)
                set(elem::kPatchOutRackSrc, inputs[other], kRack, other == s ? 128 : 0);
            set(elem::kPatchInInsertMix, param::kPatchInInsertMix::kPatchIn, 1, 105 + 2 * kRack + s);
            GEQWindowBase* w = openOn(window.addOn, kRack);
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->sideCount(), window.sides);
            const GEQWindowBase::Side& side = w->side(s);
            const std::string where = std::to_string(window.mountType) + "/" + std::to_string(s);
            // The pop-ups show the rack's patches, and the names under them, once the memory's posted
            // alerts and the window's rebinding for the rack have reached them, in whatever order.
            const GEQWindowBase::Side* other = window.sides == 2 ? &w->side(1 - s) : nullptr;
            std::vector<editorstest::Reading> shown{
                {"input pop-up", [&side] { return side.inputMenu->currentRawSelection(); }, 128},
                {"output pop-up", [&side] { return side.outputMenu->currentRawSelection(); }, 106},
                {"input name shown", [&side] { return !side.inputName->isHidden(); }, true},
                {"input name", [&side] { return side.inputName->text(); }, "Bass"},
                {"output name shown", [&side] { return !side.outputName->isHidden(); }, true},
                {"output name", [&side] { return side.outputName->text(); }, "Bass"}};
            // NONE names nothing.
            if (other)
                shown.push_back({"other side's input name hidden",
                                 [other] { return other->inputName->isHidden(); }, true});
            EXPECT_TRUE(editorstest::settlesTo(shown)) << where;
            // Only insert sends are sources, only insert returns destinations.
            auto offers = [](const CPopup* p, int raw) { return p->choices().indexOfRaw(raw) >= 0; };
            for (int raw : {1, 27, 78, 154})
                EXPECT_FALSE(offers(side.inputMenu, raw)) << where << " raw " << raw;
            for (int raw : {1, 56})
                EXPECT_FALSE(offers(side.outputMenu, raw)) << where << " raw " << raw;
            // A patch changed on the console renames: channel 2's insert send (raw 80), then
            // matrix 3's (raw 145).
            const struct {
                int raw;
                const char* name;
            } repatches[] = {{80, "Kick"}, {145, "Fill"}};
            for (const auto& p : repatches) {
                set(elem::kPatchOutRackSrc, inputs[s], kRack, p.raw);
                EXPECT_TRUE(editorstest::settlesTo(
                    {{"input pop-up", [&side] { return side.inputMenu->currentRawSelection(); }, p.raw},
                     {"input name", [&side] { return side.inputName->text(); }, p.name}}))
                    << where << " raw " << p.raw;
            }
            w->close();
            deliver();
        }
    }
}

} // namespace
