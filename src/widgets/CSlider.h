// A slider with its own handle position, drag states and press-and-hold paging; its subclass gives
// the value flip, the display table and the geometry.
#pragma once

#include <QAbstractSlider>
#include <QPoint>

class QTimer;

class CSlider : public QAbstractSlider {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minimum WRITE setMinimum)
    Q_PROPERTY(int maxValue READ maximum WRITE setMaximum)
    Q_PROPERTY(int lineStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(bool horDir READ horDir WRITE setHorDir)
public:
    enum State { Idle = 0, Dragging = 1, PagingUp = 2, PagingDown = 3 };
    // Where the marks go: above or left of the track, below or right of it, or both; forms name
    // them ("Below"), so the names are known to the meta-object.
    enum TickSetting { NoMarks = 0, Above = 1, Left = Above, Below = 2, Right = Below, Both = 3 };
    Q_ENUM(TickSetting)

    explicit CSlider(QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(int minimum, int maximum, int pageStep, int value, Qt::Orientation orientation,
            QWidget* parent = nullptr, const char* name = nullptr);
    ~CSlider() override;

    int state() const { return mState; }
    int handlePosition() const { return mHandlePosition; }
    bool horDir() const { return mHorDir; }
    void setHorDir(bool on) { mHorDir = on; }
    int tickInterval() const { return mTickInterval; }
    virtual void setTickInterval(int interval) { mTickInterval = std::max(0, interval); }
    TickSetting tickmarks() const { return mTickmarks; }
    // The marks make the slider thicker: layouts are told.
    virtual void setTickmarks(TickSetting setting);
    // The style's distance of the marks from the track, taken again at every resize.
    int tickOffset() const { return mTickOffset; }
    QTimer* repeatTimer() const { return mRepeatTimer; }

    virtual QRect sliderRect() const;
    virtual int applyFlipedTransformation(int value, int minimum, int maximum) const = 0;
    virtual int getSlideLength() const;
    virtual int getSlideThickness() const;
    virtual int available() const;
    virtual int tableId() const = 0;
    virtual int positionFromValue(int value) const;
    virtual int valueFromPosition(int position) const;
    // The value a drag gives: the value at the press moved by the pointer's movement along the
    // track, the handle drawn that many pixels on, at the same place among the values drawn at its
    // pixel; so a pixel moves it by a pixel's worth wherever it rests and a move back to where the
    // press was gives the value back.
    int valueFromMovement(int startValue, int movement) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void addStep() { setValue(value() + pageStep()); }
    void subtractStep() { setValue(value() - pageStep()); }
    void addLine() { setValue(value() + singleStep()); }
    void subtractLine() { setValue(value() - singleStep()); }
    void repeatTimeout();

signals:
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();

protected:
    // True for a slider bound to the memory: it does not page on clicks beside the handle.
    virtual bool isBound() const { return false; }
    void moveSlider(int position);
    void resetState();
    void sliderChange(SliderChange change) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveHandle(int position);
    int along(const QPoint& point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

private:
    void init(const char* name);
    // A wheel notch or a key during a drag: the drag goes on from the value it left.
    void rebaseDrag();
    void focusEditorWindow();

    int mStartValue = 0;
    QTimer* mRepeatTimer = nullptr;
    int mHandlePosition = 0;
    int mHandleValue = 0;
    int mClickOffset = 0;
    QPoint mPressPoint;
    bool mMoved = false; // the pointer has left the pressed pixel since the press
    // A middle press brings the handle to the pointer; any other drag moves by the movement from
    // mDragOrigin (along the track), where the value was mStartValue.
    bool mFollowPointer = false;
    int mDragOrigin = 0;
    int mLastAlong = 0;
    int mState = Idle;
    int mTickOffset = 0;
    int mTickInterval = 0;
    TickSetting mTickmarks = NoMarks;
    bool mHorDir = false;
};
