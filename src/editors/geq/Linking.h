// The dialog that links the 31-band equalisers of a rack pair: copy one to the other in either
// direction or reset both. The chosen action is the dialog's result code (0 when cancelled).
#pragma once

#include <QDialog>

class QGridLayout;
class QGroupBox;
class QPushButton;

class Linking : public QDialog {
    Q_OBJECT
public:
    enum ActionKind { kNothing = 0, kLeftToRight = 1, kRightToLeft = 2, kResetBoth = 3 };

    Linking(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    int actionKind() const { return m_actionKind; }
    QPushButton* left2right_button = nullptr;
    QPushButton* right2left_button = nullptr;
    QPushButton* resetBoth_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    void setLeft2Right();
    void setRight2Left();
    void setResetBoth();

protected:
    // The form with its texts; the flex 15 dialog gives its own name, title and button texts.
    void setupForm(const QString& formName, const QString& title, const QString& leftToRight,
                   const QString& rightToLeft);

private:
    void choose(ActionKind kind);

    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    int m_actionKind = kNothing;
};
