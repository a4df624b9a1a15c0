// The FADE TIME tab: each switch on its own channel, set and clear all per side as one undo
// step, writes only for switches that change, and the 32-channel console's hidden inputs.
#include "FadeTimePage.h"
#include "CDial.h"
#include "COnOffButton.h"
#include "CTextSlider.h"
#include "SceneIEditorExtensions.h"
#include "SceneTestSupport.h"
#include "Screenshot.h"
#include "ToralIMemAPI.h"

#include "CNumEdit.h"

#include <QDataStream>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace scenetest {
namespace {

namespace pf = param::kInputFadeTime;

// Common ground for the tests of the FADE TIME tab: it opens the scene window and judges every
// switch by the stored memory value rather than by the look of the button. Input-side and
// output-side switches are counted apart, because the bulk buttons work on one side at a time.
class FadeTimePageTest : public SceneFixture {
protected:
    // Gives null when the opened window is not of the expected type, so each test asserts the page
    // before using it. The window is kept as well, for the screenshot.
    FadeTimePage* openFadeTime() {
        auto* w = dynamic_cast<SceneIEditorExtensions*>(open(SceneAddOn::classId(), 3));
        settle();
        window = w;
        return w ? w->fadeTimePage() : nullptr;
    }
    int fadeOn(short element, short channel) {
        return get(element, param::kInputFadeTime::kFadeLevelOn, channel);
    }
    // Reads memory channel by channel, so a switch hidden on the page still counts. The input side
    // can reach 56 + 8 = 64, the output side 16 + 8 + 3 = 27; the tests lean on these totals.
    int countOn(bool input) {
        int on = 0;
        if (input) {
            for (short c = 0; c < 56; ++c)
                on += fadeOn(elem::kInputFadeTime, c);
            for (short c = 0; c < 8; ++c)
                on += fadeOn(elem::kDCAFadeTime, c);
        } else {
            for (short c = 0; c < 16; ++c)
                on += fadeOn(elem::kMixFadeTime, c);
            for (short c = 0; c < 8; ++c)
                on += fadeOn(elem::kMatrixFadeTime, c);
            for (short c = 0; c < 3; ++c)
                on += fadeOn(elem::kStereoFadeTime, c);
        }
        return on;
    }
    SceneIEditorExtensions* window = nullptr;
};

TEST_F(FadeTimePageTest, EverySwitchCarriesItsOwnChannel) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->sideButtons(true).size(), 64u);
    EXPECT_EQ(page->sideButtons(false).size(), 27u);
    // Channels count from 0 while the button names count from 1: input_Fade5 is channel 4. The
    // stereo inputs follow the 48 inputs two by two, so stin_Fade4_R is 48 + 3 * 2 + 1 = 55.
    struct Case {
        const char* name;
        short element;
        short channel;
        int x;
    };
    // The switches stay on from one round to the next. No two rows are sides of the same stereo
    // pair; if they were, the second click would find its switch already on and turn it off.
    for (const Case& c :
         {Case{"input_Fade1", elem::kInputFadeTime, 0, 0}, Case{"input_Fade5", elem::kInputFadeTime, 4, 166},
          Case{"input_Fade48", elem::kInputFadeTime, 47, 621},
          Case{"stin_Fade1_L", elem::kInputFadeTime, 48, 0},
          Case{"stin_Fade4_R", elem::kInputFadeTime, 55, 289},
          Case{"mix_Fade16", elem::kMixFadeTime, 15, 621},
          Case{"matrix_Fade8", elem::kMatrixFadeTime, 7, 289}, Case{"dca_Fade1", elem::kDCAFadeTime, 0, 0},
          Case{"stereo_Fade_Mono", elem::kStereoFadeTime, 2, 123}}) {
        auto* b = page->findChild<COnOffButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->x(), c.x) << c.name;
        EXPECT_EQ(b->size(), QSize(39, 13)) << c.name;
        // A click switches its own channel and no other, but for the other side of a stereo input: the
        // two are one pair.
        const bool stereoInput = c.element == elem::kInputFadeTime && c.channel >= 48;
        // Taken anew each round, since earlier rounds leave their switches on. Counting both sides
        // shows up a click that lands on a foreign channel.
        const int before = countOn(true) + countOn(false);
        b->click();
        EXPECT_EQ(fadeOn(c.element, c.channel), 1) << c.name;
        if (stereoInput) {
            // Flipping the lowest bit gives the other side of the pair: 48 gives 49, and 55 gives
            // 54.
            EXPECT_EQ(fadeOn(c.element, short(c.channel ^ 1)), 1) << c.name;
        }
        EXPECT_EQ(countOn(true) + countOn(false), before + (stereoInput ? 2 : 1)) << c.name;
    }
}

TEST_F(FadeTimePageTest, SetAllOfTheInputsIsOneUndoStep) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    set(elem::kInputFadeTime, pf::kFadeLevelOn, 3, 1);
    settle();
    // One switch is on already, so this click changes 63. Were each change a step of its own, the
    // single undo below would leave 63 on instead of 1.
    page->setAll_Input->click();
    EXPECT_EQ(countOn(true), 64);
    EXPECT_EQ(countOn(false), 0);
    api->MAPI_performUndoRedo(true);
    settle();
    // The switch set beforehand must survive the undo: the step brings back the earlier state, not
    // an all-off one.
    EXPECT_EQ(countOn(true), 1);
    EXPECT_EQ(fadeOn(elem::kInputFadeTime, 3), 1);

    page->setAll_Output->click();
    EXPECT_EQ(countOn(false), 27);
    page->clearAll_Output->click();
    EXPECT_EQ(countOn(false), 0);
    // Takes back the Clear All alone. The Set All before it is a separate step, so all 27 come
    // back on.
    api->MAPI_performUndoRedo(true);
    settle();
    EXPECT_EQ(countOn(false), 27);
}

// Set All when every switch is on already changes nothing and leaves no step.
TEST_F(FadeTimePageTest, SetAllThatChangesNothingLeavesNoStep) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    page->setAll_Input->click();
    settle();
    ASSERT_EQ(countOn(true), 64);
    auto& stores = dynamic_cast<ToralIMemAPI&>(*api).undoStores();
    // Read after the first Set All, whose own step is thereby included; only a step from the
    // second click can alter the count.
    const int steps = stores.undoCount();
    page->setAll_Input->click();
    settle();
    EXPECT_EQ(stores.undoCount(), steps);
}

TEST_F(FadeTimePageTest, OnlySwitchesThatChangeWrite) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    int writes = 0;
    // Counts the toggled signals of the output buttons, which are emitted only when a checked
    // state really changes.
    for (COnOffButton* b : page->sideButtons(false))
        QObject::connect(b, &QAbstractButton::toggled, [&writes](bool) { ++writes; });
    for (short c = 0; c < 5; ++c)
        set(elem::kMixFadeTime, pf::kFadeLevelOn, c, 1);
    settle();
    // The five values set above may have toggled their buttons while settling, so the count starts
    // again here. What is left to switch is 27 - 5 = 22.
    writes = 0;
    page->setAll_Output->click();
    EXPECT_EQ(writes, 22);
    page->setAll_Output->click();
    EXPECT_EQ(writes, 22);
}

TEST_F(FadeTimePageTest, TheFadeTimeShowsInSecondsAndAPressOnTheTextDoesNothing) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    // The value is held in tenths of a second: 600 shows as 60.0s, 5 as 0.5s.
    for (const auto& c : std::vector<std::pair<int, const char*>>{{600, "60.0s"}, {5, "0.5s"}, {0, "0.0s"}}) {
        set(elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster, 0, c.first);
        settle();
        EXPECT_EQ(page->tsFadeTime->valueText(), QString::fromLatin1(c.second)) << c.first;
        EXPECT_EQ(page->dialFadeTime->value(), c.first);
    }
    EXPECT_EQ(page->dialFadeTime->maximum(), 600);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Fails only if the press is delivered, accepted and leaves the text holding the focus, all
    // three at once.
    EXPECT_FALSE(QCoreApplication::sendEvent(page->tsFadeTime, &press) && press.isAccepted() &&
                 page->tsFadeTime->hasFocus());
    EXPECT_FALSE(K9Screenshot::save(window, QStringLiteral("scene_fade_time_tab")).isEmpty());
}

// The fade time box takes a typed time as the scene list's cell does.
TEST_F(FadeTimePageTest, TypedFadeTimesStoreTheNearestTenth) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    CTextSlider* text = page->tsFadeTime;
    // Each round starts from 333, shown as 33.3s, so that no result rests on the value the round
    // before left behind.
    for (const TypedFadeTime& c : kTypedFadeTimes) {
        SCOPED_TRACE(c.typed);
        set(elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster, 0, 333);
        settle();
        ui.boxes.clear();
        QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4));
        auto* box = text->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit::kFieldName));
        ASSERT_NE(box, nullptr);
        // The field may open with text in it; without clearing, the typed characters would be
        // added to that.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_EQ(get(elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster, 0), c.tenths);
        // Dividing by 10.0 keeps the tenth; whole-number division would turn 55 into 5.
        EXPECT_EQ(text->valueText(), QString::asprintf("%0.1fs", c.tenths / 10.0));
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// Typing a fade time: a number is taken, a text that is no number ("7,5") is refused with a word
// and Return or Escape always close the field; the readout shows the value in force.
TEST_F(FadeTimePageTest, TypedFadeTimesAreTakenOrRefusedAndReturnAndEscapeClose) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    CTextSlider* text = page->tsFadeTime;
    struct Case {
        const char* typed;
        Qt::Key key;
        int value;        // in force afterwards, tenths of a second
        const char* said; // the error box that says why nothing changed, or empty
    };
    const char* const outside = "The value typed lies outside 0.0s to 60.0s, so the value stays as it was.";
    // Every round starts at 55, so 55 in the value column means nothing was taken. "9" with Escape
    // would otherwise give 90. "60" is the upper limit and still accepted, "500ms" becomes 5
    // tenths, and "inf" is refused as out of range while "1e1" is refused as no number.
    const Case cases[] = {
        {"7,5", Qt::Key_Return, 55, "\"7,5\" is not a number"},
        {"7,5", Qt::Key_Escape, 55, ""},
        {"7.5", Qt::Key_Enter, 75, ""},
        {"9", Qt::Key_Escape, 55, ""},
        {"", Qt::Key_Return, 55, "Nothing was typed, so the value stays as it was."},
        {"60", Qt::Key_Return, 600, ""},
        {"500ms", Qt::Key_Return, 5, ""},
        {"99", Qt::Key_Return, 55, outside},
        {"9999", Qt::Key_Return, 55, outside},
        {"-3", Qt::Key_Return, 55, outside},
        {"inf", Qt::Key_Return, 55, outside},
        {"1e1", Qt::Key_Return, 55, "\"1e1\" is not a number"},
    };
    // The whole memory as a byte string, so that a stray write to any saved parameter shows, not
    // just one to the fade time.
    const auto memoryImage = [this] {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        api->MAPI_saveViaStream(stream);
        return bytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SCOPED_TRACE(c.key == Qt::Key_Escape ? "Escape" : "Return");
        set(elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster, 0, 55);
        settle();
        ui.boxes.clear();
        // Taken after the starting value has settled, so that a difference can come only from the
        // typing.
        const QByteArray before = memoryImage();
        QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4));
        auto* box = text->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit::kFieldName));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // The field must let every character through, commas and letters included; the refusal
        // comes on Return, not while typing.
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        QTest::keyClick(box, c.key);
        settle();
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(get(elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster, 0), c.value);
        EXPECT_EQ(text->valueText(), QString::asprintf("%0.1fs", c.value / 10.0));
        // An empty text means no box is expected. This has to be an assertion that stops the test,
        // as the lines below read the first box.
        ASSERT_EQ(ui.boxes.size(), *c.said ? 1u : 0u);
        if (*c.said) {
            EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
            EXPECT_TRUE(ui.boxes.front().text.contains(QString::fromLatin1(c.said)))
                << ui.boxes.front().text.toStdString();
        }
        // No accepted entry in the table equals 55, so this picks out exactly the refused and the
        // escaped ones.
        if (c.value == 55) {
            EXPECT_TRUE(memoryImage() == before) << "nothing taken, nothing changed";
        }
    }
}

// The same page on the 32-channel model. Only the tests written for this fixture run on it; those
// of its base are not repeated.
class FadeTime32Test : public FadeTimePageTest {
protected:
    void SetUp() override {
        // Goes to the base set-up directly, because the program has to be started here with its
        // own options.
        EditorsFixture::SetUp();
        SceneAddOn::registerInternal();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("SceneAddOn")};
        options.console = false;
        options.model = 0;
        start(options);
    }
};

TEST_F(FadeTime32Test, HiddenInputsAreStillSwitchedByTheBulkButtons) {
    FadeTimePage* page = openFadeTime();
    ASSERT_NE(page, nullptr);
    // Input numbers count from 1 here, so 33 is the first hidden one. isHidden tells of the switch
    // itself, whether or not the page around it is showing.
    EXPECT_TRUE(page->inputSwitch(33)->isHidden());
    EXPECT_TRUE(page->inputSwitch(48)->isHidden());
    EXPECT_FALSE(page->inputSwitch(32)->isHidden());
    page->setAll_Input->click();
    // Channel 40 is input 41, which lies among the hidden ones.
    EXPECT_EQ(fadeOn(elem::kInputFadeTime, 40), 1);
    page->clearAll_Input->click();
    // The count covers all 56 input channels and the 8 DCAs, so a hidden switch left on would show
    // here.
    EXPECT_EQ(countOn(true), 0);
}

} // namespace
} // namespace scenetest
