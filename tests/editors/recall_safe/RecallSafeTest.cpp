// The Recall Safe editor: the add-on, the rows per console model, each set-all and clear-all
// button on exactly its column's bit, the global safes with their undo, and repaints.
#include "CGrid.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "EditorsFixture.h"
#include "RecallSafeAddOn.h"
#include "RecallSafeIEditorExtensions.h"
#include "Screenshot.h"
#include "TGP_Information.h"
#include "ToralIMemAPI.h"
#include "WholeMemoryImage.h"

#include <QLabel>

#include <memory>

namespace recallsafetest {
namespace {

namespace rs = param::kSetupRecallSafeIn;

// The bit of each grid column.
const int kInputBits[16] = {0, 11, 13, 15, 14, 16, 12, 1, 2, 3, 7, 6, 9, 8, 4, 5};
// Indexed by grid column, in step with the names below; each value is a bit position, not a mask.
// Column 7, "matrixon", has bit 9, so its set-all button must store 1 << 9 = 512. The same column
// number means something else in the input tables, where 7 is "eq" with bit 1.
const int kOutputBits[12] = {0, 17, 15, 14, 12, 1, 2, 9, 8, 4, 5, 10};
const char* const kInputNames[16] = {
    "all",       "ha",        "input_patch", "insert_patch", "insert",   "direct_out", "att",   "eq",
    "dynamics1", "dynamics2", "mixon",       "mixsend",      "matrixon", "matrixsend", "fader", "chon"};
// Each name is the tail of two button names: "eq" gives output_set_all_eq and output_clr_all_eq. A
// reordering here must be made in kOutputBits and in the column numbers of outputEnabled() as
// well.
const char* const kOutputNames[12] = {"all",        "output_patch", "insert_patch", "insert",
                                      "att",        "eq",           "dynamics1",    "matrixon",
                                      "matrixsend", "fader",        "chon",         "withmixsend"};

// Runs the tests against one console model, chosen by the virtual model(), and owns the single
// editor a test opens. The mode readers go to the memory interface and not to the widgets, so a
// button that only repaints itself cannot pass.
class RecallSafeTest : public editorstest::EditorsFixture {
protected:
    // Set in the constructor so that the flag is already in place when SetUp() runs.
    RecallSafeTest() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        // Registered before start(), whose options ask for the add-on by name.
        RecallSafeAddOn::registerInternal();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("RecallSafeAddOn")};
        options.console = false;
        // SetUp() runs on the finished object, so the virtual call reaches the override of a
        // derived fixture: 0 for RecallSafe32Test, 1 here.
        options.model = model();
        start(options);
    }
    void TearDown() override {
        // The editor was initialised with the memory interface, so it goes before the base fixture
        // is torn down. Left to the member's destructor, it would outlive that step.
        editor.reset();
        EditorsFixture::TearDown();
    }
    virtual int model() const { return 1; }
    // Creates editor 1 of the add-on, hands it to the fixture and initialises it. The result is
    // null when the add-on is not found or the widget has another type, so callers assert it
    // first. The returned pointer is only borrowed.
    RecallSafeIEditorExtensions* make() {
        auto* addOn = this->addOn<RecallSafeAddOn>(QStringLiteral("RecallSafeAddOn"));
        int error = -1;
        QWidget* made = addOn ? addOn->GP_create(1, &error) : nullptr;
        auto* w = dynamic_cast<RecallSafeIEditorExtensions*>(made);
        if (!w)
            return nullptr;
        // The unique_ptr is the sole owner. With this attribute on, closing the window would
        // delete the widget and leave the pointer to delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // A second make() in the same test destroys the first editor, and pointers to it or its
        // children dangle from then on.
        editor.reset(w);
        w->EX_postInitialize(api);
        QCoreApplication::processEvents();
        return w;
    }
    // The recall-safe mode of grid row r of a section.
    int inputMode(int row) { return get(elem::kSetupRecallSafeIn, rs::kRecallSafeMode, short(row)); }
    // The 27 output rows lie one after another over three elements: rows 0 to 15 are mixes, 16 to
    // 23 matrices and 24 to 26 the stereo element. The offset is taken off to get the channel, so
    // row 17 reads matrix channel 1 and row 26 stereo channel 2.
    int outputMode(int row) {
        if (row < 16)
            return get(elem::kSetupRecallSafeMix, rs::kRecallSafeMode, short(row));
        if (row < 24)
            return get(elem::kSetupRecallSafeMatrix, rs::kRecallSafeMode, short(row - 16));
        return get(elem::kSetupRecallSafeStereo, rs::kRecallSafeMode, short(row - 24));
    }
    // Tells whether a set-all button is expected to reach this cell. Insert patch, insert and
    // direct out (columns 3 to 5) leave out rows 48 to 55 on both models. Model 0 also leaves out
    // rows 32 to 47, but just for columns 0 to 11: row 40 is skipped by "mixsend" (11) and still
    // written by "matrixon" (12).
    bool inputEnabled(int column, int row) const {
        if (column >= 3 && column <= 5 && row >= 48)
            return false;
        return !(model() == 0 && column <= 11 && row >= 32 && row <= 47);
    }
    // The matrix rows 16 to 23 take no matrix on or matrix send (columns 7 and 8), and the stereo
    // rows from 24 take no "withmixsend" (column 11). These rules hold for both models, hence
    // static.
    static bool outputEnabled(int column, int row) {
        return !((column == 7 || column == 8) && row >= 16 && row < 24) && !(column == 11 && row >= 24);
    }
    std::unique_ptr<RecallSafeIEditorExtensions> editor;
};

// Changes nothing but the model, which SetUp() reads before the editor exists, so the grid is
// built for model 0 from the start.
class RecallSafe32Test : public RecallSafeTest {
protected:
    int model() const override { return 0; }
};

TEST_F(RecallSafeTest, TheAddOnOffersOneEditorWithoutMenuEntry) {
    auto* addOn = this->addOn<RecallSafeAddOn>(QStringLiteral("RecallSafeAddOn"));
    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(RecallSafeAddOn::classId(), QUuid(QStringLiteral("{6DB05177-93B1-4D19-B4B0-8D8B1260AC5E}")));
    int error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 1);
    TGP_Information* info = addOn->GP_inforamtion(1, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("RecallSafe Editor"));
    // The title and menu path are read before this call, as the information is given back here and
    // not used again.
    addOn->GP_releaseInformation(info);
    // Editors are counted from 1, so with one editor index 2 is the first invalid one. Both calls
    // must return null and report the failure through the error argument.
    EXPECT_EQ(addOn->GP_inforamtion(2, &error), nullptr);
    EXPECT_EQ(error, kE_FAIL);
    EXPECT_EQ(addOn->GP_create(2, &error), nullptr);
    EXPECT_EQ(error, kE_FAIL);
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->objectName().isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recall Safe Editor"));
    EXPECT_GE(w->minimumWidth(), 985);
    EXPECT_GE(w->minimumHeight(), 580);
    // The cast picks the interface part of the object, whose address can differ from that of the
    // widget under multiple inheritance.
    EXPECT_EQ(addOn->GP_extension(w, &error), static_cast<IEditorExtensions*>(w));
}

TEST_F(RecallSafeTest, RowsAreBuiltOnceWithTheirNameLengths) {
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    // make() has already initialised the editor once. This second call must succeed without adding
    // rows, or the counts below would come out higher than 56 and 27.
    EXPECT_EQ(w->EX_postInitialize(api), 0);
    EXPECT_EQ(w->inputSafes().size(), 56u);
    EXPECT_EQ(w->outputSafes().size(), 27u);
    EXPECT_EQ(w->inputLabels().size(), 56u);
    EXPECT_EQ(w->findChildren<COnOffButton*>(QStringLiteral("chsafe_onoff_1")).size(), 2);
    const QList<CNameEditor*> edits = w->findChildren<CNameEditor*>();
    EXPECT_EQ(edits.size(), 56 + 27);
    // The parent frame tells the sections apart: names in input_labels_frame may have 8
    // characters, the output names 6.
    for (CNameEditor* edit : edits)
        EXPECT_EQ(edit->maxLength(),
                  edit->parentWidget()->objectName() == QStringLiteral("input_labels_frame") ? 8 : 6);
    // The mix number is padded to two places, "MIX 1" beside "MIX10". Indexes 16 and 26 are the
    // first matrix row and the last stereo row.
    EXPECT_EQ(w->outputLabels()[0]->text(), QStringLiteral("MIX 1"));
    EXPECT_EQ(w->outputLabels()[9]->text(), QStringLiteral("MIX10"));
    EXPECT_EQ(w->outputLabels()[16]->text(), QStringLiteral("MATRIX1"));
    EXPECT_EQ(w->outputLabels()[26]->text(), QStringLiteral("MONO(C)"));
    // Index 17 is the second matrix row, 17 - 16 = 1, which gives the leading "01". Index 27 is
    // one past the last row and must give an empty address.
    EXPECT_EQ(RecallSafe::outputNamedAddressForIndex(17),
              QStringLiteral("01kSetupRecallSafeMatrix/kRecallSafeOn"));
    EXPECT_TRUE(RecallSafe::outputNamedAddressForIndex(27).isEmpty());
    // A click on a row's switch writes its own channel.
    w->inputSafes()[5]->click();
    EXPECT_EQ(get(elem::kSetupRecallSafeIn, rs::kRecallSafeOn, 5), 1);
    // Output row 25 is stereo channel 25 - 24 = 1.
    w->outputSafes()[25]->click();
    EXPECT_EQ(get(elem::kSetupRecallSafeStereo, rs::kRecallSafeOn, 1), 1);
}

TEST_F(RecallSafeTest, EveryBulkButtonChangesExactlyItsColumnsBit) {
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    for (int c = 0; c < 16; ++c) {
        const QString suffix = QString::fromLatin1(kInputNames[c]);
        COnOffButton* set = w->bulkButton(QStringLiteral("input_set_all_") + suffix);
        COnOffButton* clr = w->bulkButton(QStringLiteral("input_clr_all_") + suffix);
        ASSERT_TRUE(set && clr) << kInputNames[c];
        set->click();
        // The whole mode value is compared, not just the column's bit, so a stray bit fails too.
        // For "ha" (column 1, bit 11) each of the 56 rows must hold 2048; for "insert_patch"
        // (column 3) rows 48 to 55 must stay at 0.
        for (int row = 0; row < 56; ++row)
            EXPECT_EQ(inputMode(row), inputEnabled(c, row) ? (1 << kInputBits[c]) : 0)
                << kInputNames[c] << row;
        clr->click();
        // An assertion, as a bit left over here would spoil the comparison of the next column.
        for (int row = 0; row < 56; ++row)
            ASSERT_EQ(inputMode(row), 0) << kInputNames[c] << row;
    }
    for (int c = 0; c < 12; ++c) {
        const QString suffix = QString::fromLatin1(kOutputNames[c]);
        COnOffButton* set = w->bulkButton(QStringLiteral("output_set_all_") + suffix);
        COnOffButton* clr = w->bulkButton(QStringLiteral("output_clr_all_") + suffix);
        ASSERT_TRUE(set && clr) << kOutputNames[c];
        set->click();
        // "withmixsend" (column 11, bit 10) must give 1024 in rows 0 to 23 and 0 in rows 24 to 26.
        for (int row = 0; row < 27; ++row)
            EXPECT_EQ(outputMode(row), outputEnabled(c, row) ? (1 << kOutputBits[c]) : 0)
                << kOutputNames[c] << row;
        clr->click();
        for (int row = 0; row < 27; ++row)
            ASSERT_EQ(outputMode(row), 0) << kOutputNames[c] << row;
    }
}

// Set All switches the global safes, and the rule that keeps DCA ALL and one DCA's LEVEL/ON apart
// moves what it must beside them: one Undo brings the whole memory back, Redo the state after.
TEST_F(RecallSafeTest, SetAllIsOneWholeUndoStep) {
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    // Puts one LEVEL/ON safe on first, so that Set All meets a DCA on which the exclusion has
    // something to move.
    w->dcaLevelSafes()[2]->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(get(elem::kSetupRecallSafeDCA, rs::kRecallSafeOn, 2), 1);
    auto& stores = dynamic_cast<ToralIMemAPI&>(*api).undoStores();
    // Drops the step left by the click above, so the count of 1 further down belongs to Set All
    // alone.
    api->MAPI_flushUndoBuffers();
    const QByteArray before = editorstest::wholeMemoryImage(api);
    w->bulkButton(QStringLiteral("other_set_all"))->click();
    QCoreApplication::processEvents();
    const QByteArray after = editorstest::wholeMemoryImage(api);
    // Without a real change the undo comparison would pass even if undo did nothing.
    ASSERT_NE(after, before);
    EXPECT_EQ(stores.undoCount(), 1);
    // True undoes and false redoes; firstDifference() gives -1 when the two images are equal.
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(api)), -1);
    ASSERT_EQ(api->MAPI_performUndoRedo(false), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorstest::firstDifference(after, editorstest::wholeMemoryImage(api)), -1);
    // Set All again changes nothing and leaves no step.
    w->bulkButton(QStringLiteral("other_set_all"))->click();
    QCoreApplication::processEvents();
    // Undo and redo have put the one step back, so a count of 2 would mean that the repeated Set
    // All recorded an empty step.
    EXPECT_EQ(stores.undoCount(), 1);
}

TEST_F(RecallSafeTest, TheGlobalSafesSwitchTogetherAndComeBackOnOneUndo) {
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->globalSafes().size(), 20u);
    w->bulkButton(QStringLiteral("other_set_all"))->click();
    int on = 0;
    for (COnOffButton* b : w->globalSafes())
        on += b->isChecked() ? 1 : 0;
    EXPECT_EQ(on, 20);
    EXPECT_EQ(get(elem::kSetupRecallSafeRack, rs::kRecallSafeOn, 7), 1);
    // Set All leaves the LEVEL/ON safe off, since it switches on the DCA ALL safe of the same DCA.
    EXPECT_EQ(get(elem::kSetupRecallSafeDCA, rs::kRecallSafeOn, 0), 0);
    // Clear all switches all 28 off; one Undo gives every one of them its state back.
    w->dcaLevelSafes()[2]->click();
    QCoreApplication::processEvents();
    // A copy, so appending the LEVEL/ON switches leaves the editor's own list at 20.
    std::vector<COnOffButton*> all = w->globalSafes();
    all.insert(all.end(), w->dcaLevelSafes().begin(), w->dcaLevelSafes().end());
    // What the memory holds: DCA ALL and LEVEL/ON of one DCA exclude each other there.
    auto states = [this] {
        // Three safes for each of 8 channels and four single ones make 8 * 3 + 4 = 28 values, read
        // in a fixed order so that two snapshots can be compared directly.
        std::vector<int> values;
        for (short c = 0; c < 8; ++c) {
            values.push_back(get(elem::kSetupRecallSafeDCAAll, rs::kRecallSafeOn, c));
            values.push_back(get(elem::kSetupRecallSafeDCA, rs::kRecallSafeOn, c));
            values.push_back(get(elem::kSetupRecallSafeRack, rs::kRecallSafeOn, c));
        }
        for (short e : {elem::kSetupRecallSafeInputPatch, elem::kSetupRecallSafeInputName,
                        elem::kSetupRecallSafeOutputPatch, elem::kSetupRecallSafeOutputName})
            values.push_back(get(e, rs::kRecallSafeOn, 0));
        return values;
    };
    // Taken after the LEVEL/ON click, so the snapshot holds a mixed state: DCA 2 has its LEVEL/ON
    // safe on and others have DCA ALL on. An undo that merely switched everything on would not
    // match it.
    const std::vector<int> before = states();
    ASSERT_EQ(get(elem::kSetupRecallSafeDCA, rs::kRecallSafeOn, 2), 1);
    w->bulkButton(QStringLiteral("other_clr_all"))->click();
    for (COnOffButton* b : all)
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(get(elem::kSetupRecallSafeInputPatch, rs::kRecallSafeOn, 0), 0);
    api->MAPI_performUndoRedo(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(states(), before);
    EXPECT_EQ(get(elem::kSetupRecallSafeDCA, rs::kRecallSafeOn, 2), 1);
    EXPECT_EQ(get(elem::kSetupRecallSafeInputPatch, rs::kRecallSafeOn, 0), 1);
    // The channel switches: one Undo restores the whole column.
    w->bulkButton(QStringLiteral("input_set_all_ch_safe_onoff"))->click();
    // Row 55 is the last of the 56 input rows.
    EXPECT_EQ(get(elem::kSetupRecallSafeIn, rs::kRecallSafeOn, 55), 1);
    api->MAPI_performUndoRedo(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(get(elem::kSetupRecallSafeIn, rs::kRecallSafeOn, 55), 0);
}

TEST_F(RecallSafeTest, AModeChangeFromElsewhereRepaintsTheGridAndTheCursorLightsItsRow) {
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    // The change below writes 4, which is bit 2 or "dynamics1", to input channel 7 through the
    // memory and not through the grid. Only growth of the counter is asked for, as several
    // repaints for one change are allowed.
    const int before = w->gridRepaints();
    set(elem::kSetupRecallSafeIn, rs::kRecallSafeMode, 7, 4);
    QCoreApplication::processEvents();
    EXPECT_GT(w->gridRepaints(), before);
    // The second argument is the row, which picks the label that lights up. Moving on to row 6
    // must give row 5 its normal colour back, so the highlight follows the cursor instead of
    // piling up.
    w->outputCursorMoved(3, 5);
    EXPECT_EQ(w->outputLabels()[5]->palette().color(w->outputLabels()[5]->backgroundRole()),
              RecallSafe::s_colBGSel);
    w->outputCursorMoved(3, 6);
    EXPECT_EQ(w->outputLabels()[5]->palette().color(w->outputLabels()[5]->backgroundRole()),
              RecallSafe::s_colBGNormal);
    EXPECT_EQ(w->outputLabels()[6]->palette().color(w->outputLabels()[6]->backgroundRole()),
              RecallSafe::s_colBGSel);
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("recall_safe_model1")).isEmpty());
}

TEST_F(RecallSafe32Test, TheMissingInputsKeepLabelsAndSkipAllToMixSend) {
    RecallSafeIEditorExtensions* w = make();
    ASSERT_NE(w, nullptr);
    // Rows 32 to 47 have no switch and no name editor here, 56 - 16 = 40, but all 56 labels stay.
    // The grid therefore keeps its row numbers, while an index into inputSafes() ends at 39.
    EXPECT_EQ(w->inputSafes().size(), 40u);
    EXPECT_EQ(w->inputLabels().size(), 56u);
    EXPECT_EQ(w->findChildren<CNameEditor*>().size(), 40 + 27);
    // The columns lie on both sides of the limit at 11. Row 40 is one of the rows without a
    // switch: it stays 0 for columns 0 and 11, and gets 512 for "matrixon" (bit 9) and 16 for
    // "fader" (bit 4). Row 10 is the control that must change each time.
    for (int c : {0, 11, 12, 14}) {
        w->bulkButton(QStringLiteral("input_set_all_") + QString::fromLatin1(kInputNames[c]))->click();
        EXPECT_EQ(inputMode(40), c <= 11 ? 0 : (1 << kInputBits[c])) << c;
        EXPECT_EQ(inputMode(10), 1 << kInputBits[c]) << c;
        // Cleared before the next column, because the checks compare the whole mode value.
        w->bulkButton(QStringLiteral("input_clr_all_") + QString::fromLatin1(kInputNames[c]))->click();
    }
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("recall_safe_model0")).isEmpty());
}

} // namespace
} // namespace recallsafetest
