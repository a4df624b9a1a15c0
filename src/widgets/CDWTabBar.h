// The tab strip of the coloured tab widget: painted in the console's colours, and hit-tested on
// exactly the tabs it draws.
#pragma once

#include <QStringList>
#include <QTabBar>

class CDWTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kDefaultTabWidth = 130;
    static constexpr int kHeight = 20;
    // The first of the two lines under the tabs.
    static constexpr int kLineY = 18;
    static constexpr int kCaptionPadding = 1;

    explicit CDWTabBar(QWidget* parent = nullptr);

    void addDWTab(const QString& title);
    void clearTabs();
    const QStringList& titles() const { return mTitles; }
    int tabWidth() const { return mTabWidth; }
    void setTabWidth(int width) { mTabWidth = width; }
    // The tab whose drawn outline holds x, or -1.
    int tabAtX(int x) const;
    // Where tab index's title is drawn: within the tab's fill, clear of its outline.
    QRect captionRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList mTitles;
    int mTabWidth = kDefaultTabWidth;
};
