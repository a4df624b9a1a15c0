// The Legal window: the legal notices that ship beside the program, read-only, with an OK button.
#pragma once

#include "Ui_Legal.h"

#include <QDialog>

class Legal : public QDialog, public Ui_Legal {
    Q_OBJECT
public:
    static constexpr int kTabStopPixels = 48;
    static constexpr int kTextPixels = 12;

    // The notices: the Legal folder beside the program's folder.
    static QString textFilePath();

    explicit Legal(QWidget* parent);
};
