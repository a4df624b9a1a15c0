// The five colours of a text cell.
#pragma once

#include "ListView.h"

#include <QColor>

// The selection state picks one of two pairs of text and background. The disabled text colour is
// outside that choice, so a painter has to ask for it separately.
class ListView::TextCellPalette {
public:
    TextCellPalette();

    QColor textColor(bool selected) const { return selected ? mSelectedText : mText; }
    QColor bgColor(bool selected) const { return selected ? mSelectedBG : mBG; }
    QColor disabledTextColor() const { return mDisabledText; }
    void setTextColor(const QColor& c) { mText = c; }
    void setSelectedTextColor(const QColor& c) { mSelectedText = c; }
    void setBGColor(const QColor& c) { mBG = c; }
    void setSelectedBGColor(const QColor& c) { mSelectedBG = c; }
    // Changes this palette only; cells keep the copy they were built with.
    void setDisabledTextColor(const QColor& c) { mDisabledText = c; }

private:
    QColor mText;
    QColor mBG;
    QColor mSelectedText;
    QColor mSelectedBG;
    QColor mDisabledText;
};
