// A label that lets its parent's textured background show through behind its text or picture.
#pragma once

#include <QLabel>

class CTransLabel : public QLabel {
    Q_OBJECT
public:
    explicit CTransLabel(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void hideLabel() { hide(); }
    void showLabel() { show(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
