// The one seam between the program and the desktop it runs on: keyboard modifiers, the user's
// Documents folder, the program's folders, opening URLs, file and folder dialogs and message boxes. The
// program asks PlatformUi::current(); tests install a double that sets the modifiers and answers
// every dialog at once, so nothing ever blocks.
#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QUrl;
class QWidget;

class PlatformUi {
public:
    virtual ~PlatformUi() = default;

    // The modifier keys held at this moment, read from the window system rather than from the
    // last event. The Control key plays the role that Command plays elsewhere.
    virtual Qt::KeyboardModifiers keyboardModifiers();

    // The user's Documents folder when it exists, else the home folder; absolute, no trailing "/".
    virtual QString documentsFolder();
    // The folder that holds the program's executable.
    virtual QString programFolder();
    // The "resources" folder beside the program, or an empty string when there is none.
    virtual QString resourceFolder();

    // Hands the URL to the desktop's opener; false when it refused.
    virtual bool openUrl(const QUrl& url);

    // File dialogs: the chosen path, or an empty string when cancelled. *selectedFilter (may be
    // null) preselects a filter and receives the one chosen. The save dialog does not ask about
    // replacing an existing file: its caller knows the file it writes and asks.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter, QString* selectedFilter);
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter, QString* selectedFilter);

    // A folder dialog: the chosen folder, or an empty string when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& startDir);

    // A modal message box; answers the button pressed (the escape button when closed).
    virtual QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   QMessageBox::StandardButton escapeButton);

    // A width at which a window manager shows a short box's title whole.
    static constexpr int kTitledBoxMinimumWidth = 280;
    // As messageBox, with the box at least minimumWidth pixels wide (its height as its text needs),
    // for questions whose title is longer than their text.
    virtual QMessageBox::StandardButton messageBoxWithMinimumWidth(QMessageBox::Icon icon, QWidget* parent,
                                                                   const QString& title, const QString& text,
                                                                   QMessageBox::StandardButtons buttons,
                                                                   QMessageBox::StandardButton defaultButton,
                                                                   QMessageBox::StandardButton escapeButton,
                                                                   int minimumWidth);

    // What a question that something else can end while it is open answers.
    struct ClosableAnswer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        // True when the closer ended the box, not the user; button is then closedButton().
        bool closed = false;
    };
    // A modal message box that ends by itself, unanswered, when the closer emits closeSignal
    // (given as to QObject::connect: SIGNAL(changed())) or is destroyed while the box is open,
    // for questions about something that may change under them. A null closer asks a plain box.
    virtual ClosableAnswer questionWithCloser(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton,
                                              QMessageBox::StandardButton escapeButton, QObject* closer,
                                              const char* closeSignal);
    // The title a box shows: its own, or the program's when it has none, so that no box is ever
    // titled with the program's file name.
    static QString boxTitle(const QString& title);
    // The width a box needs for its title to show whole in the window manager's bold face, beside
    // the window's icon and buttons: every box of the desktop's seam is at least that wide.
    static int widthForTitle(const QWidget* parent, const QString& title);
    // The answer of a box that was closed without a choice: the escape button, else No, else
    // Cancel when the box has them, else no button.
    static QMessageBox::StandardButton closedButton(QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton escapeButton);

    // Runs one of the program's own dialogs modally and answers its result code (0 when it was
    // rejected or closed).
    virtual int runDialog(QDialog* dialog);

    // The seam in service: the installed one, else the desktop's own.
    static PlatformUi& current();
    // Installs ui (not owned; null restores the desktop's) and answers the one it replaces.
    static PlatformUi* install(PlatformUi* ui);
};

// Installs a seam for the lifetime of the object and then puts the previous one back.
class ScopedPlatformUi {
public:
    explicit ScopedPlatformUi(PlatformUi* ui) : m_previous(PlatformUi::install(ui)) {}
    ~ScopedPlatformUi() { PlatformUi::install(m_previous); }
    ScopedPlatformUi(const ScopedPlatformUi&) = delete;
    ScopedPlatformUi& operator=(const ScopedPlatformUi&) = delete;

private:
    PlatformUi* m_previous;
};
