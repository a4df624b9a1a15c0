// Every button and pop-up of every window of the "&Windows" menu, bound to a parameter or not (a
// pop-up whose choice an editor writes through a notifier of its own, a button that runs a
// command), clicked as a user does and, where a list opens, another entry chosen: under the test
// builds' watch, a control that writes the memory without an undo step and without saying that it
// takes none fails here (the knobs, faders and bound controls' steps are the control sweep's).
#include "AddOnArchiver.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "EditorAddOns.h"
#include "EveryWindowFixture.h"
#include "StateDisplayWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;

// Buttons that open what is no edit of a window: a synchronisation, the parameter list's own
// dialog.
const QStringList kNotUsed = {QStringLiteral("resync_btn"), QStringLiteral("btnOpenParameterListDlg")};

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
};

TEST_F(NoStepSweep, EveryButtonAndPopupOfEveryWindowIsAStepOrSaysItTakesNone) {
    QList<QPair<QString, QAction*>> entries;
    leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
    ASSERT_FALSE(entries.isEmpty());
    const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("Tile"),
                              QStringLiteral("Cascade")};
    // Every question asked is answered with its default; every dialog is left with Cancel.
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
            usePage(editor);
            QList<QPointer<QTabBar>> bars;
            for (QTabBar* bar : editor->findChildren<QTabBar*>())
                bars.append(bar);
            for (const QPointer<QTabBar>& bar : bars)
                for (int i = 0; editor && bar && i < bar->count(); ++i) {
                    if (!bar->isTabEnabled(i))
                        continue;
                    bar->setCurrentIndex(i);
                    settle();
                    usePage(editor);
                }
        }
    }
    server->CS_closeEditor(nullptr);
    settle();
    EXPECT_GT(used, 100) << "too few controls used";
}

} // namespace
