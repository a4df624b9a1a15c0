// Every window shot is written, has its window's size and is not a single colour.
#include "WindowShots.h"
#include "QtTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(WindowShotsTest, EveryListedWindowIsPictured) {
    testApp();
    const QVector<K9WindowShots::Shot> shots = K9WindowShots::takeAll();
    ASSERT_FALSE(shots.isEmpty());
    for (const K9WindowShots::Shot& shot : shots) {
        ASSERT_FALSE(shot.path.isEmpty()) << shot.name.toStdString();
        const QImage image(shot.path);
        ASSERT_FALSE(image.isNull()) << shot.path.toStdString();
        EXPECT_EQ(image.size(), shot.size) << shot.name.toStdString();
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << shot.name.toStdString() << " is one colour";
    }
}
