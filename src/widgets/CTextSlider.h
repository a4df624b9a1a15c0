// A console parameter shown as one line of text (a number or a display-table text) and changed
// without a drawn slider: vertical drags, clicks on the upper or lower half, wheel, keys, or a
// typed number after a double click.
#pragma once

#include "TMemProxy.h"

#include <QAbstractSlider>

#include <optional>

namespace NS_Utilities {
class CNumEdit;
}

class CTextSlider : public QAbstractSlider, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minimum WRITE setMinimum)
    Q_PROPERTY(int maxValue READ maximum WRITE setMaximum)
    Q_PROPERTY(int lineStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
    Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
    Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool clickStepping READ clickStepping WRITE setClickStepping)
    Q_PROPERTY(int matchValue READ matchValue WRITE setMatchValue)
    Q_PROPERTY(QString matchLabel READ matchLabel WRITE setMatchLabel)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    using LookupFunc = void (*)(QString& text, int value);
    static constexpr int kPixelsPerStep = 2;
    // Shown and typed in milliseconds before a memory interface tells the sampling frequency.
    static constexpr int kUnboundFrequency = 48000;
    static const QRgb kDisabledText;

    explicit CTextSlider(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CTextSlider() override;

    QString valueLabel() const { return mValueLabel; }
    int rangeDiv() const { return mRangeDiv; }
    QString formatLabel() const { return mFormatLabel; }
    int tableId() const { return mTableId; }
    bool useTableId() const { return mUseTableId; }
    bool runsDownward() const { return mDownward; }
    bool editable() const { return mEditable; }
    QString editFormat() const { return mEditFormat; }
    bool clickStepping() const { return mClickStepping; }
    int matchValue() const { return mMatchValue; }
    QString matchLabel() const { return mMatchLabel; }
    bool enableFocusRect() const { return mEnableFocusRect; }
    bool greyOnDisable() const { return mGreyOnDisable; }
    // What the widget draws.
    QString valueText() const { return mText; }
    NS_Utilities::CNumEdit* numEdit() const { return mNumEdit; }

    void setLookupFunc(LookupFunc lookup) { mLookup = lookup; }
    void setClickStepping(bool on);
    void forceUpdate();
    void stringForValue(int value, QString& text);
    int valueFromPoint(const QPoint& point) const;
    virtual void polish();
    // The value a page step up (+1) or down (-1) gives.
    int pageStepped(int direction) const;

    QSize sizeHint() const override { return QSize(33, 14); }
    QSize minimumSizeHint() const override { return QSize(33, 14); }

    void connectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setTableId(int id) { mTableId = id; }
    void setUseTableId(bool on) { mUseTableId = on; }
    void setEditable(bool on) { mEditable = on; }
    void setEditFormat(const QString& format) { mEditFormat = format; }
    void setMatchValue(int value) { mMatchValue = value; }
    void setGreyOnDisable(bool on) { mGreyOnDisable = on; }
    void setValue(int value) { QAbstractSlider::setValue(value); }
    void addLine() { setValue(value() + singleStep()); }
    void subtractLine() { setValue(value() - singleStep()); }
    void addPage() { setValue(pageStepped(1)); }
    void subtractPage() { setValue(pageStepped(-1)); }
    void setValueText(const QString& text) { mText = text; }
    void setTracking(bool on) { QAbstractSlider::setTracking(on); }
    void setValueLabel(const QString& label) { mValueLabel = label; }
    void setFormatLabel(const QString& format) { mFormatLabel = format; }
    void setMatchLabel(const QString& label) { mMatchLabel = label; }
    void setRangeDiv(int divisor) { mRangeDiv = divisor; }
    void acceptNum(double number);
    void setEnableFocusRect(bool on) { mEnableFocusRect = on; }

signals:
    void valueChanged(int);
    void dialPressed();
    void dialMoved(int);
    void dialReleased();

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int frequency() const;
    // The value a number typed over the numeric readout sets (in the base of the readout's unit),
    // rounded to the nearest step; a number beyond the readout's lowest or highest text is refused
    // in a box, and none is answered.
    std::optional<int> typedStep(double number);
    void updateStepCursor(int y);
    void focusEditorWindow();

    // Drag record.
    bool mClickStepping = false;
    bool mMoving = false;
    bool mPressed = false;
    int mBaseValue = 0;
    int mYOffset = 0;
    int mPressX = 0;
    int mPressY = 0;
    int mPixelsPerStep = kPixelsPerStep;
    Qt::KeyboardModifiers mModifiers;
    // Label record.
    QString mValueLabel;
    QString mFormatLabel = QStringLiteral("%0.1f");
    QString mMatchLabel;
    int mRangeDiv = 10;
    int mTableId = 5;
    int mMatchValue = 0;
    bool mUseTableId = false;
    // The display table's numbers fall as the value rises: drags, the wheel and the arrow keys
    // go the way the numbers go.
    bool mDownward = false;
    bool mEditable = false;
    QString mEditFormat;
    bool mEnableFocusRect = false;
    bool mGreyOnDisable = false;
    NS_Utilities::CNumEdit* mNumEdit = nullptr;
    int mLastY = 0;

    QString mText;
    LookupFunc mLookup = nullptr;
    // The stored range narrowed to the table's entries that read as a value, kept until either changes.
    struct Narrowed {
        int table = -1;
        int minimum = 0;
        int maximum = -1;
        int low = 0;
        int high = -1;
    } mNarrowed;
};
