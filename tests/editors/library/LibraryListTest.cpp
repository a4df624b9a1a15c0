// The library lists: rows and read-only entries per kind, the cells, the title editor and the
// copies and moves by drag and drop.
#include "LibraryListCells.h"
#include "LibraryListViewContent.h"
#include "LibraryTestSupport.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <map>

namespace librarytest {
namespace {

// The tests speak of list rows and the library of entry numbers; the helpers add libIndexOffset()
// to get from one to the other. The dynamics file list starts at entry 42, so its row 2 is entry
// 44.
class LibraryListTest : public LibraryFixture {
protected:
    // A missing entry and a blank title both give an empty string, so a comparison with an
    // expected title fails instead of crashing. Trimming lets a padded title compare equal to its
    // plain text.
    QString titleAt(int kind, int number, bool fileSide) {
        QObject* info = entry(kind, number, fileSide);
        return info ? info->property("lib_title").toString().trimmed() : QString();
    }
    // Fills rows first.. of the dynamics file side with one image under the titles T<row>.
    void fillRows(LibraryListViewContent& content, int count) {
        // All rows share one image, so only the title tells where a row went. The side is fixed to
        // the file, so content must be a dynamics file list: the offset of a console list would
        // fill other entries of the file side.
        const QByteArray data = sampleImage(kLibDynamics);
        for (int row = 0; row < count; ++row)
            fill(kLibDynamics, content.libIndexOffset() + row, true, data, QStringLiteral("T%1").arg(row));
    }
    QString rowTitle(LibraryListViewContent& content, int row) {
        return titleAt(kLibDynamics, content.libIndexOffset() + row, content.isFileSide());
    }
    // dy counts from the top of the row and decides what a drop means: 1 lies in the gap above the
    // row, 8, 9 or half the row height lies on the row itself.
    QPoint inRow(LibraryListViewContent& content, int row, int dy) {
        return QPoint(5, content.rowPos(row) + dy);
    }
    // A drag of the given rows within the list to a point, as the events run it.
    void dragWithin(LibraryListViewContent& content, const std::set<int>& rows, const QPoint& at) {
        // The selection has to stand before the drag enters, as it names the rows that are
        // carried. The set must not be empty, since its lowest row becomes the start row. A failed
        // ASSERT leaves only this helper, and the calling test runs on.
        content.setSelectedRows(rows);
        content.setDragStartRow(*rows.begin());
        ASSERT_TRUE(content.dragEnterFrom(&content));
        content.dragMoveFrom(&content, at);
        content.dropFrom(&content, content.dragText(), at);
    }
};

TEST_F(LibraryListTest, RowsFirstEntriesAndReadOnlyRowsPerKind) {
    struct Case {
        int kind;
        int consoleRows, consoleFirst, lastReadOnly, fileRows, fileFirst, consoleColumns;
    };
    // Both lists end at entry 199, and the file list starts right after the last read-only entry.
    // For dynamics the console has 1 + 199 - 1 = 199, the file 42 + 158 - 1 = 199. A console row
    // is the entry number less consoleFirst, so read-only entry 41 is row 40.
    const Case cases[] = {
        {kLibInputChannel, 200, 0, 0, 199, 1, 4}, {kLibOutputChannel, 200, 0, 0, 199, 1, 4},
        {kLibInputEQ, 199, 1, 40, 159, 41, 3},    {kLibOutputEQ, 199, 1, 3, 196, 4, 3},
        {kLibDynamics, 199, 1, 41, 158, 42, 6},   {kLibGEQ, 200, 0, 0, 199, 1, 4},
        {kLibEffect, 199, 1, 57, 142, 58, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LibTemplateExtensions* page = makePage(c.kind);
        LibraryListViewContent* console = page->internalContent();
        LibraryListViewContent* file = page->fileContent();
        ASSERT_TRUE(console && file);
        EXPECT_EQ(console->matrixSize().rows, c.consoleRows);
        EXPECT_EQ(console->matrixSize().columns, c.consoleColumns);
        EXPECT_EQ(file->matrixSize().rows, c.fileRows);
        // The file list has one column less, so cells behind the title sit one further left than
        // on the console: the GEQ type is in column 3 there and in column 2 here.
        EXPECT_EQ(file->matrixSize().columns, c.consoleColumns - 1);
        EXPECT_EQ(console->libIndexOffset(), c.consoleFirst);
        EXPECT_EQ(file->libIndexOffset(), c.fileFirst);
        auto* number = dynamic_cast<LibValueTextCell*>(console->cell(Utility::MatrixPos{0, 0}));
        ASSERT_NE(number, nullptr);
        // Entry numbers are padded to three digits: 1 reads "001".
        EXPECT_EQ(number->text(), QStringLiteral("%1").arg(c.consoleFirst, 3, 10, QLatin1Char('0')));
        // The column count is itself one past the last column, and asking for it must give null,
        // not a stray cell.
        EXPECT_EQ(console->cell(Utility::MatrixPos{0, c.consoleColumns}), nullptr);
        EXPECT_EQ(file->cell(Utility::MatrixPos{0, c.consoleColumns - 1}), nullptr);
        // The last read-only row refuses a title edit; the first user row does not.
        auto* title = dynamic_cast<LibNamedParamEditableTextCell*>(
            console->cell(Utility::MatrixPos{c.lastReadOnly - c.consoleFirst, 1}));
        ASSERT_NE(title, nullptr);
        // The boxes of earlier steps and kinds stay in the list, so it is emptied before each
        // double click for the count of one to mean this click.
        ui.boxes.clear();
        title->doubleClicked(*page->cListInternal, QRect(0, 0, 120, 19));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Read only"));
        // The flag is checked on both sides of the border, so a limit that is off by one in either
        // direction shows.
        EXPECT_TRUE(entry(c.kind, c.lastReadOnly, false)->property("lib_read_only").toBool());
        EXPECT_FALSE(entry(c.kind, c.lastReadOnly + 1, false)->property("lib_read_only").toBool());
        // The first user row is empty: it has no title to set, and says so.
        auto* empty = dynamic_cast<LibNamedParamEditableTextCell*>(
            console->cell(Utility::MatrixPos{c.lastReadOnly + 1 - c.consoleFirst, 1}));
        ASSERT_NE(empty, nullptr);
        // This is the precondition for the refusal below: with a valid entry here, the "Not
        // available." box would have no reason to appear.
        ASSERT_FALSE(entry(c.kind, c.lastReadOnly + 1, false)->property("lib_valid").toBool());
        ui.boxes.clear();
        empty->doubleClicked(*page->cListInternal, QRect(0, 0, 120, 19));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
        EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Not available."));
        EXPECT_EQ(empty->editor(), nullptr);
    }
}

TEST_F(LibraryListTest, ACompressorLightsBothProcessorsForAnInputAndTheFirstForAMix) {
    const QByteArray compressor = sampleImage(kLibDynamics, 2);
    ASSERT_FALSE(compressor.isEmpty());
    LibTemplateExtensions* page = makePage(kLibDynamics);
    LibraryListViewContent* file = page->fileContent();
    // Entry 42 is row 0 of the file list. In that list column 2 holds the type, columns 3 and 4
    // the first and second processor.
    fill(kLibDynamics, 42, true, compressor);
    auto* first = dynamic_cast<DynamicsNoCell*>(file->cell(Utility::MatrixPos{0, 3}));
    auto* second = dynamic_cast<DynamicsNoCell*>(file->cell(Utility::MatrixPos{0, 4}));
    auto* type = dynamic_cast<DynamicsTypeCell*>(file->cell(Utility::MatrixPos{0, 2}));
    ASSERT_TRUE(first && second && type);
    EXPECT_EQ(type->shownText(), QStringLiteral("COMPRESSOR"));
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 3);
    // Frame 1 is lit, frame 0 is dark. The same cells are asked again after each change of the
    // selected channel, so the frame has to follow the selection and not the state at creation.
    EXPECT_EQ(first->currentFrame(), 1);
    EXPECT_EQ(second->currentFrame(), 1);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 60);
    EXPECT_EQ(first->currentFrame(), 1);
    EXPECT_EQ(second->currentFrame(), 0);
    // An empty entry lights nothing.
    auto* empty = dynamic_cast<DynamicsNoCell*>(file->cell(Utility::MatrixPos{1, 3}));
    EXPECT_EQ(empty->currentFrame(), 0);
}

TEST_F(LibraryListTest, DynamicsTypesFitTheProcessorsOfTheSelectedChannel) {
    struct Case {
        int type, channel;
        bool first, second;
    };
    // Channel 3 stands for an input with two processors, 60 and 72 for channels with the first
    // only. Type 0 fits only the first processor of an input and neither of channel 60, type 6
    // only the second of an input, type 2 both.
    const Case cases[] = {{0, 3, true, false},  {2, 3, true, true},    {6, 3, false, true},
                          {2, 60, true, false}, {0, 60, false, false}, {5, 72, true, false}};
    for (const Case& c : cases) {
        // The last argument picks the processor: true asks for the first, false for the second.
        EXPECT_EQ(DynamicsNoCell::typeFits(c.type, c.channel, true), c.first) << c.type << " " << c.channel;
        EXPECT_EQ(DynamicsNoCell::typeFits(c.type, c.channel, false), c.second) << c.type << " " << c.channel;
    }
}

TEST_F(LibraryListTest, AnOverwriteMoveCopiesTheOldImages) {
    // With the question off, a drop writes at once and no answer has to be queued.
    setPref(NS_Prefs::kConfirmStore, false);
    LibraryListViewContent& file = *makePage(kLibDynamics)->fileContent();
    fillRows(file, 8);
    // The middle of the row asks for an overwrite; a point near its top edge could mean the gap
    // above it.
    const QPoint middleOfRow4 = inRow(file, 4, file.rowHeight(4) / 2);
    file.setSelectedRows({3, 4});
    file.setDragStartRow(3);
    ASSERT_TRUE(file.dragEnterFrom(&file));
    EXPECT_EQ(file.dragMoveFrom(&file, middleOfRow4), LibraryListViewContent::DragOverwrite);
    file.dropFrom(&file, file.dragText(), middleOfRow4);
    // Rows 3 and 4 land on 4 and 5, so row 4 is both source and target. Its old image must be read
    // before T3 goes over it; a plain copy from top to bottom would leave T3 in row 5 as well.
    EXPECT_EQ(rowTitle(file, 4), QStringLiteral("T3"));
    EXPECT_EQ(rowTitle(file, 5), QStringLiteral("T4"));
    EXPECT_EQ(rowTitle(file, 6), QStringLiteral("T6"));
    // The selection follows the copies to their new rows.
    EXPECT_EQ(file.selectedRows(), (std::set<int>{4, 5}));
}

TEST_F(LibraryListTest, AnInsertMoveShiftsTheRowsBetween) {
    setPref(NS_Prefs::kConfirmStore, false);
    LibraryListViewContent& file = *makePage(kLibDynamics)->fileContent();
    fillRows(file, 8);
    const QPoint topOfRow6 = inRow(file, 6, 1);
    file.setSelectedRows({2, 3});
    file.setDragStartRow(2);
    ASSERT_TRUE(file.dragEnterFrom(&file));
    EXPECT_EQ(file.dragMoveFrom(&file, topOfRow6), LibraryListViewContent::DragInsert);
    // The target is counted before the block is taken out: the gap above row 6, although the block
    // ends up in rows 4 and 5.
    EXPECT_EQ(file.dropTargetRow(), 6);
    file.dropFrom(&file, file.dragText(), topOfRow6);
    // T4 and T5 move up by the two rows of the block, which then starts at 6 - 2 = 4. Row 6 and
    // the rows above the block keep their places.
    const QString expected[] = {QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T4"),
                                QStringLiteral("T5"), QStringLiteral("T2"), QStringLiteral("T3"),
                                QStringLiteral("T6")};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(rowTitle(file, row), expected[row]) << row;
    EXPECT_EQ(file.selectedRows(), (std::set<int>{4, 5}));
}

TEST_F(LibraryListTest, DropsNearTheBlockAndOwnStartRowAreNoInserts) {
    LibraryListViewContent& file = *makePage(kLibDynamics)->fileContent();
    fillRows(file, 8);
    file.setSelectedRows({2, 3});
    file.setDragStartRow(2);
    ASSERT_TRUE(file.dragEnterFrom(&file));
    // The gap above row 4 lies directly behind the block of 2 and 3. An insert there would change
    // nothing, so the point counts as an overwrite of row 4.
    EXPECT_EQ(file.dragMoveFrom(&file, inRow(file, 4, 1)), LibraryListViewContent::DragOverwrite);
    // The start row itself is no target, even though the point lies well inside the row.
    EXPECT_EQ(file.dragMoveFrom(&file, inRow(file, 2, 8)), LibraryListViewContent::DragNone);
    // Rows that are not consecutive are always copied over.
    file.setSelectedRows({2, 5});
    ASSERT_TRUE(file.dragEnterFrom(&file));
    // The same height in a row gives an insert for a consecutive block, so only the hole between 2
    // and 5 makes the difference here.
    EXPECT_EQ(file.dragMoveFrom(&file, inRow(file, 7, 1)), LibraryListViewContent::DragOverwrite);
}

TEST_F(LibraryListTest, AProtectedTargetOrRowInsideAMoveRefusesAndWritesNothing) {
    setPref(NS_Prefs::kConfirmStore, false);
    LibraryListViewContent& file = *makePage(kLibDynamics)->fileContent();
    fillRows(file, 8);
    // Row 5 is entry 47, so both messages below name #047.
    entry(kLibDynamics, file.libIndexOffset() + 5, true)->setProperty("lib_protect", true);

    // Rows 0 to 2 go to 3, 4 and 5, with the protected one last. That T3 and T4 survive shows that
    // all targets are checked before the first is written.
    dragWithin(file, {0, 1, 2}, inRow(file, 3, file.rowHeight(3) / 2));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Dynamics Library #%1 is protected.")
                                         .arg(file.libIndexOffset() + 5, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
    EXPECT_GE(ui.boxes.front().minimumWidth, PlatformUi::kTitledBoxMinimumWidth);
    EXPECT_EQ(rowTitle(file, 3), QStringLiteral("T3"));
    EXPECT_EQ(rowTitle(file, 4), QStringLiteral("T4"));
    EXPECT_EQ(file.selectedRows(), (std::set<int>{0, 1, 2}));

    // An insert of rows 6 and 7 into the gap above row 2 rewrites rows 2 to 7, row 5 among them.
    ui.boxes.clear();
    dragWithin(file, {6, 7}, inRow(file, 2, 1));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Dynamics Library #%1 is protected.")
                                         .arg(file.libIndexOffset() + 5, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
    EXPECT_GE(ui.boxes.front().minimumWidth, PlatformUi::kTitledBoxMinimumWidth);
    // All eight titles are compared, since an insert that stopped halfway would leave some rows
    // already shifted.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(rowTitle(file, row), QStringLiteral("T%1").arg(row)) << row;
}

TEST_F(LibraryListTest, TheStoreQuestionNamesTheTargetAndNoKeepsEverything) {
    setPref(NS_Prefs::kConfirmStore, true);
    LibTemplateExtensions* page = makePage(kLibDynamics);
    LibraryListViewContent& file = *page->fileContent();
    LibraryListViewContent& console = *page->internalContent();
    // A read-only preset dragged from the console list to the file list is copied after asking.
    console.setSelectedRows({0});
    ASSERT_TRUE(file.dragEnterFrom(&console));
    const QPoint row2 = inRow(file, 2, 9);
    EXPECT_EQ(file.dragMoveFrom(&console, row2), LibraryListViewContent::DragOverwrite);
    // The answer must be queued before the drop, which asks its question while it runs.
    ui.boxAnswers.push_back(QMessageBox::No);
    file.dropFrom(&console, console.dragText(), row2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The target is the file's list, not the console's library.
    EXPECT_EQ(ui.boxes.front().text, QStringLiteral("Store to #044 of the file list?"));
    // The rows were not filled in this test, so an empty image means that No wrote nothing.
    EXPECT_TRUE(image(kLibDynamics, 44, true).isEmpty());
    ui.boxAnswers.push_back(QMessageBox::Yes);
    // After the refusal the move is run again to set the target for the second drop.
    file.dragMoveFrom(&console, row2);
    file.dropFrom(&console, console.dragText(), row2);
    EXPECT_EQ(image(kLibDynamics, 44, true), image(kLibDynamics, 1, false));
}

TEST_F(LibraryListTest, MalformedRowsAndOtherKindsAreIgnored) {
    setPref(NS_Prefs::kConfirmStore, false);
    LibTemplateExtensions* dynamics = makePage(kLibDynamics);
    LibTemplateExtensions* eq = makePage(kLibInputEQ);
    LibraryListViewContent& file = *dynamics->fileContent();
    fillRows(file, 4);
    const QPoint row2 = inRow(file, 2, 9);
    file.setSelectedRows({0});
    file.setDragStartRow(0);
    file.dragEnterFrom(&file);
    file.dragMoveFrom(&file, row2);
    // The text, not the selection, names the rows: row 0 is selected, yet T1 arrives. "x", the
    // empty field and 9999 are dropped without using up a target, so row 1 goes to row 2 and row 3
    // stays.
    file.dropFrom(&file, QStringLiteral("x;;1;9999"), row2);
    EXPECT_EQ(rowTitle(file, 2), QStringLiteral("T1"));
    EXPECT_EQ(rowTitle(file, 3), QStringLiteral("T3"));
    // A list of another kind is refused at the entry and at the drop.
    EXPECT_FALSE(file.dragEnterFrom(eq->fileContent()));
    // A valid move from the own list comes first, so a target is in place and the refusal has to
    // come from the drop itself. The text "0" names an existing row, which leaves only the kind to
    // object to.
    file.dragMoveFrom(&file, row2);
    file.dropFrom(eq->fileContent(), QStringLiteral("0"), row2);
    EXPECT_EQ(rowTitle(file, 2), QStringLiteral("T1"));
    // A read-only console row of a kind that copies no read-only rows is not taken.
    LibTemplateExtensions* channels = makePage(kLibInputChannel);
    // Row 0 of the input channel console is its read-only entry 0. Dynamics presets, in contrast,
    // can be dragged to the file list.
    channels->internalContent()->setSelectedRows({0});
    EXPECT_FALSE(channels->fileContent()->dragEnterFrom(channels->internalContent()));
}

TEST_F(LibraryListTest, TheTitleEditorTakesSixteenAllowedCharacters) {
    LibTemplateExtensions* page = makePage(kLibDynamics);
    page->show();
    LibraryListViewContent& file = *page->fileContent();
    fill(kLibDynamics, 42, true, sampleImage(kLibDynamics), QStringLiteral("Old"));
    auto* title = dynamic_cast<LibNamedParamEditableTextCell*>(file.cell(Utility::MatrixPos{0, 1}));
    ASSERT_NE(title, nullptr);
    title->doubleClicked(*page->cListFile, QRect(file.colPos(1), file.rowPos(0), 120, 19));
    MyLineEdit* editor = title->editor();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // The characters {, | and ~ are refused and take no room. The eleven allowed ones before the
    // digits leave space for five, so 01234 fits and 56789 is cut off at sixteen.
    QTest::keyClicks(editor, QStringLiteral("A{|~b#\\\"(x)-.,0123456789"));
    EXPECT_EQ(editor->text(), QStringLiteral("Ab#\\\"(x)-.,01234"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(titleAt(kLibDynamics, 42, true), QStringLiteral("Ab#\\\"(x)-.,01234"));
    // The editor is gone after Return, so the next double click has to open a new one.
    EXPECT_EQ(title->editor(), nullptr);

    // Escape drops the edit.
    title->doubleClicked(*page->cListFile, QRect(file.colPos(1), file.rowPos(0), 120, 19));
    ASSERT_NE(title->editor(), nullptr);
    QTest::keyClicks(title->editor(), QStringLiteral("Gone"));
    QTest::keyClick(title->editor(), Qt::Key_Escape);
    settle();
    // The title from the first edit is still there, whether the typed keys replaced the text in
    // the editor or were added to it.
    EXPECT_EQ(titleAt(kLibDynamics, 42, true), QStringLiteral("Ab#\\\"(x)-.,01234"));
}

TEST_F(LibraryListTest, TypeCellsShowTheirNamesAndNothingForConsoleEntryZero) {
    LibTemplateExtensions* geq = makePage(kLibGEQ);
    auto* consoleType = dynamic_cast<GEQTypeCell*>(geq->internalContent()->cell(Utility::MatrixPos{0, 3}));
    ASSERT_NE(consoleType, nullptr);
    // Row 0 of this console list is entry 0, which shows no type. The value 1 gives a name in the
    // file list below, so the blank comes from the entry and not from the value.
    EXPECT_EQ(consoleType->libParamToString(QVariant(1)), QString());
    auto* fileType = dynamic_cast<GEQTypeCell*>(geq->fileContent()->cell(Utility::MatrixPos{0, 2}));
    ASSERT_NE(fileType, nullptr);
    EXPECT_EQ(fileType->libParamToString(QVariant(1)), QStringLiteral("Flex15 GEQ"));
    EXPECT_EQ(fileType->libParamToString(QVariant(0)), QStringLiteral("31Band GEQ"));
    // A value outside the known types gives an empty text, not the name of a neighbour.
    EXPECT_EQ(fileType->libParamToString(QVariant(2)), QString());
    LibTemplateExtensions* out = makePage(kLibOutputChannel);
    auto* outType = dynamic_cast<OutputChTypeCell*>(out->fileContent()->cell(Utility::MatrixPos{0, 2}));
    ASSERT_NE(outType, nullptr);
    EXPECT_EQ(outType->libParamToString(QVariant(2)), QStringLiteral("STEREO/MONO"));
    DateTimeCell date(*api, nullptr, true, 1, Qt::AlignLeft, QFont());
    // An invalid date gives an empty cell.
    EXPECT_EQ(date.libParamToString(QVariant(QDateTime())), QString());
    // The month comes before the day, and single digits are padded: 4 March, 5:06:07 reads 03/04
    // and 05:06:07.
    EXPECT_EQ(date.libParamToString(QVariant(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)))),
              QStringLiteral("03/04/2026 05:06:07"));
}

// Every title of a list reads in one size: a title with brackets ("Compander(H)") reaches a little
// further down than the others but still fits its row, so it is not drawn smaller.
TEST_F(LibraryListTest, PresetTitlesShareOneFont) {
    LibTemplateExtensions* page = makePage(kLibDynamics);
    LibraryListViewContent* content = page->internalContent();
    // The image is as high as the painted cell, 19 pixels, the height at which the bracketed title
    // must still fit.
    QImage image(200, 19, QImage::Format_ARGB32);
    std::map<QString, int> sizes;
    for (int row = 0; row < 21; ++row) {
        auto* title = dynamic_cast<LibNamedParamTextCell*>(content->cell(Utility::MatrixPos{row, 1}));
        ASSERT_NE(title, nullptr) << row;
        const QString text = title->shownText();
        if (text.isEmpty())
            continue;
        // Each row gets a new painter, so a font set for one title cannot carry over to the next.
        // It ends with the loop pass, which frees the image for the following one.
        QPainter painter(&image);
        title->paint(painter, QRect(0, 0, 120, 19), false);
        // The font is read after painting, so this relies on paint leaving the font it used on the
        // painter. QFontInfo reports the size really in use, not the one requested.
        sizes[text.trimmed()] = QFontInfo(painter.font()).pixelSize();
    }
    // Without this title among the rows the comparison below would pass without testing the case
    // it is there for.
    ASSERT_TRUE(sizes.count(QStringLiteral("Compander(H)"))) << "the presets hold the bracketed titles";
    // Every size is held against that of "Compressor", which must be among the titles too: at()
    // throws if it is not.
    for (const auto& [text, pixels] : sizes)
        EXPECT_EQ(pixels, sizes.at(QStringLiteral("Compressor"))) << text.toStdString();
}

} // namespace
} // namespace librarytest
