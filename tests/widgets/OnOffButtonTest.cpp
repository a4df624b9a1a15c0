/*
 * Drives COnOffButton with simulated clicks, direct process() calls and outside parameter changes,
 * and checks its state, its painted pixels and the writes recorded by the test API. The button()
 * helper hands a button a strip of flat-coloured frames, so a single pixel tells which frame was
 * drawn. bind() shows the window and assigns the channel; after a later set() the tests deliver
 * posted events before they look at the button. Buttons belong to their parent widget, and
 * privateData() exposes the record that buttons under one strip window may share.
 */
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "PixmapUtilities.h"
#include "TCacheServer.h"
#include "TParamInfo.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace widgettest;

namespace {

const QString kChannelOn = QStringLiteral("FEkInputOn/kChannelOn");
const QString kSurround = QStringLiteral("00kSceneSurroundMode/kSurroundMode");
// Size of one strip cell and also of the button, so a grabbed button shows one whole frame and its
// centre pixel (6, 4) identifies it.
constexpr int kW = 12, kH = 8;

// The hue encodes both indexes: frame 2 in column 0 gives 140, frame 1 in column 1 gives 95. For
// the four frames and two columns used here all hues differ, so a wrong cut cannot match by
// accident.
QRgb cellColour(int frame, int category) {
    return QColor::fromHsv((frame * 70 + category * 25) % 360, 255, 255).rgb();
}

// Frames stacked down, categories side by side, each cell one flat colour.
QPixmap switchStrip(int frames, int categories = 1) {
    // A new QPixmap has undefined content; the loops below paint every cell, so no pixel is left
    // to chance.
    QPixmap image(kW * categories, kH * frames);
    QPainter p(&image);
    for (int c = 0; c < categories; ++c)
        for (int f = 0; f < frames; ++f)
            p.fillRect(c * kW, f * kH, kW, kH, QColor(cellColour(f, c)));
    return image;
}

// A null image yields 0, which is fully transparent, while cellColour() is opaque. A missing image
// therefore fails a colour comparison instead of crashing in pixel().
QRgb colourOf(const QPixmap& image) {
    return image.isNull() ? 0 : image.toImage().pixel(kW / 2, kH / 2);
}

// A strip window: the widget that holds the shared records.

class OnOffButtonTest : public WidgetTest {
protected:
    // The frame count sets both the strip's height and the number of sub-images, so the button
    // cuts exactly one cell per frame. An empty address is not passed on, which leaves the button
    // without a parameter. The parent owns the result unless a test deletes it first.
    COnOffButton* button(const QString& address, int clip = 0, int frames = 4, QWidget* parent = nullptr,
                         const char* name = nullptr) {
        auto* b = new COnOffButton(parent ? parent : window.get(), name);
        b->setCombinedImage(switchStrip(frames));
        b->setnSubImages(frames);
        b->setBoolClipValue(clip);
        b->resize(kW, kH);
        if (!address.isEmpty())
            b->setNamedAddress(address);
        return b;
    }
    void bind(int channel = 3) { showAndBind(channel); }
    // Lists the values in the order they were recorded and leaves the log as it is, so later
    // checks still see earlier writes until the log is cleared.
    std::vector<int> writtenValues() {
        std::vector<int> values;
        for (const Write& w : api->writes())
            values.push_back(w.value);
        return values;
    }
    // A click, then the tracking time runs out (a press during it is not taken).
    static void click(COnOffButton* b) {
        // The timer is fired by hand rather than waited for. It does not exist when the press left
        // no lingering look, hence the null check.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(kW / 2, kH / 2));
        if (QTimer* delay = b->findChild<QTimer*>(QStringLiteral("clickDelay")))
            fire(delay);
    }
    // Grabbing runs the real painting code, so this checks what is drawn and not merely which
    // images are stored.
    static QRgb shown(COnOffButton* b) { return colourOf(b->grab()); }
};

TEST_F(OnOffButtonTest, PlainSwitchWritesOnAndOffAndInvertedTheReverse) {
    struct Case {
        bool inverted;
        int onWrite, offWrite;
    };
    // Each pass starts from the off-value of its polarity, 0 plain and 1 inverted, so the button
    // begins unchecked and the first click is the one that switches on.
    for (const Case& c : {Case{false, 1, 0}, Case{true, 0, 1}}) {
        set(elem::kInputOn, 0, 3, c.inverted ? 1 : 0);
        auto* b = button(kChannelOn);
        b->setInvertedLogic(c.inverted);
        bind();
        EXPECT_FALSE(b->isChecked());
        click(b);
        click(b);
        EXPECT_EQ(writtenValues(), (std::vector<int>{c.onWrite, c.offWrite})) << c.inverted;
        const auto writes = api->writes();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0].flags, api->MAPI_dirtyAllFlags(nullptr));
        EXPECT_EQ(writes[0].post, int(IMemAPI::ePostToConsole));
        // Inverted, the button shows checked while the parameter is anything but the on-value.
        set(elem::kInputOn, 0, 3, 0);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(b->isChecked(), c.inverted);
        // The two clicks had filled the log, so this relies on set() leaving it empty; what is
        // checked is that following an outside change adds no write.
        EXPECT_TRUE(api->writes().empty());
        // Otherwise this button would stay in the window and follow the same parameter during the
        // next pass.
        delete b;
    }
}

// setHasOffState() decides what a click on an already selected button does: with an off state it
// writes 0 and unchecks, without one it changes nothing and writes nothing.
TEST_F(OnOffButtonTest, SelectorIsOnExactlyAtItsValueAndCannotBeClickedOff) {
    for (const bool offState : {false, true}) {
        auto* b = button(kSurround, 3);
        b->setHasOffState(offState);
        set(elem::kSceneSurroundMode, 0, 0, 1);
        bind();
        // The clip value counts from one and the parameter from zero, so clip 3 means on-value 2.
        EXPECT_EQ(b->onValue(), 2);
        EXPECT_FALSE(b->isChecked());
        click(b);
        EXPECT_EQ(writtenValues(), std::vector<int>{2});
        EXPECT_TRUE(b->isChecked());
        api->clearWrites();
        // The value 3 matters most: a button that compared with "at least 2" would pass for 0 and
        // 1 but wrongly show checked here.
        for (int v : {0, 1, 3}) {
            set(elem::kSceneSurroundMode, 0, 0, v);
            QCoreApplication::sendPostedEvents();
            EXPECT_FALSE(b->isChecked()) << v;
        }
        set(elem::kSceneSurroundMode, 0, 0, 2);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(b->isChecked());
        click(b);
        if (offState) {
            EXPECT_FALSE(b->isChecked());
            EXPECT_EQ(writtenValues(), std::vector<int>{0});
        } else {
            EXPECT_TRUE(b->isChecked());
            EXPECT_TRUE(api->writes().empty());
        }
        delete b;
    }
}

// Press and release are sent separately instead of through click(), because the test has to look
// at the state between them.
TEST_F(OnOffButtonTest, PushTriggerSwitchesOnAtThePress) {
    auto* b = button(kChannelOn);
    b->setOnStateTrigger(COnOffButton::buttonPush);
    bind();
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(writtenValues(), std::vector<int>{1});
    // The state has already changed at the press, so there is no tracking look to show while the
    // mouse is down.
    EXPECT_FALSE(b->pressedLook());
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(b->isChecked());
    // The log is not cleared in between, so a single 1 proves that the release did not write a
    // second time.
    EXPECT_EQ(writtenValues(), std::vector<int>{1});
    // With no pressed look to prolong, the release creates no hold timer.
    EXPECT_EQ(b->findChild<QTimer*>(QStringLiteral("clickDelay")), nullptr);
    // Switching off still waits for the release.
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(b->isChecked());
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(writtenValues(), (std::vector<int>{1, 0}));
}

// The second argument of process() selects the action: 0 refreshes, 1 restores the default, 2
// pastes and 3 copies. Values from 4 up leave the button alone.
TEST_F(OnOffButtonTest, RefreshNeverWritesAndDefaultWritesOnlyOnAChange) {
    set(elem::kInputOn, 0, 3, 1);
    auto* b = button(kChannelOn);
    bind();
    EXPECT_TRUE(b->isChecked());
    b->process(nullptr, 0, 0);
    b->process(nullptr, 0, 1);
    EXPECT_TRUE(api->writes().empty());
    // The default of the channel switch is 0: the reset changes the state and writes it.
    b->process(nullptr, 1, 0);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(writtenValues(), std::vector<int>{0});
    api->clearWrites();
    // The button already stands at its default 0, so a repeated reset finds no change and must
    // stay silent.
    b->process(nullptr, 1, 0);
    EXPECT_TRUE(api->writes().empty());
    // The alternative default and anything above it do nothing.
    set(elem::kInputOn, 0, 3, 1);
    QCoreApplication::sendPostedEvents();
    b->process(nullptr, 4, 0);
    b->process(nullptr, 9, 0);
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(api->writes().empty());
}

TEST_F(OnOffButtonTest, CopyAndPasteOfTheSameParameterOnly) {
    set(elem::kInputOn, 0, 3, 1);
    auto* b = button(kChannelOn);
    bind();
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        // Writer and reader must use the same stream version, otherwise the record's layout could
        // differ between copy and paste.
        out.setVersion(TParamInfo::kStreamVersion);
        // process() takes a byte pointer, so the stream object itself is passed through a cast,
        // here and for the paste.
        b->process(reinterpret_cast<const quint8*>(&out), 3, 0);
    }
    // An exact size shows that copying appends one record and nothing else.
    EXPECT_EQ(block.size(), TParamInfo::kRecordBytes);
    set(elem::kInputOn, 0, 3, 0);
    QCoreApplication::sendPostedEvents();
    QDataStream in(block);
    in.setVersion(TParamInfo::kStreamVersion);
    b->process(reinterpret_cast<const quint8*>(&in), 2, 0);
    EXPECT_TRUE(b->isChecked());
    // The parameter was set back to 0 after the copy, so the written 1 can only come from the
    // pasted record.
    EXPECT_EQ(writtenValues(), std::vector<int>{1});
    // A paste without a stream keeps the value.
    api->clearWrites();
    b->process(nullptr, 2, 0);
    EXPECT_TRUE(api->writes().empty());
}

// With three frames, 0 is on, 1 is off and 2 is the tracking look, which lets the colours tell the
// pressed look from the state.
TEST_F(OnOffButtonTest, PressedLookStaysTheTrackingTimeAfterTheRelease) {
    auto* b = button(kChannelOn, 0, 3);
    bind();
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(b->pressedLook());
    EXPECT_EQ(shown(b), cellColour(2, 0));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(b->isChecked());
    // The state switches at the release, but the look stays until the single-shot timer ends it;
    // the two must be checked apart.
    EXPECT_TRUE(b->pressedLook());
    QTimer* delay = b->findChild<QTimer*>(QStringLiteral("clickDelay"));
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->interval(), COnOffButton::kTrackingHoldMs);
    EXPECT_TRUE(delay->isSingleShot());
    fire(delay);
    EXPECT_FALSE(b->pressedLook());
    // Frame 0 appears because the click left the button on; before the timer fired, frame 2
    // covered it.
    EXPECT_EQ(shown(b), cellColour(0, 0));
    // Without a tracking image the look ends with the release; the right button never presses.
    b->setUseTrackingImage(false);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(b->pressedLook());
    QTest::mousePress(b, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(b->pressedLook());
    QTest::mouseRelease(b, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    // A disabled look refuses the press.
    b->setDisabledUI(true);
    // The earlier clicks are still in the log and would hide whether the refused click wrote
    // anything.
    api->clearWrites();
    click(b);
    EXPECT_TRUE(api->writes().empty());
}

// Missing frames fall back to others: a single frame serves every look, and with two the tracking
// look reuses the on frame. With three frames and the disable flag, index 2 serves as both
// tracking and disabled image.
TEST_F(OnOffButtonTest, FramesAreCutByCountAndTheDisabledFrameDrawsOnlyWithItsFlag) {
    struct Case {
        int frames;
        bool hasDisable;
        int on, off, tracking, disabled; // frame indexes; -1 for the grey look
    };
    for (const Case& c : {Case{1, false, 0, 0, 0, 0}, Case{2, false, 0, 1, 0, 0}, Case{3, false, 0, 1, 2, 0},
                          Case{4, false, 0, 1, 2, 3}, Case{4, true, 0, 1, 2, 3}, Case{3, true, 0, 1, 2, 2}}) {
        auto* b = button(QString(), 0, c.frames);
        b->setHasDisableImage(c.hasDisable);
        // The images are read right after polish(), without the window having been shown.
        b->polish();
        const COnOffButton::COnOffButton_PD* d = b->privateData();
        EXPECT_EQ(colourOf(d->onImage), cellColour(c.on, 0)) << c.frames;
        EXPECT_EQ(colourOf(d->offImage), cellColour(c.off, 0)) << c.frames;
        EXPECT_EQ(colourOf(d->trackingImage), cellColour(c.tracking, 0)) << c.frames;
        EXPECT_EQ(colourOf(d->disabledImage), cellColour(c.disabled, 0)) << c.frames;
        b->setEnabled(false);
        const QRgb drawn = shown(b);
        if (c.hasDisable) {
            EXPECT_EQ(drawn, cellColour(c.disabled, 0)) << c.frames;
        } else {
            // The button has no parameter and is unchecked, so the grey look derives from the off
            // image. The cells are flat, so pixel (1, 1) equals the centre pixel that shown()
            // samples.
            const QImage grey = NS_Utilities::applyGreyTransformation(d->offImage);
            EXPECT_EQ(drawn, grey.pixel(1, 1)) << c.frames;
        }
        delete b;
    }
}

TEST_F(OnOffButtonTest, CategoriesChooseTheColumnAndUnknownOnesAreIgnored) {
    auto* b = new COnOffButton(window.get());
    // Built by hand because button() draws only a single column. In this strip the off image of
    // column 1 has hue 95 and that of column 0 has hue 70.
    b->setCombinedImage(switchStrip(3, 2));
    b->setnImageCategories(2);
    b->setnSubImages(3);
    b->polish();
    EXPECT_EQ(colourOf(b->privateData()->offImage), cellColour(1, 0));
    b->setCurrentImage(1);
    EXPECT_EQ(colourOf(b->privateData()->offImage), cellColour(1, 1));
    // One past the last column, a negative id and a distant one: the earlier choice of column 1
    // has to survive all three.
    for (int id : {2, -1, 7}) {
        b->setCurrentImage(id);
        EXPECT_EQ(b->currentImage(), 1);
        EXPECT_EQ(colourOf(b->privateData()->offImage), cellColour(1, 1));
    }
    // A strip without columns counts as one column; no frames cut nothing.
    b->setnImageCategories(0);
    EXPECT_EQ(b->nImageCategories(), 1);
    b->setnSubImages(0);
    // No expectation follows; reloading and painting just have to complete with zero frames and a
    // null pixmap.
    b->setCombinedImage(QPixmap());
    b->reloadImage(true);
    b->grab();
}

TEST_F(OnOffButtonTest, CacheServerSharesTheFirstRecordOfAKey) {
    // Sharing needs a strip window as parent, a widget name and a single image column. unnamed,
    // columns and outside each miss one of these.
    StripWindow strips;
    auto* first = button(QString(), 5, 4, &strips, "sel");
    first->setHasOffState(true);
    auto* second = button(QString(), 2, 3, &strips, "sel");
    auto* unnamed = button(QString(), 0, 4, &strips);
    auto* columns = button(QString(), 0, 4, &strips, "cols");
    columns->setnImageCategories(2);
    auto* outside = button(QString(), 0, 4, window.get(), "sel");
    // Records are joined at polish time, so the order matters: first is polished before second and
    // its settings become the shared ones.
    for (COnOffButton* b : {first, second, unnamed, columns, outside})
        b->polish();
    EXPECT_EQ(first->privateData(), second->privateData());
    EXPECT_TRUE(second->sharesRecord());
    EXPECT_EQ(first->privateData()->useCount, 2);
    // The second's own settings went with its record.
    EXPECT_EQ(second->boolClipValue(), 5);
    EXPECT_TRUE(second->hasOffState());
    // The qualified call is needed because a widget has a size() of its own.
    EXPECT_EQ(strips.TCacheServer::size(), 1);
    for (COnOffButton* b : {unnamed, columns, outside}) {
        EXPECT_FALSE(b->sharesRecord());
        EXPECT_TRUE(b->privateData()->key.isEmpty());
        // A private record is not counted, so 0 here means "not shared" rather than "unused".
        EXPECT_EQ(b->privateData()->useCount, 0);
    }
    // A shared record with two users is not cut again unless forced.
    const qint64 before = first->privateData()->onImage.cacheKey();
    second->reloadImage();
    EXPECT_EQ(first->privateData()->onImage.cacheKey(), before);
    second->reloadImage(true);
    EXPECT_NE(first->privateData()->onImage.cacheKey(), before);
    delete first; // the record lives on with the window
    EXPECT_EQ(second->boolClipValue(), 5);
}

TEST_F(OnOffButtonTest, SharedRecordLastsWhileAButtonUsesItAndANewWindowStartsAfresh) {
    auto* closing = new StripWindow;
    closing->setParent(window.get());
    auto* kept = button(QString(), 5, 4, closing, "sel");
    auto* other = button(QString(), 0, 4, closing, "sel");
    kept->polish();
    other->polish();
    ASSERT_EQ(kept->privateData(), other->privateData());
    // A button taken out of its window still uses the record after the window is gone.
    kept->setParent(nullptr);
    // Without a parent nothing else deletes the button, so the test takes ownership here.
    std::unique_ptr<COnOffButton> keptOwner(kept);
    delete closing;
    EXPECT_EQ(kept->boolClipValue(), 5);
    // Deleting the window deleted other as well, which brings the count from 2 down to 1.
    EXPECT_EQ(kept->privateData()->useCount, 1);
    keptOwner.reset();

    // A new window's button of the same name gets a record of its own, and works.
    auto* fresh = new StripWindow;
    fresh->setParent(window.get());
    auto* b = button(kChannelOn, 0, 4, fresh, "sel");
    b->polish();
    // A sole user still counts as sharing: the flag tells that the record is held under a key, not
    // that there is a second button.
    EXPECT_TRUE(b->sharesRecord());
    EXPECT_EQ(b->privateData()->useCount, 1);
    // 0 is this button's own setting; a 5 would mean that the closed window's record had been
    // picked up through the equal name.
    EXPECT_EQ(b->boolClipValue(), 0);
    set(elem::kInputOn, 0, 3, 0);
    bind();
    click(b);
    EXPECT_EQ(writtenValues(), (std::vector<int>{1}));
    delete fresh;
}

// Clips 1 to 3 give the buttons the values 0 to 2. A click sets the selector, and its valueChanged
// signal reaches all three buttons, which is how the formerly selected one goes off.
TEST_F(OnOffButtonTest, SelectionObjectReplacesMemoryWhenThereIsNoAddress) {
    // Held in a unique_ptr so that the test can destroy it while the buttons still refer to it.
    auto selector = std::make_unique<CSimpleNotifier>();
    selector->setValue(0);
    COnOffButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = button(QString(), i + 1);
        buttons[i]->setSelectionObject(selector.get());
        QObject::connect(selector.get(), &CSimpleNotifier::valueChanged, buttons[i],
                         &COnOffButton::setNonBoolValue);
    }
    window->show();
    selector->setValue(1);
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[1]->isChecked());
    click(buttons[1]); // selected: not a hit
    EXPECT_EQ(selector->getValue(), 1);
    QSignalSpy values(buttons[2], &COnOffButton::valueChanged);
    click(buttons[2]);
    EXPECT_EQ(selector->getValue(), 2);
    EXPECT_EQ(values.count(), 1);
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_TRUE(api->writes().empty());
    // A shown value never writes, even where it switches the state.
    buttons[0]->setNonBoolValue(0);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_EQ(selector->getValue(), 2);
    // A destroyed selection object counts as none: a toggle changes only the look.
    selector.reset();
    EXPECT_EQ(buttons[0]->selectionObject(), nullptr);
    buttons[1]->toggle();
    EXPECT_TRUE(buttons[1]->isChecked());
}

// A button that flashes with the shared blink state.
class BlinkingButton : public COnOffButton {
public:
    using COnOffButton::COnOffButton;
    bool blinkingMode() const override { return blinking; }
    bool blinking = true;
};

TEST_F(OnOffButtonTest, BlinkingButtonFollowsTheSharedBlinkState) {
    auto* b = new BlinkingButton(window.get());
    b->setCombinedImage(switchStrip(3));
    b->setnSubImages(3);
    b->resize(kW, kH);
    b->setNamedAddress(kChannelOn);
    bind();
    bool state = false;
    // The call does two jobs: it stores the current blink phase in state and returns the timer
    // that drives it.
    QTimer* timer = api->MAPI_blinkingTimer(&state, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 512);
    // The phase is toggled once between the passes, so both phases are covered whichever comes
    // first.
    for (int i = 0; i < 2; ++i) {
        api->MAPI_blinkingTimer(&state, nullptr);
        EXPECT_EQ(shown(b), cellColour(state ? 0 : 1, 0));
        b->setImagesSwapped(true);
        EXPECT_EQ(shown(b), cellColour(state ? 1 : 0, 0));
        b->setImagesSwapped(false);
        // Toggles the phase directly instead of waiting 512 ms for the timer.
        QMetaObject::invokeMethod(api->MAPI_qself(), "toggleBlinkOnOffState");
    }
    // The pressed look wins over the blink.
    b->setClicked(true);
    EXPECT_EQ(shown(b), cellColour(2, 0));
}

TEST_F(OnOffButtonTest, LosingTheWindowEndsAHeldAutoRepeatPress) {
    auto* b = button(kChannelOn);
    b->setAutoRepeat(true);
    bind();
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(b->privateData()->pressHeld);
    EXPECT_TRUE(b->isDown());
    QEvent activation(QEvent::ActivationChange);
    // The event is sent directly, with no release before it. An auto-repeating button goes on
    // repeating while it is down, so both the held flag and the down state must be cleared.
    QCoreApplication::sendEvent(b, &activation);
    EXPECT_FALSE(b->privateData()->pressHeld);
    EXPECT_FALSE(b->isDown());
}

// A quick second click while the first click's look lingers (the second click of a double-click,
// which comes as a double-click event) switches like any click; the look then lasts from its release.
TEST_F(OnOffButtonTest, AQuickSecondClickIsTakenWhileTheLookLingers) {
    auto* b = button(kChannelOn, 0, 3);
    bind();
    const QPoint at(kW / 2, kH / 2);
    const bool was = b->isChecked();
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(b->pressedLook());
    ASSERT_NE(b->findChild<QTimer*>(QStringLiteral("clickDelay")), nullptr);
    EXPECT_NE(b->isChecked(), was);
    // Built by hand because QTest::mouseDClick would send a complete first click again before the
    // double-click event.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(b, &second);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(b->isChecked(), was);
    // A timer dropped with deleteLater() remains a child until deferred deletions run; without
    // this step it could be counted as a second timer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QTimer*> lingers = b->findChildren<QTimer*>(QStringLiteral("clickDelay"));
    ASSERT_EQ(lingers.size(), 1);
    fire(lingers.first());
    EXPECT_FALSE(b->pressedLook());
}

} // namespace
