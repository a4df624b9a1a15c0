#include "CPopup.h"
#include "CSearchablePopup.h"
#include "InputPatchConfirmations.h"
#include "PatchConfirmTestSupport.h"

#include <QPointer>

using namespace NSPatchCommon;
using namespace patchconfirmtest;

namespace {

constexpr int kInputPatchElement = elem::kPatchInInput;
constexpr int kInputPatchParam = param::kPatchInInput::kPatchIn;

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
    for (const Case& c : {Case{1, 40, "Change patch?\n[INS CH41] : IN 3 -> IN 5"},
                          Case{0, 40, "Change patch?\n[INS ----] : IN 3 -> IN 5"},
                          Case{0, 48, "Change patch?\n[INS STIN1L] : IN 3 -> IN 5"},
                          Case{2, 40, "Change patch?\n[INS CH41] : ES 3 -> ES 5"},
                          Case{2, 82, "Change patch?\n[INS MONO(C)] : ES 3 -> ES 5"},
                          Case{1, 83, "Change patch?\n[INS ] : IN 3 -> IN 5"}}) {
        setModel(c.model);
        searchable.setChannel(c.channel);
        runTable(confirm, BoxKind::Plain, {{"the channel", nullptr, 3, 5, true, c.text}});
    }
}

TEST_F(InputPatchConfirmTest, AnUnboundPopupReadsNoPatch) {
    auto* popup = new CPopup(window.get());
    InPatchIConfirmUserAction confirm(memAPI, window.get(), popup);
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
        platform.whileClosableBoxOpen =
            c.closeSignal ? std::function<void()>([&closing] { emit closing.closePatchConfirmDialog(); })
                          : std::function<void()>();
        EXPECT_EQ(closable.CUA_accept(popup, 3, 5), c.expected) << c.what;
        ASSERT_EQ(platform.closableBoxes.size(), 1u) << c.what;
        EXPECT_TRUE(platform.closableBoxes[0].closerWatched) << c.what;
        if (c.closeSignal)
            continue;
        platform.boxAnswers = c.answers;
        EXPECT_EQ(plain.CUA_accept(nullptr, 3, 5), c.expected) << c.what;
        EXPECT_EQ(platform.boxes.size(), 1u) << c.what;
    }
    platform.whileClosableBoxOpen = nullptr;
    delete popup;
}

TEST_F(InputPatchConfirmTest, TheQuestionBoxAnswersTheButtonOrZeroWhenClosed) {
    ClosingWindow closing;
    struct Case {
        std::deque<QMessageBox::StandardButton> answers;
        int expected;
    };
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
    EXPECT_FALSE(platform.closableBoxes.back().closerWatched);
    EXPECT_FALSE(platform.closableBoxes.back().box.hadParent);
    // A parent or closing object that goes while the box is open takes the answer with it.
    for (bool parentGoes : {true, false}) {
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
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(popup->currentSelection(), 3);
    auto* confirm = new InPatchIConfirmUserAction(memAPI, window.get(), popup);
    popup->setUserConfirmAction(confirm);

    platform.boxAnswers = {QMessageBox::No};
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
    popup->setSelectionConfirm(5);
    platform.whileClosableBoxOpen = nullptr;
    EXPECT_TRUE(confirm.isNull());
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(read(kInputPatchElement, kInputPatchParam, 0), 3);
    window = std::make_unique<QWidget>();
}

TEST_F(InputPatchConfirmTest, ExtraChannelsNameTheMonitorAndMore) {
    ASSERT_EQ(kExtraChannelCount, 5);
    const QStringList names{"MONITOR L", "MONITOR R", "MONITOR C", "OSC", "TALKBACK"};
    for (int i = 0; i < kExtraChannelCount; ++i)
        EXPECT_EQ(extraChannels[i], names[i]);
}

} // namespace
