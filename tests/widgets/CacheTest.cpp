/*
 * Checks how records and rendered pictures are shared and when they end. The cache server tests
 * count destructor calls to show who deletes a record, and when. The knob test compares pixmap
 * cache keys to tell one shared background from two equal ones, and the last test draws impossible
 * frames and expects an untouched image. Tests that use widgets or pixmaps call testApp() first,
 * because Qt needs an application object for them.
 */
#include "CDial.h"
#include "PixmapUtilities.h"
#include "QtTestApp.h"
#include "TCacheServer.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <memory>

namespace {

using widgettest::StripWindow;

// The destructor adds to a counter owned by the test. The counter must outlive the record, so the
// tests declare it before the server.
struct Record : TCachedData {
    explicit Record(int* deleted, int tag) : deletedCount(deleted), tag(tag) {}
    ~Record() override { ++*deletedCount; }
    int* deletedCount;
    int tag;
};

// A strip window: a widget that is also a cache server.

TEST(CacheServerTest, FirstRecordOfAKeyServesEveryLaterOne) {
    int deleted = 0;
    {
        TCacheServer server;
        auto* first = new Record(&deleted, 1);
        first->key = QStringLiteral("btn");
        auto* second = new Record(&deleted, 2);
        // The server takes ownership of whatever is passed in. A record whose key is already taken
        // is deleted at once, so second must not be used after its call; callers go on with the
        // returned pointer.
        EXPECT_EQ(server.lookupOrStore(QStringLiteral("btn"), first), first);
        EXPECT_TRUE(first->key.isEmpty());
        EXPECT_EQ(server.lookupOrStore(QStringLiteral("btn"), second), first);
        EXPECT_EQ(deleted, 1); // the second's own settings went with it
        EXPECT_EQ(first->useCount, 2);
        EXPECT_EQ(static_cast<Record*>(first)->tag, 1);
        EXPECT_EQ(server.lookupOrStore(QStringLiteral("x"), nullptr), nullptr);
        EXPECT_EQ(server.size(), 1);
        // One release for each of the two successful lookups brings the use count from 2 to 0.
        TCacheServer::release(first);
        TCacheServer::release(first);
        EXPECT_EQ(deleted, 1); // unused, it stays with the server
    }
    EXPECT_EQ(deleted, 2); // the server deletes what it holds
}

TEST(CacheServerTest, RecordInUseOutlivesItsServerUntilTheLastRelease) {
    int deleted = 0;
    auto server = std::make_unique<TCacheServer>();
    auto* record = new Record(&deleted, 1);
    server->lookupOrStore(QStringLiteral("btn"), record);
    server->lookupOrStore(QStringLiteral("btn"), new Record(&deleted, 2));
    EXPECT_EQ(deleted, 1);
    // With the server gone, the two remaining uses keep the record alive; the release of the last
    // one deletes it.
    server.reset();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(record->tag, 1);
    TCacheServer::release(record);
    EXPECT_EQ(deleted, 1);
    TCacheServer::release(record);
    EXPECT_EQ(deleted, 2);
}

TEST(CacheServerTest, EnclosingFindsTheNearestServerAncestor) {
    testApp();
    StripWindow window;
    QWidget inner(&window);
    QWidget leaf(&inner);
    EXPECT_EQ(TCacheServer::enclosing(&leaf), static_cast<TCacheServer*>(&window));
    // The search starts at the parent, so a server window is not its own enclosing server.
    EXPECT_EQ(TCacheServer::enclosing(&window), nullptr);
}

QPixmap framesStrip(int frames) {
    QPixmap image(10, 10 * frames);
    image.fill(Qt::black);
    QPainter p(&image);
    // Each frame gets its own hue, 30 degrees apart, so a wrong frame would show as a wrong
    // colour.
    for (int f = 0; f < frames; ++f)
        p.fillRect(0, f * 10, 10, 10, QColor::fromHsv(f * 30 % 360, 255, 255));
    return image;
}

TEST(KnobBackgroundTest, SharedInTitledWindowsRenderedEveryTimeElsewhere) {
    testApp();
    EXPECT_GE(QPixmapCache::cacheLimit(), 0);
    StripWindow titled, sameTitle, untitled;
    titled.setWindowTitle(QStringLiteral("Strips"));
    sameTitle.setWindowTitle(QStringLiteral("Strips"));
    // Five frames over 0 to 100 put the value 50 on the middle one, frame 2. That is the digit at
    // the end of the key Strips-CDial-gain2, after the window title, class and widget name.
    auto makeKnob = [](QWidget* parent) {
        auto* d = new CDial(parent, "gain");
        d->setCombinedImage(framesStrip(5));
        d->setnSubImages(5);
        d->setRange(0, 100);
        d->setValue(50);
        d->polish();
        return d;
    };
    CDial* a = makeKnob(&titled);
    CDial* b = makeKnob(&sameTitle);
    CDial* c = makeKnob(&untitled);
    EXPECT_GE(QPixmapCache::cacheLimit(), 64 * 1024);
    EXPECT_EQ(a->erasePixmapKey(), QStringLiteral("Strips-CDial-gain2"));
    // Empties the cache, so that the picture found below can only come from the update of a.
    QPixmapCache::clear();
    a->updateErasePixmap();
    QPixmap cached;
    ASSERT_TRUE(QPixmapCache::find(a->erasePixmapKey(), &cached));
    b->updateErasePixmap();
    // Equal cache keys mean the same pixmap data, not just two pictures that look alike.
    EXPECT_EQ(b->palette().brush(b->backgroundRole()).texture().cacheKey(), cached.cacheKey());
    EXPECT_TRUE(c->erasePixmapKey().isEmpty());
    c->updateErasePixmap();
    EXPECT_FALSE(c->palette().brush(c->backgroundRole()).texture().isNull());
}

TEST(StripDrawingTest, FrameOutsideTheStripOrNullStripDrawsNothing) {
    testApp();
    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter p(&target);
    const QPixmap image = framesStrip(3);
    // Three frames are numbered 0 to 2, so 3 is one past the end. Then follow a negative frame, a
    // null strip and a frame count of zero, which must not lead to a division by zero.
    NS_Utilities::drawPartialPixmap(p, QPoint(0, 3), image, QSize(1, 3), nullptr);
    NS_Utilities::drawPartialPixmap(p, QPoint(0, -1), image, QSize(1, 3), nullptr);
    NS_Utilities::drawPartialPixmap(p, QPoint(0, 0), QPixmap(), QSize(1, 3), nullptr);
    NS_Utilities::drawPartialPixmap(p, QPoint(0, 0), image, QSize(1, 0), nullptr);
    p.end();
    EXPECT_EQ(target.pixelColor(5, 5).alpha(), 0);
}

} // namespace
