/*
 * Sets a tab strip above a painted page frame and keeps both fitted to the widget. A change of the
 * bar's current index arrives through changeTabWithInternalId in changeTab, and a direct call to
 * changeTab moves the bar in turn; the check for an unchanged id ends that loop. The colour
 * setters store their value and repaint the bar, while the margin setters store theirs and resize
 * at once.
 */
#include "CDWTabWidget.h"

#include "CDWTabBar.h"

#include <QPainter>
#include <QPolygon>
#include <QStackedWidget>

const char* const CDWTabWidget::kDefaultTitles = "INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT";
const QColor CDWTabWidget::kDefaultTabBG(67, 68, 78);
const QColor CDWTabWidget::kDefaultDisabledTab(49, 48, 49);

namespace {

// The first page stack among the descendants, depth first in child order.
QStackedWidget* findStack(const QObject* object) {
    for (QObject* child : object->children()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(child))
            return stack;
        if (QStackedWidget* deeper = findStack(child))
            return deeper;
    }
    return nullptr;
}

} // namespace

CDWTabWidget::CDWTabWidget(QWidget* parent, const char* name) : QWidget(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    mBar = new CDWTabBar(this);
    mBar->setGeometry(5, 0, width(), CDWTabBar::kHeight);
    mEnabledFont = palette().color(QPalette::Current, QPalette::WindowText);
    mDisabledFont = palette().color(QPalette::Current, QPalette::Window);
    mTabBG = kDefaultTabBG;
    mDisabledTab = kDefaultDisabledTab;
    // The titles go in before the connection below is made, so an index the bar takes while it is
    // being filled does not reach changeTab, and mCurrent stays -1.
    setTitleString(QString::fromLatin1(kDefaultTitles));
    connect(mBar, &QTabBar::currentChanged, this, &CDWTabWidget::changeTabWithInternalId);
    // The bar's current index is already valid here; the widget starts with no tab shown.
}

int CDWTabWidget::tabWidth() const {
    return mBar->tabWidth();
}

void CDWTabWidget::changeTab(int id) {
    if (id == mCurrent)
        return;
    // Listeners still read the former tab from tabId() at this point.
    emit aboutToShow(id);
    // Must be set before the bar moves: setCurrentIndex emits currentChanged at once, which calls
    // back into this method, and the check at the top then ends that second call. In the other
    // order both signals would go out twice.
    mCurrent = id;
    mBar->setCurrentIndex(id);
    update();
    emit tabChanged(id);
}

void CDWTabWidget::setTitleString(const QString& titles) {
    mTitleString = titles;
    mBar->clearTabs();
    // Empty parts are kept, so "A;;B" gives three tabs, the middle one without a title.
    for (const QString& title : titles.split(QLatin1Char(';')))
        mBar->addDWTab(title);
}

void CDWTabWidget::repaintBar() {
    mBar->update();
}

void CDWTabWidget::setTabWidth(int width) {
    mBar->setTabWidth(width);
    repaintBar();
}

void CDWTabWidget::setEnblFontColor(const QColor& colour) {
    mEnabledFont = colour;
    repaintBar();
}

void CDWTabWidget::setDisablFontColor(const QColor& colour) {
    mDisabledFont = colour;
    repaintBar();
}

void CDWTabWidget::setTabBGColour(const QColor& colour) {
    mTabBG = colour;
    repaintBar();
}

void CDWTabWidget::setDisablTabColor(const QColor& colour) {
    mDisabledTab = colour;
    repaintBar();
}

void CDWTabWidget::setAnchor(bool on) {
    mAnchor = on;
    resizeToAncher();
}

void CDWTabWidget::setAnchorMarginRight(int margin) {
    mAnchorRight = margin;
    resizeToAncher();
}

void CDWTabWidget::setAnchorMarginBottom(int margin) {
    mAnchorBottom = margin;
    resizeToAncher();
}

void CDWTabWidget::resizeToAncher() {
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // With a parent 800 wide, x() at 20 and a margin of 10, the width becomes 770 and the right
    // edge lies at 790. The position itself stays.
    resize(parent->width() - x() - mAnchorRight, parent->height() - y() - mAnchorBottom);
}

void CDWTabWidget::setWidgetStackAnchor(bool on) {
    mStackAnchor = on;
    layoutChildren();
}

void CDWTabWidget::setWidgetStackMarginRight(int margin) {
    mStackRight = margin;
    layoutChildren();
}

void CDWTabWidget::setWidgetStackMarginBottom(int margin) {
    mStackBottom = margin;
    layoutChildren();
}

void CDWTabWidget::layoutChildren() {
    // The constructor puts the bar at x 5, so taking off 10 leaves 5 pixels free on both sides.
    mBar->resize(width() - 10, CDWTabBar::kHeight);
    mBar->update();
    if (QStackedWidget* stack = findStack(this))
        stack->resize(width() - stack->x() - mStackRight, height() - stack->y() - mStackBottom);
}

void CDWTabWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CDWTabWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), mTabBG);
    const int w = width(), h = height();
    // A rectangle with its corners cut by two pixels. Its top edge at y 19 lies in the last row of
    // the bar's 20 pixel height, so strip and frame join without a gap.
    const QPolygon frame({QPoint(3, 19), QPoint(w - 4, 19), QPoint(w - 2, 21), QPoint(w - 2, h - 4),
                          QPoint(w - 4, h - 2), QPoint(3, h - 2), QPoint(1, h - 4), QPoint(1, 21)});
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(palette().color(QPalette::Current, QPalette::Window));
    p.drawPolygon(frame, Qt::WindingFill);
}
