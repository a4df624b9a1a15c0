// A desktop seam for tests: modifiers are set by the test, dialogs and message boxes take their
// answers from queues (cancel or the escape button when a queue is empty) and record what they
// were asked (a box's title as the desktop's box shows it), URLs are recorded instead of opened.
// A question with a closer watches the closer's signal while it is "open": whileClosableBoxOpen
// runs then, and when the signal comes (or a queued answer says so) the box ends closed. Install
// it with ScopedPlatformUi.
#pragma once

#include "PlatformUi.h"
#include "SignalWatch.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class FakePlatformUi : public PlatformUi {
public:
    struct FileAnswer {
        QString path;           // empty: the user cancels
        QString selectedFilter; // the filter the user leaves selected
    };
    struct FileDialogAsked {
        QPointer<QWidget> parent;
        bool hadParent = false;
        QString caption;
        QString startPath;
        QString filter;
        QString selectedFilter;
    };
    struct BoxAsked {
        QMessageBox::Icon icon;
        bool hadParent = false;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        int minimumWidth = 0; // 0: the box sizes itself
    };
    struct ClosableBoxAsked {
        BoxAsked box;
        QPointer<QObject> closer;
        QByteArray closeSignal;
        bool closerWatched = false; // the closer has that signal
    };
    // Answers the next closable box as closed by its closer instead of with a button.
    static constexpr QMessageBox::StandardButton kClosedByCloser = QMessageBox::FlagMask;

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString documents; // null: the real lookup
    QString program;   // null: the real folder
    QString resources; // null: the real lookup
    bool openUrlResult = true;

    std::deque<FileAnswer> saveAnswers;
    std::deque<FileAnswer> openAnswers;
    std::deque<QString> folderAnswers; // empty: the user cancels
    // Answers plain and closable boxes alike, in the order asked.
    std::deque<QMessageBox::StandardButton> boxAnswers;
    // Runs while a closable box is open, e.g. to change what the question is about.
    std::function<void()> whileClosableBoxOpen;
    // Runs while a plain box is open, e.g. the events a modal box's loop would handle.
    std::function<void()> whileBoxOpen;

    std::vector<FileDialogAsked> saveDialogs;
    std::vector<FileDialogAsked> openDialogs;
    std::vector<FileDialogAsked> folderDialogs;
    std::vector<BoxAsked> boxes;
    std::vector<ClosableBoxAsked> closableBoxes;
    std::vector<QUrl> openedUrls;

    // The program's own dialogs: each records its title and the texts of its labels, and answers
    // the next queued result code (0, rejected, when the queue is empty).
    struct DialogAsked {
        QString title;
        QStringList texts;
        bool hadParent = false;
    };
    std::deque<int> dialogAnswers;
    std::vector<DialogAsked> dialogs;
    int runDialog(QDialog* dialog) override {
        DialogAsked asked;
        if (dialog) {
            asked.title = dialog->windowTitle();
            asked.hadParent = dialog->parentWidget() != nullptr;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    asked.texts << label->text();
        }
        dialogs.push_back(asked);
        if (dialogAnswers.empty())
            return 0;
        const int answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }

    Qt::KeyboardModifiers keyboardModifiers() override { return modifiers; }
    QString documentsFolder() override {
        return documents.isNull() ? PlatformUi::documentsFolder() : documents;
    }
    QString programFolder() override { return program.isNull() ? PlatformUi::programFolder() : program; }
    QString resourceFolder() override {
        return resources.isNull() ? PlatformUi::resourceFolder() : resources;
    }
    bool openUrl(const QUrl& url) override {
        openedUrls.push_back(url);
        return openUrlResult;
    }
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                            const QString& filter, QString* selectedFilter) override {
        return answerFile(saveAnswers, saveDialogs, parent, caption, startPath, filter, selectedFilter);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                            const QString& filter, QString* selectedFilter) override {
        return answerFile(openAnswers, openDialogs, parent, caption, startPath, filter, selectedFilter);
    }
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& startDir) override {
        folderDialogs.push_back({parent, parent != nullptr, caption, startDir, QString(), QString()});
        if (folderAnswers.empty())
            return QString();
        const QString answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }
    ClosableAnswer questionWithCloser(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                      const QString& text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton,
                                      QMessageBox::StandardButton escapeButton, QObject* closer,
                                      const char* closeSignal) override {
        ClosableAnswer answer;
        SignalWatch watch(closer, closeSignal, [&answer] { answer.closed = true; });
        closableBoxes.push_back(
            {{icon, parent != nullptr, boxTitle(title), text, buttons, defaultButton, escapeButton},
             closer,
             QByteArray(closeSignal ? closeSignal : ""),
             watch.watching()});
        if (whileClosableBoxOpen)
            whileClosableBoxOpen();
        if (!answer.closed && !boxAnswers.empty() && boxAnswers.front() == kClosedByCloser) {
            boxAnswers.pop_front();
            answer.closed = true;
        }
        if (answer.closed) {
            answer.button = closedButton(buttons, escapeButton);
            return answer;
        }
        answer.button = nextBoxAnswer(defaultButton, escapeButton);
        return answer;
    }
    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton) override {
        boxes.push_back(
            {icon, parent != nullptr, boxTitle(title), text, buttons, defaultButton, escapeButton});
        if (whileBoxOpen)
            whileBoxOpen();
        return nextBoxAnswer(defaultButton, escapeButton);
    }

    QMessageBox::StandardButton messageBoxWithMinimumWidth(QMessageBox::Icon icon, QWidget* parent,
                                                           const QString& title, const QString& text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton,
                                                           QMessageBox::StandardButton escapeButton,
                                                           int minimumWidth) override {
        boxes.push_back({icon, parent != nullptr, boxTitle(title), text, buttons, defaultButton, escapeButton,
                         minimumWidth});
        if (whileBoxOpen)
            whileBoxOpen();
        return nextBoxAnswer(defaultButton, escapeButton);
    }

private:
    QMessageBox::StandardButton nextBoxAnswer(QMessageBox::StandardButton defaultButton,
                                              QMessageBox::StandardButton escapeButton) {
        if (boxAnswers.empty())
            return escapeButton != QMessageBox::NoButton ? escapeButton : defaultButton;
        const QMessageBox::StandardButton answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }

    static QString answerFile(std::deque<FileAnswer>& answers, std::vector<FileDialogAsked>& asked,
                              QWidget* parent, const QString& caption, const QString& startPath,
                              const QString& filter, QString* selectedFilter) {
        asked.push_back({parent, parent != nullptr, caption, startPath, filter,
                         selectedFilter ? *selectedFilter : QString()});
        if (answers.empty())
            return QString();
        const FileAnswer answer = answers.front();
        answers.pop_front();
        if (selectedFilter && !answer.path.isEmpty())
            *selectedFilter = answer.selectedFilter;
        return answer.path;
    }
};
