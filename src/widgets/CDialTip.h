// The knob's value tooltip: a plain label the knob places under itself.
#pragma once

#include <QLabel>

class CDialTip : public QLabel {
    Q_OBJECT
public:
    explicit CDialTip(QWidget* parent) : QLabel(parent) {}
};
