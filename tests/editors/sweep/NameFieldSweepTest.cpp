// Every name field of every window of the Windows menu, as a user meets it: a double-click takes the
// whole name, wherever it lands, so that typing replaces the name rather than one of its words; and
// Escape then leaves the memory as it was.
#include "CNameEditor.h"
#include "EveryWindowFixture.h"
#include "WholeMemoryImage.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NameFieldSweep : public editorstest::EveryWindowFixture {
protected:
    void SetUp() override {
        EditorsFixture::SetUp();
        startWithEveryAddOn();
    }
};

TEST_F(NameFieldSweep, ADoubleClickTakesTheWholeNameInEveryWindow) {
    QList<QPair<QString, QAction*>> entries;
    leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
    ASSERT_FALSE(entries.isEmpty());
    const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("Tile"),
                              QStringLiteral("Cascade")};
    int fields = 0;
    for (const auto& e : entries) {
        if (arrange.contains(e.second->text()))
            continue;
        server->CS_closeEditor(nullptr);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        e.second->trigger();
        settle();
        const QByteArray before = editorstest::wholeMemoryImage(api);
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (!sub->widget())
                continue;
            for (CNameEditor* field : sub->widget()->findChildren<CNameEditor*>()) {
                if (!field->isVisible() || !field->isEnabled() || field->isReadOnly() ||
                    !field->text().contains(QLatin1Char(' ')))
                    continue;
                SCOPED_TRACE((e.first + QStringLiteral(": ") + field->objectName()).toStdString());
                const QString name = field->text();
                // Beside the blank, where a word ends: a line edit's own double-click takes one word.
                const QFontMetrics metrics = field->fontMetrics();
                const int x = metrics.horizontalAdvance(name.left(name.indexOf(QLatin1Char(' ')))) +
                              (field->width() - metrics.horizontalAdvance(name)) / 2;
                QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier,
                                   QPoint(qBound(1, x, field->width() - 2), field->height() / 2));
                EXPECT_EQ(field->selectedText().toStdString(), name.toStdString());
                QTest::keyClick(field, Qt::Key_Escape);
                ++fields;
            }
        }
        settle();
        SCOPED_TRACE(e.first.toStdString());
        EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(api)), -1);
    }
    EXPECT_GT(fields, 0);
}

} // namespace
