// The spin box's image buttons: they report the first press and the last release of a hold, so
// that the spin box can count the repeats between them.
#pragma once

#include "COnOffButton.h"

class CSpinBoxButton : public COnOffButton {
    Q_OBJECT
public:
    explicit CSpinBoxButton(QWidget* parent = nullptr, const char* name = nullptr)
        : COnOffButton(parent, name) {}

signals:
    void firstPressed();
    void lastReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        emit firstPressed();
        COnOffButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        emit lastReleased();
        COnOffButton::mouseReleaseEvent(event);
    }
};
