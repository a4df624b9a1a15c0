// A frame drawn as a rounded rectangle: outline in the foreground colour, inside in its own colour.
#pragma once

#include <QColor>
#include <QFrame>

class CFrame : public QFrame {
    Q_OBJECT
    Q_PROPERTY(uint xRnd READ xRnd WRITE setxRnd)
    Q_PROPERTY(uint yRnd READ yRnd WRITE setyRnd)
    Q_PROPERTY(QColor insideColor READ insideColor WRITE setinsideColor)
public:
    explicit CFrame(QWidget* parent = nullptr, const char* name = nullptr);

    uint xRnd() const { return mXRnd; }
    uint yRnd() const { return mYRnd; }
    QColor insideColor() const { return mInside; }
    // The rectangle the rounded outline is drawn over.
    QRect outlineRect() const;

public slots:
    void setxRnd(uint v);
    void setyRnd(uint v);
    void setinsideColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint mXRnd = 25;
    uint mYRnd = 25;
    QColor mInside;
};
