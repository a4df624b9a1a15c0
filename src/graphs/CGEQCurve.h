// The response graph of a graphic equaliser: one column per pixel of the summed boost and cut of
// 31 band gains, each drawn as a bell chosen by its gain.
#pragma once

#include "GeqCurveShapes.h"
#include "TMemProxy.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class CGEQCurve : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    static const QColor kPen;
    // The gains and the one parameter after them that copy, paste and defaults carry.
    static constexpr int kRunLength = GeqCurveShapes::kBands + 1;
    // Parameter that chooses the cut-only display at 3 or more.
    static constexpr int kDisplayKindParam = 3;

    explicit CGEQCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGEQCurve() override;

    QSize sizeHint() const override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;
    const GeqCurveShapes::Curve& curve() const { return mCurve; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<quint32> observerKeys() const;
    int get(int p) const;
    void write(int p, int value);
    void lcd_GEQGrfGainDataAdd(int hi, int lo);
    void lcd_GEQGraphDraw(int displayKind, QPainter& painter);

    GeqCurveShapes::Curve mCurve{};
    QPixmap mBackground;
};
