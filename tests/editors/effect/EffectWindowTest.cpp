// The Effect Editor window over the real memory interface: the type pop-up per unit, recalls,
// knobs named and bound per type, the embedded add-on editor and its page, rack meters and patch
// pop-ups with the names they connect, the 32-channel model, flat and the cue button.
#include "CDial.h"
#include "CMarshallDispatcher.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "EffectWindowFixture.h"
#include "KnobFaceChecks.h"
#include "PreferenceIds.h"
#include "QtTestApp.h"
#include "Screenshot.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"
#include "ToralIMemAPI.h"
#include "ValueDisplay.h"

#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using effecttest::EffectWindowFixture;
using namespace effecttest;

// Runs Effect Editor windows against the real memory interface and checks both directions: what a
// change in memory does to the window, and what a click or a pick writes back. Most tests follow
// one pattern: startEffect, put a type into a unit, openEffect, then change something and wait for
// the refresh, because knobs, lists and pages are rebuilt there and not at the moment of the
// change. The helpers here write names and effect parameters by number. One test works without the
// fixture, on a bare window with a memory interface of its own, to reach a knob case that it has
// to force.
class EffectWindowTest : public EffectWindowFixture {
protected:
    static QStringList items(CPopup* p) { return p->items(); }
    // A name is held in two words, the first packed from character 0 and the second from character
    // 4, so both have to be written for a name to replace the former one.
    void setName(short element, short channel, const char* name) {
        set(element, 0, channel, TNameObserver::packWord(QString::fromLatin1(name), 0, false));
        set(element, 1, channel, TNameObserver::packWord(QString::fromLatin1(name), 4, false));
    }
    // Counts n from 1 as the knob names do: n = 1 adds 0 to kEffectParam1 and n = 24 adds 23. This
    // needs the parameter ids to run on without a gap.
    int param(int unit, int n) {
        return get(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1),
                   static_cast<short>(unit));
    }
    void setParam(int unit, int n, int value) {
        set(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1),
            static_cast<short>(unit), value);
    }
};

// The unit counts from 0. The grouping holds the lengths of the pop-up's sections joined by
// semicolons, and their sum has to equal count.
struct TypeListCase {
    int unit;
    int count;
    const char* grouping;
    bool hasPitchAndFreeze;
};

// The fixture already is a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second test base.
class EffectTypeListTest : public EffectWindowTest, public ::testing::WithParamInterface<TypeListCase> {};

TEST_P(EffectTypeListTest, UnitsOneAndThreeOfferNeitherPitchNorFreeze) {
    const TypeListCase& c = GetParam();
    startEffect();
    setType(c.unit, kReverbHallCode);
    auto* w = openEffect(1, c.unit);
    ASSERT_NE(w, nullptr);
    CPopup* p = w->form().effect_type;
    EXPECT_EQ(p->items().size(), c.count);
    QStringList groups;
    for (quint16 g : p->getGroupOverride())
        groups << QString::number(g);
    EXPECT_EQ(groups.join(QLatin1Char(';')), QString::fromLatin1(c.grouping));
    EXPECT_EQ(p->items().contains(QStringLiteral("019 HQ.PITCH")), c.hasPitchAndFreeze);
    EXPECT_EQ(p->items().contains(QStringLiteral("042 FREEZE")), c.hasPitchAndFreeze);
    EXPECT_EQ(p->currentRawSelection(), 0);
    EXPECT_EQ(w->form().effectImageDisplay->value(), kReverbHallCode);
    // After another refresh the list is the same, not trimmed twice.
    w->setChannel((c.unit + 2) % 4);
    waitForRefresh(w);
    EXPECT_EQ(p->items().size(), c.count);
}

// Ten sections of five and a last one of four make 54. Without pitch and freeze the last section
// is down to two, which makes 52.
INSTANTIATE_TEST_SUITE_P(Units, EffectTypeListTest,
                         ::testing::Values(TypeListCase{0, 54, "5;5;5;5;5;5;5;5;5;5;4", true},
                                           TypeListCase{1, 52, "5;5;5;5;5;5;5;5;5;5;2", false},
                                           TypeListCase{2, 54, "5;5;5;5;5;5;5;5;5;5;4", true},
                                           TypeListCase{3, 52, "5;5;5;5;5;5;5;5;5;5;2", false}));

TEST_F(EffectWindowTest, PickingTheHeldTypeRecallsNothingAnotherRecallsItsEntry) {
    startEffect();
    setType(0, kReverbHallCode);
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    setParam(0, 1, 3);
    // Read back from memory, so the later comparison is with what was really stored and not with
    // the 3 that was asked for.
    const int kept = param(0, 1);
    w->handle_popupTypeChange(0);
    waitForRefresh(w);
    EXPECT_EQ(param(0, 1), kept);
    EXPECT_EQ(typeOf(0), kReverbHallCode);
    // An item without a library entry only refreshes.
    const int refreshes = w->refreshCount();
    w->handle_popupTypeChange(600);
    waitForRefresh(w);
    // The count has to rise although nothing was recalled; it shows that the pick was handled and
    // not ignored.
    EXPECT_EQ(w->refreshCount(), refreshes + 1);
    EXPECT_EQ(typeOf(0), kReverbHallCode);
    EXPECT_EQ(param(0, 1), kept);

    QObject* entry = nullptr;
    // The pop-up's items count from 0 and the entry that item 1 recalls is number 2. Its type is
    // read from the library rather than written here as a number.
    ASSERT_EQ(api->MAPI_getLibInfo(9, 2, &entry, nullptr, false, 0), 0);
    ASSERT_NE(entry, nullptr);
    const int entryType = entry->property("lib_type").toInt();
    // The recall below could not be told from doing nothing if the entry had the type that is
    // already held.
    ASSERT_NE(entryType, kReverbHallCode);
    w->handle_popupTypeChange(1);
    waitForRefresh(w);
    EXPECT_EQ(typeOf(0), entryType);
    EXPECT_EQ(w->form().effectImageDisplay->value(), entryType);
}

TEST_F(EffectWindowTest, KnobsFollowTheTypeMixBalanceAndBypassAlwaysShow) {
    startEffect();
    auto* x = api->MAPI_xtndInterface(nullptr);
    setType(0, kReverbHallCode);
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    int hidden = 0;
    for (int i = 0; i < 32; ++i) {
        // MAPI_getParamName takes these by reference and may change them, so each round starts
        // with fresh ones.
        int kind = 0, position = i;
        QString name;
        short e = 0, p = 0;
        bool visible = false;
        const bool found = x->MAPI_getParamName(kind, position, name, e, p, 0, &visible) == 0;
        auto* knob = w->findChild<CDial*>(QStringLiteral("dial_group_%1").arg(i + 1));
        auto* nameLabel = w->findChild<QLabel*>(QStringLiteral("parm_name_%1").arg(i + 1));
        auto* valueLabel = w->findChild<QLabel*>(QStringLiteral("parm_disp_%1").arg(i + 1));
        ASSERT_TRUE(knob && nameLabel && valueLabel) << i;
        // isVisibleTo asks whether the control would show if the window did, so the check works on
        // a window that was never shown.
        EXPECT_EQ(knob->isVisibleTo(w), visible) << i;
        EXPECT_EQ(nameLabel->isVisibleTo(w), visible) << i;
        EXPECT_EQ(valueLabel->isVisibleTo(w), visible) << i;
        if (!found) {
            ++hidden;
            EXPECT_FALSE(knob->memAPIReady()) << "an unused position stays unbound: " << i;
        } else {
            EXPECT_EQ(knob->param, p) << i;
            EXPECT_EQ(knob->channel, 0) << i;
            EXPECT_EQ(nameLabel->text(), name) << i;
        }
    }
    // Proves that the type leaves positions unused, so the branch for unbound knobs above has
    // really been run.
    EXPECT_GT(hidden, 0);
    EXPECT_TRUE(w->form().dial_group_mix_balance->isVisibleTo(w));
    EXPECT_TRUE(w->form().bypass->isVisibleTo(w));

    for (int code : {7, 41, 56}) {
        setType(0, code);
        waitForRefresh(w);
        EXPECT_TRUE(w->form().dial_group_mix_balance->isVisibleTo(w)) << code;
        EXPECT_TRUE(w->form().bypass->isVisibleTo(w)) << code;
    }
}

// A memory interface that names one display position the second knob of its parameter.
class TwoKnobMemAPI : public ToralIMemAPI {
public:
    // Lets the real interface answer first and then overrides the kind for one position, so the
    // name and the address stay genuine.
    int32_t MAPI_getParamName(int& kind, int& position, QString& name, short& element, short& param, int unit,
                              bool* visible) override {
        // The position goes in by reference and may come back changed, so the one that was asked
        // for is kept for the comparison.
        const int asked = position;
        const int32_t result =
            ToralIMemAPI::MAPI_getParamName(kind, position, name, element, param, unit, visible);
        // A kind of -1 tells the window that this position is a further knob for a parameter that
        // already has one.
        if (asked == secondPosition)
            kind = -1;
        return result;
    }
    // Counted from 0, so position 3 is the knob dial_group_4.
    int secondPosition = 3;
};

// An effect window without a window server: memapi() is overridden to return the interface it was
// given, and deletion on close is switched off because the test keeps the window on the stack.
class BareEffectWindow : public EFFECT {
public:
    explicit BareEffectWindow(IMemAPI* api) : EFFECT(nullptr, nullptr, Qt::WA_DeleteOnClose), m_api(api) {
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    IMemAPI* memapi() const override { return m_api; }

private:
    // Not owned; the interface has to outlive the window.
    IMemAPI* m_api;
};

TEST(EffectSecondKnobTest, TheSecondKnobOfAParameterShowsTheSecondPositionTable) {
    testApp();
    CMarshallDispatcher dispatcher;
    TwoKnobMemAPI api;
    {
        // The inner block ends the window before the interface and the dispatcher, which it uses
        // while it lives.
        BareEffectWindow w(&api);
        w.postInitialize(-1);
        api.MAPI_assignServer(&w, 0);
        w.unitFollower()->setValue(0);
        // Nothing is pending before the first change either, so the refresh count is asked for as
        // well.
        ASSERT_TRUE(
            editorstest::waitUntil([&] { return w.refreshCount() > 0 && w.pendingUnitChanges() == 0; }));
        for (int n = 1; n <= 8; ++n) {
            auto* knob = w.findChild<CDial*>(QStringLiteral("dial_group_%1").arg(n));
            // Knob 4 shows position 3, the one marked as second knob, and needs the other table;
            // its seven neighbours must stay on table 0.
            EXPECT_EQ(knob->tableId(), n == 4 ? ValueDisplay::kSecondPosition : 0) << n;
        }
    }
    // Delivers what is still queued while the dispatcher and the interface exist.
    QCoreApplication::sendPostedEvents();
}

TEST_F(EffectWindowTest, AnAddOnTypeEmbedsItsEditorCentredPerWindow) {
    startEffect();
    // The editor is filed under the type's place in the list, 52, while the memory below holds its
    // code, 56. The two numbers must not be swapped.
    fileStubFor(kTone9Index);
    setType(0, kTone9Code);
    auto* a = openEffect(1, 0);
    auto* b = openEffect(2, 0);
    ASSERT_TRUE(a && b);
    auto* ea = dynamic_cast<componenttest::TestEditor*>(a->embeddedEditor());
    auto* eb = dynamic_cast<componenttest::TestEditor*>(b->embeddedEditor());
    ASSERT_TRUE(ea && eb);
    // Both windows show unit 0, yet each has to get an editor instance of its own, made with that
    // window's sub-id.
    EXPECT_NE(ea, eb);
    EXPECT_EQ(ea->subId(), 1);
    EXPECT_EQ(eb->subId(), 2);
    EXPECT_EQ(ea->parentWidget(), a->form().addonPage);
    // Half of the space left over on the page: (546 - 300) / 2 = 123 across and (468 - 200) / 2 =
    // 134 down.
    EXPECT_EQ(ea->pos(), QPoint((546 - 300) / 2, (468 - 200) / 2));
    EXPECT_TRUE(ea->isVisibleTo(a));
    EXPECT_EQ(a->form().pageStack->currentIndex(), 1);
    EXPECT_TRUE(a->form().page_button->isEnabled());
    EXPECT_TRUE(a->form().page_button->isChecked());
    EXPECT_TRUE(K9Screenshot::save(a, QStringLiteral("effect_editor_addon_page")).size() > 0);

    // The generic page chosen for unit 0 and TONE9 is kept away and back, in every window.
    a->form().page_button->click();
    waitForRefresh(a);
    EXPECT_EQ(a->form().pageStack->currentIndex(), 0);
    a->setChannel(1);
    waitForRefresh(a);
    a->setChannel(0);
    waitForRefresh(a);
    EXPECT_EQ(a->form().pageStack->currentIndex(), 0);
    EXPECT_FALSE(a->form().page_button->isChecked());
    b->setChannel(1);
    waitForRefresh(b);
    b->setChannel(0);
    waitForRefresh(b);
    EXPECT_EQ(b->form().pageStack->currentIndex(), 0);

    // A type without editor: the generic page, and no page to switch to.
    setType(0, kReverbHallCode);
    waitForRefresh(a);
    EXPECT_FALSE(a->form().page_button->isEnabled());
    EXPECT_EQ(a->form().pageStack->currentIndex(), 0);
    EXPECT_EQ(a->embeddedEditor(), nullptr);
}

TEST_F(EffectWindowTest, TheRackFollowsTheUnitPlusFourEffectMetersTheUnit) {
    startEffect();
    auto* w = openEffect(1, 2);
    ASSERT_NE(w, nullptr);
    const Ui_EFFECT& f = w->form();
    // The list type is written out because the meters and pop-ups are of different classes and a
    // list of mixed pointers has no type of its own. For unit 2 the rack is 2 + 4 = 6.
    for (TMemProxy* rack :
         std::initializer_list<TMemProxy*>{f.inputLMeter, f.inputRMeter, f.outputLMeter, f.outputRMeter,
                                           f.leftInputChMenu, f.rightInputChMenu})
        EXPECT_EQ(rack->channel, 6);
    for (TMemProxy* unit :
         std::initializer_list<TMemProxy*>{f.meterLow, f.grmeterL, f.grmeter2, f.bypass, f.tempo_dial})
        EXPECT_EQ(unit->channel, 2);
    // A rack has two outputs in a row, so rack 6 has 2 x 6 = 12 on the left and 13 on the right.
    EXPECT_EQ(w->leftOutputSearch()->currentChannel(), 12);
    EXPECT_EQ(w->rightOutputSearch()->currentChannel(), 13);
}

TEST_F(EffectWindowTest, PatchNamesFollowWhatThePopUpsConnect) {
    startEffect();
    setName(elem::kNameMixModule, 2, "Bass");
    setName(elem::kNameInputChannel, 4, "Kick");
    setName(elem::kNameInputChannel, 49, "Keys");
    // Unit 2's left output (rack value 105 + 12) feeds CH5 and STIN2L.
    set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 4, 117);
    set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 49, 117);
    set(elem::kPatchOutRackSrc, 0, 6, 129); // INS MIX3
    auto* w = openEffect(1, 2);
    ASSERT_NE(w, nullptr);
    const Ui_EFFECT& f = w->form();
    EXPECT_TRUE(f.inputLName->isVisibleTo(w));
    EXPECT_EQ(f.inputLName->text().trimmed(), QStringLiteral("Bass"));
    EXPECT_TRUE(f.outputLName->isVisibleTo(w));
    // Two channels take this output; the name shown is that of the lower one, CH5, and not Keys.
    EXPECT_EQ(f.outputLName->text().trimmed(), QStringLiteral("Kick"));
    // The test patches nothing to the right output, so its name stays hidden.
    EXPECT_FALSE(f.outputRName->isVisibleTo(w));
    set(elem::kPatchOutRackSrc, 0, 6, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.inputLName->isVisibleTo(w));
    // A name shown as typed, never as markup.
    EXPECT_EQ(f.effect_name_display->textFormat(), Qt::PlainText);
}

TEST_F(EffectWindowTest, APatchQuestionClosedByTheWindowWritesNothing) {
    startEffect();
    // Without this preference the patch would be written with no question, and there would be
    // nothing to close.
    prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    set(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 5, 0);
    auto* w = openEffect(1, 1);
    ASSERT_NE(w, nullptr);
    // The user would answer Yes, but the rack changes module while the question is open.
    ui.boxAnswers = {QMessageBox::Yes};
    // Runs while the question is open and sends the signal the window uses to close it, so the
    // queued Yes must not take effect.
    ui.whileClosableBoxOpen = [w] { emit w->closePatchConfirmDialog(); };
    CPopup* left = w->form().leftInputChMenu;
    left->setSelectionConfirm(left->choices().indexOfRaw(1));
    // Has to be taken away before the second try, which would otherwise be closed in the same
    // manner.
    ui.whileClosableBoxOpen = nullptr;
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes[0].closer.data(), w);
    EXPECT_EQ(get(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 5), 0);
    // The pop-up must also fall back to the patch held in memory and not stay on the item that was
    // picked.
    EXPECT_EQ(left->currentRawSelection(), 0);
    // Answered Yes, the patch is written.
    ui.boxAnswers = {QMessageBox::Yes};
    left->setSelectionConfirm(left->choices().indexOfRaw(1));
    EXPECT_EQ(get(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 5), 1);
}

TEST_F(EffectWindowTest, The32ChannelModelOffersNoChannelAbove32) {
    // Model 0 is the 32-channel console, started without a connection.
    startEffect(false, 0);
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    const Ui_EFFECT& f = w->form();
    for (CPopup* p : {f.leftInputChMenu, f.rightInputChMenu}) {
        EXPECT_TRUE(p->items().contains(QStringLiteral("INS CH32")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("INS CH33")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("INS CH48")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("DIR CH1")));
        EXPECT_TRUE(p->items().contains(QStringLiteral("INS M(C)")));
        // The full list would have 48 channel inserts in the middle; here 32 remain, so the sum is
        // 87.
        EXPECT_EQ(p->items().size(), 1 + 27 + 32 + 27);
    }
    for (CPopup* p : {f.leftOutputChMenu, f.rightOutputChMenu}) {
        EXPECT_TRUE(p->items().contains(QStringLiteral("CH32")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("CH33")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("CH48")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("INS CH33")));
        EXPECT_FALSE(p->items().contains(QStringLiteral("INS CH48")));
        // Two blocks lose their channels 33 to 48, the direct one and the insert one, which is 2 x
        // 16 = 32 items fewer.
        EXPECT_EQ(p->items().size(), 132 - 32);
        // The section lengths have to shrink with the list: 1 + 32 + 8 + 32 + 16 + 8 + 3 = 100,
        // the same as the item count.
        EXPECT_EQ(p->getGroupOverride(), (QVector<quint16>{1, 32, 8, 32, 16, 8, 3}));
    }
}

TEST_F(EffectWindowTest, FlatWritesOnlyOnTone9InItsOrder) {
    startEffect();
    // The two units get different types so that one window can try the button on both by changing
    // its unit.
    setType(1, kTone9Code);
    setType(0, kReverbHallCode);
    auto* w = openEffect(1, 1);
    ASSERT_NE(w, nullptr);
    auto maximum = [this](int n) {
        return api->MAPI_getIndParamMax(
            elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), 1, nullptr);
    };
    // Parameter 4 follows 1 when 1 is at most 1; parameter 24 stays while 21 is above 1.
    setParam(1, 1, 0);
    setParam(1, 4, maximum(4));
    setParam(1, 21, maximum(21));
    setParam(1, 24, maximum(24));
    ASSERT_GT(param(1, 4), 0);
    ASSERT_GT(param(1, 21), 1);
    const int kept24 = param(1, 24);
    ASSERT_GT(kept24, 0);
    std::vector<int> order;
    for (int n : {4, 24, 3, 7, 11, 15, 19, 23}) {
        const short p = static_cast<short>(param::kEffect::kEffectParam1 + n - 1);
        const int def = api->MAPI_getIndParamDefault(elem::kEffect, p, 1, false, nullptr);
        // Puts the parameter away from its default, since writing a value that is already held
        // would report no change and leave a hole in the order.
        if (n != 4 && n != 24)
            setParam(1, n, def == 0 ? 1 : 0);
        // One notifier per parameter, owned by the window. Parameter 24 is watched too, so an
        // unwanted write to it would appear in the list.
        auto* spy =
            CSimpleNotifier::Create(*api, w, QStringLiteral("01kEffect/kEffectParam%1").arg(n), 1, nullptr);
        QObject::connect(spy, &CSimpleNotifier::valueChanged, w, [&order, n](int) { order.push_back(n); });
    }
    w->form().flat_btn->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{4, 3, 7, 11, 15, 19, 23}));
    EXPECT_EQ(param(1, 4), 0);
    EXPECT_EQ(param(1, 24), kept24);
    for (int n : {3, 7, 11, 15, 19, 23})
        EXPECT_EQ(param(1, n), api->MAPI_getIndParamDefault(
                                   elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1),
                                   1, false, nullptr));

    // Another type: nothing.
    w->setChannel(0);
    waitForRefresh(w);
    setParam(0, 1, 0);
    // The same start as would let TONE9 write parameter 4, so what holds the button back here is
    // the type.
    setParam(0, 4, 1);
    const int before = param(0, 4);
    w->form().flat_btn->click();
    EXPECT_EQ(param(0, 4), before);
}

TEST_F(EffectWindowTest, AHalo7RoomSizeChangeShowsKnobOneAgain) {
    startEffect();
    setType(0, kHalo7HallCode);
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    auto* knob1 = w->findChild<CDial*>(QStringLiteral("dial_group_1"));
    ASSERT_NE(knob1, nullptr);
    // This knob's text is worked out with the help of another parameter, so it can go stale
    // although its own value stays the same.
    EXPECT_TRUE(knob1->fxValueTransform());
    QSignalSpy shown(knob1, &CDial::textualValueChange);
    // Changes parameter 6 and leaves parameter 1 alone, so new text on knob 1 can only come from
    // the dependence on the room size.
    setParam(0, 6, param(0, 6) == 0 ? 1 : 0);
    EXPECT_TRUE(editorstest::waitUntil([&] { return shown.count() > 0; }, 3000));
}

// A note value is shown by its image: the value label of MONO DELAY's NOTE holds a picture for every
// note, never the text of the image's resource name.
TEST_F(EffectWindowTest, NoteValuesShowTheirImageNeverAResourceName) {
    startEffect();
    setType(0, 7); // MONO DELAY
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    w->show();
    QLabel* value = nullptr;
    int n = 0;
    // Looks for the knob by the name shown above it, so the test does not depend on the position
    // of NOTE, and stops at the first match.
    for (int k = 1; k <= 32 && !value; ++k)
        if (w->findChild<QLabel*>(QStringLiteral("parm_name_%1").arg(k))->text() == QLatin1String("NOTE")) {
            value = w->findChild<QLabel*>(QStringLiteral("parm_disp_%1").arg(k));
            n = k;
        }
    ASSERT_NE(value, nullptr);
    auto* knob = w->findChild<CDial*>(QStringLiteral("dial_group_%1").arg(n));
    ASSERT_NE(knob, nullptr);
    for (int note = 0; note <= knob->maximum(); ++note) {
        set(elem::kEffect, knob->param, 0, note);
        EXPECT_TRUE(editorstest::waitUntil([&] { return !value->pixmap(Qt::ReturnByValue).isNull(); }))
            << "note " << note;
        EXPECT_FALSE(value->text().contains(QLatin1String("k9rx"))) << note;
        // Empties the label so that the wait for the next note cannot be met by the picture of
        // this one.
        value->clear();
    }
    // The modulation notes (bit 0x40, images from 100) have their pictures as well.
    for (int note = 0; note <= 12; ++note)
        EXPECT_FALSE(QPixmap(QStringLiteral(":/img/k9rx_%1.png").arg(100 + note)).isNull()) << note;
}

// The strip's mix balance and tempo knobs and the type's own knobs turn their pointers clockwise
// as their values rise, and the wheel turns them up.
TEST_F(EffectWindowTest, EveryKnobsPointerTurnsWithItsValue) {
    startEffect();
    setType(0, 7); // MONO DELAY: a tempo and a mix balance
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    w->show();
    // Lets the events of showing the window run before the knobs are looked at.
    QCoreApplication::processEvents();
    expectKnobsFollowTheirValues(w->form().dial_group_mix_balance);
    expectKnobsFollowTheirValues(w->form().dial_group_tempo);
    expectKnobsFollowTheirValues(w->form().genericPage);
}

TEST_F(EffectWindowTest, TheCueButtonShowsWhileTheSelectedChannelIsLinked) {
    startEffect();
    auto* w = openEffect(9);
    ASSERT_NE(w, nullptr);
    auto* x = api->MAPI_xtndInterface(nullptr);
    x->MAPI_setSelChLink(true);
    // The result of the wait is not used; when the time runs out, the check on the next line
    // reports it.
    editorstest::waitUntil([&] { return w->form().cue->isVisibleTo(w); }, 2000);
    EXPECT_TRUE(w->form().cue->isVisibleTo(w));
    x->MAPI_setSelChLink(false);
    editorstest::waitUntil([&] { return !w->form().cue->isVisibleTo(w); }, 2000);
    EXPECT_FALSE(w->form().cue->isVisibleTo(w));
}

// Every switch of every effect type that stores a word: a click stores it as one undo step, the
// switch shows it after the release, and Undo gives back the word as it was.
TEST_F(EffectWindowTest, EverySwitchOfEveryTypeStoresAndUndoes) {
    startEffect();
    auto* w = openEffect(1, 0);
    ASSERT_NE(w, nullptr);
    w->show();
    // The count of undo steps is on the concrete class and not on the interface. The cast to a
    // reference throws if the object is of another class.
    auto& stores = dynamic_cast<ToralIMemAPI*>(api)->undoStores();
    auto settle = [] {
        // Handling an event can queue another one, so a single round might leave work undone.
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    int checked = 0, selectors = 0;
    for (int type = 0; type < 70; ++type) {
        setType(0, type);
        waitForRefresh(w);
        settle();
        // Gathered again for each type, after the refresh that rebinds and shows or hides the
        // switches.
        const auto buttons = w->findChildren<COnOffButton*>();
        for (COnOffButton* b : buttons) {
            // Passes over pop-ups, which are buttons by class, and over switches that cannot be
            // clicked, have no memory address or take no part in undo.
            if (qobject_cast<CPopup*>(b) || !b->isVisibleTo(w) || !b->isEnabled() || !b->mConnected ||
                !b->isUndoEnable())
                continue;
            const std::string what = "type " + std::to_string(type) + " " + b->objectName().toStdString();
            // Reads the switch's own address each time it is called, so it gives the word before
            // the click, after it and after Undo.
            auto word = [&] { return get(b->element, b->param, b->channel); };
            // A selector (one button per stored value, as DRIVE and CLEAN) chooses rather than switches:
            // a lit one cannot be clicked off, so its partner is chosen first.
            const bool selector = b->boolClipValue() > 0 && !b->hasOffState();
            if (selector && b->isChecked()) {
                // A partner is another selector on the same element, parameter and channel; a
                // click on it stores its own value and puts this one out.
                for (COnOffButton* other : buttons)
                    if (other != b && other->boolClipValue() > 0 && other->element == b->element &&
                        other->param == b->param && other->channel == b->channel) {
                        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier,
                                          QPoint(other->width() / 2, other->height() / 2));
                        break;
                    }
                settle();
                EXPECT_FALSE(b->isChecked()) << what << ": its partner chosen";
            }
            // Closes off what setting the type and choosing the partner recorded, because exactly
            // one undo step is expected from the click below.
            api->MAPI_flushUndoBuffers();
            settle();
            const int before = word();
            const bool wasOn = b->isChecked();
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(b->width() / 2, b->height() / 2));
            settle();
            EXPECT_NE(word(), before) << what;
            EXPECT_NE(b->isChecked(), wasOn) << what;
            EXPECT_EQ(stores.undoCount(), 1) << what;
            // Undo is tried only when there is a step to take back; a missing one has already been
            // reported above.
            if (stores.undoCount() > 0) {
                ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << what;
            }
            settle();
            // Compares the whole word and not just the lit state, since other bits of it must come
            // back too.
            EXPECT_EQ(word(), before) << what;
            EXPECT_EQ(b->isChecked(), wasOn) << what;
            ++checked;
            selectors += selector ? 1 : 0;
        }
    }
    // Guards against a loop that passes because its conditions skipped nearly everything.
    EXPECT_GT(checked, 70);
    EXPECT_GE(selectors, 2); // DRIVE and CLEAN
}

// Mounting an effect again in its rack resets the unit; a unit that can run still says so, in the
// type box, in the memory and to a console that is there.
TEST_F(EffectWindowTest, ARemountedEffectCanRunAndSaysSo) {
    startEffect(true);
    goOnlineSameModel();
    // Unit 3 sits in rack 3 + 4 = 7, and the mount type has to be written there.
    const short unit = 3, rack = unit + 4;
    auto* w = openEffect(4, unit);
    ASSERT_NE(w, nullptr);
    setType(unit, 7); // MONO DELAY
    waitForRefresh(w);
    // Must hold before the remount, or the same value afterwards would say nothing about it.
    ASSERT_EQ(get(elem::kEffect, param::kEffect::kEffectUtility, unit), 1);
    // Goes through 0 first, so that the 3 is a real change of the mount and not a repeat of the
    // held value.
    for (int mount : {0, 3}) {
        api->MAPI_setIndParam(elem::kRackMount, param::kRackMount::kRackMountType, rack, mount,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        waitForRefresh(w);
    }
    EXPECT_EQ(get(elem::kEffect, param::kEffect::kEffectUtility, unit), 1);
    EXPECT_FALSE(w->form().effect_type->text().contains(QStringLiteral("Not Work")))
        << w->form().effect_type->text().toStdString();
    // The console keeps its own copy of the word, so a value put right only in the program's
    // memory would fail here.
    EXPECT_TRUE(consoleHolds(elem::kEffect, param::kEffect::kEffectUtility, unit, 1));
}

// Checks that both pictures are written, one of the following window and one of a locked one; how
// they look is not compared.
TEST_F(EffectWindowTest, WindowShots) {
    startEffect();
    setType(2, kReverbHallCode);
    auto* generic = openEffect(9);
    ASSERT_NE(generic, nullptr);
    EXPECT_FALSE(K9Screenshot::save(generic, QStringLiteral("effect_editor_generic")).isEmpty());
    auto* locked = openEffect(3, 2);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(K9Screenshot::save(locked, QStringLiteral("effect_editor_locked")).isEmpty());
}

} // namespace
