/*
 * Answers the program's desktop requests with Qt's own services and dialogs, through virtual
 * methods that an installed object can override. current() picks that object or a built-in
 * default. The message box methods share one course: build the box on the heap, widen it for its
 * title, run it modally, then turn the result into a button, even if the box was deleted
 * meanwhile.
 */
#include "PlatformUi.h"

#include "K9Version.h"
#include "SignalWatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace {
// Null means that the built-in desktop object serves.
std::atomic<PlatformUi*> gInstalled{nullptr};
}

Qt::KeyboardModifiers PlatformUi::keyboardModifiers() {
    // The query needs a GUI application; a console program or one without an application object
    // reports no keys.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}

QString PlatformUi::documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a folder that does not exist. The test for an empty path is needed as well,
    // since a QDir of an empty path means the current directory.
    if (!documents.isEmpty() && QDir(documents).exists())
        return QDir(documents).absolutePath();
    return QDir::homePath();
}

QString PlatformUi::programFolder() {
    // Qt knows the executable's folder only once the application object exists; before that the
    // current folder stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString PlatformUi::resourceFolder() {
    // Built on the virtual programFolder(), so an override of that moves this folder too.
    const QDir resources(QDir(programFolder()).absoluteFilePath(QStringLiteral("resources")));
    return resources.exists() ? resources.absolutePath() : QString();
}

bool PlatformUi::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString PlatformUi::getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter, QString* selectedFilter) {
    // The dialog knows only the name typed, not the file written with its extension added: the
    // caller asks before it replaces a file.
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter, selectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

QString PlatformUi::getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter, QString* selectedFilter) {
    return QFileDialog::getOpenFileName(parent, caption, startPath, filter, selectedFilter);
}

QString PlatformUi::chooseFolder(QWidget* parent, const QString& caption, const QString& startDir) {
    return QFileDialog::getExistingDirectory(parent, caption, startDir, QFileDialog::ShowDirsOnly);
}

int PlatformUi::widthForTitle(const QWidget* parent, const QString& title) {
    QFont bold = parent ? parent->font() : QApplication::font();
    bold.setBold(true);
    constexpr int kIconAndButtons = 160;
    // Takes the wider of the bold and the normal text, adds half again and then the fixed part: a
    // title 200 pixels wide gives 200 * 3 / 2 + 160 = 460.
    return std::max(QFontMetrics(bold).horizontalAdvance(title),
                    QFontMetrics(QApplication::font()).horizontalAdvance(title)) *
               3 / 2 +
           kIconAndButtons;
}

namespace {

// A message box sizes itself from its layout and ignores a minimum width set on it: a spacer
// across the whole grid holds it open instead, at least as wide as its title needs, so that the
// window manager never cuts the title of a box with a short text ("E..." for "Error").
void holdBoxOpen(QMessageBox& box, QWidget* parent, int minimumWidth) {
    const int width = std::max(minimumWidth, PlatformUi::widthForTitle(parent, box.windowTitle()));
    // The spacer goes into a new row below the existing ones and spans all columns. A box whose
    // layout is not a grid keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
}

} // namespace

QString PlatformUi::boxTitle(const QString& title) {
    return title.isEmpty() ? QStringLiteral(K9RX_PROGRAM_TITLE) : title;
}

// The order matters: Yes, No and Cancel without an escape button answer No, and a box with only Ok
// answers NoButton.
QMessageBox::StandardButton PlatformUi::closedButton(QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton escapeButton) {
    if (escapeButton != QMessageBox::NoButton)
        return escapeButton;
    if (buttons & QMessageBox::No)
        return QMessageBox::No;
    if (buttons & QMessageBox::Cancel)
        return QMessageBox::Cancel;
    return QMessageBox::NoButton;
}

PlatformUi::ClosableAnswer PlatformUi::questionWithCloser(QMessageBox::Icon icon, QWidget* parent,
                                                          const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton,
                                                          QMessageBox::StandardButton escapeButton,
                                                          QObject* closer, const char* closeSignal) {
    // On the heap: a parent that goes while the box is open deletes the box with it.
    QPointer<QMessageBox> box = new QMessageBox(icon, boxTitle(title), text, buttons, parent);
    box->setDefaultButton(defaultButton);
    // Without a call here Qt looks for a suitable escape button among the box's own.
    if (escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(escapeButton);
    holdBoxOpen(*box, parent, 0);
    ClosableAnswer answer;
    // The callback refers to box and answer, so the watch is declared after them and is destroyed
    // first. It can also run once the box is gone, hence its check of the pointer.
    SignalWatch watch(closer, closeSignal, [&box, &answer] {
        answer.closed = true;
        if (box)
            box->done(-1);
    });
    const int pressed = box->exec();
    // The box was deleted while it ran, for instance with its parent, which counts as closed and
    // not as the user's answer.
    if (!box)
        answer.closed = true;
    delete box.data();
    // A result that is not one of the offered buttons is no choice. An ended question then falls
    // back through closedButton(), while a box the user dismissed gives the escape button as
    // passed, even if that is NoButton.
    if (answer.closed || pressed == -1 || !(buttons & static_cast<QMessageBox::StandardButton>(pressed)))
        answer.button = answer.closed ? closedButton(buttons, escapeButton) : escapeButton;
    else
        answer.button = static_cast<QMessageBox::StandardButton>(pressed);
    return answer;
}

QMessageBox::StandardButton PlatformUi::messageBox(QMessageBox::Icon icon, QWidget* parent,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   QMessageBox::StandardButton escapeButton) {
    // On the heap, as above: a box whose parent went answers its escape button.
    QPointer<QMessageBox> box = new QMessageBox(icon, boxTitle(title), text, buttons, parent);
    box->setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(escapeButton);
    holdBoxOpen(*box, parent, 0);
    const int answer = box->exec();
    // Noted before the delete below, which clears the pointer and would make every box look gone.
    const bool gone = box.isNull();
    delete box.data();
    if (gone || answer == -1 || !(buttons & static_cast<QMessageBox::StandardButton>(answer)))
        return escapeButton;
    return static_cast<QMessageBox::StandardButton>(answer);
}

// Answers by the same rules as messageBox(); only the width differs, where the larger of
// minimumWidth and the title's need wins.
QMessageBox::StandardButton PlatformUi::messageBoxWithMinimumWidth(QMessageBox::Icon icon, QWidget* parent,
                                                                   const QString& title, const QString& text,
                                                                   QMessageBox::StandardButtons buttons,
                                                                   QMessageBox::StandardButton defaultButton,
                                                                   QMessageBox::StandardButton escapeButton,
                                                                   int minimumWidth) {
    QPointer<QMessageBox> box = new QMessageBox(icon, boxTitle(title), text, buttons, parent);
    box->setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(escapeButton);
    holdBoxOpen(*box, parent, minimumWidth);
    const int answer = box->exec();
    // Must be read before the delete, as in messageBox().
    const bool gone = box.isNull();
    delete box.data();
    if (gone || answer == -1 || !(buttons & static_cast<QMessageBox::StandardButton>(answer)))
        return escapeButton;
    return static_cast<QMessageBox::StandardButton>(answer);
}

int PlatformUi::runDialog(QDialog* dialog) {
    // A dialog deleted while it runs answers as rejected.
    QPointer<QDialog> alive(dialog);
    // A null dialog is not run and answers 0, the same as a rejected one.
    const int answer = dialog ? dialog->exec() : 0;
    return alive ? answer : 0;
}

PlatformUi& PlatformUi::current() {
    // Created on the first call and kept until the program ends, so the reference returned stays
    // valid when nothing is installed.
    static PlatformUi desktop;
    PlatformUi* installed = gInstalled.load();
    return installed ? *installed : desktop;
}

PlatformUi* PlatformUi::install(PlatformUi* ui) {
    // Swaps in one atomic step and returns null if the desktop object was serving. Passing that
    // result back restores the earlier state, so nested installs must be undone in reverse order,
    // as ScopedPlatformUi objects in nested scopes do.
    return gInstalled.exchange(ui);
}
