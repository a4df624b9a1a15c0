/*
 * Sets the default colours; darker(200) halves the brightness of the white.
 */
#include "ListViewTextCellPalette.h"

ListView::TextCellPalette::TextCellPalette()
    : mText(255, 255, 255), mBG(51, 51, 51), mSelectedText(0, 255, 255), mSelectedBG(1, 29, 80),
      mDisabledText(QColor(255, 255, 255).darker(200)) {}
