// The menu bar built from add-ons' descriptions at start-up: order, paths, separators, the
// identifiers the descriptors keep and what an action passes to the window server.
#include "ProgramFixture.h"
#include "TSlotRouter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

Q_DECLARE_METATYPE(TAddOnDescriptor*)

using namespace programtest;

namespace {

struct MenuEntry {
    const char* path; // null: no menu entry
    std::uint16_t group = TGP_Information::kUnsetSortKey;
    std::uint16_t order = TGP_Information::kUnsetSortKey;
    std::uint16_t flags = TGP_Information::kSingleWindow;
    const char* control = "";
};

// An add-on whose editors only have menu descriptions; each description carries its own
// class identifier so that the identifier a descriptor keeps can be told apart.
class MenuAddOn : public TestAddOn {
public:
    explicit MenuAddOn(std::vector<MenuEntry> entries)
        : TestAddOn(QUuid::createUuid(), std::vector<EditorSpec>(entries.size())),
          m_entries(std::move(entries)) {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            ids.push_back(QUuid::createUuid());
    }
    TGP_Information* GP_inforamtion(int subId, int* result) override {
        TGP_Information* info = TestAddOn::GP_inforamtion(subId, result);
        if (!info)
            return nullptr;
        const MenuEntry& e = m_entries[static_cast<std::size_t>(subId - 1)];
        info->clsid = ids[static_cast<std::size_t>(subId - 1)];
        if (e.path)
            info->menuPath = new QString(QString::fromUtf8(e.path));
        info->menuGroup = e.group;
        info->menuOrder = e.order;
        info->flags = e.flags;
        info->setControlName(e.control);
        return info;
    }
    std::vector<QUuid> ids;

private:
    std::vector<MenuEntry> m_entries;
};

class MenuTest : public ProgramFixture {
protected:
    QStringList texts(QMenu* m) const {
        QStringList list;
        if (m)
            for (QAction* action : m->actions())
                list << (action->isSeparator() ? QStringLiteral("-")
                         : action->menu()      ? "[" + action->text() + "]"
                                               : action->text());
        return list;
    }
    TAddOnDescriptor* descriptorOf(const TestAddOn* addOn) const {
        for (TAddOnDescriptor* d : program->component()->modules())
            if (d->addOn == addOn)
                return d;
        return nullptr;
    }
};

TEST_F(MenuTest, EntriesAreOrderedByGroupOrderAndPathAndPlacedByTheirPaths) {
    auto* tools = new MenuAddOn(
        {{"&Tools[/]alpha", 300, 10},
         {"&Tools[/]Beta", 300, 10}, // equal keys: 'B' sorts before 'a'
         {"&Tools[/]Gamma", 300, 20, TGP_Information::kSingleWindow | TGP_Information::kSeparatorBefore},
         {"&View"},                   // one part: no action
         {"&Deep[/][/]Leaf", 400, 1}, // an empty middle level is a submenu
         {nullptr, 1, 1, 1, "CTRLNAME"}});
    auto* early = new MenuAddOn({{"&Zed[/]First", 100}}); // group 100 beats the default group
    start({tools, early}, false);

    EXPECT_EQ(menuTitles(), QStringList({"&Zed", "&Tools", "&Deep", "&Windows", ""}));
    EXPECT_EQ(texts(menu("&Tools")), QStringList({"Beta", "alpha", "-", "Gamma"}));
    EXPECT_EQ(texts(menu("&Deep")), QStringList({"[]"}));
    QMenu* inner = menu("&Deep")->actions().first()->menu();
    EXPECT_EQ(texts(inner), QStringList({"Leaf"}));
    EXPECT_EQ(menu("&View"), nullptr);

    // The menu bar ends with exactly one menu without a title.
    const QList<QAction*> bar = window()->menuBar()->actions();
    EXPECT_EQ(bar.last()->menu()->title(), QString());
    EXPECT_EQ(menuTitles().count(QString()), 1);

    // A descriptor keeps the identifier of the description it gave last: its last menu entry in
    // sorted order ("&View" of the default group, though it made no action), or its last
    // description when it has no menu entry at all.
    EXPECT_EQ(descriptorOf(tools)->clsid, tools->ids[3]);
    EXPECT_EQ(descriptorOf(early)->clsid, early->ids[0]);
    // The add-ons heard that the interface is built.
    ASSERT_FALSE(tools->uiEvents.empty());
    EXPECT_EQ(tools->uiEvents.front(), 0u);
}

TEST_F(MenuTest, AnActionPassesItsAddOnSubIdAndTheModifiersHeld) {
    auto* tools = new MenuAddOn({{"&Tools[/]One"}, {"&Tools[/]Two"}});
    start({tools}, false);
    QAction* two = entry("&Tools", "Two");
    ASSERT_NE(two, nullptr);
    TSlotRouter* router = nullptr;
    for (TSlotRouter* r : server()->findChildren<TSlotRouter*>())
        if (r->subId() == 2)
            router = r;
    ASSERT_NE(router, nullptr);
    qRegisterMetaType<TAddOnDescriptor*>();
    QSignalSpy spy(router, &TSlotRouter::trigger_editor_helper);
    struct Case {
        Qt::KeyboardModifiers held;
    };
    for (const Case c :
         {Case{Qt::NoModifier}, Case{Qt::AltModifier}, Case{Qt::AltModifier | Qt::ShiftModifier}}) {
        ui.modifiers = c.held;
        const int createdBefore = tools->created;
        two->trigger();
        ASSERT_FALSE(spy.isEmpty());
        const QList<QVariant> args = spy.takeLast();
        EXPECT_EQ(args.at(0).toUInt(), 2u);
        EXPECT_EQ(args.at(1).value<TAddOnDescriptor*>(), descriptorOf(tools));
        EXPECT_EQ(args.at(2).toUInt(), static_cast<quint32>(c.held));
        // The window server opened (or raised) the editor of that sub-id.
        EXPECT_GE(tools->created, createdBefore);
    }
    EXPECT_GE(tools->created, 1);
}

} // namespace
