// A cell that writes a text in its own font and colours.
#pragma once

#include "ListViewICell.h"
#include "ListViewTextCellPalette.h"

#include <QFont>
#include <QString>

// Text, font and colours are fixed at construction; there are no setters, so a different text
// needs a new cell.
class ListView::TextCell : public ListView::ICell {
public:
    TextCell(const QString& text, int alignment, const QFont& font, const TextCellPalette& palette);

    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    const QString& text() const { return mText; }
    int alignment() const { return mAlignment; }
    const QFont& font() const { return mFont; }
    const TextCellPalette& palette() const { return mPalette; }

private:
    QString mText;
    // Qt alignment flags, handed unchanged to QPainter::drawText().
    int mAlignment;
    QFont mFont;
    // Held by value: changing the caller's palette later does not recolour the cell.
    TextCellPalette mPalette;
};
