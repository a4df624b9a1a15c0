// The cell builders of the meter pages: each makes its cells in a group frame of the page's base
// frame, at the x positions of the console's own meter bridge, two rows 202 pixels apart.
#pragma once

#include "CGridLayout.h"
#include "MeterCell.h"

#include <QPoint>

// Rows of cells: no gap across, 42 pixels between the rows.
constexpr int kMeterRowGap = 42;
constexpr int kMeterInputCells = 56;
constexpr int kMeterInputCellsPerRow = 32;
constexpr int kMeterMixMatrixCells = 24;
constexpr int kMeterMixMatrixCellsPerRow = 16;
constexpr int kMeterBusCells = 8;
const QPoint kMeterCellsOrigin(62, 78);
const QPoint kMeterBusCellsOrigin(531, 78);

// The common setup of the three builders.
class MeterCellLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT
public:
    MeterCellLayout(QObject* parent, const QPoint& origin, int count, int perRow);
};

// The 48 input channels in a row of 32 and one of 16, then the 8 stereo inputs under cells 25 to 32.
class meterLayout1 : public MeterCellLayout {
    Q_OBJECT
public:
    explicit meterLayout1(QObject* parent);
    // The cell's left edge for index 1 to 56; -1 outside.
    static int cellX(int index);

signals:
    void inputCreated(QWidget* cell);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int kind) override;
};

// The 16 mixes over the 8 matrices.
class meterLayoutOut1 : public MeterCellLayout {
    Q_OBJECT
public:
    explicit meterLayoutOut1(QObject* parent);
    static int cellX(int index);

signals:
    void outputCreated(QWidget* cell);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int kind) override;
};

// The stereo bus (L, R, C), the three monitor and the two cue meters.
class meterLayoutOut2 : public MeterCellLayout {
    Q_OBJECT
public:
    explicit meterLayoutOut2(QObject* parent);
    static int cellX(int index);

signals:
    void outputCreated(QWidget* cell);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int kind) override;
};
