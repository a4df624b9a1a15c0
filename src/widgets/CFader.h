// A fader bound to one console parameter: a track image, a thumb strip, and a handle that follows
// the console's fader law through the memory interface.
#pragma once

#include "CSlider.h"
#include "TMemProxy.h"

#include <QColor>
#include <QPixmap>

// Joins a Qt slider to a memory proxy. CSlider has to stay the first base, since moc expects the
// QObject side there. The geometry overrides build on one another: the thumb image and the frame
// count give the handle length, that gives the travel, and the travel scales the position.
class CFader : public CSlider, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    // Wait before the text is tried again after a change made under blocked signals.
    static constexpr int kTextDelayMs = 50;

    explicit CFader(QWidget* parent = nullptr, const char* name = nullptr);

    int nSubImages() const { return mSubImages; }
    QPixmap thumbImage() const { return mThumb; }
    bool flipValues() const { return mFlip; }
    int tableId() const override { return mTableId; }
    // No focus colour is kept: the setter ignores its argument and the property reads as an
    // invalid QColor.
    QColor focusColor() const { return QColor(); }
    bool numberToolTip() const { return mNumberToolTip; }
    QPixmap pixmap() const { return mPixmap; }
    bool disabledThumbInUse() const { return mUseDisabled; }
    // Frame of the thumb strip drawn now.
    int thumbFrame() const;

    int applyFlipedTransformation(int value, int minimum, int maximum) const override;
    QRect sliderRect() const override;
    int getSlideLength() const override;
    int getSlideThickness() const override;
    int available() const override;
    int positionFromValue(int value) const override;
    int valueFromPosition(int position) const override;
    QSize sizeHint() const override;

    void connectMemAPI() override;
    virtual void polish();
    virtual void updateErasePixmap();

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    // Redeclared here so that the meta-object of this class lists it as a slot; the work stays in
    // TMemProxy. The next two do the same.
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setThumbImage(const QPixmap& image) { mThumb = image; }
    // Takes effect at the next conversion between value and position; the value held stays as it
    // is.
    void setFlipValues(bool on) { mFlip = on; }
    void setTableId(int id) { mTableId = id; }
    // The memory holds only multiples of grid: a typed value takes the nearest of them.
    void setValueGrid(int grid) { mValueGrid = std::max(1, grid); }
    void setFocusColor(const QColor&) {}
    void setNumberToolTip(bool on) { mNumberToolTip = on; }
    // Held within 0 to 31: 40 becomes 31, and with 0 the thumb is not drawn at all.
    void setnSubImages(int frames) { mSubImages = std::clamp(frames, 0, 31); }
    void useDisabledImage(bool on);
    void emit_textualValueChange();
    // A number that TBoundValue::typedValue() turns down leaves the value unchanged.
    void acceptNum(double number);
    void setPixmap(const QPixmap& image);

signals:
    void textualValueChange(QString);

protected:
    bool isBound() const override { return true; }
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void renderPicture(QPainter& painter) const;
    int frameHeight() const;

    int mSubImages = 1;
    bool mFlip = false;
    // Forces the disabled thumb frame on a fader that is still enabled.
    bool mUseDisabled = false;
    bool mNumberToolTip = false;
    // Handed to the interface for the display text of a value, and to typedValue() for a typed
    // number.
    int mTableId = 5;
    int mValueGrid = 1;
    // The thumb frames stacked in one column, the disabled one last.
    QPixmap mThumb;
    QPixmap mPixmap;
};
