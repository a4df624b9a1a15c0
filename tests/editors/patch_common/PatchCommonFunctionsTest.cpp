// The patch common functions over the real memory interface: name binding per console model, row
// labels and colours, and many grid addresses from compact tables.
#include "PatchCommonFunctions.h"
#include "CGrid.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "MemIds.h"
#include "PatchGridFixture.h"
#include "TNameObserver.h"
#include "TUndoStores.h"
#include "UndoEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <QFrame>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editorstest::waitUntil;
using patchgridtest::PatchGridFixture;

// The address an editor is bound to, empty when it is not bound; fails on more than one binding.
QString boundAddress(CNameEditor& editor) {
    const auto observers = editor.findChildren<TNameObserver*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_LE(observers.size(), 1);
    return observers.isEmpty() ? QString() : observers.first()->namedAddress();
}

class PatchCommonFunctionsTest : public PatchGridFixture {
protected:
    void setModel(int model) { api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(model); }
};

TEST_F(PatchCommonFunctionsTest, NameNumbersBindTheNamesTheConsoleStores) {
    startModel(1);
    struct Case {
        int model;
        int number;
        const char* address; // null: nothing bound
        bool readOnly;
    };
    const Case cases[] = {
        {1, 0, "00kNameInputChannel/kNameShort1", false},
        {1, 33, "21kNameInputChannel/kNameShort1", false},
        {2, 33, "21kNameInputChannel/kNameShort1", false},
        {0, 33, "31kNameInputChannel/kNameShort1", false},
        {0, 31, "1fkNameInputChannel/kNameShort1", false},
        {1, 55, "37kNameInputChannel/kNameShort1", false},
        {0, 39, "37kNameInputChannel/kNameShort1", false},
        // No stored name behind these rows: nothing to show, nothing to write.
        {1, 56, nullptr, true},
        {2, 63, nullptr, true},
        {0, 40, nullptr, true},
        {0, 47, nullptr, true},
        {1, 64, "00kNameMixModule/kNameShort1", false},
        {1, 79, "0fkNameMixModule/kNameShort1", false},
        {1, 80, "00kNameMatrixModule/kNameShort1", false},
        {1, 87, "07kNameMatrixModule/kNameShort1", false},
        {0, 88, "00kNameStereoOutModule/kNameShort1", false},
        {1, 90, "02kNameStereoOutModule/kNameShort1", false},
        {1, 91, nullptr, true},
        {1, 92, nullptr, true},
        {1, 93, nullptr, true},
        {1, 94, nullptr, false},
        {1, -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", number " << c.number);
        setModel(c.model);
        CNameEditor editor;
        NSPatchCommon::name_edit_helper(&editor, c.number, api);
        EXPECT_EQ(boundAddress(editor), QString::fromLatin1(c.address));
        EXPECT_EQ(editor.isReadOnly(), c.readOnly);
        if (c.address) {
            EXPECT_EQ(editor.maxLength(), 8);
        }
    }
}

TEST_F(PatchCommonFunctionsTest, NameBindingNeedsItsEditorAndForInputsTheMemoryInterface) {
    startModel(1);
    NSPatchCommon::name_edit_helper(nullptr, 3, api);
    CNameEditor editor;
    NSPatchCommon::name_edit_helper(&editor, 3, nullptr);
    EXPECT_EQ(boundAddress(editor), QString());
    NSPatchCommon::name_edit_helper(&editor, 70, nullptr);
    EXPECT_EQ(boundAddress(editor), QStringLiteral("06kNameMixModule/kNameShort1"));
    // Bound again: the later name replaces the earlier one.
    NSPatchCommon::name_edit_helper(&editor, 3, api);
    EXPECT_EQ(boundAddress(editor), QStringLiteral("03kNameInputChannel/kNameShort1"));
}

// A bound row name shows the stored name and writes what the user types; a character Latin-1 can't
// hold is stored as '?', never as the zero byte that would end the name; the console receives both.
TEST_F(PatchCommonFunctionsTest, BoundNameShowsAndWritesTheChannelName) {
    startModel(1, true);
    const short element = elem::kNameInputChannel;
    const short first = param::kNameInputChannel::kNameShort1;
    // Editor and console hold the same name before the link comes up, so nothing the console sends
    // while going online can change what the row shows.
    const int vox = TNameObserver::packWord(QStringLiteral("Vox"), 0, false);
    for (int word : {0, 1}) {
        const int value = word == 0 ? vox : 0;
        console->setValue(element, first + word, 33, value);
        set(element, short(first + word), 33, value);
    }
    QWidget page;
    auto* editor = new CNameEditor(&page);
    NSPatchCommon::name_edit_helper(editor, 33, api);
    api->MAPI_assignServer(&page, 0);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return editor->text() == QStringLiteral("Vox");
    }));
    goOnline();

    editor->focusIn();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Kick"));
    QTest::keyClick(editor, Qt::Key_Return);
    const int kick = TNameObserver::packWord(QStringLiteral("Kick"), 0, false);
    EXPECT_EQ(get(element, first, 33), kick);
    EXPECT_TRUE(consoleHolds(element, first, 33, kick));

    // A name from elsewhere than the keyboard, with a character Latin-1 can't hold.
    auto* observer = editor->findChild<TNameObserver*>();
    ASSERT_NE(observer, nullptr);
    observer->setLongName(QString(QChar(0x3A9)) + QStringLiteral("mega"));
    const int word = TNameObserver::packWord(QStringLiteral("?meg"), 0, false);
    EXPECT_EQ(word >> 24, '?');
    EXPECT_EQ(get(element, first, 33), word);
    EXPECT_EQ(get(element, first + 1, 33), TNameObserver::packWord(QStringLiteral("a"), 0, false));
    EXPECT_TRUE(consoleHolds(element, first, 33, word));
}

// A bound row name that has the focus while it still shows an older text than the stored name (its
// window just built, the name not yet arrived) writes nothing when the focus goes because its window
// is minimised, hidden or left, and leaves no undo step; a typed name is written all the same.
TEST_F(PatchCommonFunctionsTest, ABoundNameWritesOnlyWhatIsTyped) {
    startModel(1);
    const short element = elem::kNameInputChannel;
    const short first = param::kNameInputChannel::kNameShort1;
    const int ch1 = TNameObserver::packWord(QStringLiteral("ch 1"), 0, true);
    set(element, first, 0, ch1);
    api->MAPI_flushUndoBuffers();
    const TUndoStores* stores = UndoEdit::storesOf(api);
    ASSERT_NE(stores, nullptr);
    ASSERT_EQ(stores->undoCount(), 0);
    // The focus goes as a window manager takes it when the window is minimised or another window is
    // chosen, or as Qt moves it when the window is hidden.
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        QWidget page;
        page.resize(200, 60);
        auto* editor = new CNameEditor(&page);
        page.show();
        QApplication::setActiveWindow(&page);
        // Bound and focused at once, as a window built by an Open: the name is still on its way.
        NSPatchCommon::name_edit_helper(editor, 0, api);
        api->MAPI_assignServer(&page, 0);
        editor->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(editor->isEditing());
        ASSERT_TRUE(editor->text().isEmpty());
        if (hide) {
            page.hide();
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(editor, &out);
        }
        EXPECT_FALSE(editor->isEditing());
        EXPECT_EQ(get(element, first, 0), ch1);
        EXPECT_EQ(stores->undoCount(), 0);
        EXPECT_TRUE(waitUntil([&] {
            QCoreApplication::processEvents();
            return editor->text().trimmed() == QStringLiteral("ch 1");
        }));
    }

    // Typed, the name is written when the focus goes.
    QWidget page;
    auto* editor = new CNameEditor(&page);
    QLineEdit other(&page);
    other.move(0, 30);
    page.show();
    QApplication::setActiveWindow(&page);
    NSPatchCommon::name_edit_helper(editor, 0, api);
    api->MAPI_assignServer(&page, 0);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return editor->text().trimmed() == QStringLiteral("ch 1");
    }));
    editor->setFocus(Qt::MouseFocusReason);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Kick"));
    other.setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(get(element, first, 0), TNameObserver::packWord(QStringLiteral("Kick"), 0, true));
    EXPECT_EQ(stores->undoCount(), 1);
}

TEST_F(PatchCommonFunctionsTest, RowLabelsNameChannelsAndBuses) {
    startModel(1);
    struct Case {
        int model; // -1: no memory interface
        bool input;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {-1, false, 1, "MIX 1"},
        {-1, false, 9, "MIX 9"},
        {-1, false, 10, "MIX10"},
        {-1, false, 16, "MIX16"},
        {-1, false, 17, "MATRIX1"},
        {-1, false, 24, "MATRIX8"},
        {-1, false, 25, "ST L"},
        {-1, false, 26, "ST R"},
        {-1, false, 27, "MONO(C)"},
        {-1, false, 28, "MONITOR L"},
        {-1, false, 30, "MONITOR C"},
        // Outside the buses: no label rather than a bus that does not exist.
        {-1, false, 0, ""},
        {-1, false, -4, ""},
        {-1, false, 31, ""},
        {-1, true, 1, ""},
        {1, false, 27, "MONO(C)"},
        {1, true, 1, "CH 1"},
        {1, true, 48, "CH48"},
        {1, true, 49, "STIN1L"},
        {1, true, 56, "STIN4R"},
        {2, true, 33, "CH33"},
        {0, true, 32, "CH32"},
        {0, true, 33, "STIN1L"},
        {0, true, 40, "STIN4R"},
    };
    for (const Case& c : cases)
        for (bool pair : {false, true}) {
            SCOPED_TRACE(testing::Message() << "model " << c.model << (c.input ? ", input " : ", output ")
                                            << c.number << (pair ? ", paired" : ""));
            if (c.model >= 0)
                setModel(c.model);
            const QString text = NSPatchCommon::setChannelLabel(c.model >= 0 ? api : nullptr, c.input,
                                                                static_cast<signed char>(c.number), pair);
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        }
}

TEST_F(PatchCommonFunctionsTest, UpdatedRowLabelsShowTheRowsChannel) {
    startModel(1);
    QFrame row;
    auto* inner = new QFrame(&row);
    const QList<CLabelDisplay*> labels{new CLabelDisplay(&row), new CLabelDisplay(inner)};
    NSPatchCommon::updateChLabels(api, row, 2, false);
    for (CLabelDisplay* label : labels)
        EXPECT_EQ(label->text(), QStringLiteral("CH 3"));
    setModel(0);
    NSPatchCommon::updateChLabels(api, row, 32, true);
    for (CLabelDisplay* label : labels)
        EXPECT_EQ(label->text(), QStringLiteral("STIN1L"));
    NSPatchCommon::updateChLabels(api, row, 500, false);
    for (CLabelDisplay* label : labels)
        EXPECT_EQ(label->text(), QString());
}

// Labels and name editors take their own colours; a widget that holds only an editor still colours it.
TEST_F(PatchCommonFunctionsTest, RowColoursReachLabelsAndEditors) {
    testApp();
    const QColor labelText(255, 255, 255), labelBackground(10, 109, 255);
    const QColor editorText(1, 2, 3), editorBackground(200, 100, 50);
    auto shownBackground = [](QWidget& w) { return w.grab().toImage().pixelColor(1, 1); };

    QFrame row;
    row.resize(121, 13);
    auto* label = new CLabelDisplay(&row);
    label->setGeometry(0, 0, 56, 13);
    label->setAutoFillBackground(true);
    auto* editor = new CNameEditor(new QFrame(&row));
    editor->setAutoFillBackground(true);

    NSPatchCommon::setRowHeaderColour(&row, labelText, labelBackground, editorText, editorBackground, false);
    EXPECT_NE(editor->palette().color(QPalette::Base), editorBackground) << "descendants left alone";

    NSPatchCommon::setRowHeaderColour(&row, labelText, labelBackground, editorText, editorBackground, true);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), labelText);
    EXPECT_EQ(shownBackground(*label), labelBackground);
    EXPECT_EQ(editor->palette().color(QPalette::Base), editorBackground);
    EXPECT_EQ(editor->palette().color(QPalette::Text), editorText);

    QFrame editorOnly;
    auto* lone = new CNameEditor(&editorOnly);
    NSPatchCommon::setRowHeaderColour(&editorOnly, labelText, labelBackground, editorText, editorBackground,
                                      true);
    EXPECT_EQ(lone->palette().color(QPalette::Base), editorBackground);

    // Not descending: the widget itself, as what it is.
    CNameEditor single;
    NSPatchCommon::setRowHeaderColour(&single, labelText, labelBackground, Qt::white, Qt::black, false);
    EXPECT_EQ(single.palette().color(QPalette::Base), QColor(Qt::black));
    CLabelDisplay singleLabel;
    singleLabel.resize(20, 13);
    NSPatchCommon::setRowHeaderColour(&singleLabel, Qt::red, Qt::green, editorText, editorBackground, false);
    EXPECT_EQ(singleLabel.palette().color(singleLabel.foregroundRole()), QColor(Qt::red));
    NSPatchCommon::setRowHeaderColour(nullptr, Qt::red, Qt::green, Qt::red, Qt::green, true);
}

TEST_F(PatchCommonFunctionsTest, TablesAppendAddressesEntryByEntryChannelByChannel) {
    startModel(1);
    IMemAPI::TSymbolQuery symbols[] = {
        {"kPatchInInput/kPatchIn", -1, -1}, {"kNameInputChannel/kNameShort1", -1, -1}, {nullptr, -1, -1}};
    ASSERT_EQ(api->MAPI_translateSymbolicNames(symbols), 0);
    const short patch = elem::kPatchInInput, name = elem::kNameInputChannel;
    const short p = symbols[0].param, q = symbols[1].param;
    ASSERT_EQ(symbols[0].element, patch);
    ASSERT_EQ(symbols[1].element, name);

    CGrid grid;
    NSPatchCommon::TSymbolInfo info[] = {{2, 3, 1, 0}, {1, 2, -2, 17}};
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(&grid, symbols, info, 2), 8);
    struct Address {
        short element, param, channel;
    };
    const Address expected[] = {{patch, p, 0}, {patch, short(p + 1), 0}, {patch, short(p + 2), 0},
                                {patch, p, 1}, {patch, short(p + 1), 1}, {patch, short(p + 2), 1},
                                {name, q, 0},  {name, short(q + 1), 0}};
    const auto& record = grid.record();
    ASSERT_EQ(record.addresses.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.addresses.at(i).element, expected[i].element);
        EXPECT_EQ(record.addresses.at(i).param, expected[i].param);
        EXPECT_EQ(record.addresses.at(i).channel, expected[i].channel);
    }
    EXPECT_EQ(record.modeOffsets.value(patch), 1);
    EXPECT_EQ(record.modeOffsets.value(name), -2);
    EXPECT_EQ(record.altModeOffsets.value(name), 17);
    EXPECT_FALSE(record.altModeOffsets.contains(patch));

    // Counted from a first channel.
    CGrid from;
    NSPatchCommon::TSymbolInfoEx ex[] = {{2, 1, 1, 0, 48}};
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(&from, symbols, ex, 1), 2);
    ASSERT_EQ(from.record().addresses.size(), 2);
    EXPECT_EQ(from.record().addresses.at(0).channel, 48);
    EXPECT_EQ(from.record().addresses.at(1).channel, 49);

    // Nothing to append to, from or with.
    CGrid none;
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(nullptr, symbols, info, 2), 0);
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(&none, nullptr, info, 2), 0);
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(&none, symbols,
                                                     static_cast<NSPatchCommon::TSymbolInfo*>(nullptr), 2),
              0);
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(&none, symbols, info, 0), 0);
    EXPECT_EQ(NSPatchCommon::connectMultiAddressGrid(&none, symbols, ex, -1), 0);
    EXPECT_TRUE(none.record().addresses.isEmpty());
}

} // namespace
