/*
 * Fills the form's text area with the notices read from disk while the dialog is being
 * constructed. If the file cannot be opened, a warning with the path and the system's reason
 * appears and the window stays usable but empty.
 */
#include "Legal.h"

#include "K9Version.h"
#include "PlatformUi.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>
#include <QTextStream>

QString Legal::textFilePath() {
    // cleanPath resolves the step up: a program folder of /opt/app/bin gives
    // /opt/app/Legal/readme.txt.
    return QDir::cleanPath(PlatformUi::current().programFolder() + QStringLiteral("/../Legal/readme.txt"));
}

Legal::Legal(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    setWindowFlags(
        (windowFlags() | Qt::CustomizeWindowHint) &
        ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));

    QFont font(QStringLiteral("Sans Serif"));
    // Replaces the point size set by setupUi, so this must come after it; a size in pixels does
    // not vary with the screen's resolution setting.
    font.setPixelSize(kTextPixels);
    textArea->setFont(font);
    textArea->setTabStopDistance(kTabStopPixels);

    const QString path = textFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        PlatformUi::current().messageBox(
            QMessageBox::Warning, this, QStringLiteral(K9RX_PROGRAM_TITLE),
            QStringLiteral("Failed to load \"%1\"\n\n%2\n").arg(path, file.errorString()), QMessageBox::Ok,
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    QString text;
    QTextStream in(&file);
    while (!in.atEnd())
        text += in.readLine() + QLatin1Char('\n');
    // Notices are text as they stand: nothing in them is read as markup.
    textArea->setPlainText(text);
}
