// The patch list page over the real memory interface: its rows for each console model, what they
// bind, the pop-ups' choices, the monitor rows, the pair-mode labels and the patch questions.
#include "PatchCommonFunctions.h"
#include "PatchListFixture.h"
#include "Screenshot.h"
#include "export_confirm.h"

#include <gtest/gtest.h>

namespace {

using patchlisttest::PatchListFixture;

constexpr short kNames = elem::kNameInputChannel;
constexpr short kInPatch = elem::kPatchInInput;
// The index is the output port and the value is the bus feeding it, with 0 for none. An output row
// stands for a bus, so its pop-up has to be worked out backwards by searching the ports. In
// kInPatch the index is the channel and the value is its source, which an input row can read
// directly.
constexpr short kOmni = elem::kPatchOutOmniOutSrc;

class PatchListPageTest : public PatchListFixture {};

struct ListModelCase {
    int model;
    int inputRows;
    // Zero-based channel of the row at index 32. With 40 rows the 32 mono channels are followed at
    // once by channel 48; with 56 rows there are 48 mono channels and the row is simply channel
    // 32.
    int channelOfRow33; // -1: no row 33 beyond the mono channels
    // Group sizes of the input pop-up, joined with semicolons. They must add up to its number of
    // choices: 1 + 32 + 8 + 48 + 16 is 105 on model 0, and 1 + 48 + 8 + 48 + 16 is 121 on the
    // others.
    const char* grouping;
    int omniOutputs;
};

class PatchListModelTest : public PatchListPageTest, public ::testing::WithParamInterface<ListModelCase> {};

// Runs once for each model case, each run building the page for that model from the start.
TEST_P(PatchListModelTest, RowsBindingsAndChoicesOfEachModel) {
    const ListModelCase& c = GetParam();
    startList(c.model, false);
    makePage();
    ASSERT_EQ(page->inputRows().size(), c.inputRows);
    ASSERT_EQ(page->outputRows().size(), 30);
    QStringList grouping;
    for (quint16 size : page->inputPopup(0)->getGroupOverride())
        grouping << QString::number(size);
    EXPECT_EQ(grouping.join(QLatin1Char(';')), QString::fromLatin1(c.grouping));

    // Row 33: its pop-up and its name follow the channel the row stands for.
    CPopup* popup33 = page->inputPopup(32);
    set(kInPatch, 0, static_cast<short>(c.channelOfRow33), 7);
    set(kNames, 0, static_cast<short>(c.channelOfRow33), 0x4B69636B); // "Kick"
    settle();
    // On model 0 the row index 32 and the channel 48 differ, so a row that took its own index as
    // its channel would miss both values written above.
    EXPECT_EQ(popup33->channel, c.channelOfRow33);
    EXPECT_EQ(popup33->currentRawSelection(), 7);
    // The write fills four characters of a name that may have eight, so only the start is
    // compared.
    EXPECT_TRUE(inRow<CNameEditor>(32, "nameEditor")->text().startsWith(QStringLiteral("Kick")));

    // The 32-channel model has no input ports 33 to 48; the stage-box model 32 OMNI outputs.
    const int inputChoices = choices(page->inputPopup(0));
    EXPECT_EQ(inputChoices, c.model == 0 ? 121 - 16 : 121);
    const int busChoices = choices(page->outputPopup(0));
    EXPECT_EQ(choices(page->outputPopup(27)), busChoices - 16); // the monitors feed no rack input
    // Choices and search rules have to shrink together: a monitor row has sixteen entries fewer
    // and one rule fewer than a MIX row.
    EXPECT_EQ(page->outputSearch(0)->rules().size(), 4);
    EXPECT_EQ(page->outputSearch(27)->rules().size(), 3);
    EXPECT_EQ(page->outputSearch(0)->rules().first().channels(), c.omniOutputs);
    EXPECT_EQ(page->outputSearch(5)->currentChannel(), 61);
    EXPECT_EQ(page->isStageBoxModel(), c.model == 2);

    // An output pop-up shows every port its bus feeds: OMNI 3 and 5 on MIX 2.
    for (short omni = 0; omni < 32; ++omni)
        set(kOmni, 0, omni, 0);
    set(kOmni, 0, 2, 2);
    set(kOmni, 0, 4, 2);
    settle();
    // Port indexes 2 and 4 are entries 3 and 5, as entry 0 comes before the ports. The lower match
    // becomes the pop-up's own selection and the other one an extra selection. All 32 ports were
    // cleared first, so that no port patched beforehand can join the result.
    EXPECT_EQ(page->outputPopup(1)->currentSelection(), 3);
    EXPECT_EQ(page->outputPopup(1)->extSelections(), QList<int>{5});
}

INSTANTIATE_TEST_SUITE_P(Models, PatchListModelTest,
                         ::testing::Values(ListModelCase{0, 40, 48, "1;32;8;48;16", 16},
                                           ListModelCase{1, 56, 32, "1;48;8;48;16", 16},
                                           ListModelCase{2, 56, 32, "1;48;8;48;16", 32}));

TEST_F(PatchListPageTest, StageBoxPopupsOfferSixteenMoreOmniOutputs) {
    startList(1, false);
    makePage();
    const int others = choices(page->outputPopup(0));
    // The page is dropped before the model changes, so that the second one builds its pop-ups for
    // model 2 from the start.
    page.reset();
    api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(2);
    makePage();
    EXPECT_EQ(choices(page->outputPopup(0)), others + 16);
    // A monitor row gains the sixteen OMNI outputs but lacks the sixteen rack entries, so it comes
    // out at others + 16 - 16, the same number as a MIX row on model 1.
    EXPECT_EQ(choices(page->outputPopup(29)), others);
}

TEST_F(PatchListPageTest, MonitorRowsAreWhiteReadOnlyAndTakeNoFocus) {
    startList(1, false);
    makePage();
    for (int row = 0; row < 30; ++row) {
        // The last three of the 30 output rows, indexes 27 to 29, are the monitors.
        const bool monitor = row >= 27;
        auto* editor = outRow<CNameEditor>(row, "chNameOut");
        auto* label = outRow<CLabelDisplay>(row, "chDisplayOut");
        EXPECT_EQ(editor->isReadOnly(), monitor) << row;
        EXPECT_EQ(editor->focusPolicy(), monitor ? Qt::NoFocus : Qt::StrongFocus) << row;
        EXPECT_EQ(label->palette().color(label->foregroundRole()),
                  monitor ? QColor(Qt::white) : QColor(255, 153, 0))
            << row;
        // Labels count channels from one, hence row + 1. The null interface shows that an output
        // label needs nothing from memory.
        EXPECT_EQ(label->text(),
                  NSPatchCommon::setChannelLabel(nullptr, false, static_cast<signed char>(row + 1), false));
    }
    // The name binding's eight characters win over the form's four.
    EXPECT_EQ(outRow<CNameEditor>(0, "chNameOut")->maxLength(), 8);
    EXPECT_EQ(inRow<CNameEditor>(0, "nameEditor")->maxLength(), 8);
}

TEST_F(PatchListPageTest, APairModeChangeRelabelsOnlyTheInputRows) {
    startList(1, false);
    set(elem::kSetupPairMode, param::kSetupPairMode::kPairMode, 0, 0);
    makePage();
    QStringList outputs;
    // Taken before the first change, so that both passes compare the outputs with the same
    // starting texts.
    for (int row = 0; row < 30; ++row)
        outputs << outRow<CLabelDisplay>(row, "chDisplayOut")->text();
    // Goes to pair mode 1 and back to 0, which also catches a label that changes once and then
    // sticks.
    for (int pair : {1, 0}) {
        set(elem::kSetupPairMode, param::kSetupPairMode::kPairMode, 0, pair);
        settle();
        for (int row = 0; row < page->inputRows().size(); ++row)
            EXPECT_EQ(inRow<CLabelDisplay>(row, "chDisplay")->text(),
                      NSPatchCommon::setChannelLabel(api, true, static_cast<signed char>(row + 1), pair != 0))
                << row;
        for (int row = 0; row < 30; ++row)
            EXPECT_EQ(outRow<CLabelDisplay>(row, "chDisplayOut")->text(), outputs.at(row));
    }
    // Without this, the comparisons above could hold with both sides empty.
    EXPECT_FALSE(inRow<CLabelDisplay>(0, "chDisplay")->text().isEmpty());
}

TEST_F(PatchListPageTest, PatchWritesAskAsThePreferencesSay) {
    startList(1, false);
    makePage();
    // "asked" tells whether a question is expected, and "answer" is what it would be given. In the
    // last case only the steal preference is on; both targets hold 0 by then, and the writes are
    // expected to go through without a question.
    const struct {
        bool always, steal;
        QMessageBox::StandardButton answer;
        bool asked, written;
    } cases[] = {{false, false, QMessageBox::No, false, true},
                 {true, false, QMessageBox::No, true, false},
                 {true, false, QMessageBox::Yes, true, true},
                 {false, true, QMessageBox::No, false, true}};
    for (const auto& c : cases) {
        set(kInPatch, 0, 3, 0);
        set(kOmni, 0, 6, 0);
        // Both targets are back at 0 and shown so before the preferences change. A refused write
        // is then seen as 0 and not as the value the previous case left.
        settle();
        setPrefs(c.always, c.steal);
        ui.closableBoxes.clear();
        // Two answers, one for each of the two pop-ups operated below.
        ui.boxAnswers = {c.answer, c.answer};
        page->inputPopup(3)->setSelectionConfirm(9);
        // An output choice is stored the other way round: entry 7 of the MIX 1 pop-up writes bus 1
        // into port index 6, while the input pop-up writes source 9 into its own channel 3.
        page->outputPopup(0)->setSelectionConfirm(7); // OMNI 7 to MIX 1
        settle();
        EXPECT_EQ(ui.closableBoxes.size(), c.asked ? 2u : 0u) << c.always << c.steal;
        EXPECT_EQ(get(kInPatch, 0, 3), c.written ? 9 : 0) << c.always << c.steal;
        EXPECT_EQ(get(kOmni, 0, 6), c.written ? 1 : 0) << c.always << c.steal;
    }
}

// A recall that changes every output port is shown by one pass of the event loop.
TEST_F(PatchListPageTest, AnOutputPatchRecallIsShownInOnePass) {
    startList(1, false);
    makePage();
    // Deals the buses 1 to 30 to the ports and then begins again: index 29 gets bus 30, index 30
    // gets bus 1 and index 31 gets bus 2.
    for (short ch = 0; ch < 32; ++ch)
        set(kOmni, 0, ch, ch % 30 + 1);
    for (short slot = 0; slot < 3; ++slot)
        for (short p = 0; p < 16; ++p)
            set(elem::kPatchOutSlotOutSrc, p, slot, 3);
    set(elem::kPatchOutD2trSrc, 0, 0, 3);
    set(elem::kPatchOutD2trSrc, 0, 1, 3);
    // A single delivery of posted events on purpose, not settle(): an update that needs a timer or
    // the event loop proper would not be shown yet.
    QCoreApplication::sendPostedEvents();
    // MIX 1 has OMNI 1 (OMNI 31 is no choice on this model); MIX 3 OMNI 3, the 48 slot outputs and
    // both two-track outputs.
    EXPECT_EQ(page->outputPopup(0)->currentSelection(), 1);
    EXPECT_EQ(page->outputPopup(2)->currentSelection(), 3);
    EXPECT_EQ(page->outputPopup(2)->extSelections().size(), 48 + 2);
}

// Each frame's designed row lies where the first built row lies, beneath it, and follows nothing.
TEST_F(PatchListPageTest, DesignedRowsLieUnderTheFirstRowsAndBindNothing) {
    startList(1, false);
    makePage();
    struct {
        QFrame* designed;
        QWidget* firstRow;
        QFrame* frame;
    } rows[] = {{page->baseFrameIn, page->inputRows().value(0), page->inputFrame},
                {page->baseFrameOut, page->outputRows().value(0), page->outputFrame}};
    for (const auto& r : rows) {
        ASSERT_TRUE(r.designed && r.firstRow);
        SCOPED_TRACE(r.designed->objectName().toStdString());
        EXPECT_EQ(r.designed->parentWidget(), r.frame);
        // The built row sits in a container of its own inside the frame, so its origin is mapped
        // into the frame's coordinates before the two rectangles are compared.
        EXPECT_EQ(r.designed->geometry(),
                  QRect(r.firstRow->mapTo(r.frame, QPoint(0, 0)), r.firstRow->size()));
        // Qt keeps sibling widgets in stacking order with the topmost last, so the smaller index
        // lies beneath.
        const QObjectList& stack = r.frame->children();
        EXPECT_LT(stack.indexOf(r.designed), stack.indexOf(r.firstRow->parentWidget()));
    }
    EXPECT_EQ(page->chDisplay->parentWidget(), page->baseFrameIn);
    EXPECT_EQ(page->busPopupOut->parentWidget(), page->baseFrameOut);
    EXPECT_EQ(page->baseFrameOut->findChild<CNameEditor*>(), nullptr);
    for (QWidget* w : {static_cast<QWidget*>(page->nameEditor), static_cast<QWidget*>(page->busPopup),
                       static_cast<QWidget*>(page->busPopupOut)})
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();

    // The designed pop-ups may start with whatever they show; what counts is that the writes below
    // leave it alone.
    const int source = page->busPopup->currentRawSelection();
    const int port = page->busPopupOut->currentSelection();
    set(kInPatch, 0, 0, 9);
    set(kNames, 0, 0, 0x4B69636B); // "Kick"
    set(kOmni, 0, 0, 2);
    settle();
    // Proves that the writes reached the page. Without this and the check of outputPopup(1),
    // unchanged designed widgets would show nothing.
    EXPECT_EQ(page->inputPopup(0)->currentRawSelection(), 9);
    EXPECT_EQ(page->busPopup->currentRawSelection(), source);
    EXPECT_TRUE(page->nameEditor->text().isEmpty());
    EXPECT_TRUE(page->chDisplay->text().isEmpty());
    EXPECT_EQ(page->outputPopup(1)->currentSelection(), 1);
    EXPECT_EQ(page->busPopupOut->currentSelection(), port);
    EXPECT_TRUE(page->busPopupOut->extSelections().isEmpty());
}

TEST_F(PatchListPageTest, ASecondSetUpWithTheSameInterfaceChangesNothing) {
    startList(1, false);
    makePage();
    // Counts all descendants, so a second set of rows or helper objects parented to the page would
    // be noticed even if the row lists looked right.
    const int objects = page->findChildren<QObject*>().size();
    const QString label = inRow<CLabelDisplay>(4, "chDisplay")->text();
    EXPECT_EQ(page->EX_postInitialize(api), 0);
    settle();
    EXPECT_EQ(page->findChildren<QObject*>().size(), objects);
    EXPECT_EQ(page->inputRows().size(), 56);
    EXPECT_EQ(inRow<CLabelDisplay>(4, "chDisplay")->text(), label);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_NE(page->EX_module(&module), 0); // made without an add-on
    EXPECT_EQ(page->ppd_save(nullptr), 0);
    EXPECT_EQ(page->EX_execute(), kE_NOTIMPL);
}

} // namespace

namespace {

using patchlisttest::PatchListFixture;

// A name of its own lets the screenshot test be selected or left out by a test filter.
class PatchListShotTest : public PatchListFixture {};

// For a person to look at: the 32-channel page with a few names and patches, and the overwrite
// question, built but not run.
TEST_F(PatchListShotTest, ThirtyTwoChannelPageAndOverwriteQuestion) {
    startList(0, false);
    set(elem::kNameInputChannel, 0, 0, 0x4B69636B);
    set(elem::kPatchInInput, 0, 48, 49);
    set(elem::kPatchOutOmniOutSrc, 0, 0, 1);
    makePage();
    EXPECT_FALSE(K9Screenshot::save(page.get(), QStringLiteral("patch_list_32ch"), 2).isEmpty());
    export_confirm question;
    question.setMessage(QStringLiteral("The file /home/user/Documents/INPATCH.CSV already exists.\n"
                                       "Do you want to overwrite it?"));
    // The dialog is not shown by the test, so it is given the size its message needs before the
    // picture is taken.
    question.adjustSize();
    EXPECT_FALSE(K9Screenshot::save(&question, QStringLiteral("patch_list_overwrite_question")).isEmpty());
}

} // namespace

namespace {

using patchlisttest::PatchListFixture;

// Reaches the page through the Patch Editor, where the other tests construct it directly.
class PatchListTabTest : public PatchListFixture {};

// The program registers the page: the Patch Editor's Patch List entry shows it in its sixth tab.
TEST_F(PatchListTabTest, ThePatchEditorShowsThePageInItsSixthTab) {
    // startList loads the MasterAddOn alone, so the options are put together here with the two
    // patch add-ons as well.
    Options options;
    options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("PatchAddOn"),
                                 QStringLiteral("PatchListAddOn")};
    options.console = false;
    options.model = 1;
    start(options);
    QWidget* editor = openEditor(QStringLiteral("PatchAddOn"), 6);
    ASSERT_NE(editor, nullptr);
    settle();
    // Searched by type among the editor's descendants; null would mean that the tab has no such
    // page.
    auto* shown = editor->findChild<PatchListIEditorExtensions*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->memapi(), api);
    EXPECT_EQ(shown->inputRows().size(), 56);
    IGenericEditorPluginInterface* module = nullptr;
    // Succeeds here, unlike on a page made directly by the fixture, because this page was made by
    // its add-on and can name it.
    EXPECT_EQ(shown->EX_module(&module), 0);
    EXPECT_EQ(module, addOn(QStringLiteral("PatchListAddOn")));
}

} // namespace
