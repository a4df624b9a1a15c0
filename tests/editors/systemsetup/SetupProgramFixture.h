// The running program for the System Setup and Create User Key dialogs: its own preferences with
// the secrets kept in a store the test can look into, and checks of the dialogs' captions.
#pragma once

#include "ModalRun.h"
#include "ProgramFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace setuptest {

class SetupProgramFixture : public programtest::ProgramFixture {
protected:
    // Starts the program with the editor's preferences over a secret store held in memory.
    void startProgram() {
        EditorProgram::Options options;
        options.createMidiClient = false;
        options.portNotifier = notifier;
        options.component.makePreferences = [this] {
            auto store = std::make_unique<MemorySecretStore>();
            secrets = store.get();
            editorPrefs = new EditorIPrefsQuery(std::move(store));
            prefs = editorPrefs;
            return prefs;
        };
        program = std::make_unique<EditorProgram>(options);
        program->start();
    }

    // Opens a File menu entry and hands its dialog, as Dialog, to inspect, which ends the run.
    template <class Dialog>
    QPointer<QDialog> runEntry(const QString& text, const std::function<void(Dialog&)>& inspect) {
        QAction* action = entry(QStringLiteral("&File"), text);
        EXPECT_NE(action, nullptr) << text.toStdString();
        if (!action)
            return nullptr;
        bool ran = false;
        QPointer<QDialog> seen = programtest::runModal(
            action,
            [&](QDialog* dialog) {
                auto* typed = dynamic_cast<Dialog*>(dialog);
                if (!typed) {
                    ADD_FAILURE() << "another dialog runs: " << dialog->metaObject()->className();
                    dialog->reject();
                    return;
                }
                inspect(*typed);
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "the run was not ended";
                    dialog->reject();
                }
            },
            &ran);
        EXPECT_TRUE(ran) << text.toStdString();
        return seen;
    }

    // The captions that do not fit their widgets at the fonts they have now.
    static QStringList cutCaptions(QWidget* window) {
        QStringList cut;
        auto widest = [](const QFontMetrics& metrics, const QString& text) {
            int width = 0;
            for (const QString& line : QString(text).remove(QLatin1Char('&')).split(QLatin1Char('\n')))
                width = std::max(width, metrics.horizontalAdvance(line));
            return width;
        };
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().isEmpty() &&
                widest(label->fontMetrics(), label->text()) > label->contentsRect().width())
                cut << label->objectName();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->text().isEmpty() || button->isHidden())
                continue;
            int room = button->width() - 8;
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
                room = button->width() - button->style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                       button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            if (widest(button->fontMetrics(), button->text()) > room)
                cut << button->objectName();
        }
        for (QGroupBox* box : window->findChildren<QGroupBox*>())
            if (widest(box->fontMetrics(), box->title()) > box->width() - 16)
                cut << box->objectName();
        return cut;
    }

    // The boxes asked so far, as "title: text", for failure messages.
    std::string boxTexts() const {
        std::string all;
        for (const auto& box : ui.boxes)
            all += (box.title + QStringLiteral(": ") + box.text + QLatin1Char('\n')).toStdString();
        return all;
    }

    MemorySecretStore* secrets = nullptr;
    EditorIPrefsQuery* editorPrefs = nullptr;
};

} // namespace setuptest
