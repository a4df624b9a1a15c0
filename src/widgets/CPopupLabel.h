// One cell of the pop-up grid: a flat button with a normal, a hover and a selected look. It keeps
// the index of the choice it stands for, so that two choices with the same text stay apart.
#pragma once

#include <QPalette>
#include <QPushButton>

#include <optional>

class CPopupLabel : public QPushButton {
    Q_OBJECT
public:
    CPopupLabel(QWidget* parent, const char* name = nullptr, int itemIndex = -1);

    int itemIndex() const { return mItemIndex; }
    // Builds the three looks from the palette the cell has after polishing.
    void polish();
    QSize sizeHint() const override { return maximumSize(); }

    const QPalette& normalPalette() const { return mNormal; }
    const QPalette& hoverPalette() const { return mHover; }
    const QPalette& selectedPalette() const { return mSelected; }

    void pushPalette(const QPalette& look);
    void popPalette();
    void setNormalPalette();
    void setHoverPalette();
    void setSelectedPalette();
    bool hasPreviousPalette() const { return mPrevious.has_value(); }
    // The font the caption is drawn in: the cell's own, made smaller when the text would not fit.
    QFont captionFont() const;
    // Pixels kept free between the caption and the outline on either side.
    static constexpr int kCaptionPadding = 2;
    // The box a caption must fit in a cell of the given size.
    static QSize captionRoom(const QSize& cell);

public slots:
    void customPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    void apply(const QPalette& look);

    int mItemIndex;
    QPalette mNormal;
    QPalette mHover;
    QPalette mSelected;
    QPalette mCurrent;
    std::optional<QPalette> mPrevious;
};
