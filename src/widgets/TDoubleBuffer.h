// A widget base that shows a picture as its background: the palette's background brush becomes a
// texture of the picture in every colour group.
#pragma once

#include <QPalette>
#include <QPixmap>

template <class Base> class TDoubleBuffer : public Base {
public:
    explicit TDoubleBuffer(QWidget* parent = nullptr) : Base(parent) {}

    virtual void polish() { Base::ensurePolished(); }

    void setBackgroundPicture(const QPixmap& picture) {
        QPalette pal = Base::palette();
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            pal.setBrush(QPalette::ColorGroup(g), Base::backgroundRole(), QBrush(picture));
        Base::setPalette(pal);
        Base::setAutoFillBackground(true);
        Base::update();
    }
};
