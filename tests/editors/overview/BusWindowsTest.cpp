// The MATRIX and DCA windows and their strips over the real memory interface and a simulated
// console: the add-ons' descriptions, the window-wide send source of the matrix strips, the
// strips' own logic, opening the selected channel, and the DCA strip's fader, mute and marks.
// One online scene serves every test of a suite; each test opens its own window.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLayerHandler.h"
#include "CMasterDCA.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "EditorsFixture.h"
#include "MasterDCAAddOn.h"
#include "MasterDCAIEditorExtensions.h"
#include "MatrixAddOn.h"
#include "MatrixIEditorExtensions.h"
#include "PixmapUtilities.h"
#include "QtTestApp.h"
#include "StateDisplayWidget.h"
#include "TGP_Information.h"
#include "WholeState.h"
#include "selectedChannelIEditorExtensions.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

using editorstest::waitUntil;

constexpr int kFail = kE_FAIL;
// The second half of the model name of a K9RX-48: "-48 ".
constexpr int k48Model = 0x2D343820;

// QPixmap has no equality operator, so pictures are turned into QImage, whose comparison looks at
// size and pixels.
QImage imageOf(const QString& path) {
    return NS_Utilities::loadPixmap(path).toImage();
}

// Both add-ons run through one table: describe the single window, refuse other ids, create
// windows, and hand out the extension that leads back to the add-on. The add-on is released at the
// end of the round, after its windows are gone.
TEST(BusAddOnTest, DescribeTheirOneWindowAndMakeItForAnySubId) {
    testApp();
    // What the description has to hold, plus a factory, so that a fresh add-on is made inside the
    // loop and released there.
    struct Case {
        const char* title;
        const char* clsid;
        const char* key;
        int order, flags, control;
        std::function<CAddOnBase*()> make;
    };
    const Case cases[] = {
        {"MATRIX", "{A10B8F09-8960-4E7F-998D-EC4BE8E35FC5}", "Ctrl+Alt+6", 306, 0x0101, 5,
         [] { return new MatrixAddOn; }},
        {"DCA", "{BA017FF8-2A53-42CA-B39C-E56EA927E017}", "Ctrl+Alt+8", 308, 0x0001, 7,
         [] { return new MasterDCAAddOn; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CAddOnBase* addOn = c.make();
        // Starts at a value that is neither success nor kFail, so a call that leaves the result
        // unwritten is noticed.
        int result = 7;
        EXPECT_EQ(addOn->GP_editorCount(&result), 1);
        EXPECT_EQ(result, 0);
        TGP_Information* info = addOn->GP_inforamtion(1, &result);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info->clsid, QUuid(QString::fromLatin1(c.clsid)));
        EXPECT_EQ(*info->title, QString::fromLatin1(c.title));
        EXPECT_EQ(info->shortcut->toString(), QString::fromLatin1(c.key));
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]") + QString::fromLatin1(c.title));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, c.order);
        EXPECT_EQ(info->flags, c.flags);
        EXPECT_STREQ(info->controlName, "OVERVIEW");
        EXPECT_EQ(info->controlExtra, c.control);
        EXPECT_EQ(info->controlIndex, 0);
        EXPECT_EQ(addOn->GP_releaseInformation(info), 0);
        // Descriptions are strict about the id: the single window is number 1, and its neighbours
        // 0 and 2 as well as a negative id give null and kFail.
        for (int subId : {0, 2, -1}) {
            EXPECT_EQ(addOn->GP_inforamtion(subId, &result), nullptr);
            EXPECT_EQ(result, kFail);
        }
        // Saved window states may name any sub-id: each gets the window, not yet bound.
        for (int subId : {1, 4}) {
            // The unique_ptr destroys the window at the end of this round, before the add-on that
            // made it is released below.
            std::unique_ptr<QWidget> window(addOn->GP_create(subId, &result));
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.title));
            EXPECT_NE(addOn->GP_extension(window.get(), &result), nullptr);
            IGenericEditorPluginInterface* module = nullptr;
            EXPECT_EQ(addOn->GP_extension(window.get(), nullptr)->EX_module(&module), 0);
            EXPECT_EQ(module, addOn);
            // The same call without a place to put the add-on must report failure instead of
            // writing through null.
            EXPECT_EQ(addOn->GP_extension(window.get(), nullptr)->EX_module(nullptr), kFail);
        }
        // A plain widget that did not come from GP_create has no extension to offer.
        QWidget other;
        EXPECT_EQ(addOn->GP_extension(&other, &result), nullptr);
        addOn->Release();
    }
}

// The program's MATRIX, DCA and selected-channel add-ons, online with a simulated console.
class BusScene : public editorstest::EditorsFixture {
public:
    // The scene is built by hand with new rather than run by gtest, so nobody else calls SetUp for
    // it. The destructor makes the matching TearDown call.
    BusScene() {
        SetUp();
        Options options;
        options.addOns << QStringLiteral("MatrixAddOn") << QStringLiteral("MasterDCAAddOn")
                       << QStringLiteral("selectedChannelAddOn");
        start(options);
        // A console with 48 input channels, in the console too, so that no late report of its
        // model takes it back: every send source is offered.
        console->setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, k48Model);
        goOnline();
        setModel(1);
    }
    ~BusScene() override { TearDown(); }
    // Needed for the class to be instantiated: gtest declares TestBody pure virtual. The scene
    // itself has nothing to run.
    void TestBody() override {}

    // Handling one event can post another, so the queue is run through ten times. Deferred
    // deletions are then sent explicitly, because processEvents does not deliver them while no
    // event loop is running; without that, widgets passed to deleteLater would live on into the
    // next steps.
    static void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A model reported late closes and reopens the windows: the one open after that.
    template <class Window> Window* openWindow(const QUuid& clsid) {
        // The QPointer turns null if the window is deleted while events settle, which tells a
        // surviving window from one that was closed by a late model report.
        QPointer<QWidget> first = open(clsid, 1);
        settle();
        if (first)
            return dynamic_cast<Window*>(first.data());
        // The cast gives null when the window is missing or of another class, so callers check the
        // pointer before using it.
        return dynamic_cast<Window*>(open(clsid, 1));
    }
    // Settling afterwards lets pending deletions finish, so that the next test does not meet
    // leftovers of these windows.
    void closeAll() {
        server->CS_closeEditor(nullptr);
        settle();
    }
    // With model 1 the send popup offers five sources, with model 0 four, without CH 33-48.
    // Windows react through events, hence the settle.
    void setModel(int model) {
        api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(model);
        settle();
    }

    using EditorsFixture::api;
    using EditorsFixture::console;
    using EditorsFixture::consoleHolds;
    using EditorsFixture::get;
    using EditorsFixture::set;
    using EditorsFixture::ui;
};

// Fixture for both window suites. The aliases below give two suite names, and gtest runs the suite
// set-up for each, so the matrix and DCA tests get a scene of their own. Within a suite console
// values, model and link setting carry over from test to test: a test that changes them must put
// them back or set what it relies on first.
class BusWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scene = new BusScene; }
    static void TearDownTestSuite() {
        delete scene;
        scene = nullptr;
    }
    // The scene outlives the test, its windows must not: the next test expects a freshly opened
    // one.
    void TearDown() override { scene->closeAll(); }

    MatrixIEditorExtensions* openMatrix() {
        return scene->openWindow<MatrixIEditorExtensions>(MatrixAddOn::classId());
    }
    MasterDCAIEditorExtensions* openDca() {
        return scene->openWindow<MasterDCAIEditorExtensions>(MasterDCAAddOn::classId());
    }

    static BusScene* scene;
};

BusScene* BusWindowTest::scene = nullptr;

using MatrixWindowTest = BusWindowTest;

// Checks the binding by position: strip k shows k + 1 and works on channel k, counted from zero.
TEST_F(MatrixWindowTest, EightStripsBoundToTheMatricesWithinItsSize) {
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MATRIX"));
    // Eight strips of 54 make 432, and a strip is 561 high; the window allows two pixels more each
    // way, 434 by 563.
    EXPECT_EQ(w->maximumSize(), QSize(434, 563));
    const QList<MatrixChannelStrip*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 8);
    for (int k = 0; k < strips.size(); ++k) {
        EXPECT_EQ(strips[k]->fader->channel, k);
        EXPECT_EQ(strips[k]->fader->element, elem::kMatrixFader);
        EXPECT_EQ(strips[k]->chIndex_Display->text(), QString::number(k + 1));
        // The stereo column follows the strip's matrix: stereo L, R and mono to matrix k + 1.
        ASSERT_EQ(strips[k]->Stereo->numChildren(), 3);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(strips[k]->Stereo->send(s)->channel, s);
            // A matrix takes three consecutive parameters, hence the step of 3: the strip at index
            // 2 expects kMatrix1Level + 6 on channels 0, 1 and 2.
            EXPECT_EQ(strips[k]->Stereo->send(s)->param, param::kStereoToMatrix::kMatrix1Level + 3 * k);
        }
    }
    EXPECT_EQ(strips.first()->wholeStrip->size(), QSize(54, 561));
    // Folding the stereo sends and the equaliser closes the strip up by their heights.
    int index = 4;
    EXPECT_EQ(w->layerName(index), QStringLiteral("Send Stereo"));
    // A set bit shows a layer, a cleared one folds it. Bits 4 and 5 cleared take 59 and 50 pixels
    // away, leaving 452.
    w->setBitMask(~((1u << 4) | (1u << 5)));
    EXPECT_EQ(w->stripGroup()->height(), 561 - 59 - 50);
    // The fader section is 220 high and stays at the bottom, so its top moves up to 452 - 220 =
    // 232.
    EXPECT_EQ(strips.first()->MatrixFader->y(), 561 - 59 - 50 - 220);
    // A second binding with the same memory interface changes nothing.
    EXPECT_EQ(w->EX_postInitialize(scene->api), 0);
    EXPECT_EQ(strips.first()->fader->channel, 0);
}

// The source belongs to the window, not to the strip: the choice is made on the strip at index 2
// and then looked for on all eight.
TEST_F(MatrixWindowTest, TheSendSourceChosenOnOneStripSwitchesEveryStrip) {
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    const QList<MatrixChannelStrip*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 8);
    EXPECT_EQ(strips.first()->CompositeAux->send(0)->element, elem::kMixToMatrix);
    // entry is both the popup row and the expected send state here, since with 48 channels no row
    // is left out. firstChannel is the channel of the topmost send; the others count up from it.
    struct Case {
        int entry;
        int children;
        short element;
        int firstChannel;
        const char* background;
    };
    // The window opens on the mixes, state 0, so that case comes last. In this order each
    // selection differs from the one before and really causes a switch.
    const Case cases[] = {
        {2, 16, elem::kInputToMatrix, 0x10, "bak_ch1_send_ch17_32"},
        {4, 8, elem::kInputToMatrix, 0x30, "bak_ch1_send_stin"},
        {3, 16, elem::kInputToMatrix, 0x20, "bak_ch1_send_ch33_48"},
        {1, 16, elem::kInputToMatrix, 0x00, "bak_ch1_send_ch1_16"},
        {0, 16, elem::kMixToMatrix, 0x00, "bak_ch1_send_mix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        strips[2]->sendStatePopup->setSelection(c.entry);
        EXPECT_EQ(w->sendState(), c.entry);
        const QImage background = imageOf(NSMatrixStrip::imagePath(c.background));
        for (int m = 0; m < strips.size(); ++m) {
            CCompositeAux* column = strips[m]->CompositeAux;
            ASSERT_EQ(column->numChildren(), c.children) << m;
            for (int k = 0; k < c.children; ++k) {
                EXPECT_EQ(column->send(k)->element, c.element);
                // Sends count upwards from the first channel: the eight STIN sends run from 0x30
                // to 0x37.
                EXPECT_EQ(column->send(k)->channel, c.firstChannel + k);
                // The parameter depends on the strip, not on the source: the strip at index 5
                // expects kMatrix1Level + 15. The mix case is held to the same constant, so both
                // elements must number their matrix levels alike.
                EXPECT_EQ(column->send(k)->param, param::kInputToMatrix::kMatrix1Level + 3 * m);
            }
            EXPECT_EQ(column->pixmap().toImage(), background);
            EXPECT_EQ(strips[m]->sendStatePopup->currentImage(), c.entry);
        }
    }
}

// Works with planted addresses. Three widgets outside the send column get a wrong address that
// lies dormant until they are bound again. If the source change rebound the whole strip, they
// would pick it up and their elements would change.
TEST_F(MatrixWindowTest, ASendSourceChangeRebindsOnlyTheSendColumns) {
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    MatrixChannelStrip* strip = w->stripList().at(1);
    // Addresses changed after binding take effect only at the next binding of their widget.
    strip->eqButton->setNamedAddress(QStringLiteral("FEkMatrixInsert/kInsertOn"));
    strip->fader->setNamedAddress(QStringLiteral("FEkMatrixOn/kChannelOn"));
    strip->Stereo->setNamedAddress(QStringLiteral("%1kMixToMatrix/#kMatrix1Level"));
    strip->sendStatePopup->setSelection(1);
    EXPECT_EQ(strip->CompositeAux->send(0)->element, elem::kInputToMatrix);
    EXPECT_EQ(strip->eqButton->element, elem::kMatrixEQ);
    EXPECT_EQ(strip->fader->element, elem::kMatrixFader);
    EXPECT_EQ(strip->Stereo->send(0)->element, elem::kStereoToMatrix);
}

// Shows the difference between popup row and send state. Without CH 33-48 the STIN entry moves up
// to row 3, yet its state stays 4, so code using the state need not know the model.
TEST_F(MatrixWindowTest, AConsoleWith32ChannelsOffersNoCh33To48AndStinStaysState4) {
    scene->setModel(0);
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    MatrixChannelStrip* strip = w->stripList().at(5);
    EXPECT_EQ(strip->sendStatePopup->items(),
              (QStringList{QStringLiteral("MIX"), QStringLiteral("CH 1-16"), QStringLiteral("CH17-32"),
                           QStringLiteral("STIN 1-4")}));
    strip->sendStatePopup->setSelection(3);
    EXPECT_EQ(w->sendState(), 4);
    EXPECT_EQ(strip->CompositeAux->numChildren(), 8);
    // The last of eight sends starting at 0x30: 0x30 + 7 = 0x37.
    EXPECT_EQ(strip->CompositeAux->send(7)->channel, 0x37);
    EXPECT_EQ(w->stripList().first()->sendStatePopup->currentImage(), 4);
    // Back to the mixes from another strip, then STIN again from the first: still a change.
    w->stripList().at(6)->sendStatePopup->setSelection(0);
    EXPECT_EQ(strip->CompositeAux->numChildren(), 16);
    strip->sendStatePopup->setSelection(3);
    EXPECT_EQ(w->sendState(), 4);
    scene->closeAll();
    // The scene is shared, so the 48-channel model is put back for the tests that follow.
    scene->setModel(1);
    MatrixIEditorExtensions* w48 = openMatrix();
    ASSERT_NE(w48, nullptr);
    EXPECT_EQ(w48->stripList().first()->sendStatePopup->items().size(), 5);
}

TEST_F(MatrixWindowTest, TheCapGreysWhileTheMatrixIsOffAndCueFollowsTheLink) {
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    MatrixChannelStrip* strip = w->stripList().at(3);
    const QImage grey = imageOf(QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png"));
    const QImage normal = imageOf(NSMatrixStrip::imagePath("fdr_knob"));
    // Guards the comparisons below: if both pictures failed to load they would be equal, and the
    // checks on the cap would prove nothing.
    ASSERT_NE(grey, normal);
    // The change comes from the console and reaches the strip asynchronously, so the cap is polled
    // for up to two seconds.
    scene->console->sendParamChange(elem::kMatrixOn, param::kMatrixOn::kChannelOn, 3, 0);
    EXPECT_TRUE(waitUntil([&] { return strip->fader->thumbImage().toImage() == grey; }, 2000));
    // The neighbour must follow its own on switch. Its expected cap is read from memory because
    // earlier tests may have left it either way.
    EXPECT_EQ(w->stripList().at(2)->fader->thumbImage().toImage(),
              scene->get(elem::kMatrixOn, 0, 2) ? normal : grey);
    scene->console->sendParamChange(elem::kMatrixOn, param::kMatrixOn::kChannelOn, 3, 1);
    EXPECT_TRUE(waitUntil([&] { return strip->fader->thumbImage().toImage() == normal; }, 2000));

    // isVisibleTo asks whether the button would show if the strip did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(strip->cueButton->isVisibleTo(strip));
    scene->api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(false);
    BusScene::settle();
    for (MatrixChannelStrip* s : w->stripList())
        EXPECT_FALSE(s->cueButton->isVisibleTo(s));
    // Also restores the link for the tests after this one.
    scene->api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
    BusScene::settle();
    for (MatrixChannelStrip* s : w->stripList())
        EXPECT_TRUE(s->cueButton->isVisibleTo(s));
}

TEST_F(MatrixWindowTest, ADoubleClickOpensTheSelectedChannelOnTheMatrix) {
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    // Collects the selected-channel windows among the application's widgets, either the locked
    // ones or the unlocked ones.
    const auto views = [](bool locked) {
        QList<selectedChannelIEditorExtensions*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* v = dynamic_cast<selectedChannelIEditorExtensions*>(widget))
                if (v->isLocked() == locked)
                    found.append(v);
        return found;
    };
    MatrixChannelStrip* strip = w->stripList().at(5);
    EXPECT_EQ(strip->chIndex_Display->text(), QStringLiteral("6"));
    const int mainViews = views(false).size();
    // The section reads the keys held at the double-click: Shift opens nothing.
    scene->ui.modifiers = Qt::ShiftModifier;
    QTest::mouseDClick(strip->EQ, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 30));
    EXPECT_TRUE(views(true).isEmpty());
    EXPECT_EQ(views(false).size(), mainViews);
    scene->ui.modifiers = Qt::ControlModifier;
    QTest::mouseDClick(strip->EQ, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 30));
    scene->ui.modifiers = Qt::NoModifier;
    // Control opens a locked view of its own. Its channel number is not the matrix index: the
    // strip at index 5 appears there as 77.
    ASSERT_EQ(views(true).size(), 1);
    EXPECT_EQ(views(true).first()->channel(), 77);
    // Dragging on the curve changes nothing: the strip's graph only shows the equaliser.
    const auto equaliser = [] {
        QList<int> values;
        for (int p = 0; p < param::kMatrixEQ::kCount; ++p)
            values.append(scene->get(elem::kMatrixEQ, short(p), 5));
        return values;
    };
    const QList<int> before = equaliser();
    QTest::mousePress(strip->eqCurve, Qt::LeftButton, Qt::NoModifier, QPoint(18, 15));
    QTest::mouseMove(strip->eqCurve, QPoint(30, 2));
    QTest::mouseRelease(strip->eqCurve, Qt::LeftButton, Qt::NoModifier, QPoint(30, 2));
    EXPECT_EQ(equaliser(), before);
    // Without a modifier the double-click goes to the unlocked view, which has to show the same
    // channel 77.
    QTest::mouseDClick(strip->chIndex_Display, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_GE(views(false).size(), 1);
    EXPECT_EQ(views(false).first()->property("channel").toInt(), 77);
}

TEST_F(MatrixWindowTest, ASavedFoldMaskComesBackAndTheSendSourceStartsWithTheMixes) {
    MatrixIEditorExtensions* w = openMatrix();
    ASSERT_NE(w, nullptr);
    w->stripList().first()->sendStatePopup->setSelection(2);
    // Folding layer 1 clears bit 1 of the full mask, so ~2u, or 0xFFFFFFFD, is what gets saved.
    w->foldLayer(1, true);
    QVariant saved;
    ASSERT_EQ(w->ppd_save(&saved), 0);
    EXPECT_EQ(saved.toUInt(), ~2u);
    EXPECT_EQ(w->ppd_save(nullptr), kFail);
    EXPECT_EQ(w->ppd_load(nullptr), kFail);
    w->close();
    BusScene::settle();
    MatrixIEditorExtensions* again = openMatrix();
    ASSERT_NE(again, nullptr);
    // The source was left at 2 in the first window. It is not part of the saved state, so the new
    // window begins at the mixes with nothing folded.
    EXPECT_EQ(again->sendState(), 0);
    EXPECT_EQ(again->stripList().first()->CompositeAux->numChildren(), 16);
    EXPECT_EQ(again->getBitMask(), 0xFFFFFFFFu);
    EXPECT_EQ(again->ppd_load(&saved), 0);
    EXPECT_EQ(again->getBitMask(), ~2u);
    // The restored mask really changes the layout: layer 1 is 40 high, leaving 521.
    EXPECT_EQ(again->stripGroup()->height(), 561 - 40);
    // A state that is no number leaves the layers as they are.
    const QVariant text(QStringLiteral("folded"));
    EXPECT_EQ(again->ppd_load(&text), 0);
    EXPECT_EQ(again->getBitMask(), ~2u);
    // Loaded on another thread, the mask applies later on the GUI thread.
    const QVariant hidden(0u);
    // Capturing by reference is fine because the thread is joined before again and hidden go out
    // of scope. No events run between the join and the next check, so the old mask must still
    // stand; settling then delivers the change.
    std::thread loader([&] { again->ppd_load(&hidden); });
    loader.join();
    EXPECT_EQ(again->getBitMask(), ~2u);
    BusScene::settle();
    EXPECT_EQ(again->getBitMask(), 0u);
    // With a mask of 0 the foldable layers are gone and just the 220 pixels of the fader section
    // remain.
    EXPECT_EQ(again->stripGroup()->height(), 220);
}

using DcaWindowTest = BusWindowTest;

// The DCA window shares the layer interface with the matrix window but has no layers: names are
// empty, the menu calls return false, and the mask stays full when saved.
TEST_F(DcaWindowTest, EightStripsWithoutLayersAndWithoutAMenu) {
    MasterDCAIEditorExtensions* w = openDca();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DCA"));
    EXPECT_EQ(w->maximumSize(), QSize(434, 205));
    EXPECT_GE(w->minimumWidth(), 100);
    const QList<CMasterDCA*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 8);
    for (int k = 0; k < strips.size(); ++k) {
        EXPECT_EQ(strips[k]->fadFader->channel, k);
        EXPECT_EQ(strips[k]->dcaIndex(), k);
        EXPECT_EQ(strips[k]->hotTitle->text(), QString::number(k + 1));
    }
    int index = 0;
    EXPECT_TRUE(w->layerName(index).isEmpty());
    QMenu menu;
    EXPECT_FALSE(w->layerHandler()->populateLayerMenu(&menu, w));
    EXPECT_FALSE(w->layerHandler()->executeLayerMenu(w, QPoint(10, 10)));
    EXPECT_EQ(w->getBitMask(), 0xFFFFFFFFu);
    QVariant saved;
    EXPECT_EQ(w->ppd_save(&saved), 0);
    EXPECT_EQ(saved.toUInt(), 0xFFFFFFFFu);
}

TEST_F(DcaWindowTest, TheNominalDotLightsOnlyAtTheNominalLevel) {
    MasterDCAIEditorExtensions* w = openDca();
    ASSERT_NE(w, nullptr);
    CMasterDCA* strip = w->stripList().at(1);
    // The levels step onto 823, one below, one above, back again and down to zero. Each differs
    // from the one before, so the dot has to switch off and on again, and a near miss must not
    // light it.
    for (const auto& level : {std::make_pair(823, 1), std::make_pair(822, 0), std::make_pair(824, 0),
                              std::make_pair(823, 1), std::make_pair(0, 0)}) {
        SCOPED_TRACE(level.first);
        scene->console->sendParamChange(elem::kDCAFader, param::kDCAFader::kFader, 1, level.first);
        // The fader and the dot are bound apart: each hears of the level on its own.
        EXPECT_TRUE(editorstest::settlesTo(
            {{"fader", [&] { return strip->fadFader->value(); }, level.first},
             {"nominal dot", [&] { return strip->NominalDisplay->pixmapId(strip->NominalDisplay->value()); },
              level.second}}));
    }
}

// The button works the opposite way round to the parameter: mute 1 leaves ON unlit, and pressing
// ON sends mute 0 to the console.
TEST_F(DcaWindowTest, AMutedDcaGreysItsCapAndOnSendsTheUnmute) {
    MasterDCAIEditorExtensions* w = openDca();
    ASSERT_NE(w, nullptr);
    CMasterDCA* strip = w->stripList().at(4);
    const QImage grey = imageOf(QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png"));
    const QImage normal = imageOf(NSDCAStrip::imagePath("fdr_knob"));
    scene->console->sendParamChange(elem::kDCAMute, param::kDCAMute::kDCAMuteOn, 4, 1);
    ASSERT_TRUE(editorstest::settlesTo(
        {{"grey cap", [&] { return strip->fadFader->thumbImage().toImage() == grey; }, true},
         {"ON lit", [&] { return strip->onofOn->isChecked(); }, false}}));
    // The mute belongs to the strip at index 4 alone; its neighbour keeps the normal cap.
    EXPECT_EQ(w->stripList().at(3)->fadFader->thumbImage().toImage(), normal);
    QTest::mouseClick(strip->onofOn, Qt::LeftButton);
    BusScene::settle();
    // Looks at the console's own value, which proves that the click was sent out and not merely
    // shown in the window.
    EXPECT_TRUE(scene->consoleHolds(elem::kDCAMute, param::kDCAMute::kDCAMuteOn, 4, 0));
    EXPECT_TRUE(strip->onofOn->isChecked());
    EXPECT_TRUE(waitUntil([&] { return strip->fadFader->thumbImage().toImage() == normal; }, 2000));
}

TEST_F(DcaWindowTest, RecallSafeOfDcaOrDcaAllMarksOnlyItsStrip) {
    // Both flags are cleared for the eight DCAs before the window opens, since the shared scene
    // may hold marks from elsewhere.
    for (int k = 0; k < 8; ++k) {
        scene->set(elem::kSetupRecallSafeDCA, 0, short(k), 0);
        scene->set(elem::kSetupRecallSafeDCAAll, 0, short(k), 0);
    }
    MasterDCAIEditorExtensions* w = openDca();
    ASSERT_NE(w, nullptr);
    // Lists the marked strips by DCA number, so one comparison covers the expected marks and the
    // absence of others.
    const auto marked = [w] {
        QList<int> on;
        for (CMasterDCA* strip : w->stripList())
            if (strip->RecallSafePixmap->value() != 0)
                on.append(strip->dcaIndex());
        return on;
    };
    EXPECT_TRUE(marked().isEmpty());
    // Despite its name this element is kept per DCA: set on index 2, it marks that strip and no
    // other. Either flag is enough for a mark.
    scene->console->sendParamChange(elem::kSetupRecallSafeDCAAll, 0, 2, 1);
    EXPECT_TRUE(waitUntil([&] { return marked() == QList<int>{2}; }, 2000));
    scene->console->sendParamChange(elem::kSetupRecallSafeDCA, 0, 6, 1);
    EXPECT_TRUE(waitUntil([&] { return marked() == (QList<int>{2, 6}); }, 2000));
    scene->console->sendParamChange(elem::kSetupRecallSafeDCAAll, 0, 2, 0);
    scene->console->sendParamChange(elem::kSetupRecallSafeDCA, 0, 6, 0);
    EXPECT_TRUE(waitUntil([&] { return marked().isEmpty(); }, 2000));
    // A strip not yet numbered keeps its mark.
    CMasterDCA loose(nullptr, nullptr, Qt::WindowFlags());
    loose.RecallSafePixmap->setValue(1);
    loose.handle_safeRecallLogic(0);
    EXPECT_EQ(loose.RecallSafePixmap->value(), 1);
}

// Without the link the DCA strips hide their cue buttons, as the matrix strips do; switching it on
// again brings them back and restores the shared scene.
TEST_F(DcaWindowTest, CueFollowsTheSelectionLink) {
    MasterDCAIEditorExtensions* w = openDca();
    ASSERT_NE(w, nullptr);
    scene->api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(false);
    BusScene::settle();
    for (CMasterDCA* s : w->stripList())
        EXPECT_FALSE(s->onofCue->isVisibleTo(s));
    scene->api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
    BusScene::settle();
    for (CMasterDCA* s : w->stripList())
        EXPECT_TRUE(s->onofCue->isVisibleTo(s));
}

} // namespace
