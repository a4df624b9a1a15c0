// One console meter (a level, a gain reduction or an overload lamp) as an image revealed segment by
// segment: each reading of the meter observer maps through a compiled-in scale to lit pixels, and
// the held peak can light one segment of its own.
#pragma once

#include "TMemProxy.h"

#include <QAbstractSlider>
#include <QPixmap>

class MeterScale;

class CMeter : public QAbstractSlider, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap meterImage READ meterImage WRITE setMeterImage)
    Q_PROPERTY(QPixmap meterBgndImage READ meterBgndImage WRITE setMeterBgndImage)
    Q_PROPERTY(EMeterSelector meterSelector READ meterSelector WRITE setMeterSelector)
    Q_PROPERTY(bool peakHoldEnabled READ peakHoldEnabled WRITE setPeakHoldEnabled)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // 1 to 100 level meters, from 101 gain-reduction meters.
    enum EMeterSelector {
        eLevel = 1,
        eOverload = 2,
        eLayer = 3,
        eSelectedChannel = 4,
        eCompressorOut = 5,
        eEffect = 6,
        eGainReduction = 101,
        eCompressorGainReduction = 102,
        eSelectedChannelGainReduction = 103,
        eEffectGainReduction = 104
    };
    Q_ENUM(EMeterSelector)

    explicit CMeter(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMeter() override;

    QPixmap meterImage() const { return mImage; }
    QPixmap meterBgndImage() const { return mBackground; }
    EMeterSelector meterSelector() const { return mSelector; }
    bool peakHoldEnabled() const { return mPeakHoldEnabled; }
    bool isVertical() const { return mVertical; }
    const MeterScale& scale() const { return *mScale; }
    bool isGainReduction() const;
    bool isOnline() const { return mOnline; }
    int shownPeakIndex() const { return mShownPeakIndex; }
    // Rows (columns for a horizontal meter) lit for an entry's offset, scaled to the widget.
    int scaled(int offset) const;
    // The lit bar and the peak segment as drawn now: [first, first + length) along the meter,
    // counted from its base; a length of 0 draws nothing.
    int litLength() const;
    bool peakSegment(int* position, int* length) const;
    // Repaints asked for since construction (a reading that changes nothing asks for none).
    int repaintRequests() const { return mRepaintRequests; }

    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setPeakHoldEnabled(bool on) { mPeakHoldEnabled = on; }
    void setMeterImage(const QPixmap& image);
    void setMeterBgndImage(const QPixmap& image);
    void setMeterSelector(EMeterSelector selector);
    void resetMeter();
    void onlineChange(bool online);
    void setChangeMeterImage(const QPixmap& image) { mImage = image; }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupScale();
    void updatePaintArea();
    void restIndices();
    void requestRepaint();
    void draw(QPainter& painter) const;
    // The part of the widget a run along the meter covers.
    QRect along(int fromBase, int length) const;
    void stopRequest();

    QPixmap mImage;
    QPixmap mBackground;
    bool mBackgroundOpaque = false;
    EMeterSelector mSelector = eLevel;
    bool mPeakHoldEnabled = true;
    bool mVertical = true;
    const MeterScale* mScale;
    double mScaleFactor = 1.0;
    bool mUseFactor = false;
    int mTargetIndex = 0;
    int mPeakIndex = 0;
    int mShownPeakIndex = 0;
    quint16 mLastPeak = 0;
    bool mOnline = false;
    int mRepaintRequests = 0;
};
