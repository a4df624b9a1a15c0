// A radio button drawn from images that stands for one value of a parameter: on while the
// parameter holds onValue, and turning it on writes onValue. After a click it shows its tracking
// image for clickDelay, during which further presses are ignored.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QPointer>
#include <QRadioButton>

#include <QTimer>

// QRadioButton has to stay the first base, because moc expects the QObject-derived class first in
// a multiple inheritance list.
class CRadioButton : public QRadioButton, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
    Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
    Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
    Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
    Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    static constexpr int kDefaultClickDelayMs = 100;

    explicit CRadioButton(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap offState() const { return mOff; }
    QPixmap trackingState() const { return mTracking; }
    QPixmap onState() const { return mOn; }
    int onValue() const { return mOnValue; }
    int clickDelay() const { return mClickDelay; }
    QPixmap combinedImage() const { return mStrip; }
    int nSubImages() const { return mSubImages; }
    // True from the press on and, with a tracking image, beyond the release until the delay ends;
    // trackingState is the image, not this state.
    bool tracking() const { return mTrackingNow; }
    // The delay timer once a click has created it.
    QTimer* delayTimer() const { return mDelay.data(); }

    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
    void connectMemAPI() override;
    // Paints at the painter's origin and reads only the button's state.
    void drawButton(QPainter& painter);

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setOffState(const QPixmap& image);
    // Unlike setOffState, this neither resizes the widget nor asks for a repaint; the image shows
    // at the next paint.
    void setTrackingState(const QPixmap& image) { mTracking = image; }
    void setOnState(const QPixmap& image) { mOn = image; }
    // Does not read memory again: the checked state stays until the next process or toggle
    // compares with the new value.
    void setOnValue(int value) { mOnValue = value; }
    // Read when a release starts the timer, so a delay already running keeps its old length.
    void setClickDelay(int milliseconds) { mClickDelay = milliseconds; }
    void setCombinedImage(const QPixmap& image) {
        mStrip = image;
        update();
    }
    // From 3 frames on, a strip that is set replaces the separate images; with fewer, drawButton
    // uses those instead. Frames after the third only affect the frame height.
    void setnSubImages(int frames) {
        mSubImages = frames;
        update();
    }
    void handleStateChanged(bool on);
    void clickDelayDone();

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Has to agree with the choice in drawButton: the delay makes sense only when there is a
    // tracking picture to hold on screen.
    bool hasTrackingImage() const { return !mTracking.isNull() || (mSubImages >= 3 && !mStrip.isNull()); }
    bool ready() const { return memAPIReady() && mMemAPI; }

    QPixmap mOff;
    QPixmap mOn;
    QPixmap mTracking;
    QPixmap mStrip;
    int mSubImages = 0;
    int mOnValue = 0;
    int mClickDelay = kDefaultClickDelayMs;
    // Set by a press; cleared by the release when there is no tracking picture, otherwise by
    // clickDelayDone.
    bool mTrackingNow = false;
    // Null until the first release that needs a delay; the timer is owned by the widget as its
    // parent, not by this pointer.
    QPointer<QTimer> mDelay;
};
