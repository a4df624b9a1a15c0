// The transfer curve of a gate or a ducker, read from its dynamics element and drawn over the
// pixmap property, one pixel per dB. Never writes.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>

class CGateCurve : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    static const QColor kPen;
    // Threshold and range, each value, lower and upper bound, then the type.
    using Numbers = std::array<std::int16_t, 7>;

    explicit CGateCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGateCurve() override;

    QPixmap pixmap() const { return mPixmap; }
    QSize sizeHint() const override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;
    virtual void polish() { ensurePolished(); }
    void updateErasePixmap(const QPixmap* pixmap = nullptr);
    void repaintScreenPrimitive(QPainter& painter);
    const Numbers& numbers() const { return mNumbers; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setPixmap(const QPixmap& pixmap) { mPixmap = pixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<quint32> observerKeys() const;

    Numbers mNumbers{};
    QPixmap mPixmap;
};
