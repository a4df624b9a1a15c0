// The strip-window template on a small strip: folding, Show All and Hide All, the send column's
// collapse byte, and a fold mask that arrives from another thread.
#include "CCompositeAux.h"
#include "CLayerData.h"
#include "CMarshallDispatcher.h"
#include "QtTestApp.h"
#include "TStripWindow.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Every section has its own height, so a wrong total shows which section was miscounted. Together
// they make 105.
constexpr int kTopHeight = 10;
constexpr int kHeader = 4;
constexpr int kSendsFirst = 5;
constexpr int kSendsSecond = 6;
constexpr int kMiddleHeight = 20;
constexpr int kBottomHeight = 60; // above the window's minimum height
constexpr int kFullHeight = kTopHeight + kHeader + kSendsFirst + kSendsSecond + kMiddleHeight + kBottomHeight;

// Layers: "Top" (foldable), a send column registered as "Send 1-4" and "Send 5-8", "Middle"
// (foldable) and "Bottom", which never folds.
class TinyStrip : public QWidget {
public:
    // The parameters are the ones the window template passes when it builds its strips itself. The
    // name and the flags are not used here.
    TinyStrip(QWidget* parent, const char*, Qt::WindowFlags) : QWidget(parent) {
        outline = new QFrame(this);
        outline->setFixedSize(20, kFullHeight);
        top = section(kTopHeight);
        // The column is a child of the outline like the other sections, so all y positions below
        // are relative to the outline.
        sends = new CCompositeAux(outline);
        sends->setHeaderHeight(kHeader);
        // The list reads "5;6", one height for each group of sends. With the header of 4 the
        // column is 15 high.
        sends->setLayerList(QStringLiteral("%1;%2").arg(kSendsFirst).arg(kSendsSecond));
        sends->setNumChildren(8);
        sends->setGeometry(0, kTopHeight, 20, kHeader + kSendsFirst + kSendsSecond);
        middle = section(kMiddleHeight);
        bottom = section(kBottomHeight);
        int y = 0;
        // The casts give the list a single element type, as QFrame and CCompositeAux pointers
        // alone would not deduce one. The sections land at y 0, 10, 25 and 45, and the last ends
        // at 105, the outline's height.
        for (QWidget* w : {static_cast<QWidget*>(top), static_cast<QWidget*>(sends),
                           static_cast<QWidget*>(middle), static_cast<QWidget*>(bottom)}) {
            w->move(0, y);
            y += w->height();
        }
        // The order of registration gives each foldable layer its bit in the mask: Top is bit 0,
        // the two send groups bits 1 and 2, Middle bit 3. Moving a line here shifts the masks used
        // in every test below.
        layers.appendUILayer(top, true, "Top");
        // The same widget is registered twice, so one column answers to two bits and can fold half
        // of itself.
        layers.appendUILayer(sends, true, "Send 1-4");
        layers.appendUILayer(sends, true, "Send 5-8");
        layers.appendUILayer(middle, true, "Middle");
        layers.appendUILayer(bottom, false, "Bottom");
    }
    const CLayerData& getLayeringData() const { return layers; }
    void setLayerNumber(int n) { number = n; }
    // Returns the state it is given, so the mask alone decides what is shown.
    bool modifyOverride(int, bool current, uint) { return current; }

    QFrame* section(int height) {
        auto* w = new QFrame(outline);
        w->setFixedSize(20, height);
        return w;
    }

    QFrame* outline;
    QFrame* top;
    CCompositeAux* sends;
    QFrame* middle;
    QFrame* bottom;
    CLayerData layers;
    int number = 0;
};

using TinyWindow = TStripWindow<TinyStrip>;

// Base classes are constructed before members and destroyed after them, so what TestAppFirst sets
// up is there for the window's whole life.
class StripWindowTest : public ::testing::Test, public TestAppFirst {
protected:
    std::unique_ptr<TinyWindow> window =
        std::make_unique<TinyWindow>(nullptr, nullptr, Qt::WA_DeleteOnClose, 3, QStringLiteral("Tiny"), 5);
    TStripGroup<TinyStrip>* group() { return window->stripGroup(); }
};

TEST_F(StripWindowTest, StripsAreNamedNumberedAndMeasuredOnce) {
    const QList<TinyStrip*> strips = window->stripList();
    ASSERT_EQ(strips.size(), 3);
    EXPECT_EQ(strips[0]->objectName(), QStringLiteral("ChannelStrip5"));
    EXPECT_EQ(strips[2]->objectName(), QStringLiteral("ChannelStrip7"));
    EXPECT_EQ(strips[1]->number, 6);
    EXPECT_EQ(group()->stripWidth, 20);
    EXPECT_EQ(group()->stripHeight, kFullHeight);
    // Four foldable layers fill bits 0 to 3. Bottom adds no bit.
    EXPECT_EQ(group()->availableMask, 0xFu);
    // Three strips of 20 and a border of 2 give 62 by 107.
    EXPECT_EQ(window->maximumSize(), QSize(3 * 20 + 2, kFullHeight + 2));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tiny"));
    EXPECT_EQ(window->firstChannel(), 5);
    EXPECT_EQ(window->stripCount(), 3);
    EXPECT_EQ(window->getBitMask(), 0xFFFFFFFFu);
    // The menu's names skip nothing here, and end past the last foldable layer.
    int index = 3;
    EXPECT_EQ(window->layerName(index), QStringLiteral("Middle"));
    index = 4;
    EXPECT_TRUE(window->layerName(index).isEmpty());
}

TEST_F(StripWindowTest, FoldingStacksTheShownLayersAndTheWindowFollows) {
    struct Case {
        const char* what;
        std::uint32_t mask;
        int height;
        // Only the two low bits are compared, one for each send group. For ~0x4 the mask shifted
        // down by one ends in 01: the first group is shown, the second folded.
        quint8 collapse;
    };
    // The cases run on one window without a reset, so each mask has to replace the one before it:
    // the second case must bring Top back. With both send groups folded the column's header goes
    // too, which takes off 15 and not 11.
    const Case cases[] = {
        {"top folded", ~0x1u, kFullHeight - kTopHeight, 0x3F},
        {"second send group folded", ~0x4u, kFullHeight - kSendsSecond, 0x3D},
        {"both send groups folded", ~0x6u, kFullHeight - kHeader - kSendsFirst - kSendsSecond, 0x3C},
        {"hide all", 0u, kBottomHeight, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->setBitMask(c.mask);
        EXPECT_EQ(group()->height(), c.height);
        EXPECT_EQ(window->maximumHeight(), c.height + 2);
        EXPECT_EQ(window->height(), c.height + 2);
        for (TinyStrip* strip : window->stripList()) {
            // The collapse byte is the mask from the column's first fold bit on.
            EXPECT_EQ(strip->sends->collapsedMask() & 0x3, c.collapse & 0x3);
            EXPECT_TRUE(strip->bottom->isVisibleTo(strip));
            // Bottom moves up by what is folded above it: with Top folded the strip is 95 high and
            // Bottom starts at 35.
            EXPECT_EQ(strip->bottom->y(), c.height - kBottomHeight);
        }
    }
    // Show All brings every layer back where it was.
    window->setBitMask(0xFFFFFFFFu);
    EXPECT_EQ(group()->height(), kFullHeight);
    EXPECT_EQ(window->height(), kFullHeight + 2);
    EXPECT_EQ(window->stripList()[2]->sends->collapsedMask(), 0xFF);
    EXPECT_TRUE(window->stripList()[0]->top->isVisibleTo(window->stripList()[0]));
}

TEST_F(StripWindowTest, FoldLayerTogglesOneBitAndMenuEntriesOutsideTheMaskChangeNothing) {
    // Folding clears the layer's bit, so the mask becomes ~0x8.
    window->foldLayer(3, true);
    EXPECT_TRUE(window->isLayerFolded(3));
    EXPECT_EQ(group()->height(), kFullHeight - kMiddleHeight);
    EXPECT_FALSE(window->stripList()[1]->middle->isVisibleTo(window->stripList()[1]));
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++. Where the
    // count is cut to five bits, 40 and 1000 would both hit bit 8 and 32 would hit bit 0.
    for (int k : {-1, 32, 40, 1000}) {
        SCOPED_TRACE(k);
        window->foldLayer(k, true);
        EXPECT_EQ(window->getBitMask(), ~0x8u);
        EXPECT_FALSE(window->isLayerFolded(k));
        EXPECT_FALSE(window->isLayerAvailable(k));
    }
    window->foldLayer(3, false);
    EXPECT_EQ(window->getBitMask(), 0xFFFFFFFFu);
    EXPECT_EQ(group()->height(), kFullHeight);
}

TEST_F(StripWindowTest, AnEqualMaskDoesNoRelayout) {
    window->setBitMask(~0x1u);
    // The count is taken after the first change, so only the repeated mask is measured.
    const int relayouts = group()->relayouts;
    window->setBitMask(~0x1u);
    EXPECT_EQ(group()->relayouts, relayouts);
}

TEST_F(StripWindowTest, AMaskFromAnotherThreadAppliesLaterOnTheGuiThreadAndNotAfterClosing) {
    CMarshallDispatcher dispatcher;
    // The thread is joined before the mask is read, so an unchanged mask means that the change is
    // waiting, not that the thread was slow.
    std::thread([&] { TLayerWindow::safe_setVisibility_bridge(window.get(), 0u); }).join();
    EXPECT_EQ(window->getBitMask(), 0xFFFFFFFFu); // not yet
    // No event loop runs in the test, so the waiting change is delivered by hand.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->getBitMask(), 0u);
    EXPECT_EQ(group()->height(), kBottomHeight);

    // A window closed before the event runs is left alone.
    std::thread([&] { TLayerWindow::safe_setVisibility_bridge(window.get(), 0xFFFFFFFFu); }).join();
    QPointer<TinyWindow> guard(window.get());
    // The window is destroyed while the second change is still waiting. The delivery that follows
    // must not touch it.
    window.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(guard.isNull());
    // Something that is not a strip window is ignored.
    QObject other;
    TLayerWindow::safe_setVisibility_bridge(&other, 0u);
    TLayerWindow::safe_setVisibility_bridge(nullptr, 0u);
}

} // namespace
