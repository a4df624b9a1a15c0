// The input patch page over the real memory interface: the grid of each console model, a click
// that patches or unpatches a channel after the question the preferences ask for, Clear All and the
// factory preset, the row lit under the pointer and the keyboard focus that follows it.
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPatchEditor.h"
#include "CSimpleNotifier.h"
#include "ConsoleModel.h"
#include "InputPatchGeometry.h"
#include "PatchWindowFixture.h"
#include "Screenshot.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using patchwindowtest::PatchWindowFixture;

const QColor kHighlight(10, 109, 255);
const QColor kNormalLabel(51, 51, 51);

class InputPatchPageTest : public PatchWindowFixture {
protected:
    // The page on the model, every channel unpatched (the memory starts with the factory patch);
    // online with the console when it is there.
    void openOn(int model, bool withConsole = false) {
        startPatch(model, withConsole);
        if (withConsole) {
            // The console is of the same model: another would close the windows once online.
            console->setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                              static_cast<int>(ConsoleModel::modelTypeToModelName(model)));
            goOnline();
            settle();
            ASSERT_EQ(api->MAPI_xtndInterface(nullptr)->MAPI_getModelType(nullptr), model);
        }
        clearAllPatches();
        ASSERT_NE(openInputPage(), nullptr);
        ASSERT_NE(grid, nullptr);
    }
    // The colour the row's label shows.
    QColor rowLabelBackground(int row) {
        auto* label = page->rowFrames().value(row)->findChild<CLabelDisplay*>();
        return label ? label->grab().toImage().pixelColor(1, 1) : QColor();
    }
    QString rowLabelText(int row) {
        auto* label = page->rowFrames().value(row)->findChild<CLabelDisplay*>();
        return label ? label->text() : QString();
    }
    void moveTo(int row, int column) {
        QRect cell;
        grid->index2PixelRect(QPoint(column, row), cell);
        QMouseEvent move(QEvent::MouseMove, cell.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &move);
    }
    void leaveGrid() {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(grid, &leave);
    }
    void clearAllPatches() {
        for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch)
            setPatch(ch, 0);
    }
};

struct ModelCase {
    int model;
    int rows, columns;
    int headerWidth;
    const char* row32; // the label of row 32 (counted from 0)
};

class InputPatchModelTest : public InputPatchPageTest, public ::testing::WithParamInterface<ModelCase> {};

// Rows, columns, what row and column stand for, and the rows' labels, for each model; a model
// number the page does not know is the 48-channel model.
TEST_P(InputPatchModelTest, TheGridOfEachModel) {
    const ModelCase& c = GetParam();
    openOn(c.model);
    EXPECT_EQ(page->model(), c.model);
    EXPECT_EQ(grid->horCount(), c.rows);
    EXPECT_EQ(grid->verCount(), c.columns);
    EXPECT_EQ(grid->orientation(), CGrid::ChannelsAcross);
    EXPECT_EQ(page->rowFrames().size(), c.rows);
    EXPECT_EQ(page->patchEditor()->columnHeaderGroup()->width(), c.headerWidth);
    EXPECT_EQ(rowLabelText(0), QStringLiteral("CH 1"));
    EXPECT_EQ(rowLabelText(32), QString::fromLatin1(c.row32));
    EXPECT_EQ(rowLabelText(c.rows - 1), QStringLiteral("STIN4R"));
    EXPECT_EQ(grid->cursorThickness(), 13);
    EXPECT_EQ(grid->gridLineColor(), QColor(102, 102, 102));
    EXPECT_EQ(grid->cursorLineColor(), QColor(177, 204, 255));
    EXPECT_EQ(page->focusProxy(), grid);
}

// Both rewrite every stored channel, also the ones the 32-channel model shows no row for.
TEST_P(InputPatchModelTest, ThePresetAndClearAllWriteEveryChannel) {
    openOn(GetParam().model);
    clearAllPatches();
    TUndoStores& stores = dynamic_cast<ToralIMemAPI*>(api)->undoStores();
    stores.flush();
    // Each is one undo step however the button is pressed (here without a pointer's press).
    ui.boxAnswers = {QMessageBox::Yes};
    page->presetButton->click();
    for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch)
        EXPECT_EQ(patchOf(ch), ch < 48 ? ch + 1 : ch + 65) << ch;
    EXPECT_TRUE(grid->valueAt(0, 0, nullptr));
    EXPECT_EQ(stores.undoCount(), 1);

    ui.boxAnswers = {QMessageBox::Yes};
    page->clearAllButton->click();
    for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch)
        EXPECT_EQ(patchOf(ch), 0) << ch;
    EXPECT_EQ(stores.undoCount(), 2);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch)
        EXPECT_EQ(patchOf(ch), 0) << ch;
}

INSTANTIATE_TEST_SUITE_P(Models, InputPatchModelTest,
                         ::testing::Values(ModelCase{0, 40, 104, 1508, "STIN1L"},
                                           ModelCase{1, 56, 120, 1740, "CH33"},
                                           ModelCase{2, 56, 120, 1740, "CH33"}));

// A model number the page does not know is the 48-channel model; rows and columns outside the
// model's grid stand for nothing.
TEST(InputPatchGeometryTest, UnknownModelsAndOutsideCells) {
    EXPECT_EQ(NSInputPatch::rowCount(7), 56);
    EXPECT_EQ(NSInputPatch::columnCount(-1), 120);
    EXPECT_EQ(NSInputPatch::picturesFor(7).columnHeader,
              QStringLiteral(":/img/k9rx_input_patch_upperframe.png"));
    EXPECT_EQ(NSInputPatch::picturesFor(2).portsOn, QStringLiteral(":/img/k9rx_input_patch_port_on_es.png"));
    EXPECT_EQ(NSInputPatch::picturesFor(0).portsOff,
              QStringLiteral(":/img/k9rx_input_patch_port_off_32ch.png"));
    for (int model : {0, 1}) {
        EXPECT_EQ(NSInputPatch::channelOfRow(model, -1), -1);
        EXPECT_EQ(NSInputPatch::channelOfRow(model, NSInputPatch::rowCount(model)), -1);
        EXPECT_EQ(NSInputPatch::portOfColumn(model, -1), -1);
        EXPECT_EQ(NSInputPatch::portOfColumn(model, NSInputPatch::columnCount(model)), -1);
        EXPECT_EQ(NSInputPatch::channelOfRow(model, NSInputPatch::rowCount(model) - 1), 55);
        EXPECT_EQ(NSInputPatch::portOfColumn(model, NSInputPatch::columnCount(model) - 1), 120);
    }
    EXPECT_EQ(NSInputPatch::channelOfRow(0, 35), 51);
    EXPECT_EQ(NSInputPatch::portOfColumn(0, 40), 57);
}

// The 32-channel model's rows and columns skip 16 channels and 16 inputs from index 32 on.
TEST_F(InputPatchPageTest, ShiftedCellsWriteTheirShiftedPortToTheirShiftedChannel) {
    openOn(0);
    setPrefs(false, false);
    struct Case {
        int row, column;
        int channel, port;
    };
    for (const Case& c : {Case{35, 40, 51, 57}, Case{0, 31, 0, 32}, Case{31, 32, 31, 49},
                          Case{39, 103, 55, 120}, Case{32, 0, 48, 1}}) {
        SCOPED_TRACE(c.row);
        click(c.row, c.column);
        EXPECT_EQ(patchOf(c.channel), c.port);
        EXPECT_TRUE(grid->valueAt(c.row, c.column, nullptr));
    }
    EXPECT_TRUE(ui.closableBoxes.empty());
    EXPECT_EQ(patchOf(35), 0) << "the row of channel 51 is not channel 35's";
}

// A patch kept from a larger model to an input this one has no column for: the row's label says so
// (as the strip names the input) and a double-click on it removes the patch, after a question.
TEST_F(InputPatchPageTest, APatchToAnInputTheModelLacksIsMarkedAndCanBeRemoved) {
    openOn(0);
    setPatch(0, 40);
    setPatch(1, 2);
    settle();
    auto* label = page->rowFrames().value(0)->findChild<CLabelDisplay*>();
    auto* plain = page->rowFrames().value(1)->findChild<CLabelDisplay*>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("40"))) << label->toolTip().toStdString();
    EXPECT_TRUE(plain->toolTip().isEmpty());
    for (int column = 0; column < NSInputPatch::columnCount(0); ++column)
        EXPECT_FALSE(grid->valueAt(0, column, nullptr)) << column;
    EXPECT_FALSE(K9Screenshot::save(page, QStringLiteral("input_patch_missing_input")).isEmpty());

    ui.boxAnswers.push_back(QMessageBox::No);
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes.back().text.contains(QStringLiteral("40"))) << ui.boxes.back().text.toStdString();
    EXPECT_EQ(patchOf(0), 40);

    ui.boxAnswers.push_back(QMessageBox::Yes);
    QTest::mouseDClick(label, Qt::LeftButton);
    settle();
    EXPECT_EQ(patchOf(0), 0);
    EXPECT_TRUE(label->toolTip().isEmpty());
    // A row with an input the grid shows asks nothing.
    QTest::mouseDClick(plain, Qt::LeftButton);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(patchOf(1), 2);
}

TEST_F(InputPatchPageTest, AClickPatchesAndTheConsoleReceivesIt) {
    openOn(1, true);
    setPrefs(false, true);
    click(0, 0);
    EXPECT_EQ(patchOf(0), 1);
    EXPECT_TRUE(consoleHolds(kPatchElement, kPatchParam, 0, 1));
    // The lit cell proposes no patch: that breaks nothing, so "Steal Patch Confirmation" lets it go.
    click(0, 0);
    EXPECT_EQ(patchOf(0), 0);
    EXPECT_TRUE(consoleHolds(kPatchElement, kPatchParam, 0, 0));
    EXPECT_TRUE(ui.closableBoxes.empty());
}

TEST_F(InputPatchPageTest, ReplacingAPatchAsksAndNoSendsNothing) {
    openOn(1, true);
    setPatch(0, 1);
    ASSERT_TRUE(consoleHolds(kPatchElement, kPatchParam, 0, 1));
    setPrefs(false, true);
    ui.boxAnswers = {QMessageBox::No};
    click(0, 1);
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    const FakePlatformUi::BoxAsked& box = ui.closableBoxes.front().box;
    EXPECT_EQ(box.text, QStringLiteral("Change patch?\n[CH 1] : IN 1 -> IN 2"));
    EXPECT_EQ(box.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.defaultButton, QMessageBox::No);
    EXPECT_EQ(box.escapeButton, QMessageBox::No);
    EXPECT_EQ(patchOf(0), 1);
    // A later change made in the grid arrives; the refused one never went out before it.
    click(5, 2);
    ASSERT_TRUE(consoleHolds(kPatchElement, kPatchParam, 5, 3));
    EXPECT_EQ(console->value(kPatchElement, kPatchParam, 0), 1);
    EXPECT_EQ(ui.closableBoxes.size(), 1u);

    ui.boxAnswers = {QMessageBox::Yes};
    click(0, 1);
    EXPECT_EQ(patchOf(0), 2);
    EXPECT_TRUE(consoleHolds(kPatchElement, kPatchParam, 0, 2));
    EXPECT_TRUE(grid->hasFocus() || !QApplication::focusWidget());
}

// Whether a click asks, under each pair of preferences, for a free channel, a patched channel
// given another port and the lit cell; every question answered Yes lets the change through.
TEST_F(InputPatchPageTest, ThePreferencesDecideWhichChangesAsk) {
    openOn(1);
    struct Case {
        const char* what;
        int stored; // the channel's patch before the click
        int column;
        int after;
    };
    const Case cases[] = {{"free channel", 0, 4, 5}, {"another port", 3, 4, 5}, {"lit cell", 5, 4, 0}};
    for (bool always : {false, true}) {
        for (bool steal : {false, true}) {
            for (const Case& c : cases) {
                const std::string where =
                    std::string(c.what) + (always ? " / patch" : "") + (steal ? " / steal" : "");
                setPatch(2, c.stored);
                setPrefs(always, steal);
                ui.closableBoxes.clear();
                ui.boxAnswers = {QMessageBox::Yes};
                click(2, c.column);
                const bool asks = always || (steal && c.stored != 0 && c.after != 0);
                EXPECT_EQ(ui.closableBoxes.size(), asks ? 1u : 0u) << where;
                EXPECT_EQ(patchOf(2), c.after) << where;
                ui.boxAnswers.clear();
            }
        }
    }
}

TEST_F(InputPatchPageTest, TheQuestionNamesTheShiftedChannelOnThe32ChannelModel) {
    openOn(0);
    setPrefs(true, false);
    ui.boxAnswers = {QMessageBox::Escape};
    click(35, 40);
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes.front().box.text, QStringLiteral("Change patch?\n[STIN2R] : NONE -> SLOT1-1"));
    EXPECT_EQ(patchOf(51), 0);
}

TEST_F(InputPatchPageTest, APageClosedUnderAnOpenQuestionDropsTheAnswer) {
    openOn(1);
    setPrefs(true, false);
    ui.boxAnswers = {QMessageBox::Yes};
    ui.whileClosableBoxOpen = [this] {
        server->CS_closeEditor(editorWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QPointer<CGrid> alive(grid);
    grid->connectionChange(0, 0, true);
    EXPECT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(patchOf(0), 0);
    ui.whileClosableBoxOpen = nullptr;
}

// Clear All and the preset ask first, even with both patch preferences off, and write nothing on
// No or Escape.
TEST_F(InputPatchPageTest, ClearAllAndThePresetAskFirst) {
    openOn(1);
    setPrefs(false, false);
    setPatch(0, 7);
    setPatch(50, 9);
    struct Case {
        COnOffButton* button;
        const char* text;
    };
    for (const Case& c : {Case{page->clearAllButton, "Clear All Input Patches?"},
                          Case{page->presetButton, "Load Factory Presets to All Input Patches?"}}) {
        for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Escape}) {
            SCOPED_TRACE(c.text);
            ui.boxes.clear();
            ui.boxAnswers = {answer};
            c.button->click();
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes.front().text, QString::fromLatin1(c.text));
            EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Confirmation"));
            EXPECT_EQ(ui.boxes.front().buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(ui.boxes.front().defaultButton, QMessageBox::No);
            EXPECT_EQ(ui.boxes.front().escapeButton, QMessageBox::No);
            EXPECT_EQ(patchOf(0), 7);
            EXPECT_EQ(patchOf(50), 9);
            EXPECT_EQ(patchOf(1), 0);
        }
    }
}

TEST_F(InputPatchPageTest, ThePresetReachesTheConsoleForEveryChannel) {
    openOn(2, true);
    ui.boxAnswers = {QMessageBox::Yes};
    page->presetButton->click();
    for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch)
        EXPECT_TRUE(consoleHolds(kPatchElement, kPatchParam, ch, ch < 48 ? ch + 1 : ch + 65)) << ch;
    ui.boxAnswers = {QMessageBox::Yes};
    page->clearAllButton->click();
    for (int ch = 0; ch < NSInputPatch::kPatchChannels; ++ch)
        EXPECT_TRUE(consoleHolds(kPatchElement, kPatchParam, ch, 0)) << ch;
}

// Each row's notifier watches its own channel's patch: a patch changed on the console reaches the
// page (and redraws the grid) through exactly that row's notifier, also on the shifted rows of the
// 32-channel model.
TEST_F(InputPatchPageTest, APatchChangedOnTheConsoleReachesTheRowOfItsChannel) {
    {
        const int model = 0;
        openOn(model, true);
        QList<CSimpleNotifier*> rows;
        for (CSimpleNotifier* n : page->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly))
            if (n->element == kPatchElement)
                rows.append(n);
        ASSERT_EQ(rows.size(), NSInputPatch::rowCount(model)) << "row notifiers bound to no patch parameter";
        struct Case {
            int row, port;
        };
        for (const Case c : {Case{5, 7}, Case{NSInputPatch::rowCount(model) - 1, 3}}) {
            const int channel = NSInputPatch::channelOfRow(model, c.row);
            QList<int> heard;
            for (CSimpleNotifier* n : rows)
                QObject::connect(n, &CSimpleNotifier::valueChanged, page,
                                 [&heard, n](int) { heard.append(n->channel); });
            console->sendParamChange(kPatchElement, kPatchParam, channel, c.port);
            ASSERT_TRUE(
                componenttest::waitUntil([&] { return patchOf(channel) == c.port && !heard.isEmpty(); }));
            settle();
            EXPECT_EQ(heard, QList<int>{channel});
            EXPECT_EQ(grid->getValue(c.row, true), c.port - 1);
            for (CSimpleNotifier* n : rows)
                QObject::disconnect(n, &CSimpleNotifier::valueChanged, page, nullptr);
        }
    }
}

TEST_F(InputPatchPageTest, TheRowUnderThePointerIsLit) {
    openOn(1);
    moveTo(3, 10);
    EXPECT_EQ(page->highlightedRow(), 3);
    EXPECT_EQ(rowLabelBackground(3), kHighlight);
    moveTo(5, 10);
    EXPECT_EQ(rowLabelBackground(3), kNormalLabel);
    EXPECT_EQ(rowLabelBackground(5), kHighlight);
    // Leaving the grid unlights the row but remembers it: back on the same row it stays unlit.
    leaveGrid();
    EXPECT_EQ(rowLabelBackground(5), kNormalLabel);
    EXPECT_EQ(page->highlightedRow(), 5);
    moveTo(5, 11);
    EXPECT_EQ(rowLabelBackground(5), kNormalLabel);
    moveTo(6, 11);
    EXPECT_EQ(rowLabelBackground(6), kHighlight);
    // A row outside the list leaves the lit one alone.
    page->cursorMoved(0, 99);
    EXPECT_EQ(page->highlightedRow(), 6);
}

TEST_F(InputPatchPageTest, TheKeyboardCursorScrollsItsCellIntoView) {
    openOn(1);
    editorWindow->parentWidget()->resize(900, 620);
    settle();
    QWidget* viewport = page->patchEditor()->scrollArea()->viewport();
    ASSERT_LT(viewport->width(), grid->width());
    for (const QPoint& target : {QPoint(119, 55), QPoint(60, 30), QPoint(0, 0)}) {
        page->kbCursorMoved(target.x(), target.y());
        QRect cell;
        grid->index2PixelRect(target, cell);
        const QRect shown(grid->mapTo(viewport, cell.topLeft()),
                          QSize(CPatchEditor::kCellSize, CPatchEditor::kCellSize));
        EXPECT_TRUE(viewport->rect().contains(shown))
            << target.x() << "," << target.y() << " shown at " << shown.x() << "," << shown.y() << " in "
            << viewport->width() << "x" << viewport->height();
    }
}

TEST_F(InputPatchPageTest, TheKeyboardFocusFollowsThePointer) {
    openOn(1);
    auto* sub = qobject_cast<QMdiSubWindow*>(editorWindow->parentWidget());
    ASSERT_NE(sub, nullptr);
    QApplication::setActiveWindow(window.get());
    area->setActiveSubWindow(sub);
    sub->setFocus(Qt::OtherFocusReason);
    settle();
    if (!QApplication::focusWidget())
        GTEST_SKIP() << "the platform gives no focus";
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_TRUE(grid->hasFocus());
    leaveGrid();
    EXPECT_FALSE(grid->hasFocus());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == sub || sub->isAncestorOf(focus));
}

} // namespace
