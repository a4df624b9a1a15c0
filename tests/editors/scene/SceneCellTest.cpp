// The scene lists and their cells: rows and numbers, the fade time text and editor, the focus
// groups and the refusals of protected and read-only scenes.
#include "CellFactory_sceneMemory.h"
#include "PlatformUi.h"
#include "SceneListCells.h"
#include "SceneMemoryListViewContent.h"
#include "SceneTestSupport.h"
#include "TUndoStores.h"
#include "UndoEdit.h"

#include <QPainter>
#include <QTest>

#include <functional>

namespace scenetest {
namespace {

using Focus = LibFocusParamOnOffButtonCell;
// The right list has 13 columns, so column 12 is its last; the first test checks that column 13
// gives no cell.
constexpr int kFadingColumn = 11;
constexpr int kFadeTimeColumn = 12;

// The tests reach single cells of a side's right list through rightCell and clickCell and read the
// outcome back from the scene's properties, its image and the boxes noted in ui. Most tests fill
// the scenes they need and make the page first, because cells are looked up in the page's lists.
class SceneCellTest : public SceneFixture {
protected:
    // Gives whatever cell the list returns, which is null past the last column. Callers that need
    // a certain type cast the result and check it before use.
    ListView::ICell* rightCell(CLibTemplate2* page, bool fileSide, int row, int column) {
        ListView* list = fileSide ? page->cListFile2 : page->cListInternal2;
        return list->cell(Utility::MatrixPos{row, column});
    }
    // Calls the cell's own click handler instead of sending a mouse event, so the page need not be
    // shown. The row and column must name an existing cell, because the pointer is used without a
    // check.
    void clickCell(CLibTemplate2* page, bool fileSide, int row, int column) {
        ListView* list = fileSide ? page->cListFile2 : page->cListInternal2;
        rightCell(page, fileSide, row, column)->clicked(*list, QRect(0, 0, 32, 19));
    }
    // Turns a focus mode into its column by its place in the table: kFocusInPatch stands at index
    // 3, so it gives kFirstFocusColumn + 3. The table must keep the order of the columns, as the
    // enum's own values play no part in it.
    static int focusColumn(Focus::FocusMode mode) {
        const Focus::FocusMode order[] = {Focus::kFocusAll,     Focus::kFocusRack,     Focus::kFocusHeadAmp,
                                          Focus::kFocusInPatch, Focus::kFocusOutPatch, Focus::kFocusInput,
                                          Focus::kFocusOutput,  Focus::kFocusWithSend};
        // The bound is the length of the table above, so both change together. A mode that is not
        // in the table gives -1, which is no column.
        for (int i = 0; i < 8; ++i)
            if (order[i] == mode)
                return CellFactory_sceneMemory::kFirstFocusColumn + i;
        return -1;
    }
};

// On the console side row n is scene n, which takes 301 rows for scenes 0 to 300. On the file side
// row n is scene n + 1, which takes 300 rows. Row 0 therefore reads 000 on one side and 001 on the
// other.
TEST_F(SceneCellTest, RowsStartAtSceneZeroOnTheConsoleAndOneInTheFile) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("PatchEditorWindow"));
    EXPECT_EQ(page->cListFile->matrixSize().rows, 300);
    EXPECT_EQ(page->cListFile2->matrixSize().rows, 300);
    EXPECT_EQ(page->cListInternal->matrixSize().rows, 301);
    EXPECT_EQ(page->cListInternal2->matrixSize().columns, 13);
    // The cast fails for a missing cell as well as for one of another type, so the one assertion
    // below covers both.
    auto* consoleNumber =
        dynamic_cast<LibValueTextCell*>(page->cListInternal->cell(Utility::MatrixPos{0, 0}));
    auto* fileNumber = dynamic_cast<LibValueTextCell*>(page->cListFile->cell(Utility::MatrixPos{0, 0}));
    ASSERT_TRUE(consoleNumber && fileNumber);
    EXPECT_EQ(consoleNumber->text(), QStringLiteral("000"));
    EXPECT_EQ(fileNumber->text(), QStringLiteral("001"));
    // Scene 0 carries the read-only mark R; the file side shows the padlock column instead.
    auto* mark = dynamic_cast<SceneParamImageCell*>(rightCell(page, false, 0, 0));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->showsReadOnly());
    QPixmap canvas(19, 19);
    // Declared after the pixmap so that it is destroyed first; Qt requires a paint device to
    // outlive its painter.
    QPainter painter(&canvas);
    mark->paint(painter, QRect(0, 0, 19, 19), false);
    // Read after the paint, so the value checked is the frame the cell has once it has drawn
    // itself.
    EXPECT_EQ(mark->frame(), 1);
    EXPECT_NE(dynamic_cast<LibNamedParamImageCell*>(rightCell(page, true, 0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<FadeTimeCell*>(rightCell(page, true, 0, kFadeTimeColumn)), nullptr);
    EXPECT_EQ(rightCell(page, true, 0, 13), nullptr);
}

TEST_F(SceneCellTest, FadeTimesReadInSecondsAndEditsAreRoundedOrRefusedBeyondTheRange) {
    // Times are held in tenths of a second, so 25 reads 2.5s and 600 is the upper end, 60.0s.
    for (const auto& c : std::vector<std::pair<int, const char*>>{{0, "0.0s"}, {25, "2.5s"}, {600, "60.0s"}})
        EXPECT_EQ(NSScene::fadeTimeText(c.first), QString::fromLatin1(c.second));
    struct Case {
        const char* text;
        bool number;
        int tenths;
    };
    // Beyond 0.0s to 60.0s is refused rather than kept at an end.
    for (const Case& c :
         {Case{"2.35", true, 24}, Case{"2.3", true, 23}, Case{"-1", false, -7}, Case{"75", false, -7},
          Case{"60", true, 600}, Case{"60.01", false, -7}, Case{"0.09", true, 1}, Case{"abc", false, -7},
          Case{"", false, -7}, Case{"inf", false, -7}}) {
        // A refused text must leave the output untouched. The start value -7 lies outside the
        // range, so no accepted text could produce it and any write on refusal shows up.
        int tenths = -7;
        // The range is judged on the typed value before rounding: 60.01 is refused although it
        // would round to 600. Accepted values go to the nearest tenth, so 2.35 gives 24 and 0.09
        // gives 1.
        EXPECT_EQ(NSScene::fadeTimeFromText(QString::fromLatin1(c.text), &tenths), c.number) << c.text;
        EXPECT_EQ(tenths, c.tenths) << c.text;
    }
}

// Each round opens the editor by a double click, types into it and commits with Return. The stored
// property, the scene's image and the boxes then tell whether the time was taken or refused.
TEST_F(SceneCellTest, TheFadeTimeEditorWritesTheTypedTimeOrNothing) {
    fill(4);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    page->show();
    QObject* info = scene(4);
    info->setProperty("lib_fadetime_master", 25);
    auto* cell = dynamic_cast<FadeTimeCell*>(rightCell(page, false, 4, kFadeTimeColumn));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shownText(), QStringLiteral("2.5s"));
    struct Case {
        const char* typed;
        int stored;
        const char* said; // the refusal, or empty
    };
    // The rows run in order on one scene. The three refused entries expect 23 because that is what
    // 2.34 stored before them, so moving a row changes the expected numbers. 500ms is half a
    // second and stores 5.
    const Case cases[] = {
        {"2.34", 23, ""},
        {"abc", 23, "\"abc\" is not a number"},
        {"-1", 23, "The value typed lies outside 0.0s to 60.0s, so the value stays as it was."},
        {"75", 23, "The value typed lies outside 0.0s to 60.0s"},
        {"500ms", 5, ""},
        {"60", 600, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for every entry, so the count below belongs to this entry alone.
        ui.boxes.clear();
        // Opening the editor empties the list's selection, so the row is selected anew for every
        // round.
        page->cListInternal2->setSelectedRows({4});
        cell->doubleClicked(*page->cListInternal2, QRect(0, 0, 79, 19));
        // Fetched again after each double click: the commit closes the editor and fadeEditor() is
        // null from then on, so a pointer kept from an earlier round must not be used.
        MyLineEdit* edit = cell->fadeEditor();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxLength(), FadeTimeCell::kEditorLength);
        // The editor opens holding the stored time, so the whole text is selected for the typed
        // keys to replace it rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        ASSERT_EQ(edit->text(), QString::fromLatin1(c.typed)) << "the field keeps letters to refuse them";
        // Taken after the typing and just before Return, so the comparison below covers the commit
        // alone.
        const QByteArray before = image(4);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(cell->fadeEditor(), nullptr);
        EXPECT_EQ(info->property("lib_fadetime_master").toInt(), c.stored);
        ASSERT_EQ(ui.boxes.size(), *c.said ? 1u : 0u);
        if (*c.said) {
            EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
            EXPECT_TRUE(ui.boxes.front().text.contains(QString::fromLatin1(c.said)))
                << ui.boxes.front().text.toStdString();
            EXPECT_EQ(image(4), before) << "a refused time changes nothing";
        }
    }
    // Escape keeps the stored time and gives the selection back.
    page->cListInternal2->setSelectedRows({4});
    // The last entry left 600 in the scene, which the editor offers as 60.0, without the s that
    // the cell itself shows. While the editor is open no row is selected.
    cell->doubleClicked(*page->cListInternal2, QRect(0, 0, 79, 19));
    EXPECT_TRUE(page->cListInternal2->selectedRows().empty());
    ASSERT_NE(cell->fadeEditor(), nullptr);
    EXPECT_EQ(cell->fadeEditor()->text(), QStringLiteral("60.0"));
    // If this text were committed it would store 10, so the 600 found afterwards shows that
    // cancelling drops it.
    cell->fadeEditor()->setText(QStringLiteral("1"));
    cell->lineEditEditingCancelled();
    EXPECT_EQ(info->property("lib_fadetime_master").toInt(), 600);
    EXPECT_EQ(page->cListInternal2->selectedRows(), std::set<int>{4});
}

// The list's cell takes a typed time as the Scene window's fade time box does.
TEST_F(SceneCellTest, TypedFadeTimesStoreTheNearestTenth) {
    fill(5);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    page->show();
    QObject* info = scene(5);
    auto* cell = dynamic_cast<FadeTimeCell*>(rightCell(page, false, 5, kFadeTimeColumn));
    ASSERT_NE(cell, nullptr);
    for (const TypedFadeTime& c : kTypedFadeTimes) {
        SCOPED_TRACE(c.typed);
        // Put back before every entry, so a commit that writes nothing cannot pass on the value
        // left by the entry before.
        info->setProperty("lib_fadetime_master", 333);
        ui.boxes.clear();
        cell->doubleClicked(*page->cListInternal2, QRect(0, 0, 79, 19));
        MyLineEdit* edit = cell->fadeEditor();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(info->property("lib_fadetime_master").toInt(), c.tenths);
        EXPECT_EQ(cell->shownText(), NSScene::fadeTimeText(c.tenths));
        // Any box fails the entry, so the table may hold only times that the cell accepts, not
        // ones it refuses.
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// The list's cells change a stored scene, not the mix: Edit > Undo neither takes them back nor loses
// its steps over them; the window's own UNDO takes back the newest.
TEST_F(SceneCellTest, CellEditsTakeNoEditStepAndTheWindowsUndoTakesThemBack) {
    fill(3);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    page->show();
    QObject* info = scene(3);
    TUndoStores& stores = *UndoEdit::storesOf(api);
    // A case names the property its edit changes, so the same checks can run for both edits.
    struct Case {
        const char* what;
        const char* property;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"fade time typed", "lib_fadetime_master",
         [&] {
             auto* cell = dynamic_cast<FadeTimeCell*>(rightCell(page, false, 3, kFadeTimeColumn));
             // An ASSERT inside the lambda leaves only the lambda, not the test. The assertion
             // further down that the property changed is what stops the test after such a failure.
             ASSERT_NE(cell, nullptr);
             cell->doubleClicked(*page->cListInternal2, QRect(0, 0, 79, 19));
             ASSERT_NE(cell->fadeEditor(), nullptr);
             cell->fadeEditor()->selectAll();
             QTest::keyClicks(cell->fadeEditor(), QStringLiteral("3.3"));
             QTest::keyClick(cell->fadeEditor(), Qt::Key_Return);
         }},
        {"FOCUS clicked", "lib_focusrecall",
         [&] { clickCell(page, false, 3, focusColumn(Focus::kFocusRack)); }},
    };
    constexpr short kFader = elem::kInputFader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the undo steps, so the count of 1 expected below can only be the fader's step.
        api->MAPI_flushUndoBuffers();
        const int fader = get(kFader, 0, 5);
        {
            // The inner block ends this object's life before the cell is edited, so the step it
            // brackets holds the fader change and nothing of the scene.
            const UndoEdit edit(api);
            api->MAPI_setIndParam(kFader, 0, 5, fader + 100, api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
        }
        const QVariant before = info->property(c.property);
        c.edit();
        settle();
        const QVariant after = info->property(c.property);
        // Without a real change the checks below would compare equal values and prove nothing, so
        // the test stops here.
        ASSERT_NE(after, before);
        // Still the fader's step alone: the cell edit has added none and has not dropped the one
        // before it.
        EXPECT_EQ(stores.undoCount(), 1);
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
        EXPECT_EQ(get(kFader, 0, 5), fader);
        EXPECT_EQ(info->property(c.property), after);
        // Writing true to this property works as a command: it takes back the newest scene edit,
        // so the property returns to its value from before the cell was used.
        info->setProperty("lib_undo", true);
        EXPECT_EQ(info->property(c.property), before);
    }
}

TEST_F(SceneCellTest, FocusClicksFollowTheGroupRules) {
    fill(6);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    QObject* info = scene(6);
    struct Case {
        int before;
        Focus::FocusMode clicked;
        int after;
    };
    // From 0 or 15 a click on a group leaves that group alone, so both give 2. From a partial set
    // it switches one bit: 3 becomes 1 and 7 becomes 15. ALL completes 9 to 15 and leaves 31 as it
    // is, while 57 (9 | 48) becomes 15. WITH SEND switches 64 only where 32 is set, so 32 and 96
    // alternate and 3 stays.
    const Case cases[] = {
        {15, Focus::kFocusInPatch, 2},   {0, Focus::kFocusInPatch, 2},    {9, Focus::kFocusAll, 15},
        {15 | 16, Focus::kFocusAll, 31}, {9 | 48, Focus::kFocusAll, 15},  {0, Focus::kFocusWithSend, 0},
        {3, Focus::kFocusWithSend, 3},   {32, Focus::kFocusWithSend, 96}, {96, Focus::kFocusWithSend, 32},
        {3, Focus::kFocusInPatch, 1},    {7, Focus::kFocusRack, 15},
    };
    for (const Case& c : cases) {
        // Written before every click, so no row depends on the result of the one before.
        info->setProperty("lib_focusrecall", c.before);
        clickCell(page, false, 6, focusColumn(c.clicked));
        EXPECT_EQ(info->property("lib_focusrecall").toInt(), c.after) << c.before << " " << c.clicked;
    }
    // From all, with send alone is asked for; the memory keeps it only with the output channels.
    EXPECT_EQ(NSScene::focusAfterClick(15, Focus::kFocusWithSend), 64);
    // -1 stands for a click that changes nothing, which is why the table above expects 0 to stay 0
    // for this mode.
    EXPECT_EQ(NSScene::focusAfterClick(0, Focus::kFocusWithSend), -1);
    // What the cells show: all for 0 and 15, with send black without the output channels.
    for (const auto& shown :
         std::vector<std::tuple<int, int, bool, bool>>{{0, Focus::kFocusAll, true, true},
                                                       {15, Focus::kFocusAll, true, true},
                                                       {15, Focus::kFocusRack, true, false},
                                                       {0, Focus::kFocusWithSend, false, false},
                                                       {15, Focus::kFocusWithSend, true, false},
                                                       {33, Focus::kFocusWithSend, true, false},
                                                       {97, Focus::kFocusWithSend, true, true}}) {
        // Each tuple holds the stored value, the mode, whether the cell is shown and whether it is
        // shown on. 33 is 32 + 1, so WITH SEND is shown but off; 97 adds 64, which turns it on.
        const int v = std::get<0>(shown);
        const int m = std::get<1>(shown);
        EXPECT_EQ(NSScene::focusShown(v, m), std::get<2>(shown)) << v << " " << m;
        // On or off counts only for a shown cell, so the last entry of a tuple whose cell is not
        // shown is not looked at.
        if (std::get<2>(shown)) {
            EXPECT_EQ(NSScene::focusShownOn(v, m), std::get<3>(shown)) << v << " " << m;
        }
    }
}

// From all, WITH SEND shows off and a click on it asks for with send alone (64). Without the output
// channels that would recall nothing; the console's memory drops the with-send bit and keeps all (0):
// the all cell stays on and the with-send cell goes black, as for every value without outputs.
TEST_F(SceneCellTest, WithSendClickedFromAllKeepsAllOnTheConsole) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    fill(6);
    QObject* info = scene(6);
    info->setProperty("lib_focusrecall", 15);
    // Makes sure the memory keeps 15 as written; otherwise the click would start from another
    // value and the 0 expected later would say nothing about it.
    ASSERT_EQ(info->property("lib_focusrecall").toInt(), 15);
    auto* withSend = dynamic_cast<Focus*>(rightCell(page, false, 6, focusColumn(Focus::kFocusWithSend)));
    auto* all = dynamic_cast<Focus*>(rightCell(page, false, 6, focusColumn(Focus::kFocusAll)));
    ASSERT_TRUE(withSend && all);
    // The colour in the middle of the with-send cell as it paints.
    const auto middle = [withSend]() {
        QImage shot(32, 19, QImage::Format_RGB32);
        // Filled white first, so a cell that painted nothing could not be taken for a black one.
        shot.fill(Qt::white);
        {
            // The block ends the painter before the image is read, so the drawing is complete by
            // then. The pixel at 16, 9 is the middle of the 32 by 19 cell.
            QPainter painter(&shot);
            withSend->paint(painter, shot.rect(), false);
        }
        return shot.pixel(16, 9);
    };
    // Shown, off: drawn from the strip rather than filled black.
    EXPECT_NE(middle(), QColor(Qt::black).rgb());

    clickCell(page, false, 6, focusColumn(Focus::kFocusWithSend));
    EXPECT_EQ(info->property("lib_focusrecall").toInt(), 0);
    EXPECT_TRUE(NSScene::focusShownOn(0, Focus::kFocusAll));
    EXPECT_EQ(middle(), QColor(Qt::black).rgb());
    // A second click does nothing: with send is inert without the output channels.
    clickCell(page, false, 6, focusColumn(Focus::kFocusWithSend));
    EXPECT_EQ(info->property("lib_focusrecall").toInt(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

// Scenes dragged from the left list of the console side into a gap of its right list, outside the
// block, move there: the rows between shift up, the block lands before the gap and stays selected.
TEST_F(SceneCellTest, ScenesDraggedWithinASideMoveIntoAGap) {
    // Store Confirmation is off so that no store question can come into the drop.
    setPref(NS_Prefs::kConfirmStore, false);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    fill(5, false, QStringLiteral("Five"));
    fill(6, false, QStringLiteral("Six"));
    fill(7, false, QStringLiteral("Seven"));
    fill(9, false, QStringLiteral("Nine"));
    fill(11, false, QStringLiteral("Eleven"));
    // Contents 2 and 3 are the left and right lists of the console side; 0 and 1 are those of the
    // file side.
    auto* left = dynamic_cast<SceneMemoryListViewContent*>(page->content(2));
    auto* right = dynamic_cast<SceneMemoryListViewContent*>(page->content(3));
    ASSERT_TRUE(left && right);
    // The rows must be selected before the drag enters, because sceneDragEnter decides from the
    // source's selection whether a move is possible.
    page->cListInternal->setSelectedRows({5, 6, 7});
    ASSERT_TRUE(right->sceneDragEnter(left));
    ASSERT_TRUE(right->isDragMoveEnabled());
    // What a drag from the partner list sets when it moves over this one.
    right->setDragStartRow(5);
    // One pixel below the top of row 11 is close enough to its upper edge to mean the gap before
    // row 11, so the drag reports an insertion.
    const QPoint gap(5, right->rowPos(11) + 1);
    EXPECT_EQ(right->dragMoveFrom(right, gap), LibraryListViewContent::DragInsert);
    right->dropFrom(right, left->dragText(), gap);
    // Row by row from 5 to 11. With 5 to 7 taken out, the old rows 8, 9 and 10 move up by three,
    // which puts Nine at 6. The block then fills 8 to 10, and Eleven stays at 11 because it lies
    // behind the gap.
    const char* expected[] = {"", "Nine", "", "Five", "Six", "Seven", "Eleven"};
    for (int row = 5; row <= 11; ++row) {
        const QString title = QString::fromLatin1(expected[row - 5]);
        EXPECT_EQ(image(row).isEmpty(), title.isEmpty()) << row;
        if (!title.isEmpty()) {
            EXPECT_EQ(scene(row)->property("lib_title").toString().trimmed(), title) << row;
        }
    }
    // The selection follows the block from 5 to 7 to its new rows, in both lists of the side.
    EXPECT_EQ(page->cListInternal->selectedRows(), (std::set<int>{8, 9, 10}));
    EXPECT_EQ(page->cListInternal2->selectedRows(), (std::set<int>{8, 9, 10}));
    EXPECT_EQ(right->dragOperation(), LibraryListViewContent::DragNone);
}

TEST_F(SceneCellTest, ClicksOnAnEmptySceneSayNotAvailableAndChangeNothingNotEvenTheUndo) {
    fill(8);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    scene(8)->setProperty("lib_title", QStringLiteral("Act 2"));
    // The title edit above gives scene 8 an undo. It must exist here, or finding it again after
    // the refused clicks would show nothing.
    ASSERT_TRUE(scene(8)->property("lib_has_undo").toBool());
    ASSERT_FALSE(scene(9)->property("lib_valid").toBool());
    clickCell(page, false, 9, focusColumn(Focus::kFocusRack));
    clickCell(page, false, 9, kFadingColumn);
    EXPECT_TRUE(scene(8)->property("lib_has_undo").toBool());
    EXPECT_FALSE(scene(9)->property("lib_valid").toBool());
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const auto& box : ui.boxes)
        EXPECT_EQ(box.text, QStringLiteral("Not available."));
}

TEST_F(SceneCellTest, ProtectedReadOnlyAndEmptyScenesRefuseEveryEdit) {
    fill(3);
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    // Protected before the image is taken, so the comparison at the end sees only what the refused
    // edits might have done.
    scene(3)->setProperty("lib_protect", true);
    ASSERT_FALSE(scene(9)->property("lib_valid").toBool());
    const QByteArray before = image(3);
    const QByteArray empty = image(9);
    struct Case {
        int row;
        const char* refusal;
    };
    for (const Case& c :
         {Case{3, "Scene Memory #003 is protected."}, Case{0, "Read only"}, Case{9, "Not available."}}) {
        ui.boxes.clear();
        const QRect rect(0, 0, 32, 19);
        // Five attempts for each row: a double click on column 1 of either list, clicks on a FOCUS
        // and on the FADING cell, and a double click on the fade time. Each must bring exactly one
        // box, hence the count of 5.
        page->cListInternal->cell(Utility::MatrixPos{c.row, 1})->doubleClicked(*page->cListInternal, rect);
        rightCell(page, false, c.row, 1)->doubleClicked(*page->cListInternal2, rect);
        clickCell(page, false, c.row, focusColumn(Focus::kFocusRack));
        clickCell(page, false, c.row, kFadingColumn);
        rightCell(page, false, c.row, kFadeTimeColumn)->doubleClicked(*page->cListInternal2, rect);
        ASSERT_EQ(ui.boxes.size(), 5u) << c.refusal;
        for (const auto& box : ui.boxes) {
            EXPECT_EQ(box.text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            // A box as narrow as its short text shows its title cut ("E...") or not at all.
            if (c.row == 3) {
                EXPECT_GE(box.minimumWidth, PlatformUi::kTitledBoxMinimumWidth);
            }
        }
    }
    EXPECT_EQ(image(3), before);
    EXPECT_EQ(image(9), empty);
}

TEST_F(SceneCellTest, TheTwoListsOfASideShareSelectionAndDrawing) {
    LibTemplateExtensions2* page = makePage();
    ASSERT_NE(page, nullptr);
    // Selected once from either list of the side, so the sharing is checked in both directions.
    // The file side's selection stays empty.
    page->cListInternal2->setSelectedRows({4, 5});
    EXPECT_EQ(page->cListInternal->selectedRows(), (std::set<int>{4, 5}));
    page->cListInternal->setSelectedRows({7});
    EXPECT_EQ(page->cListInternal2->selectedRows(), std::set<int>{7});
    EXPECT_TRUE(page->cListFile->selectedRows().empty());
    // A drag from one list of a side to the other may move; from the other side only copy.
    auto* left = dynamic_cast<SceneMemoryListViewContent*>(page->content(2));
    auto* right = dynamic_cast<SceneMemoryListViewContent*>(page->content(3));
    ASSERT_TRUE(left && right);
    fill(5);
    fill(6);
    page->cListInternal->setSelectedRows({5, 6});
    EXPECT_TRUE(right->sceneDragEnter(left));
    EXPECT_TRUE(right->isDragMoveEnabled());
    EXPECT_TRUE(right->sceneDragEnter(page->content(0)));
    EXPECT_FALSE(right->isDragMoveEnabled());
    // Scene 0, a protected scene and a gap can only be copied.
    for (const std::set<int>& rows : {std::set<int>{0, 1}, std::set<int>{5, 7}}) {
        page->cListInternal->setSelectedRows(rows);
        // Entered again after each change of selection, since whether a move is allowed is settled
        // on entering.
        right->sceneDragEnter(left);
        EXPECT_FALSE(right->isDragMoveEnabled());
    }
    // Rows 5 and 6 could be moved above, so the protection of scene 6 is the only difference that
    // bars it now.
    scene(6)->setProperty("lib_protect", true);
    page->cListInternal->setSelectedRows({5, 6});
    right->sceneDragEnter(left);
    EXPECT_FALSE(right->isDragMoveEnabled());
    EXPECT_EQ(left->partnerContent(), right);
}

} // namespace
} // namespace scenetest
