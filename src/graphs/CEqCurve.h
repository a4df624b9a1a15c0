// The graph of one channel's or bus's equaliser: its response over frequency filled down to the
// 0 dB line, a handle on each band that the user drags to change the band's frequency and gain.
// An input channel's high-pass filter shows as a fifth band with its own handle.
#pragma once

#include "EqBandRecords.h"
#include "EqCurvePainter.h"
#include "TMemProxy.h"

#include <QBitmap>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>

class CEqCurve : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QPixmap handleImage READ handleImage WRITE setHandleImage)
    Q_PROPERTY(int nHandleImages READ nHandleImages WRITE setnHandleImages)
public:
    using T_EQ_4BAND_DATASET = ::T_EQ_4BAND_DATASET;
    // Handles are drawn only on graphs at least this wide.
    static constexpr int kHandleMinimumWidth = 100;

    explicit CEqCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CEqCurve() override;

    QPixmap pixmap() const { return mBackground; }
    QPixmap handleImage() const { return mHandleImage; }
    int nHandleImages() const { return mHandleFrames; }
    void setMustCatchHandle(bool on) { mMustCatchHandle = on; }
    bool mustCatchHandle() const { return mMustCatchHandle; }
    QSize sizeHint() const override;

    static QBitmap createMask(const QPixmap& pixmap, int x, int y);
    static QBitmap createMaskColor(const QPixmap& pixmap, const QColor& colour);

    // The handle a press picked last; -1 for none.
    int selectedBand() const { return mSelectedBand; }
    bool repaintPending() const { return mRepaintPending; }
    // Paints done since construction; a burst of notifications costs one.
    int paintCount() const { return mPaintCount; }
    // The band records of the last paint.
    const T_EQ_DATASET& bands() const { return mBands; }

    void repaintScreen() { repaint(); }
    void repaintScreenPrimitive(QPainter& painter);
    static void ForceUpdateRecalc_bridge(QObject* target);

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    virtual void polish();
    void updateErasePixmap(const QPixmap* pixmap = nullptr);

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setPixmap(const QPixmap& pixmap);
    void setHandleImage(const QPixmap& image);
    void setnHandleImages(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Handle {
        int frequency = 0;
        int gain = 0;
        bool pass = false; // a high-pass or low-pass band
        bool drawn = false;
    };
    bool isInput() const;
    int get(int element, int parameter) const;
    void write(int element, int parameter, int value);
    void buildBands();
    // Handles of the band records, in handle order: frequency index, gain, pass filter.
    int handles(std::array<Handle, kEqMaxBands>& out) const;
    void drawHandles(QPainter& painter);
    int pick(const QPoint& position) const;
    void setSelectBand(int handle);
    // Moves the picked handle by the pointer's movement from the press.
    void drag(const QPoint& movement);
    void copy(QDataStream* stream);
    void paste(QDataStream* stream);
    void defaults();
    void markRepaint();
    QList<quint32> observerKeys() const;

    bool mDragging = false;
    int mSelectedBand = -1;
    // The handle moves by the pointer's movement from the press, only once the pointer has left
    // the pressed pixel, and each of its values only once the pointer has moved along its axis:
    // where on the handle the press lands never jumps the band, and a sideways move keeps the gain.
    QPoint mPressPoint;
    int mPressFrequency = 0; // the band's parameters at the press
    int mPressGain = 0;
    bool mMoved = false;
    bool mMovedAlongX = false;
    bool mMovedAlongY = false;
    bool mRepaintPending = false;
    bool mMustCatchHandle = false;
    int mPaintCount = 0;
    std::array<std::int32_t, EqCurveGeometry::kMaxPoints> mPoints{};
    T_EQ_DATASET mBands;
    QPixmap mBackground;
    QPixmap mHandleImage;
    int mHandleFrames = 1;
    EqCurvePainter mPainter;
};
