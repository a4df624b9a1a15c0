// The HALO-7 editors made by their add-on and bound to an effect unit: the panel opened by the
// post-initialisation and slid by its button (the test drives each 20 ms step), automatic zoom, the
// reverb-time field refreshed by a room-size change, and the strips two editors share.
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "CReverbGraph.h"
#include "CSimpleNotifier.h"
#include "CTextSlider.h"
#include "ReverbFixture.h"
#include "ReverbStripCache.h"

#include "CFader.h"

#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace reverbtest;

namespace {

class ReverbBoundTest : public ReverbFixture {
protected:
    // Runs the cover's steps until its slide ends, each 2 pixels on; the panel stays hidden until
    // the last one. Answers the steps taken.
    static int slideToTheEnd(ReverbEffectForm* w) {
        CAnimMenu* cover = w->form().panelCover;
        const int direction = cover->state() == CAnimMenu::kOpening ? 2 : -2;
        int ticks = 0;
        while (cover->animationTimer()->isActive() && ticks < 100) {
            EXPECT_FALSE(w->form().parameterPanel->isVisible()) << "tick " << ticks;
            const int before = cover->position();
            cover->animProc();
            EXPECT_EQ(cover->position(), before + direction);
            ++ticks;
        }
        return ticks;
    }
    // A press the test drives alone: no events run, so the cover's own timer never steps it.
    static void pressOnly(COnOffButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        b->clickDelayDone();
    }
};

TEST_F(ReverbBoundTest, ThePanelIsOpenOnceInitialisedAndEachEditorIsBound) {
    startBare();
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.objectName);
        ReverbEffectForm* w = reverbEditor(k);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(k.objectName));
        EXPECT_EQ(w->form().panelCover->state(), CAnimMenu::kOpen);
        EXPECT_EQ(w->menuStatus(), 1);
        EXPECT_TRUE(w->form().parameterPanel->isVisible());
        EXPECT_EQ(w->form().panelLabel->getCurrentImageID(), 1);
        ASSERT_TRUE(w->roomSizeNotifier());
        EXPECT_EQ(w->roomSizeNotifier()->parent(), w);
        EXPECT_EQ(w->roomSizeNotifier()->channel, kReverbUnit);
        for (CTextSlider* f : w->form().fields)
            EXPECT_EQ(f->channel, kReverbUnit);
        // A second post-initialisation with the same interface adds nothing.
        auto* x = dynamic_cast<IEditorExtensions*>(w);
        ASSERT_TRUE(x);
        x->EX_postInitialize(api);
        EXPECT_EQ(w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
    }
}

TEST_F(ReverbBoundTest, ThePanelButtonSlidesTheCoverInTwentyMillisecondSteps) {
    startBare();
    ReverbEffectForm* w = reverbEditor(kKinds[0]);
    ASSERT_TRUE(w);
    const Ui_ReverbForm& u = w->form();
    CAnimMenu* cover = u.panelCover;

    // Closing hides the fields at once and slides the cover shut.
    const bool buttonFrame = u.panelButton->isChecked();
    pressOnly(u.panelButton);
    EXPECT_NE(u.panelButton->isChecked(), buttonFrame);
    EXPECT_EQ(cover->state(), CAnimMenu::kClosing);
    EXPECT_FALSE(u.parameterPanel->isVisible());
    EXPECT_EQ(u.panelLabel->getCurrentImageID(), 1);
    ASSERT_TRUE(cover->animationTimer());
    EXPECT_EQ(cover->animationTimer()->interval(), 20);
    EXPECT_EQ(slideToTheEnd(w), 46);
    EXPECT_EQ(cover->state(), CAnimMenu::kClosed);
    EXPECT_EQ(u.panelLabel->getCurrentImageID(), 0);
    EXPECT_EQ(w->menuStatus(), 0);

    // Opening: a press mid-slide only restarts the timer; the fields show once fully open.
    pressOnly(u.panelButton);
    EXPECT_EQ(cover->state(), CAnimMenu::kOpening);
    EXPECT_EQ(u.panelLabel->getCurrentImageID(), 1);
    for (int i = 0; i < 20; ++i)
        cover->animProc();
    const int halfway = cover->position();
    EXPECT_EQ(halfway, 40);
    pressOnly(u.panelButton);
    EXPECT_EQ(cover->state(), CAnimMenu::kOpening);
    EXPECT_EQ(cover->position(), halfway);
    EXPECT_TRUE(cover->animationTimer()->isActive());
    EXPECT_FALSE(u.parameterPanel->isVisible());
    slideToTheEnd(w);
    EXPECT_EQ(cover->state(), CAnimMenu::kOpen);
    EXPECT_TRUE(u.parameterPanel->isVisible());
    EXPECT_EQ(w->menuStatus(), 1);
}

TEST_F(ReverbBoundTest, AutoZoomMovesMenuAndGridToTheGraphsChoice) {
    startBare();
    ReverbEffectForm* w = reverbEditor(kKinds[0]);
    ASSERT_TRUE(w);
    const Ui_ReverbForm& u = w->form();
    auto agree = [&] {
        EXPECT_EQ(u.zoomMenu->currentItem(), u.graph->zoom());
        EXPECT_EQ(u.graphFrame->getCurrentImageID(), u.graph->zoom());
    };
    setParam(1, 40);
    setParam(6, 10);
    press(u.autoZoomButton);
    ASSERT_TRUE(u.graph->autoZoom());

    // Reverb time and room size, each to its ends: the graph chooses, menu and grid follow.
    struct Change {
        int parameter;
        int value;
    };
    std::vector<int> chosen;
    for (const Change c : {Change{1, 83}, Change{1, 0}, Change{1, 40}, Change{6, 29}, Change{6, 0}}) {
        SCOPED_TRACE(c.parameter * 100 + c.value);
        setParam(c.parameter, c.value);
        agree();
        chosen.push_back(u.graph->zoom());
    }
    EXPECT_GT(chosen[0], 4);         // the longest reverb needs a longer span than the hall's first
    EXPECT_LT(chosen[1], 4);         // the shortest a shorter one
    EXPECT_GT(chosen[3], chosen[4]); // a larger room, a longer reverb

    // Off: the zoom stays where it is while it shows the reverb; one beyond it widens the zoom, and
    // menu and grid follow.
    press(u.autoZoomButton);
    ASSERT_FALSE(u.graph->autoZoom());
    const int kept = u.zoomMenu->currentItem();
    setParam(1, 0);
    EXPECT_EQ(u.zoomMenu->currentItem(), kept);
    EXPECT_EQ(u.graphFrame->getCurrentImageID(), kept);
    setParam(1, 83);
    EXPECT_GT(u.graph->zoom(), kept);
    agree();
    setParam(1, 0);
    EXPECT_EQ(u.graph->zoom(), kept) << "back to the chosen zoom once the reverb fits it";
    agree();
}

// The zoom readout names the span the graph draws: on open with the type's preset, after each zoom
// button, and in the editor a type change opens.
TEST_F(ReverbBoundTest, TheZoomReadoutNamesTheSpanTheGraphDraws) {
    startBare();
    const QStringList names = QString::fromLatin1(NS_Reverb::kZoomItems).split(QLatin1Char(';'));
    const auto spanOf = [](const QString& name) {
        return name.endsWith(QLatin1String("ms")) ? name.chopped(2).toFloat()
                                                  : name.chopped(1).toFloat() * 1000;
    };
    const auto readoutNamesTheSpan = [&](ReverbEffectForm* w, const char* when) {
        SCOPED_TRACE(when);
        const Ui_ReverbForm& u = w->form();
        const int shown = u.zoomMenu->currentItem();
        ASSERT_GE(shown, 0);
        ASSERT_LT(shown, names.size());
        EXPECT_FLOAT_EQ(spanOf(names.at(shown)), u.graph->span()) << names.at(shown).toStdString();
        EXPECT_EQ(u.graphFrame->getCurrentImageID(), shown);
    };
    // Each kind opened afresh, then after a change from the kind before it.
    for (int round = 0; round < 2; ++round) {
        for (const KindCase& k : kKinds) {
            SCOPED_TRACE(k.objectName);
            SCOPED_TRACE(round);
            owned.clear();
            settleEvents();
            ReverbEffectForm* w = reverbEditor(k);
            ASSERT_TRUE(w);
            readoutNamesTheSpan(w, "opened");
            press(w->form().zoomInButton);
            readoutNamesTheSpan(w, "-");
            press(w->form().zoomOutButton);
            readoutNamesTheSpan(w, "+");
        }
    }
}

TEST_F(ReverbBoundTest, ARoomSizeChangeRefreshesTheReverbTimeField) {
    startBare();
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.objectName);
        ReverbEffectForm* w = reverbEditor(k);
        ASSERT_TRUE(w);
        CTextSlider* time = w->form().fields[0];
        setParam(1, 60);
        setParam(6, 0);
        const QString small = time->valueText();
        const int value = time->value();
        setParam(6, 29);
        // The reverb time is unchanged, its text is not: the field read it anew.
        EXPECT_EQ(time->value(), value);
        EXPECT_NE(time->valueText(), small);
        EXPECT_EQ(param(1), 60);
        owned.clear();
    }
}

TEST_F(ReverbBoundTest, AFieldEditWritesItsParameter) {
    startBare();
    ReverbEffectForm* w = reverbEditor(kKinds[2]);
    ASSERT_TRUE(w);
    for (int n : {1, 5, 10}) {
        CTextSlider* f = w->form().fields[size_t(n - 1)];
        setParam(n, f->minimum());
        f->setFocus();
        QTest::keyClick(f, Qt::Key_Up);
        settleEvents();
        EXPECT_EQ(param(n), f->minimum() + f->singleStep()) << n;
    }
}

// The mix fader of every editor takes a drag and the wheel: right and wheel up raise the mix.
TEST_F(ReverbBoundTest, TheMixFaderTakesDragAndWheelUpForUp) {
    startBare();
    for (const KindCase& k : kKinds) {
        ReverbEffectForm* w = reverbEditor(k);
        ASSERT_TRUE(w) << k.objectName;
        CFader* fader = w->form().mixFader;
        const short mix = param::kEffect::kEffectMix;
        set(elem::kEffect, mix, kReverbUnit, 0);
        settleEvents();
        const QPoint centre(fader->width() / 2, fader->height() / 2);
        QWheelEvent up(QPointF(centre), QPointF(fader->mapToGlobal(centre)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(fader, &up);
        settleEvents();
        const int wheeled = get(elem::kEffect, mix, kReverbUnit);
        EXPECT_GT(wheeled, 0) << k.objectName;
        const QPoint thumb(fader->sliderRect().center());
        QTest::mousePress(fader, Qt::LeftButton, Qt::NoModifier, thumb);
        QMouseEvent move(QEvent::MouseMove, thumb + QPoint(40, 0), fader->mapToGlobal(thumb + QPoint(40, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fader, &move);
        QTest::mouseRelease(fader, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(40, 0));
        settleEvents();
        EXPECT_GT(get(elem::kEffect, mix, kReverbUnit), wheeled) << k.objectName;
        owned.clear();
    }
}

TEST_F(ReverbBoundTest, TwoEditorsShareEachStrip) {
    startBare();
    ReverbEffectForm* first = reverbEditor(kKinds[0]);
    ReverbEffectForm* second = reverbEditor(KindCase{NS_Reverb::Kind::Hall, "HALO-7 HALL", kHallCode, 2});
    ReverbEffectForm* plate = reverbEditor(kKinds[2]);
    ASSERT_TRUE(first && second && plate);
    ASSERT_NE(first, second);
    const qint64 grid = first->form().graphFrame->combinedImage().cacheKey();
    EXPECT_EQ(second->form().graphFrame->combinedImage().cacheKey(), grid);
    EXPECT_EQ(plate->form().graphFrame->combinedImage().cacheKey(), grid);
    EXPECT_EQ(second->form().zoomMenu->combinedImage().cacheKey(),
              first->form().zoomMenu->combinedImage().cacheKey());
    EXPECT_EQ(second->form().panelCover->closeImage().cacheKey(),
              first->form().panelCover->closeImage().cacheKey());
    EXPECT_EQ(second->form().meterL->combinedImage().cacheKey(),
              plate->form().meterR->combinedImage().cacheKey());
    // Once no editor holds them, the strips go.
    std::weak_ptr<const QPixmap> held = NS_Reverb::sharedStrip(NS_Reverb::kGridImage);
    owned.clear();
    EXPECT_TRUE(held.expired());
}

} // namespace
