// One draggable handle of the reverb graph, bound to one effect parameter: it mirrors the memory
// value into the graph's model, places itself on its track, turns a drag back into a value and
// draws its image with the parameter's display text. The graph owns, draws and feeds it.
#pragma once

#include "TMemProxy.h"

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class CReverbGraph;
class QMouseEvent;
class QPainter;
class RevShape;

class ReverbKnob : public QObject, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    static const QColor kCaption;
    static const QColor kCaptionDisabled;
    // The zoom saved while the initial-delay handle shows its own span; -1 for none.
    static int m_sSavedZoom;

    ReverbKnob(int graphParameter, const QPoint& trackStart, const QPoint& trackEnd,
               const QPoint& captionOrigin, int captionWidth, const QString& imageName, bool threeFrames,
               CReverbGraph* parent, const char* name = nullptr);
    ~ReverbKnob() override;

    // The time (ms) a handle on the graph's time axis stands for; false for the others (the initial
    // delay has its own span, the decay knee moves with the span, the rest are no times).
    bool graphAxisTime(float* ms) const;
    void setDisplayRange(float minimum, float maximum) {
        mDisplayMin = minimum;
        mDisplayMax = maximum;
    }
    int graphParameter() const { return mGraphParameter; }
    int value() const { return mValue; }
    bool pressed() const { return mPressed; }
    void initValue(int value);
    void GetKnobRect(QRect& rect) const;
    QRect knobRect() const {
        QRect r;
        GetKnobRect(r);
        return r;
    }
    void DrawPrimitive(QPainter& painter);
    bool IsEnabled() const;
    float Pos2Sec(const QPoint& point) const;
    float Pos2Freq(const QPoint& point) const;
    int getZoom() const;
    CReverbGraph* getParent() const;
    const RevShape* getCurrentShape() const;
    QString captionText() const;
    // Memory and graph units.
    float toGraph(int memory) const;
    int toMemory(float graph) const;

    // Moves the stored value by whole steps of its memory range (a wheel turn); false when nothing was
    // written (disabled, unbound, silent or already at the end).
    bool step(int steps);

    void mousePressEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);

    void connectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setValue(float newValue);

private:
    float span() const;
    // The time (ms) a time handle stands for, before it is kept within the visible span.
    float handleTime() const;
    // The value a drag reaches: the pointer's movement since the press, read on the scale the
    // handle is drawn on, from what the handle stood for at the press.
    float draggedValue(const QPoint& movement) const;
    void write(int memoryValue);

    QPixmap mImage;
    int mDragState = 0;
    bool mPressed = false;
    bool mThreeFrames = false;
    QPoint mTrackStart;
    QPoint mTrackEnd;
    qint64 mGraphParameter = 0;
    QPoint mCaptionOrigin;
    int mCaptionWidth = 0;
    int mValue = 0;
    QPoint mPressPosition;
    float mDisplayMin = 0;
    float mDisplayMax = 0;
    int mMemoryMin = 0;
    int mMemoryMax = 0;
    int mImageWidth = 0;
    int mFrameHeight = 0;
    int mValueAtPress = 0;
    float mTimeAtPress = 0;
};
