// The key function tree: the generated text through the real parser, lookups by value and model, and
// the parser's rules on small texts.
#include "ParamNameTable.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Item = ParamNameTable::Item;

// Returns the first child with exactly this name, or null. A null parent also gives null, so calls
// can be nested to walk down a path and only the final result needs a check.
const Item* childNamed(const Item* parent, const char* name) {
    for (int i = 0; parent && i < parent->numOfChildren(); ++i) {
        if (parent->child(i)->name() == QLatin1String(name))
            return parent->child(i);
    }
    return nullptr;
}

// The first child offered on the model whose value matches, as the key frames look items up.
const Item* childFor(const Item* parent, int value, int modelBit) {
    for (int i = 0; parent && i < parent->numOfChildren(); ++i) {
        const Item* c = parent->child(i);
        // The value alone is not enough, since one list can hold the same value several times for
        // different models. The model bit is what picks the right entry.
        if ((c->availableModels() & modelBit) && c->value() == value)
            return c;
    }
    return nullptr;
}

// Counts the item itself and everything below it. The caller sets *deepest to its starting value,
// and the recursion only ever raises it, with the depth given to the first item as the base.
int countItems(const Item* item, int depth, int* deepest) {
    *deepest = std::max(*deepest, depth);
    int n = 1;
    for (int i = 0; i < item->numOfChildren(); ++i)
        n += countItems(item->child(i), depth + 1, deepest);
    return n;
}

TEST(ParamNameTableTest, TheGeneratedTreeHasTheFunctionsAndListsOfTheConsole) {
    const Item* root = paramNameTable()->rootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), QStringLiteral("root"));
    // The root has no position in a parent that could replace the -1, unlike its children, whose
    // missing values become their positions.
    EXPECT_EQ(root->value(), -1);
    EXPECT_EQ(root->availableModels(), ParamNameTable::kAllModels);
    ASSERT_EQ(root->numOfChildren(), 23);
    int withList = 0, param1 = 0, param1WithList = 0, param2 = 0;
    for (int f = 0; f < root->numOfChildren(); ++f) {
        const Item* function = root->child(f);
        // A function's value is its position in the list, so inserting or reordering functions in
        // the text would change the numbers by which keys refer to them.
        EXPECT_EQ(function->value(), f);
        EXPECT_EQ(function->availableModels(), ParamNameTable::kAllModels);
        // A comparison adds 0 or 1, so this counts the functions that have a list, while the next
        // line adds up the lengths of those lists.
        withList += function->numOfChildren() > 0;
        param1 += function->numOfChildren();
        for (int p = 0; p < function->numOfChildren(); ++p) {
            EXPECT_EQ(function->child(p)->availableModels(), ParamNameTable::kAllModels);
            param1WithList += function->child(p)->numOfChildren() > 0;
            param2 += function->child(p)->numOfChildren();
        }
    }
    EXPECT_EQ(withList, 18);
    EXPECT_EQ(param1, 90);
    EXPECT_EQ(param1WithList, 12);
    EXPECT_EQ(param2, 362);
    int deepest = 0;
    // The total agrees with the separate counts: 1 root, 23 functions, 90 first parameters and 362
    // second parameters make 476.
    EXPECT_EQ(countItems(root, 0, &deepest), 476);
    // With the root at depth 0, functions are at 1, first parameters at 2 and second parameters at
    // 3.
    EXPECT_EQ(deepest, 3);
    EXPECT_EQ(root->child(0)->name(), QStringLiteral("NO ASSIGN"));
    EXPECT_EQ(root->child(22)->name(), QStringLiteral("ALTERNATE FUNCTION"));
}

// Each list's length, and the values the text writes out where they are not positions.
struct ListCase {
    // The function's name, then the name of one of its first parameters. A null second name means
    // the function's own list is checked.
    const char* path[2];
    int length;
    std::vector<int> values; // empty: the positions 0 to length - 1
};

TEST(ParamNameTableTest, EveryListHasItsLengthAndValues) {
    // Values are written out where they repeat or are out of order. SOURCE SELECT has 4 to 7 three
    // times, one run for each model, and OVERVIEW has 2 twice. SET BY SEL has each value once, but
    // 6 and 7 come before 2.
    const std::vector<ListCase> cases = {
        {{"SCENE", nullptr}, 5, {}},
        {{"SCENE", "DIRECT RECALL"}, 301, {}},
        {{"TALKBACK", nullptr}, 2, {}},
        {{"TALKBACK", "TALKBACK ON"}, 2, {}},
        {{"OSCILLATOR", nullptr}, 2, {}},
        {{"MONITOR", nullptr}, 5, {}},
        {{"MONITOR", "SOURCE SELECT"}, 16, {1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 8}},
        {{"EFFECT BYPASS", nullptr}, 4, {}},
        {{"TAP TEMPO", nullptr}, 5, {}},
        {{"MUTE MASTER", nullptr}, 8, {}},
        {{"METER", nullptr}, 1, {}},
        {{"BRIGHTNESS", nullptr}, 1, {}},
        {{"PAGE CHANGE", nullptr}, 2, {}},
        {{"PAGE CHANGE", "PAGE BOOKMARK"}, 0, {}},
        {{"CH SELECT", nullptr}, 2, {}},
        {{"SEND ENCODER MODE", nullptr}, 1, {}},
        {{"SET BY SEL", nullptr}, 8, {0, 1, 6, 7, 2, 3, 4, 5}},
        {{"SENDS ON FADER", nullptr}, 27, {}},
        {{"K9RX EDITOR CONTROL", nullptr}, 10, {}},
        {{"K9RX EDITOR CONTROL", "OVERVIEW"}, 9, {0, 1, 2, 2, 3, 4, 5, 6, 7}},
        {{"K9RX EDITOR CONTROL", "LIBRARY"}, 7, {}},
        {{"K9RX EDITOR CONTROL", "PATCH EDITOR"}, 6, {}},
        {{"K9RX EDITOR CONTROL", "RACK EDITOR"}, 9, {}},
        {{"K9RX EDITOR CONTROL", "METER"}, 2, {}},
        {{"K9RX EDITOR CONTROL", "GROUP/LINK"}, 3, {}},
        {{"K9RX EDITOR CONTROL", "SCENE"}, 3, {}},
        {{"K9RX EDITOR CONTROL", "MASTER"}, 0, {}},
        {{"MONITOR ON MASTER", nullptr}, 2, {}},
        {{"MONITOR ON MASTER", "STEREO MASTER"}, 2, {}},
        {{"MONITOR ON MASTER", "MONO MASTER"}, 2, {}},
        {{"HOME", nullptr}, 3, {}},
        {{"ALTERNATE FUNCTION", nullptr}, 2, {}},
        {{"NO ASSIGN", nullptr}, 0, {}},
        {{"CUE CLEAR", nullptr}, 0, {}},
        {{"HELP", nullptr}, 0, {}},
    };
    const Item* root = paramNameTable()->rootItem();
    for (const ListCase& c : cases) {
        // A misspelt function name gives null here, which passes through the second lookup and is
        // reported by the assertion below with its path.
        const Item* list = childNamed(root, c.path[0]);
        if (c.path[1])
            list = childNamed(list, c.path[1]);
        const QString where = QString::fromLatin1(c.path[0]) + QLatin1Char('/') +
                              QString::fromLatin1(c.path[1] ? c.path[1] : "");
        ASSERT_NE(list, nullptr) << where.toStdString();
        // This has to stop the test on a mismatch: a shorter list would return null for the
        // missing children and the loop would dereference it.
        ASSERT_EQ(list->numOfChildren(), c.length) << where.toStdString();
        for (int i = 0; i < c.length; ++i)
            EXPECT_EQ(list->child(i)->value(), c.values.empty() ? i : c.values[static_cast<size_t>(i)])
                << where.toStdString() << " #" << i;
    }
}

TEST(ParamNameTableTest, LookupsByValueAndModelFindTheConsolesChoice) {
    const Item* root = paramNameTable()->rootItem();
    const Item* scenes = childNamed(childNamed(root, "SCENE"), "DIRECT RECALL");
    ASSERT_NE(scenes, nullptr);
    // Scenes count from 0, so the 301 entries end at number 300, and names pad the number to three
    // digits.
    EXPECT_EQ(scenes->child(300)->name(), QStringLiteral("SCENE #300"));
    EXPECT_EQ(scenes->child(300)->value(), 300);
    EXPECT_EQ(scenes->child(5)->name(), QStringLiteral("SCENE #005"));

    const Item* overview = childNamed(childNamed(root, "K9RX EDITOR CONTROL"), "OVERVIEW");
    ASSERT_NE(overview, nullptr);
    // Children 2 and 3 both have the value 2. Only the model bit separates them, and on a model
    // that offers neither the lookup finds nothing.
    EXPECT_EQ(childFor(overview, 2, ParamNameTable::kModel48), overview->child(2));
    EXPECT_EQ(childFor(overview, 2, ParamNameTable::kModelES), overview->child(3));
    EXPECT_EQ(overview->child(3)->name(), QStringLiteral("CH33-48"));
    EXPECT_EQ(childFor(overview, 2, ParamNameTable::kModel32), nullptr);
    EXPECT_EQ(overview->child(0)->name(), QStringLiteral("CH  1-16"));

    const Item* source = childNamed(childNamed(root, "MONITOR"), "SOURCE SELECT");
    ASSERT_NE(source, nullptr);
    for (int model = 0; model < 3; ++model) {
        // Three entries of this list have the value 5, one for each model. The same stored number
        // therefore means STIN 2 on models 0 and 1 but OMNI3-4 on model 2.
        const Item* five = childFor(source, 5, ParamNameTable::modelBit(model));
        ASSERT_NE(five, nullptr);
        EXPECT_EQ(five->name(), model == 2 ? QStringLiteral("OMNI3-4") : QStringLiteral("STIN 2")) << model;
    }
    EXPECT_EQ(childNamed(root, "SENDS ON FADER")->child(0)->name(), QStringLiteral("MIX  1"));

    // This is the one item in the text with a pixmap name, so its neighbour at position 0 shows
    // that items without images give empty names.
    const Item* phi = childNamed(root, "SET BY SEL")->child(1);
    EXPECT_EQ(phi->name(), QStringLiteral("SET [phi]"));
    EXPECT_EQ(phi->pixmapName(), QStringLiteral("k9rx_udk_icon_set_phi.png"));
    EXPECT_EQ(phi->selectedPixmapName(), QStringLiteral("k9rx_udk_icon_set_phi_selected.png"));
    EXPECT_EQ(phi->labelPixmapName(), QStringLiteral("k9rx_udk_label_set_phi.png"));
    EXPECT_TRUE(childNamed(root, "SET BY SEL")->child(0)->pixmapName().isEmpty());
}

TEST(ParamNameTableTest, ChildOutsideTheListIsNull) {
    const Item* root = paramNameTable()->rootItem();
    EXPECT_EQ(root->child(-1), nullptr);
    // The children are 0 to 22, so 23 is the first position past the end.
    EXPECT_EQ(root->child(23), nullptr);
    // NO ASSIGN has no children, so even position 0 is outside its list.
    EXPECT_EQ(root->child(0)->child(0), nullptr);
}

TEST(ParamNameTableTest, VisitorsSeeTheDirectChildrenInOrder) {
    struct Names : ParamNameTable::ItemVisitor {
        // The names are gathered in the order of the calls. TALKBACK ON has two children of its
        // own, and their absence from the result shows that the visit does not go deeper.
        QStringList names;
        void visit(const Item* item) override { names << item->name(); }
    } visitor;
    childNamed(paramNameTable()->rootItem(), "TALKBACK")->visitChildren(visitor);
    EXPECT_EQ(visitor.names,
              QStringList({QStringLiteral("TALKBACK ON"), QStringLiteral("SELECTED CH ASSIGN")}));
}

// Small texts: the first child of the root shows how the parser read it.
struct ParseCase {
    const char* name;
    const char* child; // the inner XML of the root's one child; null: the whole text is given
    // Runs on a table built from this case's text alone, so no case can affect another.
    std::function<void(const ParamNameTable&)> check;
};

// Gives null both for a text that could not be parsed and for a root without children, so checks
// can assert on it before reading the item.
const Item* onlyChild(const ParamNameTable& table) {
    const Item* root = table.rootItem();
    return root && root->numOfChildren() > 0 ? root->child(0) : nullptr;
}

TEST(ParamNameTableTest, ParserRulesOnSmallTexts) {
    // Builds a check for an expected model mask. The mask is captured by value because the
    // returned check runs long after this call has ended.
    auto models = [](int mask) {
        return [mask](const ParamNameTable& t) {
            ASSERT_NE(onlyChild(t), nullptr);
            EXPECT_EQ(onlyChild(t)->availableModels(), mask);
        };
    };
    // Builds a check for an expected value. The item is the root's first, at position 0, so 0 is
    // what a missing value turns into.
    auto value = [](int v) {
        return [v](const ParamNameTable& t) {
            ASSERT_NE(onlyChild(t), nullptr);
            EXPECT_EQ(onlyChild(t)->value(), v);
        };
    };
    // In the masks, 5 is the 32 and ES models together, 2 is the 48 and 7 is all three. Leaving
    // out the model element offers the item everywhere, whereas a name in the wrong case matches
    // no model and offers it nowhere.
    const std::vector<ParseCase> cases = {
        {"two models", "<name>A</name><model>K9RX_32/K9RX_ES</model>", models(5)},
        {"trailing slash", "<name>A</name><model>K9RX_48/</model>", models(2)},
        {"other case", "<name>A</name><model>k9rx_32</model>", models(0)},
        {"no model", "<name>A</name>", models(7)},
        {"explicit value", "<name>A</name><value>12</value>", value(12)},
        {"minus one is the position", "<name>A</name><value>-1</value>", value(0)},
        {"not a number", "<name>A</name><value>x1</value>", value(0)},
        {"empty value", "<name>A</name><value></value>", value(0)},
        {"last duplicate wins", "<name>A</name><value>3</value><name>B</name><value>4</value>",
         [](const ParamNameTable& t) {
             // Each repeated element overwrites the one before, for the name and the value alike.
             EXPECT_EQ(onlyChild(t)->name(), QStringLiteral("B"));
             EXPECT_EQ(onlyChild(t)->value(), 4);
         }},
        {"unknown element adds nothing", "<name>A</name><group><item><name>B</name></item></group>",
         [](const ParamNameTable& t) { EXPECT_EQ(onlyChild(t)->numOfChildren(), 0); }},
        {"blanks kept", "<name> A  B </name>",
         [](const ParamNameTable& t) { EXPECT_EQ(onlyChild(t)->name(), QStringLiteral(" A  B ")); }},
        {"positions count every item",
         "<name>A</name><item><name>x</name><value>9</value></item><item><name>y</name></item>",
         [](const ParamNameTable& t) {
             EXPECT_EQ(onlyChild(t)->child(0)->value(), 9);
             // The explicit 9 on the first item does not shift the count: the second item is still
             // at position 1 and takes that as its value.
             EXPECT_EQ(onlyChild(t)->child(1)->value(), 1);
         }},
        {"unparsable text", nullptr, [](const ParamNameTable& t) { EXPECT_EQ(t.rootItem(), nullptr); }},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each inner text is wrapped as the root's single child. The null case leaves both item
        // elements unclosed, so the parser fails and there is no root at all.
        const QString text = c.child ? QStringLiteral("<item><name>root</name><item>%1</item></item>")
                                           .arg(QString::fromLatin1(c.child))
                                     : QStringLiteral("<item><name>root</name><item>");
        ParamNameTable table(text);
        c.check(table);
    }
    // An empty text is not well-formed XML either and also leaves no root.
    EXPECT_EQ(ParamNameTable(QString()).rootItem(), nullptr);
}

TEST(ParamNameTableTest, TheCompiledInTextIsTheGeneratedOne) {
    const QString& text = ParamNameTable::myxml();
    // The exact length catches any change to the compiled-in text, even one that the tree checks
    // would miss. Regenerating the text with different content means updating this number.
    EXPECT_EQ(text.size(), 18461);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<item><name>root</name><item>")));
    EXPECT_FALSE(text.contains(QLatin1String("<?xml")));
    EXPECT_FALSE(text.contains(QLatin1String("> <")));
    // Only SET [phi] names images, which fits the single occurrence here.
    EXPECT_EQ(text.count(QLatin1String("<pixmapName>")), 1);
    EXPECT_EQ(text.count(QLatin1String("<model>")), 14);
}

} // namespace
