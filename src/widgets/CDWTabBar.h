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

    explicit CDWTabBar(QWidget* parent = nullptr);

    void addDWTab(const QString& title);
    void clearTabs();
    const QStringList& titles() const { return mTitles; }
    int tabWidth() const { return mTabWidth; }
    void setTabWidth(int width) { mTabWidth = width; }
    // The tab whose drawn outline holds x, or -1.
    int tabAtX(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList mTitles;
    int mTabWidth = kDefaultTabWidth;
};
