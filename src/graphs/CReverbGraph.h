// The reverb effect's picture: the level envelopes of three frequency bands standing one behind the
// other over time, the reverb time over frequency on the floor, the filters on the left wall, and
// ten handles bound to the unit's parameters.
#pragma once

#include "RevShape.h"
#include "TMemProxy.h"

#include <QColor>
#include <QPoint>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class ReverbKnob;

class CReverbGraph : public QWidget, public TMemProxy {
    Q_OBJECT
public:
    // Of a fixed type, so that a number from outside (a form, the console) stays a value the range
    // check of setReverbType can refuse rather than undefined.
    enum revType : int { Large_Hall = 0, Medium_Hall, Warm_Room, Woody_Room, Plate_1, Plate_2 };
    Q_ENUM(revType)

private:
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(revType reverbType READ reverbType WRITE setReverbType)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    static constexpr int kZoomCount = 9;
    static constexpr int kEnvelopePoints = 280;
    static constexpr int kCurvePoints = 90;
    static constexpr int kBands = 3;
    enum Layer { kBand0 = 0, kBand1, kBand2, kReverbTimeLayer, kFilterLayer, kLayerCount };
    static const QColor kMarker;
    static const QColor kCurve;

    explicit CReverbGraph(QWidget* parent = nullptr, const char* name = nullptr);
    ~CReverbGraph() override;

    revType reverbType() const { return mType; }
    int zoom() const { return mZoom; }
    float span() const;
    bool autoZoom() const { return mAutoZoom; }
    bool autoZoomAllowed() const { return mAutoZoomAllowed; }
    int editedParameter() const { return mEdited; }
    void setEditedParameter(int parameter) { mEdited = parameter; }
    RevShape& shape() { return *mShape; }
    const RevShape& shape() const { return *mShape; }
    QList<ReverbKnob*> knobs() const;
    // Layer rebuilds since construction, per layer: a parameter marks only the layers it changes.
    int rebuilds(int layer) const { return mRebuilds[size_t(layer)]; }
    bool dirty(int layer) const { return mDirty[size_t(layer)]; }
    const QVector<QPoint>& bandPolygon(int band) const { return mPolygons[size_t(band)]; }

    void SetParameter(int parameter, float value);
    float GetParameter(int parameter) const;
    // With automatic zoom (or for a reverb type) the smallest span that shows the reverb and every
    // handle; without it the chosen span, widened while a handle lies beyond it.
    void AutoZoom(int parameter);
    void setDefaults(int type);
    void updateData();
    void markAll();
    // The zoom and span for an index already limited to 0 to 8, with the signal and a repaint.
    void applyZoom(int index);

    TMemProxy* realMemoryProxy(QMouseEvent* event) override;
    void connectMemAPI() override;

public slots:
    // A refresh announces a zoom taken while the binding held the signals back.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setZoom(int zoom);
    void setReverbType(revType type);
    void setAutoZoom(bool on) { mAutoZoom = on; }

signals:
    void zoomUpdated(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ReverbKnob* knobAt(const QPoint& position) const;
    // The longest time a handle on the time axis stands for (ms), 0 with none.
    float longestHandleTime() const;
    void fitZoom(bool exact);
    // zoomUpdated for the zoom drawn, unless the signals are held back (it is then announced later).
    void announceZoom();
    void UpdateEnvelopePoints(int band, const QPoint& left, const QPoint& right);
    void UpdateReverbTimePoints();
    void UpdateFilterPoints();
    void drawKnobs(QPainter& painter);
    void DrawEditMarker(QPainter& painter);
    void setDiffusionColours(int diffusion);
    QColor series(int s, int index) const;

    std::unique_ptr<RevShape> mShape;
    int mEdited = -1;
    int mZoom = 8;
    // The zoom last announced by zoomUpdated, so that the readout and grid learn every zoom drawn.
    int mAnnouncedZoom = -1;
    // The zoom last chosen (setZoom) or fitted; a handle beyond it widens the zoom only for a while.
    int mChosenZoom = 8;
    std::array<QPoint, kBands> mFloorLeft;
    std::array<QPoint, kBands> mFloorRight;
    std::array<QVector<QPoint>, kBands> mPolygons;
    QVector<QPoint> mReverbTimePoints;
    QVector<QPoint> mFilterPoints;
    std::array<float, kEnvelopePoints> mEnvelope{};
    std::array<float, kCurvePoints> mReverbTime{};
    std::array<float, kCurvePoints> mFilter{};
    std::array<bool, kLayerCount> mDirty{};
    std::array<int, kLayerCount> mRebuilds{};
    std::array<QColor, kBands> mLine;
    std::array<QColor, kBands> mFill;
    std::array<QColor, kBands> mHatch;
    revType mType = Large_Hall;
    ReverbKnob* mPressed = nullptr;
    bool mAutoZoom = false;
    bool mAutoZoomAllowed = true;
};
