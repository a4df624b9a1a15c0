// Shows the state of one parameter as one frame of an image strip (a lamp, a mode picture). It
// follows refreshes only and reports a left click with the channel of its address.
#pragma once

#include "TMemProxy.h"

#include <QFrame>
#include <QPixmap>

class StateDisplayWidget : public QFrame, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
    Q_PROPERTY(int cmpValue READ cmpValue WRITE setCmpValue)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
public:
    // Below every parameter value: the first refresh always shows.
    static constexpr int kUnsetValue = static_cast<int>(0x80000001u);

    explicit StateDisplayWidget(QWidget* parent = nullptr, const char* name = nullptr);

    bool booleanLogic() const { return mBooleanLogic; }
    int cmpValue() const { return mCmpValue; }
    QPixmap combinedImage() const { return mImage; }
    int nSubImages() const { return mSubImages; }
    int value() const { return mValue; }
    // The frame a value shows.
    int pixmapId(int value) const;

    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
    void connectMemAPI() override;
    virtual void polish();
    // Installs picture (or, without one, the current frame) as the background brush.
    virtual void updateErasePixmap(QPixmap* picture = nullptr);
    void repaintScreenPrimitive(QPainter& painter);

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setValue(int value);
    void setValueFromData(int value);
    void setBooleanLogic(bool on) { mBooleanLogic = on; }
    void setCmpValue(int value) { mCmpValue = value; }
    void setCombinedImage(const QPixmap& image) { mImage = image; }
    void setnSubImages(int frames);

signals:
    void clicked(int channel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(int value);

    int mValue = kUnsetValue;
    int mCmpValue = 0;
    bool mBooleanLogic = false;
    quint8 mSubImages = 1;
    QPixmap mImage;
    bool mPressed = false;
};
