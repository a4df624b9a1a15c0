// What the transfer curves of a dynamics element share: they watch a few of its parameters, read
// each as value with lower and upper bound, and render into the palette background whenever the
// numbers they draw from are read again. Never write.
#pragma once

#include "TMemProxy.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <cstdint>

class CDynamicsCurve : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    ~CDynamicsCurve() override;

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    virtual void polish() { ensurePolished(); }
    void updateErasePixmap(const QPixmap* pixmap = nullptr);
    virtual void repaintScreenPrimitive(QPainter& painter) = 0;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }

protected:
    explicit CDynamicsCurve(QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

    // The parameters read with their bounds, the address's own first; the type is watched too.
    virtual QList<int> boundedParams() const = 0;
    // Reads the numbers drawn from; answers whether the picture must be rendered again.
    virtual bool readNumbers() = 0;
    // Called once connected and refreshed.
    virtual void connected() {}
    // Called with a fresh pixmap of the widget's size before the curve is drawn into it.
    virtual void prepareRender(QPixmap& brush) { Q_UNUSED(brush); }

    // Value, minimum and maximum of p, from out on.
    void readBounded(int p, std::int16_t* out) const;
    int readType() const;

private:
    QList<quint32> observerKeys() const;
};
