// The animation label, the sliding panel, the rounded frame, the see-through label and the
// grid-header cursor label.
#include "CAnimMenu.h"
#include "CCursorLabel.h"
#include "CFrame.h"
#include "CMovieWidget.h"
#include "CTransLabel.h"
#include "WidgetTestSupport.h"

#include <QMovie>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace widgettest;

namespace {

// Tests five small widgets by reading their state and comparing the pixels they paint. MovieTest
// adds a factory for animation labels, and AnimMenuTest holds a menu whose timer steps are called
// by hand, so no test waits for an animation to play. Painted results are judged against a canvas
// filled with a colour the widget doesn't use, against a plain Qt widget, or against a picture
// taken earlier.
class MovieTest : public WidgetTest {
protected:
    CMovieWidget* movie() { return new CMovieWidget(window.get()); }
};

TEST_F(MovieTest, NothingIsBuiltWithoutAPrefixAndOnlyOnceWithIt) {
    CMovieWidget* m = movie();
    m->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"));
    EXPECT_EQ(m->movieCount(), 0);
    m->setCurrentMovie(0);
    EXPECT_EQ(m->movie(), nullptr);
    m->setPathPrefix(QStringLiteral(":/img/"));
    ASSERT_EQ(m->movieCount(), 2);
    QMovie* first = m->movieAt(0);
    EXPECT_EQ(m->movie(), first);
    EXPECT_EQ(first->state(), QMovie::Running);
    // The same names and prefix again rebuild nothing.
    m->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"));
    m->setPathPrefix(QStringLiteral(":/img/"));
    EXPECT_EQ(m->movieAt(0), first);
}

TEST_F(MovieTest, FreshAnimationsPlayFastUntilTheSpeedIsSet) {
    CMovieWidget* m = movie();
    m->setPathPrefix(QStringLiteral(":/img/"));
    m->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"));
    m->toggleMovie(true);
    ASSERT_EQ(m->currentMovie(), 1);
    EXPECT_TRUE(m->movieAt(1)->isValid());
    EXPECT_EQ(m->movieAt(1)->speed(), CMovieWidget::kCreationSpeed);
    EXPECT_GT(m->movieAt(1)->frameCount(), 1);
    m->playBackSpeed(false);
    // Index 1 is the current one, so speed 50 on index 0 shows that the setting also reaches an
    // animation that isn't on show. QMovie speeds are percentages.
    EXPECT_EQ(m->movieAt(0)->speed(), 50);
    m->playBackSpeed(true);
    EXPECT_EQ(m->movieAt(1)->speed(), 100);
}

TEST_F(MovieTest, UnreadableOrMissingChoicesShowNothingNew) {
    CMovieWidget* m = movie();
    m->setPathPrefix(QStringLiteral(":/img/"));
    m->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;no_such.gif"));
    m->setCurrentMovie(0);
    QMovie* shown = m->movie();
    ASSERT_NE(shown, nullptr);
    // Index 1 names a file that can't be read; 5 and -1 lie outside the list. In each case the
    // animation on show stays.
    for (int index : {1, 5, -1}) {
        m->setCurrentMovie(index);
        EXPECT_EQ(m->movie(), shown) << index;
    }
    EXPECT_EQ(m->movieCount(), 2);
    EXPECT_EQ(m->sizeHint(), QSize(530, 37));
}

TEST_F(MovieTest, HiddenItPausesAndPlaysOnlyTheChosenAnimationOnceShown) {
    window->show();
    CMovieWidget* m = movie();
    m->setPathPrefix(QStringLiteral(":/img/"));
    m->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"));
    m->setCurrentMovie(0);
    m->show();
    ASSERT_EQ(m->movieAt(0)->state(), QMovie::Running);
    m->hide();
    EXPECT_TRUE(m->pausedWhileHidden());
    EXPECT_EQ(m->movieAt(0)->state(), QMovie::Paused);
    // Chosen while hidden: the new one waits, the old one stops.
    m->toggleMovie(true);
    // Choosing while hidden changes which animation waits, so the next show() resumes index 1.
    EXPECT_EQ(m->movieAt(1)->state(), QMovie::Paused);
    EXPECT_EQ(m->movieAt(0)->state(), QMovie::NotRunning);
    m->show();
    EXPECT_EQ(m->movieAt(1)->state(), QMovie::Running);
    // Hiding the window hides the label with it.
    window->hide();
    EXPECT_EQ(m->movieAt(1)->state(), QMovie::Paused);
    window->show();
    EXPECT_EQ(m->movieAt(1)->state(), QMovie::Running);
}

class AnimMenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        menu = new CAnimMenu(window.get());
        // Each image has a colour of its own, so a painted pixel tells which one was used. No open
        // image is set, and the test of setOpen() relies on that.
        QPixmap closed(50, 100), moving(50, 100);
        closed.fill(Qt::darkGray);
        moving.fill(Qt::yellow);
        menu->setCloseImage(closed);
        menu->setMoveImage(moving);
        window->show();
    }
    // One 20 ms step, fired instead of waited for.
    void step() {
        ASSERT_TRUE(menu->animationTimer()->isActive());
        EXPECT_EQ(menu->animationTimer()->interval(), CAnimMenu::kStepMs);
        menu->animProc();
    }
    CAnimMenu* menu = nullptr;
};

TEST_F(AnimMenuTest, OpensInFiftyOneStepsAndClosesBackToZero) {
    QSignalSpy shows(menu, &CAnimMenu::showMenu), states(menu, &CAnimMenu::stateChanged);
    menu->startAnimation();
    EXPECT_EQ(menu->state(), CAnimMenu::kOpening);
    int steps = 0;
    while (menu->animationTimer()->isActive()) {
        step();
        ++steps;
    }
    // Each step moves 2 pixels. Step 50 reaches 100 with the timer still running, and step 51 goes
    // to 102 and ends the move, so a stepped opening stops 2 past the image height.
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(menu->position(), 102);
    EXPECT_EQ(menu->state(), CAnimMenu::kOpen);
    ASSERT_EQ(shows.count(), 1);
    EXPECT_TRUE(shows.at(0).at(0).toBool());

    menu->startAnimation();
    EXPECT_EQ(menu->state(), CAnimMenu::kClosing);
    EXPECT_FALSE(shows.at(1).at(0).toBool());
    while (menu->animationTimer()->isActive())
        step();
    EXPECT_EQ(menu->position(), 0);
    EXPECT_EQ(menu->state(), CAnimMenu::kClosed);
    EXPECT_EQ(shows.count(), 2);
    // Opening, open, closing and closed: one signal for each state entered, against one showMenu
    // for each direction.
    EXPECT_EQ(states.count(), 4);
}

TEST_F(AnimMenuTest, PressingWhileMovingOnlyRestartsTheInterval) {
    menu->startAnimation();
    step();
    step();
    // The spy is made after the first start, so the change to kOpening isn't counted. Two steps of
    // 2 pixels have brought the position to 4, and the second press must not turn the panel back.
    QSignalSpy states(menu, &CAnimMenu::stateChanged);
    menu->startAnimation();
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(menu->position(), 4);
    EXPECT_EQ(menu->state(), CAnimMenu::kOpening);
}

TEST_F(AnimMenuTest, SetOpenJumpsAndWithoutAnOpenImageTheOpenPanelPaintsNothing) {
    QSignalSpy shows(menu, &CAnimMenu::showMenu);
    menu->setOpen(true);
    EXPECT_EQ(menu->position(), 100);
    EXPECT_EQ(shows.count(), 1);
    QPixmap canvas(menu->size());
    canvas.fill(Qt::magenta);
    // DrawChildren alone leaves out the window background, which could otherwise cover the magenta
    // and hide whether the menu itself paints.
    menu->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(canvas.toImage().pixelColor(25, 50), QColor(Qt::magenta));
    menu->setOpen(false);
    menu->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(canvas.toImage().pixelColor(25, 50), QColor(Qt::darkGray));
}

TEST_F(WidgetTest, FrameRoundnessOutOfRangeIsIgnoredAndLineWidthInsetsTheOutline) {
    CFrame frame(window.get());
    frame.resize(100, 60);
    frame.setxRnd(100);
    EXPECT_EQ(frame.xRnd(), 25u);
    frame.setxRnd(99);
    EXPECT_EQ(frame.xRnd(), 99u);
    frame.setFrameShape(QFrame::Box);
    frame.setLineWidth(1);
    EXPECT_EQ(frame.outlineRect(), frame.frameRect());
    frame.setLineWidth(3);
    EXPECT_EQ(frame.outlineRect(), frame.frameRect().adjusted(1, 1, -2, -2));
    // Both roundnesses 0: exactly a plain frame.
    frame.setxRnd(0);
    frame.setyRnd(0);
    QFrame plain(window.get());
    plain.resize(100, 60);
    plain.setFrameShape(QFrame::Box);
    plain.setLineWidth(3);
    EXPECT_EQ(frame.grab().toImage(), plain.grab().toImage());
}

TEST_F(WidgetTest, SeeThroughLabelShowsTheParentTextureOrPaintsPlain) {
    QWidget parent;
    parent.resize(40, 40);
    QPixmap texture(40, 40);
    texture.fill(Qt::green);
    {
        QPainter p(&texture);
        // The lower right quarter is red and the rest green. The label sits at 20,20, so its pixel
        // 5,5 is the parent's 25,25; green there would mean that the texture was drawn from the
        // label's own corner.
        p.fillRect(20, 20, 20, 20, Qt::red);
    }
    QPalette pal;
    pal.setBrush(parent.backgroundRole(), QBrush(texture));
    parent.setPalette(pal);
    auto* label = new CTransLabel(&parent);
    label->setGeometry(20, 20, 10, 10);
    EXPECT_EQ(label->grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    label->hideLabel();
    // isHidden() tells the label's own flag; isVisible() would be false in any case, since the
    // parent is never shown.
    EXPECT_TRUE(label->isHidden());
    label->showLabel();
    QWidget plainParent;
    auto* plainLabel = new CTransLabel(&plainParent);
    auto* reference = new QLabel(&plainParent);
    plainLabel->resize(10, 10);
    reference->resize(10, 10);
    EXPECT_EQ(plainLabel->grab().toImage(), reference->grab().toImage());
}

TEST(CursorLabelTest, StepsRepeatFromTheStart) {
    // A TEST without a fixture has to see to the application itself, because widgets need one.
    testApp();
    const struct {
        const char* steps;
        int cells;
        // The first cell is at 0 and each step is the distance to the next cell, starting over
        // when the steps run out: 14;15 gives 0, 14, 29, 43, 58. With no steps there is one
        // position, even for 4 cells, and a step that isn't a number counts as 0.
        QVector<int> positions;
    } cases[] = {{"14;15", 5, {0, 14, 29, 43, 58}},
                 {"15;15;15;17", 8, {0, 15, 30, 45, 62, 77, 92, 107}},
                 {"", 4, {0}},
                 {"x;10", 3, {0, 0, 10}}};
    for (const auto& c : cases) {
        CCursorLabel label(nullptr, "cursor", QString(), QString(), c.cells, 14, 12,
                           QString::fromLatin1(c.steps), true, 0, 0);
        EXPECT_EQ(label.positions(), c.positions) << c.steps;
        EXPECT_EQ(label.getPos(c.positions.size()), 0);
    }
}

TEST_F(WidgetTest, CursorLabelMarksOneCellAndClearsIt) {
    auto* label = new CCursorLabel(window.get(), "hdr", QStringLiteral(":/img/k9rx_grid_hdr_bg.png"),
                                   QStringLiteral(":/img/k9rx_grid_hdr_cursor.png"), 5, 20, 12,
                                   QStringLiteral("20"), true, 0, 0);
    label->resize(100, 12);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage background = label->grab().toImage();
    label->setCursor(9);
    // Five cells have the indices 0 to 4, so 9 is held at 4, whose cell covers columns 80 to 99.
    EXPECT_EQ(label->cursor(), 4);
    const QImage marked = label->grab().toImage();
    EXPECT_NE(marked.copy(80, 0, 20, 12), background.copy(80, 0, 20, 12));
    EXPECT_EQ(marked.copy(0, 0, 80, 12), background.copy(0, 0, 80, 12));
    // Marking the marked cell again paints nothing.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    label->installEventFilter(&counter);
    label->setCursor(4);
    EXPECT_EQ(counter.paints, 0);
    label->setCursor(1);
    // No event loop runs between the call and the check, so setCursor() has to paint at once, and
    // moving from cell 4 to cell 1 has to take a single paint event.
    EXPECT_EQ(counter.paints, 1);
    label->removeEventFilter(&counter);
    label->clearCursor();
    EXPECT_EQ(label->grab().toImage(), background);
    // Without a cursor image nothing at all is painted.
    auto* bare = new CCursorLabel(window.get(), "bare", QStringLiteral(":/img/k9rx_grid_hdr_bg.png"),
                                  QString(), 5, 20, 12, QStringLiteral("20"), true, 0, 0);
    bare->resize(100, 12);
    QPixmap canvas(100, 12);
    canvas.fill(Qt::magenta);
    // With no render flags neither the window background nor children are drawn, so a change to
    // the magenta could come only from the label's own painting.
    bare->render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(canvas.toImage().pixelColor(50, 6), QColor(Qt::magenta));
}

} // namespace
