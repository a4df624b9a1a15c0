// A row of on/off indicators in one picture, one horizontal band per bit: from one parameter's
// value, or (multi mode) from consecutive parameters of one element. A display only: it never
// writes, takes no undo snapshots and ignores Control-click defaults.
#pragma once

#include "TMemProxy.h"

#include <QFrame>
#include <QPixmap>

class StateDisplayBit : public QFrame, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedOnImage READ combinedOnImage WRITE setCombinedOnImage)
    Q_PROPERTY(QPixmap combinedOffImage READ combinedOffImage WRITE setCombinedOffImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool multiMode READ multiMode WRITE setMultiMode)
public:
    static constexpr int kUnsetValue = static_cast<int>(0x80000001u);

    explicit StateDisplayBit(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap combinedOnImage() const { return mOnImage; }
    QPixmap combinedOffImage() const { return mOffImage; }
    int nSubImages() const { return mBands; }
    bool multiMode() const { return mMultiMode; }
    int value() const { return mValue; }
    // The bits as memory holds them now; the last value seen without a memory interface.
    int readBits() const;

    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
    void connectMemAPI() override;
    void disconnectMemAPI() override;
    void polish() { ensurePolished(); }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setValue(int value);
    void setCombinedOnImage(const QPixmap& image);
    void setCombinedOffImage(const QPixmap& image);
    void setnSubImages(int value);
    void setMultiMode(bool multi) { mMultiMode = multi; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The observed parameters: the bound one, or one per band in multi mode.
    int observedCount() const { return mMultiMode ? mBands : 1; }
    bool ready() const { return memAPIReady() && mMemAPI; }

    quint8 mBands = 1;
    QPixmap mOnImage;
    QPixmap mOffImage;
    bool mMultiMode = false;
    int mValue = kUnsetValue;
};
