#include "StepArrowCursors.h"

#include <QPixmap>

namespace StepArrowCursors {

namespace {

// Rows of the triangle from its wide edge to its point: the wide edge is all outline, the point
// row too; the rows between have outline ends around a white inside. All centred on columns 7 and 8.
constexpr int kRowWidths[] = {10, 8, 6, 4, 2};
constexpr int kDownWideRow = 8;
constexpr int kUpWideRow = 7;

QCursor makeCursor(bool down) {
    return QCursor(QPixmap::fromImage(arrowImage(down)), kSize / 2, kSize / 2);
}

} // namespace

QImage arrowImage(bool down) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int rows = int(sizeof(kRowWidths) / sizeof(kRowWidths[0]));
    for (int i = 0; i < rows; ++i) {
        const int row = down ? kDownWideRow + i : kUpWideRow - i;
        const int width = kRowWidths[i];
        const int left = kSize / 2 - width / 2;
        const int right = left + width - 1;
        const bool solid = i == 0 || i == rows - 1;
        for (int column = left; column <= right; ++column) {
            const bool outline = solid || column == left || column == right;
            image.setPixel(column, row, outline ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

const QCursor& upArrow() {
    static const QCursor cursor = makeCursor(false);
    return cursor;
}

const QCursor& downArrow() {
    static const QCursor cursor = makeCursor(true);
    return cursor;
}

} // namespace StepArrowCursors
