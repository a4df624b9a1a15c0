// The library's own tab strip with a page frame, drawn in the console's colours. Its tabChanged
// signal drives the form's page stack, which it keeps sized to itself.
#pragma once

#include <QColor>
#include <QWidget>

class CDWTabBar;

// Holds the current tab id, the colours and the margins, while the bar child holds the tab width.
// Setters act at once, so properties may be set in whatever order a form loads them.
class CDWTabWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString titleString READ titleString WRITE setTitleString)
    Q_PROPERTY(int tabWidth READ tabWidth WRITE setTabWidth)
    Q_PROPERTY(QColor enblFontColor READ enblFontColor WRITE setEnblFontColor)
    Q_PROPERTY(QColor disablFontColor READ disablFontColor WRITE setDisablFontColor)
    Q_PROPERTY(bool anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
    Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
    Q_PROPERTY(bool widgetStackAnchor READ widgetStackAnchor WRITE setWidgetStackAnchor)
    Q_PROPERTY(int widgetStackMarginRight READ widgetStackMarginRight WRITE setWidgetStackMarginRight)
    Q_PROPERTY(int widgetStackMarginBottom READ widgetStackMarginBottom WRITE setWidgetStackMarginBottom)
    Q_PROPERTY(QColor tabBGColour READ tabBGColour WRITE setTabBGColour)
    Q_PROPERTY(QColor disablTabColor READ disablTabColor WRITE setDisablTabColor)
public:
    // Titles in the form setTitleString takes, separated by semicolons; the constructor loads
    // them.
    static const char* const kDefaultTitles;
    static const QColor kDefaultTabBG;
    static const QColor kDefaultDisabledTab;

    explicit CDWTabWidget(QWidget* parent = nullptr, const char* name = nullptr);

    // -1 until the first change of tab.
    int tabId() const { return mCurrent; }
    // The bar stays owned by this widget; the methods here use the pointer without a null check,
    // so a caller must not delete it.
    CDWTabBar* tabBar() const { return mBar; }
    QString titleString() const { return mTitleString; }
    // Defined in the source file, because the bar's class is only declared here.
    int tabWidth() const;
    QColor enblFontColor() const { return mEnabledFont; }
    QColor disablFontColor() const { return mDisabledFont; }
    bool anchor() const { return mAnchor; }
    int anchorMarginRight() const { return mAnchorRight; }
    int anchorMarginBottom() const { return mAnchorBottom; }
    bool widgetStackAnchor() const { return mStackAnchor; }
    int widgetStackMarginRight() const { return mStackRight; }
    int widgetStackMarginBottom() const { return mStackBottom; }
    QColor tabBGColour() const { return mTabBG; }
    QColor disablTabColor() const { return mDisabledTab; }

    void setTabBGColour(const QColor& colour);
    // Resizes the widget to its parent's edges less the anchor margins.
    void resizeToAncher();

public slots:
    // The constructor calls this too, and at that moment an override in a derived class does not
    // run yet.
    virtual void setTitleString(const QString& titles);
    virtual void setTabWidth(int width);
    virtual void setEnblFontColor(const QColor& colour);
    virtual void setDisablFontColor(const QColor& colour);
    virtual void setAnchor(bool on);
    virtual void setAnchorMarginRight(int margin);
    virtual void setAnchorMarginBottom(int margin);
    virtual void setWidgetStackAnchor(bool on);
    virtual void setWidgetStackMarginRight(int margin);
    virtual void setWidgetStackMarginBottom(int margin);
    virtual void setDisablTabColor(const QColor& colour);
    // Does nothing when id is already the current tab; otherwise aboutToShow goes out first and
    // tabChanged last.
    void changeTab(int id);
    // Takes the bar's index as the tab id, unchanged.
    void changeTabWithInternalId(int internalId) { changeTab(internalId); }

signals:
    // Sent while tabId() still answers the former tab.
    void aboutToShow(int);
    // Sent after the id is stored and the bar has been moved.
    void tabChanged(int);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the bar and the first page stack found among the descendants; runs on a resize and
    // after each stack setter.
    void layoutChildren();
    void repaintBar();

    // Starting at -1 makes the first changeTab(0) count as a change, so the first page is
    // announced even when the bar already stands at 0.
    int mCurrent = -1;
    CDWTabBar* mBar = nullptr;
    QString mTitleString;
    // Taken from the palette once, in the constructor; a later palette change does not alter it.
    QColor mEnabledFont;
    QColor mDisabledFont;
    bool mAnchor = false;
    // Pixels left free between this widget and its parent's right and bottom edges.
    int mAnchorRight = 10;
    int mAnchorBottom = 10;
    bool mStackAnchor = false;
    // The same kind of distance for the page stack, measured from this widget's own edges.
    int mStackRight = 10;
    int mStackBottom = 10;
    // Fills the whole widget behind the frame; the inside of the frame takes the palette's window
    // colour.
    QColor mTabBG;
    QColor mDisabledTab;
};
