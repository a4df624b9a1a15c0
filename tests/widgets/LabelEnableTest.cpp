// A value label disabled and enabled again shows the face it had before, in its owner's colours.
#include "CLabelDisplay.h"
#include "QtTestApp.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

QColor faceOf(CLabelDisplay& label) {
    QImage face(label.size(), QImage::Format_ARGB32);
    face.fill(Qt::magenta);
    label.render(&face);
    return face.pixelColor(1, 1);
}

TEST(LabelEnableTest, EnabledAgainShowsTheOwnersColours) {
    testApp();
    struct Case {
        const char* what;
        QColor owner; // invalid: the label keeps the palette it was born with
        bool fontFirst;
    };
    const Case cases[] = {
        {"the inherited palette", QColor(), false},
        {"a colour of the owner's", QColor(59, 80, 94), false},
        {"a colour of the owner's, the font set before", QColor(59, 80, 94), true},
        {"a colour of the owner's, the font set after", QColor(20, 120, 40), false},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* label = new CLabelDisplay(&window, "value");
        label->resize(40, 12);
        label->setAutoFillBackground(true);
        if (c.fontFirst)
            label->setFont(QFont(QStringLiteral("Sans"), 8));
        if (c.owner.isValid()) {
            QPalette p = label->palette();
            p.setColor(QPalette::All, QPalette::Window, c.owner);
            label->setPalette(p);
        }
        if (!c.fontFirst && c.owner == QColor(20, 120, 40))
            label->setFont(QFont(QStringLiteral("Sans"), 8));
        window.show();
        QCoreApplication::processEvents();
        const QColor before = faceOf(*label);
        if (c.owner.isValid()) {
            EXPECT_EQ(before, c.owner) << c.what;
        }
        // Twice round, so that the second disabling starts from the face the first one restored.
        for (int round = 0; round < 2; ++round) {
            label->setEnabled(false);
            EXPECT_EQ(faceOf(*label), QColor::fromRgb(CLabelDisplay::kDisabledFill)) << c.what;
            label->setEnabled(true);
            EXPECT_EQ(faceOf(*label), before) << c.what << ", round " << round;
        }
    }
}

} // namespace
