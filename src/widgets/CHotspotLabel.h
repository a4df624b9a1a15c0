// A value label with a clickable rectangle, the hot spot: clicks and double clicks inside it are
// reported as signals instead of starting the label's own editing.
#pragma once

#include "CLabelDisplay.h"

#include <QRect>

class CHotspotLabel : public CLabelDisplay {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
    Q_PROPERTY(int hotButtons READ hotButtons WRITE setHotButtons)
public:
    explicit CHotspotLabel(QWidget* parent = nullptr, const char* name = nullptr);

    QRect hotSpot() const { return mHotSpot; }
    int hotButtons() const { return mHotButtons; }

public slots:
    void setHotSpot(const QRect& rect) { mHotSpot = rect; }
    void setHotButtons(int buttons) { mHotButtons = buttons; }

signals:
    void hotspotClicked();
    void hotspotDoubleClicked();
    void hotspotDoubleClicked_iMod(int);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect mHotSpot;
    int mHotButtons = Qt::LeftButton;
};
