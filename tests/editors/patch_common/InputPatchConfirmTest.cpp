/*
 * Drives the objects that ask the user before a patch changes. A test stores a patch, binds a
 * pop-up to a channel, sets the two preferences and calls CUA_accept with the old and new port;
 * kS_OK lets the change go ahead and kE_FAIL refuses it. The fake platform plays back queued
 * answers and records each box, closable or plain, with its text and parent. Recorded boxes pile
 * up, so forgetQuestions has to run before boxes are counted anew. Two tests go through the pop-up
 * itself, to show that a refused or dropped answer writes nothing.
 */
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "InputPatchConfirmations.h"
#include "OutputPatchConfirmations.h"
#include "PatchConfirmTestSupport.h"
#include "RackPatchConfirmations.h"

#include <QPointer>

#include <memory>

using namespace NSPatchCommon;
using namespace patchconfirmtest;

namespace {

constexpr int kInputPatchElement = elem::kPatchInInput;
constexpr int kInputPatchParam = param::kPatchInInput::kPatchIn;

// Gives NONE;P1;P2 and so on up to P120, so a label's index is the stored port and 0 means
// unpatched. The questions say IN 5, not P5: their port names do not come from here.
QString inputPortLabels() {
    QStringList labels{QStringLiteral("NONE")};
    for (int i = 1; i <= 120; ++i)
        labels << QStringLiteral("P%1").arg(i);
    return labels.join(QLatin1Char(';'));
}

class InputPatchConfirmTest : public PatchConfirmTest {
protected:
    // The input-patch pop-up of a channel, bound as a window binds it.
    CPopup* boundInputPopup(int channel) {
        // The pop-up is a child of the fixture's window and is deleted with it, so the pointer
        // must not be used once the window has gone.
        auto* popup = new CPopup(window.get());
        popup->setLabels(inputPortLabels());
        popup->setNamedAddress(QStringLiteral("FEkPatchInInput/kPatchIn"));
        showAndBind(channel);
        return popup;
    }
};

TEST_F(InputPatchConfirmTest, InputPatchAsksWhenAPatchedChannelGetsAnotherPort) {
    CPopup* popup = boundInputPopup(0);
    InPatchIConfirmUserAction confirm(memAPI, window.get(), popup);
    // Memory has to be set for each row, because this member looks up the channel's stored patch
    // as well as the values passed to it. The row from -4 to 5 shows both: the old name is blank,
    // since it comes from the argument, yet the flag is true, since memory holds port 3. The flag
    // is false for a free channel and for a removal.
    const auto onIn3 = [this] { store(kInputPatchElement, kInputPatchParam, 0, 3); };
    const auto unpatched = [this] { store(kInputPatchElement, kInputPatchParam, 0, 0); };
    runTable(
        confirm, BoxKind::Closable,
        {
            {"a free channel takes a port", unpatched, 0, 5, false, "Change patch?\n[CH 1] : NONE -> IN 5"},
            {"another port", onIn3, 3, 5, true, "Change patch?\n[CH 1] : IN 3 -> IN 5"},
            {"the port removed", onIn3, 3, 0, false, "Change patch?\n[CH 1] : IN 3 -> NONE"},
            {"a stereo input port", onIn3, 3, 49, true, "Change patch?\n[CH 1] : IN 3 -> STIN1L"},
            // Values beyond the input ports have no name, and nothing is read for them.
            {"a value beyond the ports", onIn3, 3, 121, true, "Change patch?\n[CH 1] : IN 3 -> "},
            {"a negative value", onIn3, -4, 5, true, "Change patch?\n[CH 1] :  -> IN 5"},
        });
    // The question belongs to the window: it is its parent and may close it.
    setPrefs(true, false);
    // Drops the boxes recorded by the table, so that the one counted below belongs to this call.
    forgetQuestions();
    confirm.CUA_accept(popup, 0, 1);
    ASSERT_EQ(platform.closableBoxes.size(), 1u);
    EXPECT_TRUE(platform.closableBoxes[0].box.hadParent);
    EXPECT_EQ(platform.closableBoxes[0].closer.data(), window.get());
}

TEST_F(InputPatchConfirmTest, ChannelsAndPortsAreNamedAsTheModelNumbersThem) {
    struct Case {
        int model, channel;
        const char* text;
    };
    CSearchablePopup searchable;
    InsertInIConfirmUserAction confirm(memAPI, window.get(), &searchable);
    // Channels count from 0. With model 1 there are 56 inputs, then 16 mixes, 8 matrices and the
    // stereo pair, so 82 = 56 + 16 + 8 + 2 is MONO(C) and 83 has no name left. Model 0 has 32 mono
    // channels and its stereo inputs start at 48, which leaves 40 as dashes.
    for (const Case& c : {Case{1, 40, "Change patch?\n[INS CH41] : IN 3 -> IN 5"},
                          Case{0, 40, "Change patch?\n[INS ----] : IN 3 -> IN 5"},
                          Case{0, 48, "Change patch?\n[INS STIN1L] : IN 3 -> IN 5"},
                          Case{2, 40, "Change patch?\n[INS CH41] : ES 3 -> ES 5"},
                          Case{2, 82, "Change patch?\n[INS MONO(C)] : ES 3 -> ES 5"},
                          Case{1, 83, "Change patch?\n[INS ] : IN 3 -> IN 5"}}) {
        setModel(c.model);
        searchable.setChannel(c.channel);
        // The row has no set-up step: here the old port passed in is what marks the return as
        // patched.
        runTable(confirm, BoxKind::Plain, {{"the channel", nullptr, 3, 5, true, c.text}});
    }
}

TEST_F(InputPatchConfirmTest, AnUnboundPopupReadsNoPatch) {
    auto* popup = new CPopup(window.get());
    InPatchIConfirmUserAction confirm(memAPI, window.get(), popup);
    // Memory holds a patch for channel 0, but the pop-up is bound to no channel. The flag stays
    // false and the brackets stay empty, so channel 0 is not taken as a default.
    store(kInputPatchElement, kInputPatchParam, 0, 3);
    runTable(confirm, BoxKind::Closable,
             {{"no channel", nullptr, 3, 5, false, "Change patch?\n[] : IN 3 -> IN 5"}});
}

TEST_F(InputPatchConfirmTest, InsertReturnAsksWhenAPatchedReturnMoves) {
    CSearchablePopup searchable;
    searchable.setChannel(4);
    InsertInIConfirmUserAction confirm(memAPI, window.get(), &searchable);
    runTable(confirm, BoxKind::Plain,
             {
                 {"a free return", nullptr, 0, 57, false, "Change patch?\n[INS CH 5] : NONE -> SLOT1-1"},
                 {"another port", nullptr, 57, 105, true, "Change patch?\n[INS CH 5] : SLOT1-1 -> RACK1A"},
                 {"removed", nullptr, 57, 0, false, "Change patch?\n[INS CH 5] : SLOT1-1 -> NONE"},
             });
    // The mixes follow the 56 inputs, so channel 60 is 60 - 56 = 4 counted from 0, which is MIX 5.
    searchable.setChannel(60);
    runTable(confirm, BoxKind::Plain,
             {{"a bus", nullptr, 57, 58, true, "Change patch?\n[INS MIX 5] : SLOT1-1 -> SLOT1-2"}});
    setPrefs(true, true);
    forgetQuestions();
    confirm.CUA_accept(nullptr, 0, 1);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_TRUE(platform.boxes[0].hadParent);
}

TEST_F(InputPatchConfirmTest, ThePatchSymbolIsTranslatedOnceAndOnlyWithAMemoryInterface) {
    IMemAPI::TSymbolQuery& symbol = InPatchIConfirmUserAction::patch_symbols[0];
    // The record is static and shared by the instances of this member, so the test puts it back at
    // the end. The checks between are EXPECT, which go on after a failure, so the restore is still
    // reached.
    const IMemAPI::TSymbolQuery saved = symbol;
    symbol.element = -1;
    symbol.param = -1;
    InPatchIConfirmUserAction withoutMemory(nullptr, window.get(), nullptr);
    EXPECT_EQ(symbol.element, -1);
    InPatchIConfirmUserAction first(memAPI, window.get(), nullptr);
    EXPECT_EQ(symbol.element, kInputPatchElement);
    EXPECT_EQ(symbol.param, kInputPatchParam);
    // A later construction leaves a translated record alone.
    symbol.param = 7;
    // The 7 is a marker: had the second constructor translated the symbol again, the real
    // parameter number would have replaced it.
    InPatchIConfirmUserAction second(memAPI, window.get(), nullptr);
    EXPECT_EQ(symbol.param, 7);
    EXPECT_EQ(QString::fromLatin1(symbol.name), QStringLiteral("kPatchInInput/kPatchIn"));
    EXPECT_EQ(InPatchIConfirmUserAction::patch_symbols[1].name, nullptr);
    symbol = saved;
}

// Each answer of the user, and the closing signal, through a closable and a plain member.
TEST_F(InputPatchConfirmTest, YesGoesAheadAndEveryOtherAnswerRefuses) {
    ClosingWindow closing;
    auto* popup = new CPopup(&closing);
    popup->setNamedAddress(QStringLiteral("FEkPatchInInput/kPatchIn"));
    memAPI->MAPI_assignServer(&closing, 0);
    store(kInputPatchElement, kInputPatchParam, 0, 3);
    InPatchIConfirmUserAction closable(memAPI, &closing, popup);
    CSearchablePopup searchable;
    InsertInIConfirmUserAction plain(memAPI, &closing, &searchable);
    struct Case {
        const char* what;
        std::deque<QMessageBox::StandardButton> answers; // none: Escape
        bool closeSignal;
        HRESULT expected;
    };
    const Case cases[] = {
        {"Yes", {QMessageBox::Yes}, false, kS_OK},
        {"No", {QMessageBox::No}, false, kE_FAIL},
        {"Escape", {}, false, kE_FAIL},
        {"the closing signal", {QMessageBox::Yes}, true, kE_FAIL},
    };
    for (const Case& c : cases) {
        forgetQuestions();
        platform.boxAnswers = c.answers;
        // The hook runs while the closable box is open. In the last case a Yes is already queued
        // when the window sends its closing signal, so the refusal shows that the signal outweighs
        // the answer.
        platform.whileClosableBoxOpen =
            c.closeSignal ? std::function<void()>([&closing] { emit closing.closePatchConfirmDialog(); })
                          : std::function<void()>();
        EXPECT_EQ(closable.CUA_accept(popup, 3, 5), c.expected) << c.what;
        ASSERT_EQ(platform.closableBoxes.size(), 1u) << c.what;
        EXPECT_TRUE(platform.closableBoxes[0].closerWatched) << c.what;
        // The closing signal reaches closable boxes alone, so the plain member has no such case.
        if (c.closeSignal)
            continue;
        // The answers are queued again because the closable box has already taken its own.
        platform.boxAnswers = c.answers;
        EXPECT_EQ(plain.CUA_accept(nullptr, 3, 5), c.expected) << c.what;
        EXPECT_EQ(platform.boxes.size(), 1u) << c.what;
    }
    // The hook holds a reference to a local window, so it must not stay behind on the platform
    // after this test.
    platform.whileClosableBoxOpen = nullptr;
    delete popup;
}

TEST_F(InputPatchConfirmTest, TheQuestionBoxAnswersTheButtonOrZeroWhenClosed) {
    ClosingWindow closing;
    struct Case {
        std::deque<QMessageBox::StandardButton> answers;
        int expected;
    };
    // Escape counts as No, while a box closed by the closing object gives a value of its own. A
    // caller can tell a refusal from a question that was taken away.
    for (const Case& c : {Case{{QMessageBox::Yes}, kConfirmYes}, Case{{QMessageBox::No}, kConfirmNo},
                          Case{{}, kConfirmNo}, Case{{FakePlatformUi::kClosedByCloser}, kConfirmDismissed}}) {
        platform.boxAnswers = c.answers;
        EXPECT_EQ(openConfirmMessageBox(&closing, &closing, QStringLiteral("Q?")), c.expected);
    }
    EXPECT_EQ(kConfirmYes, 0x4000);
    EXPECT_EQ(kConfirmNo, 0x10000);
    // A closing object without the signal leaves the box to the user.
    QObject quiet;
    platform.boxAnswers = {QMessageBox::Yes};
    EXPECT_EQ(openConfirmMessageBox(nullptr, &quiet, QStringLiteral("Q?")), kConfirmYes);
    // An object without the signal is still accepted as closer, but there is nothing to connect
    // to.
    EXPECT_FALSE(platform.closableBoxes.back().closerWatched);
    EXPECT_FALSE(platform.closableBoxes.back().box.hadParent);
    // A parent or closing object that goes while the box is open takes the answer with it.
    for (bool parentGoes : {true, false}) {
        // Both are made with new because the hook deletes one of them while the box is open; the
        // other is deleted at the end of the round.
        auto* parent = new QWidget;
        auto* closer = new QObject;
        platform.boxAnswers = {QMessageBox::Yes};
        platform.whileClosableBoxOpen = [&] {
            if (parentGoes)
                delete parent;
            else
                delete closer;
        };
        EXPECT_EQ(openConfirmMessageBox(parent, closer, QStringLiteral("Q?")), kConfirmDismissed)
            << parentGoes;
        platform.whileClosableBoxOpen = nullptr;
        delete (parentGoes ? static_cast<QObject*>(closer) : parent);
    }
}

TEST_F(InputPatchConfirmTest, WithoutMemoryOrPreferencesEveryChangeGoesAheadUnasked) {
    CPopup* popup = boundInputPopup(0);
    store(kInputPatchElement, kInputPatchParam, 0, 3);
    setPrefs(true, true);
    // Without memory there is neither a preference nor a patch to read, so the change is accepted
    // even though both preferences are on.
    InPatchIConfirmUserAction noMemory(nullptr, window.get(), popup);
    EXPECT_EQ(noMemory.CUA_accept(popup, 3, 5), kS_OK);
    memAPI->prefs = nullptr;
    InPatchIConfirmUserAction noPrefs(memAPI, window.get(), popup);
    EXPECT_EQ(noPrefs.CUA_accept(popup, 3, 5), kS_OK);
    EXPECT_EQ(questionCount(), 0);
    // Preferences without values read as off.
    memAPI->prefs = &prefs;
    prefs.values.clear();
    EXPECT_EQ(noPrefs.CUA_accept(popup, 3, 5), kS_OK);
    EXPECT_EQ(questionCount(), 0);
}

TEST_F(InputPatchConfirmTest, ARefusedChangeThroughThePopupWritesNothing) {
    CPopup* popup = boundInputPopup(0);
    store(kInputPatchElement, kInputPatchParam, 0, 3);
    // The stored value reaches the pop-up through a posted event. Without this the pop-up would
    // not yet show port 3.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(popup->currentSelection(), 3);
    // Not deleted here. The next test shows that a member handed to its pop-up goes when the
    // window does.
    auto* confirm = new InPatchIConfirmUserAction(memAPI, window.get(), popup);
    popup->setUserConfirmAction(confirm);

    platform.boxAnswers = {QMessageBox::No};
    // The pop-up asks before it writes, so after a No the memory, the list of writes and the shown
    // selection must be as before.
    popup->setSelectionConfirm(5);
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(read(kInputPatchElement, kInputPatchParam, 0), 3);
    EXPECT_EQ(popup->currentSelection(), 3);
    ASSERT_EQ(platform.closableBoxes.size(), 1u);
    EXPECT_EQ(platform.closableBoxes[0].box.text, QStringLiteral("Change patch?\n[CH 1] : IN 3 -> IN 5"));

    platform.boxAnswers = {QMessageBox::Yes};
    popup->setSelectionConfirm(5);
    ASSERT_EQ(api->writes().size(), 1u);
    EXPECT_EQ(api->writes()[0].value, 5);
    EXPECT_EQ(read(kInputPatchElement, kInputPatchParam, 0), 5);
}

// The window goes while its question is open (a window-control message, a file load): the
// question's answer is dropped and nothing is written, also when the user would have said Yes.
TEST_F(InputPatchConfirmTest, APageClosedUnderAnOpenQuestionDropsTheAnswer) {
    CPopup* popup = boundInputPopup(0);
    store(kInputPatchElement, kInputPatchParam, 0, 3);
    QCoreApplication::sendPostedEvents();
    QPointer<InPatchIConfirmUserAction> confirm = new InPatchIConfirmUserAction(memAPI, window.get(), popup);
    popup->setUserConfirmAction(confirm);
    platform.boxAnswers = {QMessageBox::Yes};
    platform.whileClosableBoxOpen = [this] { window.reset(); };
    // The hook destroys the window, and with it the pop-up and its member, while this call is
    // still running inside them. After the box returns, the code must therefore notice that its
    // objects are gone and touch none of their fields. The test does not use the pop-up pointer
    // again either.
    popup->setSelectionConfirm(5);
    platform.whileClosableBoxOpen = nullptr;
    EXPECT_TRUE(confirm.isNull());
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(read(kInputPatchElement, kInputPatchParam, 0), 3);
    window = std::make_unique<QWidget>();
}

// Every member runs the same course: it reads its pop-up when it asks, not when it is made, and a
// pop-up gone by then stands at no channel; its question has the member's kind and parent, and the
// window closes a closable one.
TEST_F(InputPatchConfirmTest, EveryMemberReadsItsPopupWhenAskedAndAsksInItsOwnBox) {
    enum Parent { kWindow, kPopup, kNone };
    using Make = std::function<NS_Utilities::IConfirmUserAction*(QWidget*, CPopup*, CSearchablePopup*)>;
    struct Member {
        const char* what;
        Make make;
        bool closable;
        Parent parent;
        const char* unit;     // where its pop-up is bound when it asks
        const char* unitGone; // once the pop-up is gone; null: bound to no pop-up
    };
    const Member members[] = {
        {"input patch",
         [&](QWidget* w, CPopup* p, CSearchablePopup*) {
             return new InPatchIConfirmUserAction(memAPI, w, p);
         },
         true, kWindow, "CH 3", ""},
        {"insert return",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new InsertInIConfirmUserAction(memAPI, w, s);
         },
         false, kWindow, "INS CH11", "INS "},
        {"bus ports",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new MultiSelectionOutPatchIConfirmUserAction(memAPI, w, s);
         },
         true, kWindow, "CH11", ""},
        {"direct-out ports",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new MultiSelectionDirectOutIConfirmUserAction(memAPI, w, s);
         },
         false, kWindow, "DIR CH11", "DIR "},
        {"insert-send ports",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new MultiSelectionInsertOutIConfirmUserAction(memAPI, w, s);
         },
         false, kWindow, "INS CH11", "INS "},
        {"port source",
         [&](QWidget* w, CPopup*, CSearchablePopup*) {
             return new PortOutPatchIConfirmUserAction(memAPI, w, 1);
         },
         false, kWindow, "OMNI 2", nullptr},
        {"equaliser output",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new GEQPatchIConfirmUserAction(memAPI, w, s);
         },
         true, kWindow, "GEQ6", ""},
        {"flex equaliser output",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new Flex15GEQPatchInsertOutConfirmUserAction(memAPI, w, s);
         },
         true, kWindow, "GEQ6", ""},
        {"equaliser input",
         [&](QWidget* w, CPopup* p, CSearchablePopup*) {
             return new GEQPatchInsInConfirmUserAction(memAPI, w, p);
         },
         true, kWindow, "GEQ3", ""},
        {"flex equaliser input",
         [&](QWidget* w, CPopup* p, CSearchablePopup*) {
             return new Flex15GEQPatchInsertInputConfirmUserAction(memAPI, w, p);
         },
         true, kWindow, "GEQ3", ""},
        {"effect input",
         [&](QWidget* w, CPopup* p, CSearchablePopup*) { return new EffectInPatchConfirm(memAPI, p, w); },
         true, kPopup, "RACKIN 3L", ""},
        {"effect outputs",
         [&](QWidget* w, CPopup*, CSearchablePopup* s) {
             return new MultiSelectionEffectOutPatchConfirm(memAPI, s, w);
         },
         true, kNone, "RACKOUT 6L", ""},
    };
    // The changes below go from 0 to 1, a port given to something free, so the first preference is
    // needed to make them ask.
    setPrefs(true, false);
    for (const Member& m : members) {
        ClosingWindow window;
        QPointer<CPopup> popup = new CPopup(&window);
        QPointer<CSearchablePopup> searchable = new CSearchablePopup(&window);
        // Declared after the window, so it is destroyed first. The local window hides the
        // fixture's own and takes any remaining pop-ups with it.
        const std::unique_ptr<NS_Utilities::IConfirmUserAction> confirm(m.make(&window, popup, searchable));
        // Bound after the member is made.
        popup->setMemAPIaddress(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 2);
        // Channel 10 reads as CH11 where channels are numbered singly. Where two channels share a
        // unit it is 10 / 2 + 1 = 6, the left one of the pair, which gives GEQ6 and RACKOUT 6L.
        // The other pop-up's channel 2 gives CH 3, GEQ3 and RACKIN 3L.
        searchable->setChannel(10);
        for (bool gone : {false, true}) {
            // The port source member was given port 1 when it was made, so the loss of a pop-up
            // means nothing to it.
            if (gone && !m.unitGone)
                continue;
            if (gone) {
                delete popup;
                delete searchable;
            }
            const std::string where = std::string(m.what) + (gone ? " / pop-up gone" : "");
            forgetQuestions();
            platform.boxAnswers = {QMessageBox::Yes};
            // The pop-up argument is null, so the unit in the text has to come from the pop-up the
            // member was made with.
            EXPECT_EQ(confirm->CUA_accept(nullptr, 0, 1), kS_OK) << where;
            ASSERT_EQ(questionCount(), 1) << where;
            ASSERT_EQ(platform.closableBoxes.size(), m.closable ? 1u : 0u) << where;
            const FakePlatformUi::BoxAsked& box =
                m.closable ? platform.closableBoxes[0].box : platform.boxes[0];
            const QString unit = QString::fromUtf8(gone ? m.unitGone : m.unit);
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("Change patch?\n[%1] ").arg(unit)))
                << where << ": " << box.text.toStdString();
            // A member that asks over its pop-up asks without a parent once that pop-up has gone.
            EXPECT_EQ(box.hadParent, m.parent == kWindow || (m.parent == kPopup && !gone)) << where;
            if (m.closable) {
                EXPECT_EQ(platform.closableBoxes[0].closer.data(), &window) << where;
            }
        }
    }
}

TEST_F(InputPatchConfirmTest, ExtraChannelsNameTheMonitorAndMore) {
    // This stops the test on a mismatch, since the loop below uses the count to index the five
    // names.
    ASSERT_EQ(kExtraChannelCount, 5);
    const QStringList names{"MONITOR L", "MONITOR R", "MONITOR C", "OSC", "TALKBACK"};
    for (int i = 0; i < kExtraChannelCount; ++i)
        EXPECT_EQ(extraChannels[i], names[i]);
}

} // namespace
