// The image switcher, the coloured tab widget and the tab dialog that opens its pages' editors.
#include "CDWTabBar.h"
#include "CDWTabWidget.h"
#include "CPixmapSwitcher.h"
#include "CTabDialog.h"
#include "FakeEditorServices.h"
#include "KGuidConversion.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace widgettest;

namespace {

// A plain strip for tests in which just the size of the image matters.
QPixmap tabStrip(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::darkGray);
    return p;
}

class SwitcherTest : public WidgetTest {};

TEST_F(SwitcherTest, SizeIsOneFrameOfOneCategory) {
    CPixmapSwitcher s(window.get());
    s.setCombinedImage(tabStrip(120, 60));
    s.setnSubImages(3);
    s.setnImageCategories(2);
    // Categories lie side by side and frames one below the other: 120 / 2 = 60 wide and 60 / 3 =
    // 20 high.
    EXPECT_EQ(s.size(), QSize(60, 20));
}

TEST_F(SwitcherTest, PressOnTheTabBandSelectsThatFrameOnce) {
    auto* s = new CPixmapSwitcher(window.get());
    s->setCombinedImage(tabStrip(120, 80));
    s->setnSubImages(4);
    s->setTabbed(true);
    // A QRect built from two points includes both, so the band is 100 wide and each of the four
    // tabs takes 25. The press at x 60 is 50 into the band and selects 50 / 25 = 2.
    s->setTabArea(QRect(QPoint(10, 0), QPoint(109, 19)));
    window->show();
    QSignalSpy changed(s, &CPixmapSwitcher::indexChanged);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    EXPECT_EQ(changed.count(), 1);
    // On the band's edge, or with tabs off, a press selects nothing.
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    s->setTabbed(false);
    // With tabs on, x 20 would select frame 0, so the unchanged count shows that the switch is
    // off.
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(s->getCurrentImageID(), 2);
}

TEST_F(SwitcherTest, SwitchingIgnoresTheCurrentAndOutOfRangeFramesAndToggleWraps) {
    CPixmapSwitcher s(window.get());
    s.setCombinedImage(tabStrip(20, 30));
    s.setnSubImages(3);
    QSignalSpy changed(&s, &CPixmapSwitcher::indexChanged);
    // Frame 0 is current from the start and 3 is one past the last frame, so both calls change
    // nothing.
    EXPECT_EQ(s.setCurrentImage(0), -1);
    EXPECT_EQ(s.setCurrentImage(3), -1);
    EXPECT_EQ(changed.count(), 0);
    // The result is -1 for a successful switch too, so it cannot tell success from refusal; the
    // signal count does that.
    EXPECT_EQ(s.setCurrentImage(2), -1);
    // From the last frame, 2, the toggle goes on to 0, which makes the second signal.
    s.toggleImage();
    EXPECT_EQ(s.getCurrentImageID(), 0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SwitcherTest, PaletteModeCarriesTheFrameAsBackground) {
    CPixmapSwitcher s(window.get());
    QPixmap frames(10, 20);
    frames.fill(Qt::red);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // pixmap is handed over. Frame 0 stays red and frame 1, rows 10 to 19, turns blue.
        QPainter p(&frames);
        p.fillRect(0, 10, 10, 10, Qt::blue);
    }
    s.setCombinedImage(frames);
    s.setnSubImages(2);
    s.setUsesPalleteBitmap(true);
    s.setCurrentImage(1);
    // The frame is looked up as the texture of the brush for the widget's background role, where
    // palette mode puts it.
    const QImage shown = s.palette().brush(QPalette::Active, s.backgroundRole()).texture().toImage();
    ASSERT_FALSE(shown.isNull());
    // Row 2 of the whole strip would be red, so blue proves that the texture holds frame 1 alone.
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::blue));
}

class TabWidgetTest : public WidgetTest {
protected:
    // The widget is 700 wide, which leaves room for five tabs of the default 130 and a strip of
    // ground after them.
    CDWTabWidget* tabs(const QString& titles) {
        auto* t = new CDWTabWidget(window.get());
        t->setGeometry(0, 0, 700, 200);
        t->setTitleString(titles);
        window->resize(800, 300);
        window->show();
        return t;
    }
};

TEST_F(TabWidgetTest, EmptyPartsGiveEmptyTabs) {
    CDWTabWidget* t = tabs(QStringLiteral("A;;B"));
    ASSERT_EQ(t->tabBar()->count(), 3);
    EXPECT_EQ(t->tabBar()->titles(), QStringList({"A", "", "B"}));
    t->setTitleString(QString());
    // An empty title string still counts as one empty part, so one tab remains rather than none.
    EXPECT_EQ(t->tabBar()->count(), 1);
}

TEST_F(TabWidgetTest, ChangingToTheCurrentTabEmitsNothing) {
    CDWTabWidget* t = tabs(QStringLiteral("A;B;C"));
    QSignalSpy before(t, &CDWTabWidget::aboutToShow), after(t, &CDWTabWidget::tabChanged);
    t->changeTab(2);
    // The second call asks for the tab already shown, so neither the signal before the change nor
    // the one after it may come again.
    t->changeTab(2);
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(t->tabId(), 2);
    EXPECT_EQ(t->tabBar()->currentIndex(), 2);
}

// The hit area is the tab as drawn: tab i spans i*w to i*w + w - 1.
TEST_F(TabWidgetTest, PressesHitTheTabDrawnThere) {
    CDWTabWidget* t = tabs(QStringLiteral("A;B;C;D;E"));
    const struct {
        int x, tab;
    } cases[] = {{129, 0}, {130, 1}, {259, 1}, {260, 2}, {3 * 130 + 5, 3}, {4 * 130 + 129, 4}, {0, 0}};
    for (const auto& c : cases) {
        QTest::mousePress(t->tabBar(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x, 10));
        EXPECT_EQ(t->tabId(), c.tab) << "x " << c.x;
    }
    // Beyond the last tab nothing changes.
    QTest::mousePress(t->tabBar(), Qt::LeftButton, Qt::NoModifier, QPoint(5 * 130 + 2, 10));
    EXPECT_EQ(t->tabId(), 0);
}

TEST_F(TabWidgetTest, AnchoringAndTheStackFollowTheMargins) {
    window->resize(400, 300);
    auto* t = new CDWTabWidget(window.get());
    t->move(20, 30);
    t->setAnchor(false);
    // The size follows from the position (20, 30) in the 400 by 300 window, less a margin of 10 at
    // the right and at the bottom: 370 by 260.
    EXPECT_EQ(t->size(), QSize(400 - 20 - 10, 300 - 30 - 10));
    auto* holder = new QWidget(t);
    // The stack sits one level down, inside holder, and must still be found and resized.
    auto* stack = new QStackedWidget(holder);
    stack->move(19, 42);
    t->setWidgetStackMarginRight(5);
    // 370 - 19 - 5 = 346 wide with the new right margin, and 260 - 42 - 10 = 208 high with the
    // bottom margin unchanged.
    EXPECT_EQ(stack->size(), QSize(t->width() - 19 - 5, t->height() - 42 - 10));
    EXPECT_EQ(t->tabBar()->size(), QSize(t->width() - 10, 20));
    // Without a page stack only the bar follows.
    auto* bare = new CDWTabWidget(window.get());
    auto* other = new QWidget(bare);
    other->resize(30, 30);
    // Qt holds back resize events for hidden widgets, so the window is shown before the resize
    // that the bar has to follow.
    window->show();
    bare->resize(300, 100);
    EXPECT_EQ(bare->tabBar()->size(), QSize(290, 20));
    EXPECT_EQ(other->size(), QSize(30, 30));
}

TEST_F(TabWidgetTest, BarOutsideATabWidgetPaintsTheDefaultColours) {
    // The parent is an ordinary widget, so there is no tab widget to take colours from.
    QWidget plain;
    plain.resize(300, 20);
    auto* bar = new CDWTabBar(&plain);
    bar->addDWTab(QStringLiteral("X"));
    bar->addDWTab(QStringLiteral("Y"));
    bar->setCurrentIndex(0);
    bar->resize(300, 20);
    const QImage image = bar->grab().toImage();
    // Two tabs of 130 end at x 259: 290 is ground beyond them, and 190 lies in the second tab,
    // which is not the current one.
    EXPECT_EQ(image.pixelColor(290, 2), CDWTabWidget::kDefaultTabBG);
    EXPECT_EQ(image.pixelColor(130 + 60, 12), CDWTabWidget::kDefaultDisabledTab);
}

// The rows and columns where a caption's ink lies: the bar drawn with and without its titles.
QRect captionInk(CDWTabWidget* t, const QStringList& titles, int tab) {
    // One separator fewer than there are titles gives the same number of tabs with empty captions:
    // three titles become ";;". The two pictures then differ in the text alone.
    t->setTitleString(QString(titles.size() - 1, QLatin1Char(';')));
    t->tabBar()->setCurrentIndex(0);
    const QImage bare = t->tabBar()->grab().toImage();
    t->setTitleString(titles.join(QLatin1Char(';')));
    // Both pictures need the same current tab, since a tab drawn as current in just one of them
    // would count as ink.
    t->tabBar()->setCurrentIndex(0);
    const QImage drawn = t->tabBar()->grab().toImage();
    // Starts null and grows by one pixel at a time, so a caption that draws nothing returns an
    // empty rectangle.
    QRect ink;
    const int w = t->tabWidth();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = tab * w; x < (tab + 1) * w && x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != bare.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// In any face the bar is given, each caption lies within its tab's fill, with a row of fill under
// it above the lines that close the tabs, and clear of the tab's outline.
TEST_F(TabWidgetTest, CaptionsStayInsideTheirTabs) {
    const QStringList titles = {"INPUT METER", "OUTPUT METER", "DIRECT OUT PATCH"};
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif"}) {
        CDWTabWidget* t = tabs(titles.join(QLatin1Char(';')));
        // Narrower than the default, which makes the fit tighter for the longest caption.
        t->setTabWidth(116);
        t->tabBar()->setFont(QFont(QString::fromLatin1(family)));
        // Ink is found by comparing pixels, so the caption colours must differ from the fills
        // behind them.
        t->setEnblFontColor(Qt::white);
        t->setDisablFontColor(QColor(102, 102, 102));
        for (int tab = 0; tab < titles.size(); ++tab) {
            const QRect ink = captionInk(t, titles, tab);
            const bool current = tab == 0;
            // The current tab is drawn taller: its fill begins at row 2, that of the others at row
            // 6.
            const int fillTop = current ? 2 : 6;
            ASSERT_FALSE(ink.isEmpty()) << family << " tab " << tab;
            EXPECT_GT(ink.top(), fillTop) << family << " tab " << tab;
            EXPECT_LE(ink.bottom(), CDWTabBar::kLineY - 1) << family << " tab " << tab;
            // With the limit below, tab 1, which spans columns 116 to 231, must keep its ink
            // within columns 121 to 228.
            EXPECT_GE(ink.left(), tab * 116 + 5) << family << " tab " << tab;
            EXPECT_LE(ink.right(), tab * 116 + 116 - 4) << family << " tab " << tab;
        }
        // Removed before the next face, or the window would gather one tab widget per family.
        delete t;
    }
}

// The tab widget's colours each reach their part: the strip's ground, the other tabs' fill and
// the current tab, which takes the page's colour so that it joins its page.
TEST_F(TabWidgetTest, EachColourFillsItsPart) {
    CDWTabWidget* t = tabs(QStringLiteral("A;B"));
    const QColor ground(102, 102, 102), others(0, 0, 0), page(20, 64, 112);
    t->setTabBGColour(ground);
    t->setDisablTabColor(others);
    QPalette pal = t->palette();
    // The page colour has no setter of its own here; it is the Window colour of the tab widget's
    // palette.
    pal.setColor(QPalette::Window, page);
    t->setPalette(pal);
    t->changeTab(0);
    const QImage bar = t->tabBar()->grab().toImage();
    // Two tabs of 130 end at x 259, so 280 lies on the ground. The other two points are in the
    // second tab and in the current one, each below the row where that tab's fill begins.
    EXPECT_EQ(bar.pixelColor(2 * 130 + 20, 2), ground);
    EXPECT_EQ(bar.pixelColor(130 + 10, 8), others);
    EXPECT_EQ(bar.pixelColor(10, 4), page);
    const QImage whole = t->grab().toImage();
    // The bar is 10 narrower than the widget, so this column lies right of it and shows that the
    // widget itself continues the ground there.
    EXPECT_EQ(whole.pixelColor(t->width() - 2, 5), ground);
    EXPECT_EQ(whole.pixelColor(t->width() / 2, t->height() / 2), page);
}

// The two ids must differ, because the tests count openings by id.
const K_GUID kMeterIn(0x11111111, 0x2222, 0x3333, 1, 2, 3, 4, 5, 6, 7, 8);
const K_GUID kMeterOut(0x44444444, 0x5555, 0x6666, 8, 7, 6, 5, 4, 3, 2, 1);

class TabDialogTest : public WidgetTest {
protected:
    // Pages are numbered in the order they are added, from 0. The dialog gets a pointer to
    // services, which belongs to the fixture and so outlives a dialog held by a test.
    std::unique_ptr<NSTabCommon::CTabDialog> dialog() {
        auto d = std::make_unique<NSTabCommon::CTabDialog>(2, &services, nullptr, "Meter");
        d->AddPage(kMeterIn, QStringLiteral("INPUT METER"));
        d->AddPage(kMeterOut, QStringLiteral("OUTPUT METER"));
        return d;
    }
    static void runEventLoop() {
        // Several rounds, because handling one posted event may post another that has to run as
        // well.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    FakeEditorServices services;
};

TEST_F(TabDialogTest, PagesGiveTheTitleStringAndTabs) {
    auto d = dialog();
    EXPECT_EQ(d->tabWidget()->titleString(), QStringLiteral("INPUT METER;OUTPUT METER"));
    EXPECT_EQ(d->tabWidget()->tabBar()->count(), 2);
    EXPECT_EQ(d->pageStack()->count(), 2);
    EXPECT_EQ(d->pageContainer(1)->objectName(), QStringLiteral("page1"));
}

TEST_F(TabDialogTest, ShowPageRunsFromTheEventLoopAndOpensTheEditorOnce) {
    auto d = dialog();
    // Clears what building the dialog has left pending, so that the switch asked for below is the
    // one observed.
    runEventLoop();
    const int before = services.count(toQUuid(kMeterOut));
    d->showPage(1);
    // The request has merely been queued: before the event loop runs, no page is made and no
    // editor is opened.
    EXPECT_FALSE(d->pageCreated(1));
    EXPECT_EQ(services.count(toQUuid(kMeterOut)), before);
    runEventLoop();
    EXPECT_TRUE(d->pageCreated(1));
    EXPECT_EQ(d->tabWidget()->tabId(), 1);
    ASSERT_EQ(services.count(toQUuid(kMeterOut)), 1);
    const auto it = std::find_if(services.opened.begin(), services.opened.end(),
                                 [](const auto& o) { return o.clsid == toQUuid(kMeterOut); });
    EXPECT_FALSE(it->wrap);
    // The editor's window is placed in the container of its own page.
    EXPECT_EQ(it->window->parentWidget(), d->pageContainer(1));
    // Going away and back shows the page again, but the editor it already holds is kept, so each
    // id is counted once.
    d->showPage(0);
    runEventLoop();
    d->showPage(1);
    runEventLoop();
    EXPECT_EQ(services.count(toQUuid(kMeterOut)), 1);
    EXPECT_EQ(services.count(toQUuid(kMeterIn)), 1);
}

TEST_F(TabDialogTest, AFailedOpenLeavesThePageEmptyAndTriesAgain) {
    auto d = dialog();
    services.refuse = true;
    // The argument -2 leads to page 1 at once, without the event loop, so the result can be
    // checked on the next line.
    d->showPage(-2);
    EXPECT_FALSE(d->pageCreated(1));
    // The tab changes even though the editor was refused; the page just does not count as created,
    // which is why asking again makes a new attempt.
    EXPECT_EQ(d->tabWidget()->tabId(), 1);
    services.refuse = false;
    d->showPage(-2);
    EXPECT_TRUE(d->pageCreated(1));
}

TEST_F(TabDialogTest, DeferredSwitchesToMissingPagesOrGoneDialogsDoNothing) {
    auto d = dialog();
    runEventLoop();
    const size_t opened = services.opened.size();
    // The dialog has pages 0 and 1, so this request finds nothing to show when it runs.
    d->showPage(5);
    runEventLoop();
    EXPECT_EQ(services.opened.size(), opened);
    d->showPage(1);
    // The dialog goes while its switch is still queued; the queued call must then not reach it.
    d.reset();
    runEventLoop();
    EXPECT_EQ(services.opened.size(), opened);
    // The action went with its deferred call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TabDialogTest, SavedTabIsRestoredOnAFreshDialog) {
    auto d = dialog();
    // Takes effect at once, so the tab to be saved is 1, which differs from the first tab.
    d->showPage(-2);
    QVariant state;
    EXPECT_EQ(d->saveTab(&state), 0);
    EXPECT_EQ(d->saveTab(nullptr), kE_FAIL);
    auto fresh = dialog();
    EXPECT_EQ(fresh->loadTab(&state), 0);
    EXPECT_EQ(fresh->tabWidget()->tabId(), 1);
    EXPECT_EQ(fresh->loadTab(nullptr), kE_FAIL);
    // A damaged saved state changes nothing.
    for (const QVariant& bad : {QVariant(7), QVariant(-1), QVariant(QStringLiteral("x"))}) {
        // Neither an index outside the two pages nor a text that is no number is accepted, and tab
        // 1 staying in place shows that nothing fell back to 0.
        EXPECT_EQ(fresh->loadTab(&bad), kE_FAIL);
        EXPECT_EQ(fresh->tabWidget()->tabId(), 1);
    }
}

// Switches asked for before any of them ran end on the latest, which stays: an earlier one still
// pending never undoes it, and a page the dialog does not have cancels nothing.
TEST_F(TabDialogTest, TheLatestPendingSwitchWinsAndStays) {
    auto d = dialog();
    runEventLoop();
    d->showPage(0);
    d->showPage(1);
    // More rounds than one switch needs, so that an earlier request running late would be caught
    // undoing the latest.
    for (int i = 0; i < 5; ++i) {
        runEventLoop();
        EXPECT_EQ(d->tabWidget()->tabId(), 1) << i;
    }
    d->showPage(0);
    const QVariant restored(1);
    // Restoring a saved tab counts as the latest request: it overrides the switch to page 0 that
    // is still pending.
    EXPECT_EQ(d->loadTab(&restored), 0);
    runEventLoop();
    EXPECT_EQ(d->tabWidget()->tabId(), 1);
    d->showPage(0);
    // Page 7 does not exist, so the pending switch to page 0 must survive this request and still
    // run.
    d->showPage(7);
    runEventLoop();
    EXPECT_EQ(d->tabWidget()->tabId(), 0);
}

} // namespace
