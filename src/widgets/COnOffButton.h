// The library's switch: a checkable button drawn from an image strip that shows whether a parameter
// holds its "on" value and writes the on or off value when toggled. With a clip value N above 0 it
// stands for the value N - 1 of a parameter and becomes one button of a selector group.
#pragma once

#include "TCachedData.h"
#include "TMemProxy.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QPushButton>

class CSimpleNotifier;
class QPainter;

class COnOffButton : public QPushButton, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
    Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
    Q_PROPERTY(bool hasOffState READ hasOffState WRITE setHasOffState)
    Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(bool hasDisableImage READ hasDisableImage WRITE setHasDisableImage)
    Q_PROPERTY(bool useTrackingImage READ useTrackingImage WRITE setUseTrackingImage)
    Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
    Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool imagesSwapped READ imagesSwapped WRITE setImagesSwapped)
public:
    enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
    Q_ENUM(TOnOffStateTrigger)

    // How long the pressed look stays after a release.
    static constexpr int kTrackingHoldMs = 100;
    // The name of the single-shot timer that ends the pressed look after a release.
    static constexpr const char* kClickDelayTimer = "clickDelay";
    // Operation of process that shows a given value (the extra word) as if memory held it.
    static constexpr int kShowValue = -1;

    // The whole private record, images and settings together; windows that are cache servers hold
    // one per key for all buttons of that key.
    class COnOffButton_PD : public TCachedData {
    public:
        enum Flag : quint8 {
            kInvertedLogic = 0x01,
            kDisableAutoHide = 0x02,
            kHasDisableImage = 0x04,
            kUseTrackingImage = 0x08,
            kImagesSwapped = 0x10,
            kHasOffState = 0x20,
        };
        bool flag(Flag f) const { return (flags & f) != 0; }
        void setFlag(Flag f, bool on) { flags = on ? quint8(flags | f) : quint8(flags & ~f); }

        TOnOffStateTrigger onStateTrigger = buttonRelease;
        TOnOffStateTrigger offStateTrigger = buttonRelease;
        int boolClipValue = 0;
        QPixmap combinedImage;
        QPixmap onImage;
        QPixmap offImage;
        QPixmap trackingImage;
        QPixmap disabledImage;
        quint8 flags = kUseTrackingImage;
        quint8 nSubImages = 0;
        quint8 nImageCategories = 1;
        bool pressHeld = false;
        QPointF heldPosition;
        Qt::MouseButtons heldButtons = Qt::NoButton;
    };

    explicit COnOffButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~COnOffButton() override;

    bool invertedLogic() const { return mData->flag(COnOffButton_PD::kInvertedLogic); }
    int boolClipValue() const { return mData->boolClipValue; }
    bool hasOffState() const { return mData->flag(COnOffButton_PD::kHasOffState); }
    bool disableAutoHide() const override { return mData->flag(COnOffButton_PD::kDisableAutoHide); }
    bool hasDisableImage() const { return mData->flag(COnOffButton_PD::kHasDisableImage); }
    bool useTrackingImage() const { return mData->flag(COnOffButton_PD::kUseTrackingImage); }
    bool imagesSwapped() const { return mData->flag(COnOffButton_PD::kImagesSwapped); }
    virtual TOnOffStateTrigger onStateTrigger() const { return mData->onStateTrigger; }
    virtual TOnOffStateTrigger offStateTrigger() const { return mData->offStateTrigger; }
    QPixmap combinedImage() const { return mData->combinedImage; }
    int nSubImages() const { return mData->nSubImages; }
    int nImageCategories() const { return mData->nImageCategories; }
    QColor focusColor() const { return QColor(); }
    int currentImage() const { return mCategory; }

    // The value the button stands for when on, and the one it writes when off.
    int onValue() const { return mData->boolClipValue > 0 ? mData->boolClipValue - 1 : 1; }
    // The record in use: the button's own or the one its cache server shares.
    const COnOffButton_PD* privateData() const { return mData; }
    bool sharesRecord() const { return mShared; }
    bool pressedLook() const { return mPressedLook; }
    CSimpleNotifier* selectionObject() const;

    // Binding.
    void connectMemAPI() override;
    void disconnectMemAPI() override { TMemProxy::disconnectMemAPI(); }
    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
    bool disabledUI() const override { return TMemProxy::disabledUI(); }

    // Run once the button is configured and placed: shares the record inside a cache server,
    // cuts the images and renders the background.
    virtual void polish();
    // The image to draw now.
    virtual QPixmap staticPixmap() const;
    // True while the button flashes with the shared blink state instead of showing its state.
    virtual bool blinkingMode() const { return false; }
    virtual void updateErasePixmap();
    virtual void enabledChange(bool wasEnabled);

    // Removes the connection that writes the value on every toggle (for subclasses that write
    // themselves).
    void disconnectAutomaticObserver();
    void setSelectionObject(CSimpleNotifier* selection);
    // Sets the pressed look; answers the previous one.
    bool setClicked(bool pressed);

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    virtual void handleStateChanged(bool on);
    void setDisabledUI(bool disabled) override;

    void setInvertedLogic(bool on) { mData->setFlag(COnOffButton_PD::kInvertedLogic, on); }
    void setBoolClipValue(int value) { mData->boolClipValue = value; }
    void setHasOffState(bool on) { mData->setFlag(COnOffButton_PD::kHasOffState, on); }
    void setDisableAutoHide(bool on) { mData->setFlag(COnOffButton_PD::kDisableAutoHide, on); }
    void setHasDisableImage(bool on);
    void setUseTrackingImage(bool on);
    void setImagesSwapped(bool on) { mData->setFlag(COnOffButton_PD::kImagesSwapped, on); }
    void setOffStateTrigger(TOnOffStateTrigger trigger) { mData->offStateTrigger = trigger; }
    void setOnStateTrigger(TOnOffStateTrigger trigger) { mData->onStateTrigger = trigger; }
    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int frames);
    void setnImageCategories(int categories);
    void setFocusColor(const QColor&) {}

    void setNonBoolValue(int value);
    void setCurrentImage(int id);
    void reloadImage(bool force);
    void reloadImage() { reloadImage(false); }
    void updateErasePixmapSlot() { updateErasePixmap(); }
    void clickDelayDone();

signals:
    void valueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

    // Draws the button as paintEvent does.
    void repaintScreenPrimitive(QPainter& painter);
    // Shows checked (a refresh raises the silent counter; a default or paste writes through the
    // toggle).
    void handleProcessChange(int operation, bool checked, bool extra);
    // The value of the parameter, or of the selection object; false when there is neither.
    bool currentValue(int* value) const;
    // The shared blink phase of the memory interface (off without one).
    bool blinkPhase() const;
    void markDirty() { mDirty = true; }

private:
    // The on or off image by the checked state, swapped with imagesSwapped.
    const QPixmap& stateImage() const;

    COnOffButton_PD* mData;
    bool mShared = false;
    bool mPressedLook = false;
    bool mDirty = false;
    qint16 mCategory = 0;
    QPointer<CSimpleNotifier> mSelection;
    QMetaObject::Connection mToggleConnection;
};
