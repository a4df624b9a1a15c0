// The question before an export overwrites a file: Yes (this file), Yes to All (every further file
// too), No (skip this file) or Cancel (stop the export). Each button ends the dialog with its own
// result code; closing the dialog counts as Cancel.
#pragma once

#include <QDialog>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

class export_confirm : public QDialog {
    Q_OBJECT
public:
    enum Answer { kCancel = 0, kYes = 2, kYesToAll = 3, kNo = 4 };

    explicit export_confirm(QWidget* parent = nullptr);

    void setMessage(const QString& text);

    QGridLayout* gridLayout = nullptr;
    QLabel* pixmapLabel = nullptr;
    QLabel* warning_text = nullptr;
    QFrame* buttonGroup_Frame = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* y_button = nullptr;
    QPushButton* y2a_button = nullptr;
    QPushButton* n_button = nullptr;
    QPushButton* c_button = nullptr;
};
