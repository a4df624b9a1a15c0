// The library's knob: a dial bound to one console parameter, drawn from an image strip whose
// frames are its positions.
#pragma once

#include "CDialTip.h"
#include "DialGeometry.h"
#include "TMemProxy.h"

#include <QColor>
#include <QDial>
#include <QPixmap>
#include <QPointer>

#include <atomic>

class CDial : public QDial, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setdisabledImageIndex)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // The range shown until the first refresh.
    static constexpr int kSentinelMinimum = -559038801;
    static constexpr int kSentinelMaximum = 2125315823;

    explicit CDial(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDial() override;

    QPixmap combinedImage() const { return mImage; }
    int tableId() const { return mTableId; }
    int nSubImages() const { return mSubImages; }
    int nImageCategories() const { return mCategories; }
    bool disableAutoHide() const override { return mDisableAutoHide; }
    QColor focusColor() const { return QColor(); }
    bool numberToolTip() const { return mNumberToolTip; }
    int disabledImageIndex() const { return mDisabledImageIndex; }
    bool transparent() const { return mTransparent; }
    bool inverted() const { return mInverted; }
    int currentImage() const { return mCategory; }
    bool fxValueTransform() const { return mFxValueTransform; }
    bool altAddressModeOn() const { return mAltMode; }
    CDialTip* tip() const { return mTip; }

    // Frame the current value is drawn with.
    int currentIndex() const;
    // True while the display table runs against the stored value (its numbers fall as the value
    // rises): the pointer, drags, the wheel and the arrow keys then go the way the numbers go.
    bool runsDownward() const { return mDownward; }
    QSize sizeHint() const override;
    // Fixes the size to one frame of the strip; forms call it once the knob is configured.
    virtual void polish();
    // Renders the knob into its background brush, shared through the image cache inside a titled
    // strip window.
    virtual void updateErasePixmap();
    virtual void enabledChange(bool wasEnabled);
    // The key under which the rendered background is cached; empty outside a titled cache window.
    QString erasePixmapKey() const;

    // Binding.
    void connectMemAPI() override;
    // A user change: writes the knob's value and answers the value memory then holds.
    virtual int changeMemApiValue();

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }

    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int frames);
    void setnImageCategories(int categories);
    void setCurrentImage(int category);
    void setTransparent(bool on);
    void setdisabledImageIndex(int index) { mDisabledImageIndex = index; }
    void setInverted(bool on) { mInverted = on; }
    void setTableId(int id) { mTableId = id; }
    void setDisableAutoHide(bool on) { mDisableAutoHide = on; }
    void setfxValueTransform(bool on) { mFxValueTransform = on; }
    void setFocusColor(const QColor&) {}
    void setNumberToolTip(bool on);

    void changeAltAddressMode(bool on);
    void handle_changeAltNamedValue(int);
    void acceptNum(double number);
    void emitValueChanges(bool write);
    void triggerEmitValueChanged(bool write);

    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();

signals:
    void memoryAPIValueChange(int);
    void textualValueChange(QString);
    void pixmapValueChange(QPixmap);
    void altAddressMode(bool);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void repaintScreenPrimitive(QPainter& painter);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateMask();
    // The parameter's range narrowed to its table's texts, and the table's direction; kept until
    // the table or the parameter's range changes.
    void shownRange(int* minimum, int* maximum);
    // A value mirrored within the range while the table runs downward: the pointer's order.
    int pointerOrder(int v) const;
    // Steps the value n steps the way the display rises.
    void stepShown(int n);
    // Steps on the 100 ms grid of the time tables; false when the table is not one.
    bool timeStep(int steps);
    void focusEditorWindow();

    QPixmap mImage;
    int mCategory = 0;
    int mTableId = 0;
    int mSubImages = 1;
    int mCategories = 1;
    int mDisabledImageIndex = -1;
    bool mAltMode = false;
    bool mAltModeChanged = false;
    bool mFxValueTransform = false;
    bool mPressPending = false;
    bool mDisableAutoHide = false;
    bool mDragging = false;
    bool mInverted = false;
    bool mTransparent = false;
    bool mNumberToolTip = false;
    bool mDownward = false;
    // A press near the centre drags up and down; one on the rim turns the knob.
    bool mVerticalDrag = false;
    double mDragStartAngle = 0.0;
    double mDragStartY = 0.0;
    struct RangeMemo {
        int table = 0, minimum = 0, maximum = -1, low = 0, high = -1;
        bool downward = false;
    } mRangeMemo;
    DialGeometry::DragTrace mTrace;
    std::atomic<int> mPendingEmits{0};
    QPointer<CDialTip> mTip;
};
