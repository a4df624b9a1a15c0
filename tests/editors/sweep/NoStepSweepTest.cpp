// Every button and pop-up of every window of the "&Windows" menu, bound to a parameter or not (a
// pop-up whose choice an editor writes through a notifier of its own, a button that runs a
// command), clicked as a user does and, where a list opens, another entry chosen: under the test
// builds' watch, a control that writes the memory without an undo step and without saying that it
// takes none fails here (the knobs, faders and bound controls' steps are the control sweep's).
#include "AddOnArchiver.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "EditorAddOns.h"
#include "EveryWindowFixture.h"
#include "StateDisplayWidget.h"
#include "ToralIMemAPI.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>

namespace {

using editorstest::EditorsFixture;

// Buttons that open what is no edit of a window: a synchronisation, the parameter list's own
// dialog.
const QStringList kNotUsed = {QStringLiteral("resync_btn"), QStringLiteral("btnOpenParameterListDlg")};

// What is not undone, as the README and the guide list it: every switch and pop-up with undo off is
// one of the controls here, and every control here has undo off and takes no step. A window's class
// and the control's object name ("MasterIEditorExtensions > sends_on_fader_btn") match the pattern.
// The rest of the list is no control with undo off; each names the test that holds it.
struct NotUndone {
    const char* what;             // as the README names it
    const char* control;          // a pattern of window class > object name; null: no control of its own
    const char* heldBy = nullptr; // no control, or one not shown in a window as it opens: the test
                                  // that shows it takes no step
};
const NotUndone kNotUndone[] = {
    {"the SENDS ON FADER key and fader flip", "> sends_on_fader_btn$"},
    {"the Selected Channel output patch pop-up", "> csOutPatchPopup$"},
    {"the Output Port delay unit buttons", "^OutputPort.* > m_delayScale[A-Za-z]+Button$"},
    {"the Rack window's rack buttons", "> rack_no_[0-9]+$"},
    {"the library rack buttons", "^CLib.* > .*$"},
    {"effect PLAY and REC", "> (playButton|recButton)$", "EffectFormTest (shown for a FREEZE only)"},
    {"a rack's remount (it empties the history)", "> popupMountModule$"},
    {"the channel selection and navigation", nullptr, "UndoRestoreTest.AnEffectLinkEditIsAStep..."},
    {"Mixer Setup's OK", nullptr, "MixerSetupTest.BreakingAPairWithTheSelectedChannelOpen..."},
    {"User Defined Keys Setup", nullptr, "UserDefinedKeysSetup tests"},
    {"the Output Port delay + and -", nullptr, "OutputPortTest (the delay steps)"},
    {"the cells of the scene and library lists", nullptr, "EntrySweep"},
    {"what the console changes", nullptr, "UndoRestoreTest.AUsersChangeThatTakesNoStepEmptiesRedo"},
};

class NoStepSweep : public editorstest::EveryWindowFixture {
protected:
    NoStepSweep() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        startWithEveryAddOn();
        goOnline();
    }

    // Clicks a button, or opens a pop-up and chooses an entry other than the one it shows.
    static void use(QWidget* control) {
        const QPoint middle(control->width() / 2, control->height() / 2);
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, middle);
        settle();
        auto* grid = qobject_cast<CPopupItem*>(QApplication::activePopupWidget());
        if (!grid) {
            if (QWidget* other = QApplication::activePopupWidget())
                other->hide();
            return;
        }
        for (CPopupLabel* cell : grid->findChildren<CPopupLabel*>())
            if (cell->itemIndex() >= 0 && cell->isEnabled() && cell->itemIndex() != grid->selectedIndex()) {
                QTest::mouseClick(cell, Qt::LeftButton);
                break;
            }
        if (QWidget* still = QApplication::activePopupWidget())
            still->hide();
        settle();
    }

    // Every visible button, pop-up and state display (a channel link's group opens from one) of the
    // window's page now shown.
    void usePage(const QPointer<QWidget>& editor) {
        QList<QPointer<QWidget>> controls;
        for (QWidget* w : editor->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<StateDisplayWidget*>(w)) &&
                w->isVisible() && w->isEnabled() && !qobject_cast<QTabBar*>(w->parentWidget()))
                controls.append(w);
        for (const QPointer<QWidget>& control : controls) {
            if (!editor)
                return;
            if (!control || !control->isVisible() || !control->isEnabled() ||
                kNotUsed.contains(control->objectName()))
                continue;
            SCOPED_TRACE(
                QStringLiteral("%1 > %2")
                    .arg(QString::fromLatin1(editor->metaObject()->className()), control->objectName())
                    .toStdString());
            use(control);
            ++used;
        }
    }

    int used = 0;

    // Every window of the "&Windows" menu opened in turn, each of its tab pages shown: visit runs on
    // the window's editor once per page.
    void everyWindow(const std::function<void(const QPointer<QWidget>&)>& visit) {
        QList<QPair<QString, QAction*>> entries;
        leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
        ASSERT_FALSE(entries.isEmpty());
        const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"),
                                  QStringLiteral("Tile"), QStringLiteral("Cascade")};
        for (const auto& e : entries) {
            if (arrange.contains(e.second->text()))
                continue;
            SCOPED_TRACE(e.first.toStdString());
            server->CS_closeEditor(nullptr);
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QMdiSubWindow*> before = area->subWindowList();
            e.second->trigger();
            settle();
            for (QMdiSubWindow* w : area->subWindowList()) {
                if (before.contains(w) || !w->widget())
                    continue;
                const QPointer<QWidget> editor(w->widget());
                visit(editor);
                QList<QPointer<QTabBar>> bars;
                for (QTabBar* bar : editor->findChildren<QTabBar*>())
                    bars.append(bar);
                for (const QPointer<QTabBar>& bar : bars)
                    for (int i = 0; editor && bar && i < bar->count(); ++i) {
                        if (!bar->isTabEnabled(i))
                            continue;
                        bar->setCurrentIndex(i);
                        settle();
                        visit(editor);
                    }
            }
        }
        server->CS_closeEditor(nullptr);
        settle();
    }
    int undoSteps() const { return dynamic_cast<ToralIMemAPI*>(api)->undoStores().undoCount(); }
};

TEST_F(NoStepSweep, EveryButtonAndPopupOfEveryWindowIsAStepOrSaysItTakesNone) {
    // Every question asked is answered with its default; every dialog is left with Cancel.
    everyWindow([&](const QPointer<QWidget>& editor) { usePage(editor); });
    EXPECT_GT(used, 100) << "too few controls used";
}

// A switch or pop-up bound to the memory with undo off says its change takes no step: so it must be
// one of what is not undone, and each of those that is a control must be one and take no step.
TEST_F(NoStepSweep, EveryControlWithUndoOffIsAmongWhatIsNotUndoneAndEachTakesNoStep) {
    std::map<int, int> found; // entry of kNotUndone: controls
    std::map<int, int> stepless;
    QStringList unlisted;
    // With an input selected, and with MIX 1 (the Selected Channel's output patch pop-up).
    for (int selected : {0, 56}) {
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, selected);
        settle();
        everyWindow([&](const QPointer<QWidget>& editor) {
            QList<QPointer<QWidget>> controls;
            for (QWidget* w : editor->findChildren<QWidget*>()) {
                // A switch or pop-up that writes: bound to an address, a button toggling a notifier, or a
                // pop-up whose choice an action carries out.
                auto* proxy = dynamic_cast<TMemProxy*>(w);
                auto* button = qobject_cast<COnOffButton*>(w);
                auto* popup = qobject_cast<CPopup*>(w);
                if (!proxy || (!button && !popup) || proxy->isUndoEnable())
                    continue;
                if (!(proxy->mConnected && proxy->element >= 0) && !(button && button->selectionObject()) &&
                    !(popup && popup->userConfirmAction()))
                    continue;
                controls.append(w);
            }
            for (const QPointer<QWidget>& control : controls) {
                if (!editor || !control)
                    continue;
                const QString name = QStringLiteral("%1 > %2").arg(
                    QString::fromLatin1(editor->metaObject()->className()), control->objectName());
                int entry = -1;
                for (int i = 0; i < int(std::size(kNotUndone)) && entry < 0; ++i)
                    if (kNotUndone[i].control &&
                        QRegularExpression(QString::fromLatin1(kNotUndone[i].control)).match(name).hasMatch())
                        entry = i;
                if (entry < 0) {
                    if (!unlisted.contains(name))
                        unlisted << name;
                    continue;
                }
                ++found[entry];
                if (stepless.count(entry) || !control->isVisible() || !control->isEnabled())
                    continue;
                SCOPED_TRACE(name.toStdString());
                const int steps = undoSteps();
                use(control);
                EXPECT_LE(undoSteps(), steps) << kNotUndone[entry].what << " took a step";
                ++stepless[entry];
            }
        });
    }
    EXPECT_TRUE(unlisted.isEmpty()) << "undo off, yet not among what is not undone: "
                                    << unlisted.join(QStringLiteral(", ")).toStdString();
    for (int i = 0; i < int(std::size(kNotUndone)); ++i) {
        if (!kNotUndone[i].control) {
            EXPECT_NE(kNotUndone[i].heldBy, nullptr) << kNotUndone[i].what;
            continue;
        }
        EXPECT_GT(found[i], 0) << kNotUndone[i].what << ": no control with undo off";
        if (!kNotUndone[i].heldBy)
            EXPECT_GT(stepless[i], 0) << kNotUndone[i].what << ": none used";
    }
}

} // namespace
