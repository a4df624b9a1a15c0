/*
 * Creates the Legal window's widgets at fixed coordinates, without a layout, and connects OK to
 * accept. The caller's dialog becomes the parent of both widgets and so deletes them. Texts are
 * set last, in a separate method that can be run again for another language.
 */
#include "Ui_Legal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>

void Ui_Legal::setupUi(QDialog* Legal) {
    if (Legal->objectName().isEmpty())
        Legal->setObjectName(QStringLiteral("Legal"));
    Legal->resize(kWidth, kHeight);
    Legal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Legal->setMinimumSize(kWidth, kHeight);
    // Equal minimum and maximum sizes keep the fixed coordinates below valid, as nothing would
    // move the widgets on a resize.
    Legal->setMaximumSize(kWidth, kHeight);
    Legal->setModal(true);

    textArea = new QTextEdit(Legal);
    textArea->setObjectName(QStringLiteral("textArea"));
    textArea->setGeometry(0, 0, 634, 441);
    QFont textFont;
    textFont.setPointSize(12);
    textArea->setFont(textFont);
    textArea->setReadOnly(true);

    okButton = new QPushButton(Legal);
    okButton->setObjectName(QStringLiteral("okButton"));
    // The text area ends at 441 and the button spans 450 to 481, inside the window height of 489.
    okButton->setGeometry(264, 450, 101, 31);
    QFont buttonFont;
    buttonFont.setFamily(QStringLiteral("Arial"));
    buttonFont.setPointSize(8);
    okButton->setFont(buttonFont);

    // Needs okButton to exist, as it sets the button's text.
    retranslateUi(Legal);
    QObject::connect(okButton, &QPushButton::clicked, Legal, &QDialog::accept);
}

void Ui_Legal::retranslateUi(QDialog* Legal) {
    Legal->setWindowTitle(QCoreApplication::translate("Legal", "Legal"));
    okButton->setText(QCoreApplication::translate("Legal", "OK"));
}
