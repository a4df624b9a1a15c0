// A desktop seam for tests: modifiers are set by the test, dialogs and message boxes take their
// answers from queues (cancel or the escape button when a queue is empty) and record what they
// were asked, URLs are recorded instead of opened. Install it with ScopedPlatformUi.
#pragma once

#include "PlatformUi.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <deque>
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
    };

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString documents; // null: the real lookup
    QString program;   // null: the real folder
    QString resources; // null: the real lookup
    bool openUrlResult = true;

    std::deque<FileAnswer> saveAnswers;
    std::deque<FileAnswer> openAnswers;
    std::deque<QMessageBox::StandardButton> boxAnswers;

    std::vector<FileDialogAsked> saveDialogs;
    std::vector<FileDialogAsked> openDialogs;
    std::vector<BoxAsked> boxes;
    std::vector<QUrl> openedUrls;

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
    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton) override {
        boxes.push_back({icon, parent != nullptr, title, text, buttons, defaultButton, escapeButton});
        if (boxAnswers.empty())
            return escapeButton != QMessageBox::NoButton ? escapeButton : defaultButton;
        const QMessageBox::StandardButton answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }

private:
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
