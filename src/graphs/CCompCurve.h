// The transfer curve of a compressor, expander, compander or de-esser, read from its dynamics
// element; re-rendered only when one of the numbers it draws from changes. Never writes.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>

class CCompCurve : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    static const QColor kPen;
    // Threshold, gain, knee and ratio, each value, lower and upper bound, then the curve type.
    using Numbers = std::array<std::int16_t, 13>;

    explicit CCompCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompCurve() override;

    QSize sizeHint() const override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;
    virtual void polish() { ensurePolished(); }
    void updateErasePixmap(const QPixmap* pixmap = nullptr);
    void repaintScreenPrimitive(QPainter& painter);
    const Numbers& numbers() const { return mNumbers; }
    int renderCount() const { return mRenderCount; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<quint32> observerKeys() const;

    Numbers mNumbers{};
    QPixmap mSavedBackground;
    int mRenderCount = 0;
};
