// The layer menu of a strip window: its entries, what choosing them does to the fold mask, and
// the default layering kept in the user's settings.
#include "QtTestApp.h"
#include "TestStripWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

using layertest::TestStripWindow;

namespace {

class LayerMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        QStandardPaths::setTestModeEnabled(true);
        menu = std::make_unique<QMenu>();
    }
    QList<QAction*> populate(TestStripWindow& window, bool* answer = nullptr) {
        const bool filled = window.layerHandler()->populateLayerMenu(menu.get(), &window);
        if (answer)
            *answer = filled;
        return menu->actions();
    }
    // The entry's own slot runs, then the menu passes the entry on.
    void choose(QAction* action) { action->trigger(); }
    std::unique_ptr<QMenu> menu;
};

TEST_F(LayerMenuTest, EntriesListTheFoldableLayersWithHyphensForUnderscores) {
    TestStripWindow window("Channel", {{"PATCH", false}, {"HEAD_AMP", true}, {"EQ", true}, {"PAN", false}});
    EXPECT_EQ(window.data().foldableMask(), 0x6u); // the fixed layers keep their bits clear
    window.setBitMask(~0x2u);                      // the first foldable (strip index 1) is folded
    bool filled = false;
    const QList<QAction*> actions = populate(window, &filled);
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(filled);
    EXPECT_EQ(actions[0]->text(), "Show All");
    EXPECT_EQ(actions[1]->text(), "Hide All");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(actions[0]->data().toInt(), -1);
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "HEAD-AMP");
    EXPECT_EQ(actions[4]->text(), "EQ");
    EXPECT_EQ(actions[3]->data().toInt(), 0);
    EXPECT_EQ(actions[4]->data().toInt(), 1);
    EXPECT_TRUE(actions[3]->isCheckable());
    // Entry k stands for bit k of the mask.
    EXPECT_TRUE(actions[3]->isChecked());
    EXPECT_FALSE(actions[4]->isChecked());
    // Filling it again replaces the entries instead of adding to them.
    EXPECT_EQ(populate(window).size(), 5);
}

TEST_F(LayerMenuTest, AWindowWithoutFoldableLayersGetsTwoDisabledEntriesAndNoSeparator) {
    TestStripWindow window("Matrix", {{"NAME", false}, {"FADER", false}});
    bool filled = true;
    const QList<QAction*> actions = populate(window, &filled);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_FALSE(filled);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    // Without a window the menu is emptied.
    EXPECT_FALSE(window.layerHandler()->populateLayerMenu(menu.get(), nullptr));
    EXPECT_TRUE(menu->actions().isEmpty());
}

TEST_F(LayerMenuTest, ChoosingEntriesFoldsShowsAndSetsTheWholeMask) {
    TestStripWindow window("Channel", {{"HEAD_AMP", true}, {"EQ", true}, {"DYNA", true}});
    struct Case {
        const char* choice;
        std::uint32_t maskAfter;
    };
    const Case cases[] = {
        {"EQ", 0xFFFFFFFDu},       // a shown layer folds
        {"EQ", 0xFFFFFFFFu},       // and shows again
        {"HEAD_AMP", 0xFFFFFFFEu}, //
        {"Hide All", 0u},          // everything folded; the following -1 keeps the mask
        {"DYNA", 0x4u},            //
        {"Show All", 0xFFFFFFFFu}, // every bit set, untouched by the -1 that follows
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.choice).replace('_', '-');
        QAction* chosen = nullptr;
        for (QAction* action : populate(window))
            if (action->text() == text)
                chosen = action;
        ASSERT_NE(chosen, nullptr) << c.choice;
        const int layoutsBefore = window.layouts;
        choose(chosen);
        EXPECT_EQ(window.getBitMask(), c.maskAfter) << c.choice;
        EXPECT_GT(window.layouts, layoutsBefore) << c.choice;
    }
}

TEST_F(LayerMenuTest, DefaultLayeringAppliesOnlyAStoredMask) {
    TestStripWindow window("StripWithoutDefault", {{"EQ", true}});
    CLayerHandler::openDefaultStore()->remove(CLayerHandler::defaultKey(&window));
    window.setBitMask(0x5u);
    CLayerHandler::applyDefaultLayering(&window);
    EXPECT_EQ(window.getBitMask(), 0x5u);

    TestStripWindow stored("StripWithDefault", {{"EQ", true}});
    stored.setBitMask(0x3u);
    stored.layerHandler()->setDefault();
    EXPECT_EQ(CLayerHandler::defaultKey(&stored), "StripWithDefault/Preferences/LayerDefault");
    stored.setBitMask(0xFFFFFFFFu);
    CLayerHandler::applyDefaultLayering(&stored);
    EXPECT_EQ(stored.getBitMask(), 0x3u);
    CLayerHandler::openDefaultStore()->remove(CLayerHandler::defaultKey(&stored));
}

TEST_F(LayerMenuTest, ContextMenuOfAChildFindsItsStripWindow) {
    TestStripWindow window("Channel", {{"EQ", true}});
    QWidget* child = window.findChild<QLabel*>();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(CLayerHandler::findLayer(child), &window);
    QObject stranger;
    EXPECT_EQ(CLayerHandler::findLayer(&stranger), nullptr);
    // A null window reads 0 and takes no write.
    EXPECT_EQ(CLayerHandler::getBitMask(nullptr), 0u);
    CLayerHandler::setBitMask(nullptr, 1);
}

TEST_F(LayerMenuTest, RightClickOnTheWindowTakesTheFocusAndOpensItsLayers) {
    TestStripWindow window("Channel", {{"PATCH", false}, {"EQ", true}, {"DYNA", true}});
    window.resize(120, 200);
    window.show();
    QStringList shown;
    // The menu runs modally: read it and close it from inside its own event loop.
    QTimer::singleShot(0, [&shown] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : popup->actions())
                shown << action->text();
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
    QApplication::sendEvent(&window, &event);
    EXPECT_EQ(window.focusWidget(), &window);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.contains("EQ"));
    EXPECT_TRUE(shown.contains("DYNA"));
    EXPECT_FALSE(shown.contains("PATCH"));
}

} // namespace
