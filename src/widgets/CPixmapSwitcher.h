// A label that shows one frame of an image strip and switches frames on request; in its tabbed
// form a press on the tab band of the picture selects the frame whose tab was hit.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QRect>

class CPixmapSwitcher : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
    Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
    Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)
public:
    explicit CPixmapSwitcher(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap combinedImage() const { return mImage; }
    int nSubImages() const { return mSubImages; }
    int nImageCategories() const { return mCategories; }
    bool usesPalleteBitmap() const { return mUsesPalette; }
    bool tabbed() const { return mTabbed; }
    QRect tabArea() const { return mTabArea; }
    int getCurrentImageID() const { return mCurrent; }

    void adjustParams();
    virtual void polish();

public slots:
    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int frames);
    void setnImageCategories(int categories);
    void setUsesPalleteBitmap(bool on);
    void setTabArea(const QRect& area) { mTabArea = area; }
    void setTabbed(bool on) { mTabbed = on; }
    // Always answers -1.
    int setCurrentImage(int id);
    void toggleImage();
    void toggleVisible();
    void updateDimensions();

signals:
    void indexChanged(int);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void installFrameAsBackground();

    QPixmap mImage;
    int mCurrent = 0;
    int mSubImages = 1;
    int mCategories = 1;
    bool mUsesPalette = false;
    bool mTabbed = false;
    QRect mTabArea;
};
