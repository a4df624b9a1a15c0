// A surround pan pad: a puck dragged over a square pad, bound to an x and a y parameter, leaving a
// short trail of earlier positions that fades once the puck rests.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <vector>

class CSurround : public QWidget, public TMemProxy {
    Q_OBJECT
public:
    enum surrKind { InChSurr = 0, FxSurr = 1 };
    Q_ENUM(surrKind)

private:
    Q_PROPERTY(QPixmap m_imageBgnd READ pixmapBgnd WRITE setPixmapBgnd)
    Q_PROPERTY(QPixmap m_imageMain READ pixmapMain WRITE setPixmapMain)
    Q_PROPERTY(QPixmap m_imageGhst READ pixmapGhst WRITE setPixmapGhst)
    Q_PROPERTY(int m_maxGhosts READ ghosts WRITE setGhosts)
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(surrKind surroundKind READ surroundKind WRITE setSurroundKind)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)

public:
    static constexpr int kLimit = 63;
    static constexpr int kMaxGhosts = 31;
    static constexpr int kGhostEvery = 4;

    explicit CSurround(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSurround() override;

    QPixmap pixmapBgnd() const { return mBackground; }
    QPixmap pixmapMain() const { return mMain; }
    QPixmap pixmapGhst() const { return mGhost; }
    int ghosts() const { return mCapacity; }
    int interval() const { return mInterval; }
    surrKind surroundKind() const { return mKind; }
    int nSubImages() const { return mSubImages; }
    bool userInteractionActive() const { return mDragging; }
    QPoint position() const { return mPositions[0]; }
    int ghostCount() const { return mGhostCount; }
    bool ghostTimerRunning() const { return mTimerId != 0; }

    bool getXYMemIndex(short& x, short& y) const;
    QPoint translateToUIspace(const QPoint& logical) const;
    QPoint translateFromUIspace(float x, float y) const;
    QPoint calcOrigin(int index) const;
    QPoint scrnPos2LogicalPos(const QPoint& pixel) const;
    void emitValueChanged(bool ghostStep);
    static void emitSignals_bridge(QObject* target);
    static QString positionText(const QPoint& position);
    virtual void polish();
    // Removes the oldest ghost as the timer does.
    void ghostTick();

    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void triggerEmitValueChanged() { emitValueChanged(true); }
    void setPixmapBgnd(const QPixmap& pixmap);
    void setPixmapMain(const QPixmap& pixmap);
    void setPixmapGhst(const QPixmap& pixmap);
    void setGhosts(int count);
    void setInterval(int milliseconds);
    void setSurroundKind(surrKind kind) { mKind = kind; }
    void setnSubImages(int frames);
    void setXY(int x, int y);

signals:
    void positionChange(const QPoint& position);
    void textualPositionChange(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void moveTo(const QPoint& logical);
    // The position a drag gives: the position at the press moved by the pointer's movement, an axis
    // the pointer has not moved along left as it was.
    QPoint positionAfterMovement(const QPoint& movement) const;
    void layGhost();
    int toStored(int value, bool isY) const;
    int fromStored(int value, bool isY) const;

    QPixmap mBackground;
    QPixmap mMain;
    QPixmap mGhost;
    int mCapacity = 0;
    int mInterval = 50;
    int mHalfWidth = 0;
    int mHalfHeight = 0;
    int mAreaWidth = -1;
    int mAreaHeight = -1;
    std::vector<QPoint> mPositions{QPoint(0, 0)};
    int mGhostCount = 0;
    int mCountdown = 0;
    bool mDragging = false;
    // The puck moves by the pointer's movement from the press (where on the puck the press lands
    // never jumps it), and only once the pointer has left the pressed pixel.
    QPoint mPressPoint;
    QPoint mPressPosition;
    bool mMoved = false;
    int mSuppressWrites = 0;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    surrKind mKind = InChSurr;
    int mSubImages = 1;
    int mTimerId = 0;
};
