#include "CPopupItem.h"
#include "PopupChoices.h"
#include "PopupGridModel.h"

#include <gtest/gtest.h>

namespace {

QVector<int> row(std::initializer_list<int> items, int columns) {
    QVector<int> r(items);
    r.resize(columns);
    for (int i = int(items.size()); i < columns; ++i)
        r[i] = -1;
    return r;
}

QStringList numbered(const QString& prefix, int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << prefix + QString::number(i);
    return list;
}

TEST(PopupGridModelTest, ThirteenItemsInTwelveColumnsSpreadOverTwoRows) {
    PopupGridModel grid;
    grid.build(13, 12, {13});
    ASSERT_EQ(grid.rows().size(), 2);
    EXPECT_EQ(grid.rows()[0], row({0, 1, 2, 3, 4, 5, 6}, 12));
    EXPECT_EQ(grid.rows()[1], row({7, 8, 9, 10, 11, 12}, 12));
    EXPECT_EQ(grid.findGridPos(9), QPoint(1, 2));
    EXPECT_EQ(grid.findGridPos(40), QPoint(0, 0));
}

TEST(PopupGridModelTest, ColumnCountBelowOneCountsAsOne) {
    for (int columns : {0, -3}) {
        PopupGridModel grid;
        grid.build(3, columns, {3});
        EXPECT_EQ(grid.columns(), 1);
        ASSERT_EQ(grid.rows().size(), 3);
        EXPECT_EQ(grid.rows()[2], QVector<int>{2});
    }
}

TEST(PopupGridModelTest, GroupsByPrefixOrByOverrideClampedToTheItemsLeft) {
    const QStringList channels = numbered("CH", 4) + numbered("ST", 2) + numbered("MIX", 3);
    struct Case {
        bool grouping;
        int matchCount;
        QVector<quint16> override;
        QVector<int> groups;
    };
    const Case cases[] = {
        {false, 1, {}, {9}},
        {true, 1, {}, {4, 2, 3}},
        {true, 0, {}, {4, 2, 3}}, // a match count below 1 compares one character
        {true, 2, {}, {4, 2, 3}}, //
        {true, 3, {}, {1, 1, 1, 1, 1, 1, 3}},
        {true, 1, {2}, {2, 2, 2, 2, 1}}, // the last size carries on; the last group takes what is left
        {true, 1, {5, 30}, {5, 4}},      // a size past the end is clamped
        {true, 1, {0, 3}, {4, 3, 2}},    // 0 groups by prefix
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupGridModel::groupSizes(channels, c.grouping, c.matchCount, c.override), c.groups)
            << c.grouping << " " << c.matchCount;
    EXPECT_TRUE(PopupGridModel::groupSizes({}, true, 1, {}).isEmpty());
    // Case matters: "ch1" does not join the "CH" run.
    EXPECT_EQ(PopupGridModel::groupSizes({"CH1", "ch1", "CH2"}, true, 2, {}), (QVector<int>{1, 1, 1}));
}

TEST(PopupGridModelTest, GroupsStartRowsOfTheirOwn) {
    PopupGridModel grid;
    grid.build(9, 3, {4, 2, 3});
    ASSERT_EQ(grid.rows().size(), 4);
    EXPECT_EQ(grid.rows()[0], row({0, 1}, 3));
    EXPECT_EQ(grid.rows()[1], row({2, 3}, 3));
    EXPECT_EQ(grid.rows()[2], row({4, 5}, 3));
    EXPECT_EQ(grid.rows()[3], row({6, 7, 8}, 3));
}

TEST(PopupGridModelTest, NavigationWrapsThroughItemsAndRows) {
    PopupGridModel grid;
    grid.build(13, 12, {13});
    struct Case {
        char key;
        int start, target;
    };
    const Case cases[] = {
        {'L', 0, 12},
        {'L', -1, 12},
        {'L', 5, 4},
        {'R', 12, 0},
        {'R', -1, 0},
        {'R', 3, 4},
        {'D', 10, 4}, // last row, column 3: row 0, column 4
        {'D', 3, 10},
        {'U', 10, 3},
        {'U', 0, 6}, // row 0, column 0: from the last row's last column upwards
                     // past the empty cells
        {'D', 6, 0}, // row 0, column 6: every later column is empty below and beside, so round to 0
    };
    for (const Case& c : cases) {
        int target = -2;
        switch (c.key) {
        case 'L':
            target = grid.nextLeft(c.start);
            break;
        case 'R':
            target = grid.nextRight(c.start);
            break;
        case 'U':
            target = grid.nextUp(c.start);
            break;
        default:
            target = grid.nextDown(c.start);
            break;
        }
        EXPECT_EQ(target, c.target) << c.key << " from " << c.start;
    }
    PopupGridModel empty;
    empty.build(0, 12, {});
    EXPECT_EQ(empty.nextLeft(0), -1);
    EXPECT_EQ(empty.nextUp(0), 0);
}

TEST(PopupPlacementTest, WindowIsMovedInsideTheAvailableArea) {
    const QRect area(0, 0, 800, 600);
    struct Case {
        QRect window;
        QPoint fitted;
    };
    const Case cases[] = {
        {QRect(10, 550, 100, 120), QPoint(10, 480)}, // bottom edge meets the area's bottom
        {QRect(750, 10, 100, 50), QPoint(700, 10)},  // right edge meets the area's right
        {QRect(-20, -5, 100, 50), QPoint(0, 0)},     // shifted in from the left and the top
        {QRect(50, 50, 900, 50), QPoint(0, 50)},     // wider than the area: left edges aligned
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPopupItem::fittedPosition(c.window, area), c.fitted)
            << c.window.x() << "," << c.window.y();
}

TEST(PopupChoicesTest, RemovingKeepsTheRawValueOfEveryOtherEntry) {
    PopupChoices choices;
    choices.setItems(numbered("CH", 64));
    EXPECT_FALSE(choices.hasMappings());
    EXPECT_EQ(choices.rawOf(70), 0); // outside: position 0
    EXPECT_EQ(choices.indexOfRaw(70), 70);
    for (int i = 47; i >= 32; --i)
        EXPECT_TRUE(choices.removeAt(i));
    EXPECT_FALSE(choices.removeAt(48));
    EXPECT_FALSE(choices.removeAt(-1));
    ASSERT_EQ(choices.count(), 48);
    EXPECT_EQ(choices.items().at(32), "CH49");
    EXPECT_EQ(choices.rawOf(32), 48);
    EXPECT_EQ(choices.indexOfRaw(40), -1);
    EXPECT_EQ(choices.indexOfRaw(63), 47);
    EXPECT_EQ(choices.rawOfOrNone(48), -1);
    // Of two entries with the same text, the one at the position goes.
    PopupChoices twins;
    twins.setItems({"A", "B", "A"});
    twins.removeAt(2);
    EXPECT_EQ(twins.items(), (QStringList{"A", "B"}));
    EXPECT_EQ(twins.mappings(), (QVector<int>{0, 1}));
    twins.dropMappings();
    EXPECT_EQ(twins.indexOfRaw(1), 1);
}

} // namespace
