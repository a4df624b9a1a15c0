// The HALO-7 editors inside the Effect Editor, as the program runs them: each reverb type embeds its
// editor bound to the unit (with the window shots); online, a field edit reaches the console and
// the console's room-size change refreshes the reverb-time field; after a type change the zoom
// readout names the span the graph draws.
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "CReverbGraph.h"
#include "CTextSlider.h"
#include "EffectWindowFixture.h"
#include "ReverbEffects.h"
#include "Screenshot.h"
#include "SimulatedConsole.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace effecttest;

constexpr int kHalo7RoomCode = 59;
constexpr int kHalo7PlateCode = 60;

class EmbeddedReverbTest : public EffectWindowFixture {
protected:
    // With withConsole true the options ask for a simulated console, which the online test then
    // drives through the console pointer; the other tests here pass false and work on memory
    // alone.
    void startWithReverbs(bool withConsole) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("EFFECTAddOn"),
                                     QStringLiteral("REVERB_AddOn")};
        options.console = withConsole;
        start(options);
    }
    // Null when the window embeds no editor or one of another family, so callers must check the
    // result before use.
    static ReverbEffectForm* reverbOf(EFFECTIEditorExtensions* w) {
        return dynamic_cast<ReverbEffectForm*>(w->embeddedEditor());
    }
};

TEST_F(EmbeddedReverbTest, EachReverbTypeEmbedsItsEditorBoundToTheUnit) {
    startWithReverbs(false);
    struct Case {
        int code;
        const char* shot;
        QSize size;
        const char* className;
    };
    // The row index doubles as the effect unit: hall on unit 0, room on 1, plate on 2. The sizes
    // differ by a single pixel, so they are kept per kind.
    const Case cases[] = {
        {kHalo7HallCode, "effect_editor_embedded_halo7_hall", QSize(530, 450), "reverbEffect"},
        {kHalo7RoomCode, "effect_editor_embedded_halo7_room", QSize(529, 450), "reverbRoomEffect"},
        {kHalo7PlateCode, "effect_editor_embedded_halo7_plate", QSize(530, 451), "reverbPlateEffect"},
    };
    for (int unit = 0; unit < 3; ++unit) {
        const Case& c = cases[unit];
        SCOPED_TRACE(c.shot);
        set(elem::kEffect, param::kEffect::kEffectUtility, static_cast<short>(unit), 1);
        // The type is set before the window opens, so this covers opening on a given type; the
        // next test covers changing it in an open window.
        setType(unit, c.code);
        auto* w = openEffect(unit + 1, unit);
        ASSERT_TRUE(w);
        ReverbEffectForm* editor = reverbOf(w);
        ASSERT_TRUE(editor);
        // The cast to the shared base accepts all three kinds, so the exact class is checked by
        // its meta-object name.
        EXPECT_STREQ(editor->metaObject()->className(), c.className);
        EXPECT_EQ(editor->size(), c.size);
        EXPECT_EQ(editor->unit(), unit);
        EXPECT_EQ(editor->effectTypeIndex(), c.code);
        EXPECT_TRUE(editor->isVisibleTo(w));
        // The binding has to reach the controls inside the form too. An unbound form also answers
        // unit 0, so units 1 and 2 are the telling cases.
        EXPECT_EQ(editor->form().fields[0]->channel, unit);
        EXPECT_EQ(editor->roomSizeNotifier()->channel, unit);
        EXPECT_EQ(editor->menuStatus(), 1);
        EXPECT_TRUE(editor->form().parameterPanel->isVisibleTo(w));
        EXPECT_FALSE(K9Screenshot::save(w, QString::fromLatin1(c.shot)).isEmpty());
    }
}

// The type changed in the open Effect Editor: the editor it embeds then reads the zoom it draws.
TEST_F(EmbeddedReverbTest, AfterATypeChangeTheZoomReadoutNamesTheSpanDrawn) {
    startWithReverbs(false);
    const QStringList names = QString::fromLatin1(NS_Reverb::kZoomItems).split(QLatin1Char(';'));
    // The "ms" ending is tested first because it also ends in "s". "500ms" loses two characters
    // and gives 500; "4s" loses one and gives 4 * 1000 = 4000 milliseconds.
    const auto spanOf = [](const QString& name) {
        return name.endsWith(QLatin1String("ms")) ? name.chopped(2).toFloat()
                                                  : name.chopped(1).toFloat() * 1000;
    };
    set(elem::kEffect, param::kEffect::kEffectUtility, 0, 1);
    setType(0, kHalo7HallCode);
    auto* w = openEffect(1, 0);
    ASSERT_TRUE(w);
    // The window opens on the hall, so each entry is a real change, and the last one enters the
    // room a second time, now from a hall that was itself reached by a change.
    for (const int code : {kHalo7RoomCode, kHalo7PlateCode, kHalo7HallCode, kHalo7RoomCode}) {
        SCOPED_TRACE(code);
        setType(0, code);
        // The editor is looked up anew on each poll because a type change can replace it. Deferred
        // deletions are sent by hand, since processing events alone can leave them pending.
        ASSERT_TRUE(editorstest::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ReverbEffectForm* now = reverbOf(w);
            return now && now->effectTypeIndex() == code;
        }));
        // Fetched again after the wait: a pointer kept from the previous round could name a
        // deleted editor.
        ReverbEffectForm* editor = reverbOf(w);
        const Ui_ReverbForm& u = editor->form();
        const int shown = u.zoomMenu->currentItem();
        ASSERT_GE(shown, 0);
        ASSERT_LT(shown, names.size());
        EXPECT_FLOAT_EQ(spanOf(names.at(shown)), u.graph->span()) << names.at(shown).toStdString();
        EXPECT_EQ(u.graphFrame->getCurrentImageID(), shown);
    }
}

TEST_F(EmbeddedReverbTest, OnlineAFieldEditAndTheConsolesRoomSizeChange) {
    startWithReverbs(true);
    goOnlineSameModel();
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectUtility, 0, 1);
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectType, 0, kHalo7HallCode);
    // The type must have arrived before its parameters are sent, so that the values below land on
    // a unit that is already a hall.
    ASSERT_TRUE(editorstest::waitUntil([&] { return typeOf(0) == kHalo7HallCode; }));
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectParam1, 0, 50);
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectParam6, 0, 0);
    ASSERT_TRUE(editorstest::waitUntil([&] {
        return get(elem::kEffect, param::kEffect::kEffectParam1, 0) == 50 &&
               get(elem::kEffect, param::kEffect::kEffectParam6, 0) == 0;
    }));
    auto* w = openEffect(1, 0);
    ASSERT_TRUE(w);
    ReverbEffectForm* editor = reverbOf(w);
    ASSERT_TRUE(dynamic_cast<reverbEffect*>(editor));

    // An edit of the initial delay sends that parameter of the unit, once.
    CTextSlider* delay = editor->form().fields[1];
    // The step goes up unless the field already stands at its maximum, where it goes down, so the
    // key press changes the value whatever the starting point.
    const int before = get(elem::kEffect, param::kEffect::kEffectParam2, 0);
    const int after = before < delay->maximum() ? before + 1 : before - 1;
    // Emptied just before the key press, so that the count below covers this edit alone.
    console->clearReceived();
    delay->setFocus();
    QTest::keyClick(delay, after > before ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_TRUE(consoleHolds(elem::kEffect, param::kEffect::kEffectParam2, 0, after));
    // The wait above ends as soon as the value arrives; letting the console go idle gives a
    // repeated message time to show up in the count.
    console->waitUntilIdle();
    const QByteArray change = k9::console::SimulatedConsole::paramChange(
        console->device(), elem::kEffect, param::kEffect::kEffectParam2, 0, after);
    EXPECT_EQ(console->received().count(change), 1);

    // The console changes the room size: the reverb-time field shows the time for that room.
    CTextSlider* time = editor->form().fields[0];
    // Taken while the room size is 0, as the text to compare with once it becomes 29.
    const QString smallRoom = time->valueText();
    console->sendParamChange(elem::kEffect, param::kEffect::kEffectParam6, 0, 29);
    EXPECT_TRUE(editorstest::waitUntil([&] { return time->valueText() != smallRoom; }));
    // Only the displayed text depends on the room size; the stored reverb time keeps the 50 sent
    // earlier.
    EXPECT_EQ(time->value(), 50);
}

} // namespace
