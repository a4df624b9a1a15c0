// Small manifests rendered in memory, and the pixel facts the generator's tests look for.
#pragma once

#include "ImageManifest.h"
#include "ImageRenderer.h"
#include "QtTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

namespace ImageGenTest {

// The styles of the project's manifest, so that the tests see the colours the program gets.
inline QString styles() {
    return QStringLiteral(
        "style knob track=#0e1013 arc=#39a8ff,#ffb02e body=#3a3f48 rim=#14161a highlight=#6c7380 "
        "pointer=#f4f6f8\n"
        "style switch panel=#202328 off=#2a2e35 on=#ff9f1c,#37b2ff,#47d16c edge=#0d0f12 disabled=#33363c "
        "texton=#1a1206 textoff=#a9afb9 textdisabled=#5b5f66 textondark=#f4f6f8\n"
        "style lamp panel=#202328 off=#3a1c1c on=#ff3b30 edge=#0d0f12 text=#e6e8eb\n"
        "style thumb body=#c8ccd3 line=#0b0b0b disabled=#6d7178 disabledline=#3d4046 edge=#15171a\n"
        "style meter panel=#121417 green=#2fd158 yellow=#ffd60a red=#ff3b30 reduction=#ff9f1c band=#ffb02e\n"
        "style caption panel=#202328 text=#d6dae0 dim=#6f747c lit=#ffb02e grid=#3a3e46\n"
        "style background panel=#23262c edge=#0b0c0e bevel=#3a3e46 text=#8e949e lit=#ffb02e grid=#3a3e46\n");
}

// Parses the styles and one image line (line 8 of the text) and renders it.
inline QImage render(const QString& line, QString* error = nullptr) {
    testApp();
    ImageGen::Manifest m;
    QString why;
    if (!ImageGen::parseManifest(styles() + line + '\n', QStringLiteral("m.txt"), &m, &why)) {
        ADD_FAILURE() << qPrintable(why);
        return QImage();
    }
    return ImageGen::renderImage(m, m.images.first(), error).convertToFormat(QImage::Format_ARGB32);
}

inline int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of rect that differ clearly from colour (text or a drawing on a plain fill).
inline int marked(const QImage& image, const QRect& rect, const QColor& colour) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (distance(image.pixelColor(x, y), colour) > 120)
                ++n;
    return n;
}

// Pixels of rect close to colour.
inline int near(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 60) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y).alpha() > 0 && distance(image.pixelColor(x, y), colour) <= tolerance)
                ++n;
    return n;
}

// The runs of rows of rect that hold marked pixels: one per line of text.
inline int textLines(const QImage& image, const QRect& rect, const QColor& background) {
    int runs = 0;
    bool inRun = false;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const bool any = marked(image, QRect(rect.left(), y, rect.width(), 1), background) > 0;
        if (any && !inRun)
            ++runs;
        inRun = any;
    }
    return runs;
}

// Height and width of the box around the marked pixels of rect.
inline QSize inkSize(const QImage& image, const QRect& rect, const QColor& background) {
    QRect box;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (distance(image.pixelColor(x, y), background) > 120)
                box |= QRect(x, y, 1, 1);
    return box.size();
}

} // namespace ImageGenTest
