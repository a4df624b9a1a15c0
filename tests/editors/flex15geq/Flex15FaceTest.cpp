// The flex 15 window's face: each side's tracks, band names and readouts under their faders, and
// faders that go up when dragged or wheeled up, on the window as built with its images.
#include "EditorsFixture.h"
#include "Flex15GEQAddOn.h"
#include "Flex15GEQIEditorExtensions.h"
#include "GeqFaceChecks.h"
#include "QtTestApp.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

using namespace geqface;

class Flex15FaceTest : public editorstest::EditorsFixture {
protected:
    Flex15FaceTest() { keepSession = true; }
    Flex15GEQIEditorExtensions* openShown(int rack) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("Flex15GEQAddOn")};
        start(options);
        set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(rack), 2);
        set(elem::kGEQ, param::kGEQ::kGEQOnL, static_cast<short>(rack), 1);
        set(elem::kGEQ, param::kGEQ::kGEQOnR, static_cast<short>(rack), 1);
        auto* w = openEditor<Flex15GEQIEditorExtensions>(Flex15GEQAddOn::classId(), 1);
        if (!w)
            return nullptr;
        w->setChannel(rack);
        w->show();
        QPointer<flex15GEQ> held(w);
        editorstest::waitUntil(
            [held] { return !held || (held->pendingUnitChanges() == 0 && held->pendingRefreshes() == 0); });
        QCoreApplication::processEvents();
        return w;
    }
    int gain(bool sideB, int rack, int band) {
        return get(elem::kGEQ,
                   static_cast<short>((sideB ? param::kGEQ::kGEQGainR1 : param::kGEQ::kGEQGainL1) + band),
                   static_cast<short>(rack));
    }
};

TEST_F(Flex15FaceTest, EachSidesFadersHaveTheirTracksBandNamesAndReadouts) {
    auto* w = openShown(2);
    ASSERT_NE(w, nullptr);
    const QImage background = w->findChild<QFrame*>(QStringLiteral("main_frame"))
                                  ->palette()
                                  .brush(QPalette::Window)
                                  .texture()
                                  .toImage();
    for (const flex15GEQ::Side* side : {&w->sideA(), &w->sideB()}) {
        SCOPED_TRACE(side->frame->objectName().toStdString());
        expectReadoutsUnderFaders(side->faders, side->fields, side->frame);
        expectTracksBehindFaders(side->faderPanel->combinedImage().toImage(), side->faders);
        // The band names under the lower row of readouts.
        const QWidget* main = side->frame->parentWidget();
        const int below = side->fields[1]->mapTo(main, QPoint(0, side->fields[1]->height())).y();
        expectLabelUnderEachFader(background, side->faders, main, below, 10);
    }
}

TEST_F(Flex15FaceTest, FadersOfBothSidesGoUpWhenDraggedOrWheeledUp) {
    auto* w = openShown(3);
    ASSERT_NE(w, nullptr);
    for (const bool sideB : {false, true}) {
        SCOPED_TRACE(sideB ? "B" : "A");
        const flex15GEQ::Side& side = sideB ? w->sideB() : w->sideA();
        dragCap(side.faders[7], -20);
        EXPECT_GT(gain(sideB, 3, 7), 60);
        EXPECT_EQ(side.fields[7]->text(), gainText(gain(sideB, 3, 7)));
        wheel(side.faders[20], 2);
        EXPECT_GT(gain(sideB, 3, 20), 0);
        dragCap(side.faders[7], 40);
        EXPECT_LT(gain(sideB, 3, 7), -60);
    }
}

// Opened low in a workspace only a little taller than the window, by itself or inside another
// window (the Rack Module embeds it), the window moves up until its B side is in view.
TEST(Flex15WorkspaceFitTest, AWindowOpenedLowMovesUpUntilItsBSideIsInView) {
    testApp();
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "own frame");
        QMdiArea area;
        area.resize(1000, 600);
        area.show();
        auto* flex = new flex15GEQ(nullptr, nullptr, Qt::WindowFlags());
        QWidget* content = flex;
        if (embedded) {
            content = new QWidget;
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(flex);
        }
        QMdiSubWindow* sub = area.addSubWindow(content);
        sub->move(120, 260);
        sub->show();
        QCoreApplication::processEvents();
        const QRect view(QPoint(0, 0), area.viewport()->size());
        EXPECT_TRUE(view.contains(sub->geometry())) << sub->geometry().y() << " " << view.height();
        const QWidget* lowest = flex->sideB().fields.last();
        EXPECT_TRUE(view.contains(QRect(lowest->mapTo(area.viewport(), QPoint(0, 0)), lowest->size())));
        EXPECT_EQ(sub->x(), 120); // it moved no further than it had to
        // A window placed inside the view stays where it is.
        sub->move(10, 20);
        sub->hide();
        sub->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(sub->pos(), QPoint(10, 20));
    }
}

} // namespace
