/*
 * Builds the modal About dialog: setupUi creates the labels, then the constructor paints the
 * picture as the background and fills the placeholders in the title and version text. The build
 * line is added only on request. The static text getters return references to strings that live
 * until the program ends, and a click closes and deletes the dialog.
 */
#include "About.h"

#include "K9Version.h"

#include <QLabel>
#include <QPixmap>

namespace {
const QColor kLabelText(153, 153, 153);
const QColor kBuildText(120, 120, 120);
constexpr int kBuildHeight = 21;
// A dialog with a title bar and system menu and no resize handle.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint;

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
} // namespace

const QString& About::programName() {
    static const QString name = QStringLiteral(K9RX_PROGRAM_TITLE);
    return name;
}

const QString& About::versionText() {
    static const QString version = QStringLiteral(K9RX_VERSION_TEXT);
    return version;
}

const QString& About::buildText() {
    // The K9RX_ macros must be string literals, because QStringLiteral joins and converts them at
    // compile time.
    static const QString build = QStringLiteral(" Build " K9RX_BUILD_NUMBER);
    return build;
}

const QString& About::picture() {
    static const QString path = QStringLiteral(":/img/About_K9RX.png");
    return path;
}

About::About(QWidget* parent, bool withBuild) : QDialog(parent) {
    setModal(true);
    // The close() in mousePressEvent thereby deletes the dialog, so it must be created with new
    // and not used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);

    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap(picture())));
    setPalette(palette);
    setAutoFillBackground(true);
    setTextColour(VersionTextLabel, kLabelText);
    setTextColour(CopyrightTextLabel, kLabelText);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowFlags(kDialogFlags);

    setWindowTitle(windowTitle().arg(programName()));
    // The lowest-numbered placeholder takes the name and the next one the version, so this has to
    // follow setupUi, which supplies the text.
    VersionTextLabel->setText(VersionTextLabel->text().arg(programName(), versionText()));

    if (withBuild) {
        m_build = new QLabel(this);
        m_build->setObjectName(QStringLiteral("MyBuildLabel"));
        m_build->setText(buildText());
        // The label spans the full width so that right alignment puts the text in the top right
        // corner.
        m_build->setGeometry(0, 0, width(), kBuildHeight);
        setTextColour(m_build, kBuildText);
        QFont font = m_build->font();
        font.setFamily(QStringLiteral("Arial"));
        m_build->setFont(font);
        m_build->setTextFormat(Qt::PlainText);
        m_build->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_build->show();
    }
}

void About::mousePressEvent(QMouseEvent*) {
    close();
}
