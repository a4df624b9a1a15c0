// The three generators of the selected-channel send cells: sends to the 16 mixes (which show the
// mixes' sends to a selected matrix), sends to the 8 matrices, and the stereo and mono sends to a
// selected matrix. Each cell's controls get one address list for every kind of selected channel.
#pragma once

#include "CLayout.h"

#include <functional>

class COnOffButton;
class QFrame;

// The three address lists of one cell's ON button, PRE button and knob.
struct SendCellAddresses {
    QString on;
    QString pre;
    QString level;
};

class SendCellGenerator : public CLayout {
    Q_OBJECT
public:
    explicit SendCellGenerator(QObject* parent = nullptr) : CLayout(parent) {}

protected:
    // The names of one kind of cell; "%1" is the cell number.
    struct CellNames {
        const char* frame;
        const char* number;
        const char* knob;
        const char* display;
    };
    // Builds the cell (steps 1 to 5), emitting announce with the frame once its controls exist.
    QFrame* buildCell(QWidget* parent, const QPoint& position, int n, const CellNames& names, bool mirrored,
                      const QString& numberImage, const QString& knobImage, const QString& nameAddress,
                      const SendCellAddresses& addresses, bool preFilter,
                      const std::function<void(QWidget*)>& announce);
};

class matrixLayout : public SendCellGenerator {
    Q_OBJECT
public:
    explicit matrixLayout(QObject* parent = nullptr);
    static SendCellAddresses addresses(int n);

signals:
    void mixDialCreated(QWidget* widget);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int offset) override;
};

class matrixLayoutMatrix : public SendCellGenerator {
    Q_OBJECT
public:
    explicit matrixLayoutMatrix(QObject* parent = nullptr);
    static SendCellAddresses addresses(int n);

signals:
    void matrixDialCreated(QWidget* widget);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int offset) override;
};

class matrixLayoutMatrixStMono : public SendCellGenerator {
    Q_OBJECT
public:
    explicit matrixLayoutMatrixStMono(QObject* parent = nullptr);
    static SendCellAddresses addresses(int n);

signals:
    void matrixStMonoDialCreated(QWidget* widget);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int offset) override;
};
