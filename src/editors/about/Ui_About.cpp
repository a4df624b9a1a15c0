/*
 * Builds the contents of the About dialog: setupUi fixes the window's size, places the two labels
 * and ends with retranslateUi, which sets the texts. The labels must exist before retranslateUi
 * runs, as it writes through both pointers. The texts keep their %1 and %2 marks here, and a
 * further call puts these raw texts back.
 */
#include "Ui_About.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

void Ui_About::setupUi(QDialog* About) {
    if (About->objectName().isEmpty())
        About->setObjectName(QStringLiteral("About"));
    About->resize(kWidth, kHeight);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    About->setMinimumSize(kWidth, kHeight);
    About->setMaximumSize(kWidth, kHeight);

    QFont font;
    font.setFamily(QStringLiteral("Arial"));

    VersionTextLabel = new QLabel(About);
    VersionTextLabel->setObjectName(QStringLiteral("VersionTextLabel"));
    // 464 + 193 = 657, so the label ends at the window's right edge.
    VersionTextLabel->setGeometry(464, 171, 193, 30);
    VersionTextLabel->setFont(font);
    VersionTextLabel->setWordWrap(false);

    CopyrightTextLabel = new QLabel(About);
    CopyrightTextLabel->setObjectName(QStringLiteral("CopyrightTextLabel"));
    CopyrightTextLabel->setGeometry(314, 232, 343, 19);
    CopyrightTextLabel->setFont(font);
    CopyrightTextLabel->setTextFormat(Qt::PlainText);
    CopyrightTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CopyrightTextLabel->setWordWrap(true);

    retranslateUi(About);
}

void Ui_About::retranslateUi(QDialog* About) {
    About->setWindowTitle(QCoreApplication::translate("About", "About %1 Editor"));
    VersionTextLabel->setText(QCoreApplication::translate("About", "Tesmer %1 Editor %2"));
    CopyrightTextLabel->setText(QCoreApplication::translate(
        "About", "Copyright \u00a9 The K9RX editor developers"));
}
