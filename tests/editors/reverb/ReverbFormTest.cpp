// The HALO-7 forms on their own: the names, places, images and colours of the design table, the
// zoom a new editor shows and the zoom buttons' limits, and a form without a memory interface.
#include "CFader.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "CReverbGraph.h"
#include "CTextSlider.h"
#include "QtTestApp.h"
#include "ReverbFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iterator>

using namespace reverbtest;
using NS_Reverb::Kind;

namespace {

// The two tables run in parallel, indexed by zoom: index 4 is "4s" here and 4000 milliseconds
// below. A span added to one needs its partner in the other.
const char* const kSpans[] = {"500ms", "1s", "2s", "3s", "4s", "5s", "10s", "25s", "50s"};
const float kSpanMs[] = {500, 1000, 2000, 3000, 4000, 5000, 10000, 25000, 50000};

class ReverbFormTest : public ::testing::Test {
protected:
    // Qt widgets need an application object before the first of them is made.
    void SetUp() override { testApp(); }
};

TEST_F(ReverbFormTest, ANewEditorShowsItsZoomWithThatGridFrameAndSpan) {
    struct Case {
        Kind kind;
        const char* shown;
    };
    // Each kind starts at its own zoom. The hall shows "4s", so menu, grid frame and graph must
    // all stand at index 4 and the graph must span 4000 milliseconds.
    for (const Case c : {Case{Kind::Hall, "4s"}, Case{Kind::Plate, "3s"}, Case{Kind::Room, "1s"}}) {
        // The unique_ptr owns the form and deletes it at the end of each round. The form carries
        // WA_DeleteOnClose, so closing it here would delete it a second time.
        auto form = makeForm(c.kind, "x");
        const Ui_ReverbForm& u = form->form();
        const int zoom = u.zoomMenu->currentItem();
        SCOPED_TRACE(c.shown);
        ASSERT_GE(zoom, 0);
        ASSERT_LT(zoom, 9);
        EXPECT_STREQ(kSpans[zoom], c.shown);
        // The menu's own item list must agree with the local table, since the index alone would
        // not show a differing label.
        EXPECT_EQ(u.zoomMenu->menuItemList().split(';').at(zoom), QString::fromLatin1(c.shown));
        EXPECT_EQ(u.graphFrame->getCurrentImageID(), zoom);
        EXPECT_EQ(u.graph->zoom(), zoom);
        EXPECT_FLOAT_EQ(u.graph->span(), kSpanMs[zoom]);
    }
}

TEST_F(ReverbFormTest, ZoomButtonsStepAndStopAtTheEnds) {
    auto form = makeForm(Kind::Hall, "x");
    form->show();
    const Ui_ReverbForm& u = form->form();
    // The grid has its frame when the graph announces the new zoom.
    std::vector<std::pair<int, int>> announced;
    // The frame is read inside the slot, at the moment of the signal. If the grid switched only
    // after the graph spoke, the first pair would be (3, 4) instead of (3, 3).
    QObject::connect(u.graph, &CReverbGraph::zoomUpdated,
                     [&](int z) { announced.emplace_back(z, u.graphFrame->getCurrentImageID()); });
    // Ending the pressed look by hand matters for the loops below: until it ends the button holds
    // off further presses, and nine in a row would not all count.
    auto press = [](COnOffButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        b->clickDelayDone();
    };
    press(u.zoomInButton);
    // Zooming in lowers the index: the hall goes from 4 to 3, that is from four seconds to three.
    EXPECT_EQ(u.zoomMenu->currentItem(), 3);
    EXPECT_EQ(u.graph->zoom(), 3);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(3, 3));

    struct End {
        COnOffButton* button;
        int limit;
    };
    for (const End e : {End{u.zoomInButton, 0}, End{u.zoomOutButton, 8}}) {
        // Nine presses reach either end from anywhere, as the nine zooms lie at most eight steps
        // apart. The first round needs three, from 3 to 0, and the second all eight, from 0 to 8.
        for (int i = 0; i < 9; ++i)
            press(e.button);
        ASSERT_EQ(u.zoomMenu->currentItem(), e.limit);
        // The spies are attached only once the end is reached, so they record nothing but the
        // extra press.
        QSignalSpy menu(u.zoomMenu, &CPullDownMenu::valueChanged);
        QSignalSpy graph(u.graph, &CReverbGraph::zoomUpdated);
        QSignalSpy grid(u.graphFrame, &CPixmapSwitcher::indexChanged);
        press(e.button);
        EXPECT_EQ(u.zoomMenu->currentItem(), e.limit);
        EXPECT_EQ(u.graph->zoom(), e.limit);
        EXPECT_EQ(u.graphFrame->getCurrentImageID(), e.limit);
        // Counts cannot be negative, so a zero sum means that none of the three signals was
        // emitted.
        EXPECT_EQ(menu.count() + graph.count() + grid.count(), 0);
    }
    // Out of range from outside changes nothing either.
    u.zoomMenu->indexChanged(9);
    // The menu still stands at 8 from the last round; one past the last index and one below the
    // first must both leave it there.
    u.zoomMenu->indexChanged(-1);
    EXPECT_EQ(u.zoomMenu->currentItem(), 8);
}

TEST_F(ReverbFormTest, NamesTitlesSizesAndColoursFollowTheTables) {
    struct Case {
        Kind kind;
        const char* title;
        QSize size;
        QColor colour;
        bool metersOnEditor;
        bool zoomInSwapped;
        CReverbGraph::revType type;
        const char* zoomIn;
        const char* fieldPrefix;
    };
    const Case cases[] = {
        {Kind::Hall, "HALO-7 Hall", QSize(530, 450), QColor(220, 221, 215), false, false,
         CReverbGraph::Large_Hall, "largeHallDecZoomTgl", "largeHallParam"},
        {Kind::Plate, "HALO-7 Plate", QSize(530, 451), QColor(255, 0, 0), true, true, CReverbGraph::Plate_1,
         "plate1DecZoomTgl", "plate1Param"},
        {Kind::Room, "HALO-7 Room", QSize(529, 450), QColor(0, 204, 255), true, true, CReverbGraph::Warm_Room,
         "warmRoomDecZomTgl", "warmRoomParam"},
    };
    // Ordered by parameter number, so entry n - 1 belongs to parameter n: for the hall, parameter
    // 6 is named "largeHallParamRoomSize".
    const char* const endings[] = {"ReverbTime", "InitialDelay", "HiRatio", "LowRatio", "Diffusion",
                                   "RoomSize",   "Decay",        "LowFreq", "HPF",      "LPF"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto form = makeForm(c.kind, "HALO-7 X");
        const NS_Reverb::Design& d = form->design();
        const Ui_ReverbForm& u = form->form();
        EXPECT_EQ(form->objectName(), QStringLiteral("HALO-7 X"));
        EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(form->size(), c.size);
        // Equal minimum, maximum and current size mean that the form cannot be resized.
        EXPECT_EQ(form->minimumSize(), c.size);
        EXPECT_EQ(form->maximumSize(), c.size);
        EXPECT_EQ(form->font().family(), QStringLiteral("Dewarden Dot Font 1"));
        EXPECT_EQ(form->unit(), 0);

        EXPECT_EQ(u.zoomInButton->objectName(), QString::fromLatin1(c.zoomIn));
        EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(c.zoomIn)), u.zoomInButton);
        // This list and the next are paired by position, so a widget added to one needs its name
        // at the same place in the other. The expected names come from the form's own design
        // table.
        const QObject* named[] = {u.page,         u.background,     u.graphFrame, u.graph,
                                  u.zoomGroup,    u.autoZoomButton, u.zoomMenu,   u.zoomOutButton,
                                  u.zoomInButton, u.panelCover,     u.panelLabel, u.panelButton,
                                  u.mixFader,     u.meterL,         u.meterR,     u.parameterPanel};
        const char* names[] = {d.page,     d.background, d.graphFrame, d.graph, d.zoomGroup,  d.autoZoom,
                               d.zoomMenu, d.zoomOut,    d.zoomIn,     d.cover, d.panelLabel, d.panelButton,
                               d.mixFader, d.meterL,     d.meterR,     d.panel};
        for (size_t i = 0; i < std::size(named); ++i)
            EXPECT_EQ(named[i]->objectName(), QString::fromLatin1(names[i]));
        // Geometry is relative to the parent, so the meter rectangle below is measured from the
        // editor for plate and room, but from the page for the hall.
        EXPECT_EQ(u.meterL->parentWidget(), c.metersOnEditor ? static_cast<QWidget*>(form.get()) : u.page);
        EXPECT_EQ(u.meterR->namedAddress(), QStringLiteral("FEkMeterRack/kMeterRackReturnR"));
        EXPECT_EQ(u.meterL->geometry(), QRect(102, 430, 156, 5));
        EXPECT_EQ(u.meterL->nSubImages(), 51);
        EXPECT_EQ(u.meterR->meterTableId(), 1140);
        EXPECT_EQ(u.panelCover->geometry(), QRect(215, 23, 298, 92));
        EXPECT_EQ(u.mixFader->namedAddress(), QStringLiteral("FEkEffect/kEffectMix"));
        EXPECT_EQ(u.mixFader->orientation(), Qt::Horizontal);
        EXPECT_EQ(u.mixFader->focusPolicy(), Qt::ClickFocus);
        // The fader shows the track its thumb runs on, as wide as the fader and as high as the thumb.
        EXPECT_EQ(u.mixFader->pixmap().width(), u.mixFader->width());
        EXPECT_EQ(u.mixFader->pixmap().height(), u.mixFader->thumbImage().height());
        EXPECT_EQ(u.panelButton->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(u.graph->reverbType(), c.type);
        EXPECT_EQ(u.zoomInButton->imagesSwapped(), c.zoomInSwapped);
        EXPECT_TRUE(u.zoomOutButton->imagesSwapped());
        EXPECT_FALSE(u.zoomOutButton->isCheckable());
        EXPECT_TRUE(u.autoZoomButton->isCheckable());
        EXPECT_FALSE(u.autoZoomButton->isChecked());
        EXPECT_FALSE(u.graph->autoZoom());

        // The fields: names, addresses, places and colours.
        ASSERT_EQ(u.parameterPanel->findChildren<CTextSlider*>().size(), 10);
        // Parameters count from 1 and the field array from 0: parameter 10 is fields[9], with the
        // address ending in kEffectParam10 and table id -110.
        for (int n = 1; n <= 10; ++n) {
            CTextSlider* f = u.fields[size_t(n - 1)];
            SCOPED_TRACE(n);
            EXPECT_EQ(f->objectName(),
                      QString::fromLatin1(c.fieldPrefix) + QString::fromLatin1(endings[n - 1]));
            EXPECT_EQ(f->namedAddress(), QStringLiteral("FEkEffect/kEffectParam%1").arg(n));
            EXPECT_EQ(f->size(), QSize(42, 9));
            EXPECT_EQ(f->tableId(), -100 - n);
            EXPECT_TRUE(f->useTableId());
            EXPECT_EQ(f->pageStep(), 441);
            EXPECT_EQ(f->focusPolicy(), Qt::ClickFocus);
            // Diffusion, room size and decay are whole numbers, with divisor 1 and no decimals;
            // the other seven fields pair divisor 10 with one decimal.
            const bool whole = n >= 5 && n <= 7;
            EXPECT_EQ(f->rangeDiv(), whole ? 1 : 10);
            EXPECT_EQ(f->formatLabel(), whole ? QStringLiteral("%3.0f") : QStringLiteral("%0.1f"));
            // A Qt palette keeps separate colours for each group, so a field set only for the
            // active one would change its look when its window loses focus or it is disabled.
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_EQ(f->palette().color(g, f->foregroundRole()), c.colour);
                EXPECT_EQ(f->palette().color(g, f->backgroundRole()), QColor(Qt::black));
            }
        }
        EXPECT_EQ(u.fields[0]->pos(), QPoint(100, 7));
        EXPECT_EQ(u.fields[8]->pos(), QPoint(237, 7));
        // The pictures are there: the background and the panel carry theirs.
        EXPECT_FALSE(u.background->palette().brush(u.background->backgroundRole()).texture().isNull());
        // A brush without a picture has a null texture, which is how a missing image shows here.
        EXPECT_FALSE(
            u.parameterPanel->palette().brush(u.parameterPanel->backgroundRole()).texture().isNull());
        // The strip stacks one 372-pixel frame for each of the nine zooms, 3348 pixels in all,
        // which is why the zoom index can serve as the frame number.
        EXPECT_EQ(u.graphFrame->combinedImage().size(), QSize(504, 372 * 9));
        EXPECT_EQ(u.zoomMenu->size(), QSize(50, 15));
    }
}

TEST_F(ReverbFormTest, WithoutAMemoryInterfaceThePanelStaysShut) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.objectName);
        auto form = makeForm(k.kind, k.objectName);
        // A child counts as visible only when its ancestors are shown too, so without this the
        // panel could not pass the visibility check further down.
        form->show();
        EXPECT_EQ(form->form().panelCover->state(), CAnimMenu::kClosed);
        // Given no interface, post-initialisation must neither open the panel nor create the
        // room-size notifier, both of which it does for a bound editor.
        form->postInitialize(nullptr);
        EXPECT_EQ(form->form().panelCover->state(), CAnimMenu::kClosed);
        EXPECT_EQ(form->menuStatus(), 0);
        EXPECT_FALSE(form->form().parameterPanel->isVisible());
        EXPECT_EQ(form->roomSizeNotifier(), nullptr);
        // Shown again at once, without sliding.
        form->setMenuStatus(1);
        // No events run between the call and these checks, so panel and label must already have
        // changed when setMenuStatus returns.
        EXPECT_EQ(form->menuStatus(), 1);
        EXPECT_TRUE(form->form().parameterPanel->isVisible());
        EXPECT_EQ(form->form().panelLabel->getCurrentImageID(), 1);
        form->setMenuStatus(0);
        EXPECT_FALSE(form->form().parameterPanel->isVisible());
        EXPECT_EQ(form->form().panelLabel->getCurrentImageID(), 0);
    }
}

} // namespace
