#include "CDWTabBar.h"

#include "CDWTabWidget.h"
#include "FittedFont.h"

#include <QMouseEvent>
#include <QPainter>

CDWTabBar::CDWTabBar(QWidget* parent) : QTabBar(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The tabs are drawn at their own width and hit by it: the base bar's scroll buttons, which
    // it shows when its own idea of the tabs' widths runs out of room, would cover the last tab.
    setUsesScrollButtons(false);
}

void CDWTabBar::addDWTab(const QString& title) {
    addTab(title);
    mTitles.append(title);
}

void CDWTabBar::clearTabs() {
    mTitles.clear();
    while (count() > 0)
        removeTab(0);
}

int CDWTabBar::tabAtX(int x) const {
    // The hit area is the tab as drawn: tab i spans i*w .. i*w + w - 1.
    if (mTabWidth <= 0 || x < 0)
        return -1;
    const int i = x / mTabWidth;
    return i < count() ? i : -1;
}

void CDWTabBar::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->localPos().toPoint();
    const int i = tabAtX(at.x());
    if (i < 0)
        return;
    const QRect platform = tabRect(i);
    if (at.y() >= platform.top() && at.y() <= platform.bottom())
        setCurrentIndex(i);
}

QRect CDWTabBar::captionRect(int index) const {
    // The title starts two rows below the fill's top and stays inside the fill: a rectangle as
    // tall as the fill from there would reach below the bar and cut the caption's foot.
    const int x0 = index * mTabWidth;
    const int top = (index == currentIndex() ? 0 : 4) + 4;
    const int bottom = kLineY - 1;
    return QRect(QPoint(x0 + 4 + kCaptionPadding, top), QPoint(x0 + mTabWidth - 3 - kCaptionPadding, bottom));
}

void CDWTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    QColor background = CDWTabWidget::kDefaultTabBG;
    QColor otherFill = CDWTabWidget::kDefaultDisabledTab;
    auto* owner = qobject_cast<CDWTabWidget*>(parentWidget());
    if (owner) {
        background = owner->tabBGColour();
        otherFill = owner->disablTabColor();
    }
    p.fillRect(rect(), background);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(0, kLineY, width(), kLineY);
    p.drawLine(0, kLineY + 1, width(), kLineY + 1);
    const int w = mTabWidth;
    const QColor currentFill = parentWidget()
                                   ? parentWidget()->palette().color(QPalette::Current, QPalette::Window)
                                   : palette().color(QPalette::Window);
    for (int i = 0; i < count(); ++i) {
        const int x0 = i * w;
        if (QWidget* button = tabButton(i, QTabBar::LeftSide))
            button->setGeometry(x0, 0, w, kHeight);
        const bool current = i == currentIndex();
        const QColor text = owner ? (current ? owner->enblFontColor() : owner->disablFontColor())
                                  : palette().color(QPalette::WindowText);
        const int t = current ? 0 : 4;
        const int fillHeight = current ? 18 : 13;
        const QRect fill(x0 + 4, t + 2, (w - 3) - 4 + 1, fillHeight);
        p.fillRect(fill, current ? currentFill : otherFill);
        p.setPen(text);
        const QRect caption = captionRect(i);
        p.setFont(FittedFont::fit(f, mTitles.value(i), caption.size()));
        FittedFont::drawCentred(p, caption, mTitles.value(i));
        p.setFont(f);
        const QPoint outline[] = {QPoint(x0 + 3, 19),        QPoint(x0 + 3, t + 4),
                                  QPoint(x0 + 6, t + 1),     QPoint(x0 + w - 5, t + 1),
                                  QPoint(x0 + w - 2, t + 4), QPoint(x0 + w - 2, 19)};
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.drawPolyline(outline, 6);
    }
}
