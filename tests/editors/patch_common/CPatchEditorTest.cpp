// The patch grid area as the input patch page builds it: rows in step with the grid's lines,
// headers that follow the scroll bars and the pointer, names bound once the memory interface is
// known, and the filler beside the horizontal scroll bar.
#include "CCursorLabel.h"
#include "CGrid.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "PatchGridFixture.h"
#include "TNameObserver.h"
#include "Utilities.h"

#include <QFocusEvent>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using patchgridtest::PatchGridFixture;

// The helpers find parts by object name, so a renamed row frame or name field breaks them. They
// need an editor with a row header.
class CPatchEditorTest : public PatchGridFixture {
protected:
    // Children come back in the order they were added, so the list index is the row counted from
    // 0. Frames deeper down cannot shift it.
    QList<QFrame*> rowFrames(CPatchEditor& editor) {
        return editor.rowHeaderGroup()->findChildren<QFrame*>(QStringLiteral("baseFrameIn"),
                                                              Qt::FindDirectChildrenOnly);
    }
    CNameEditor* nameEditorOfRow(CPatchEditor& editor, int row) {
        return rowFrames(editor).value(row)->findChild<CNameEditor*>(QStringLiteral("nameEditor"));
    }
    // An editor that is null or has no observer gives an empty string. That marks an unbound name,
    // and it equals the null string that fromLatin1 makes of a null pointer in the output table.
    static QString boundName(CNameEditor* editor) {
        auto* observer = editor ? editor->findChild<TNameObserver*>() : nullptr;
        return observer ? observer->namedAddress() : QString();
    }
    // The events must run before a test goes on. Layout, scroll ranges and the visibility of the
    // bars follow from the shown size, and setValue on a scroll bar clamps to the range it has
    // then.
    void showHost(int width, int height) {
        host->resize(width, height);
        host->show();
        QCoreApplication::processEvents();
    }
};

TEST_F(CPatchEditorTest, RowsHeadersAndGridShareOnePitch) {
    startModel(1);
    struct Case {
        int rows, columns;
        int width, height; // of the grid; its pictures add the last line
    };
    // A cell is 13 pixels each way. Column lines alternate 1 and 2, so two columns take 29: 120
    // columns give 60 * 29 = 1740, less the last line of 2 is 1738. Row lines run 2, 2, 2, 4, so
    // four rows take 62: 56 rows give 14 * 62 = 868, less the last line of 4 is 864.
    for (const Case& c : {Case{56, 120, 1738, 864}, Case{40, 104, 1506, 616}}) {
        SCOPED_TRACE(c.rows);
        CPatchEditor* editor = buildInputArea(c.rows, c.columns);
        CGrid* grid = editor->grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->size(), QSize(c.width, c.height));
        EXPECT_EQ(grid->horCount(), c.rows);
        EXPECT_EQ(grid->verCount(), c.columns);
        EXPECT_EQ(grid->namedAddress(), QStringLiteral("FEkPatchInInput/kPatchIn"));
        EXPECT_EQ(editor->scrollArea()->widget(), grid);

        const QList<QFrame*> rows = rowFrames(*editor);
        ASSERT_EQ(rows.size(), c.rows);
        for (int r = 0; r < c.rows; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(rows.at(r)->geometry(), QRect(0, grid->cellTop(r), 121, 13));
        }
        EXPECT_EQ(rows.at(0)->y(), 0);
        EXPECT_EQ(rows.at(3)->y(), 45);
        EXPECT_EQ(rows.at(4)->y(), 62);
        auto* label = rows.at(0)->findChild<CLabelDisplay*>(QStringLiteral("chDisplay"));
        auto* name = rows.at(0)->findChild<CNameEditor*>(QStringLiteral("nameEditor"));
        ASSERT_TRUE(label && name);
        EXPECT_EQ(label->geometry(), QRect(0, 0, 56, 13));
        EXPECT_EQ(name->geometry(), QRect(57, 0, 64, 13));
        EXPECT_EQ(name->maxLength(), 8);

        // The pictures set the headers' sizes; the port names sit 30 down in the column header.
        // One row-header picture for every model, as high as 56 rows.
        EXPECT_EQ(editor->rowHeaderGroup()->size(), QSize(121, 868));
        // The 2 is the last column line, which the grid leaves off. The height of 43 is the 30
        // above the port names plus their 13.
        EXPECT_EQ(editor->columnHeaderGroup()->size(), QSize(c.width + 2, 43));
        ASSERT_NE(editor->cursorLabel(), nullptr);
        EXPECT_EQ(editor->cursorLabel()->objectName(), QStringLiteral("cursolLabel"));
        EXPECT_EQ(editor->cursorLabel()->geometry(), QRect(0, 30, c.width + 2, 13));
        EXPECT_EQ(editor->cursorLabel()->positions().size(), c.columns);
        for (int column = 0; column < c.columns; ++column)
            EXPECT_EQ(editor->cursorLabel()->getPos(column), grid->cellLeft(column)) << column;
        // The area stands in the host, so this destroys the case's widgets before the next case
        // builds its own. The editor and grid pointers end here.
        host.reset();
    }
}

TEST_F(CPatchEditorTest, TheLastOfFiftySixRowsStartsAt851) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120);
    // Row 55 is the fourth row of the fourteenth group: 13 * 62 = 806, plus 45 within the group,
    // is 851.
    EXPECT_EQ(rowFrames(*editor).at(55)->y(), 851);
    EXPECT_EQ(editor->grid()->gridHeights(), QStringLiteral("2,2,2,4,").repeated(14));
}

TEST_F(CPatchEditorTest, LinePatternsRepeatOverTheCount) {
    testApp();
    CGrid grid;
    const QString widths = grid.gridWidths();
    // One digit is one line width, and the pattern starts over when the count is longer: after 2,
    // 2, 2, 4 the fifth and sixth lines take 2 and 2 again. The last argument is false for heights
    // and true for widths.
    CPatchEditor::setGridLines(&grid, QStringLiteral("2224"), 6, false);
    EXPECT_EQ(grid.gridHeights(), QStringLiteral("2,2,2,4,2,2,"));
    // An empty pattern does not clear anything: the widths the grid started with stay.
    CPatchEditor::setGridLines(&grid, QString(), 6, true);
    EXPECT_EQ(grid.gridWidths(), widths);
    CPatchEditor::setGridLines(&grid, QStringLiteral("13"), 3, true);
    EXPECT_EQ(grid.gridWidths(), QStringLiteral("1,3,1,"));
    CPatchEditor::setGridLines(nullptr, QStringLiteral("1"), 3, true);
}

TEST_F(CPatchEditorTest, HeadersFollowTheScrollBars) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120);
    showHost(500, 300);
    QScrollArea* area = editor->scrollArea();
    // A host of 500 by 300 is far smaller than the grid of 1738 by 864, so both bars have the
    // range to take these values unclamped.
    area->horizontalScrollBar()->setValue(200);
    area->verticalScrollBar()->setValue(90);
    // Each header follows one bar and ignores the other. Its offset is the negative of the bar's
    // value, the same shift the grid has in the viewport.
    EXPECT_EQ(editor->columnHeaderGroup()->pos(), QPoint(-200, 0));
    EXPECT_EQ(editor->rowHeaderGroup()->pos(), QPoint(0, -90));
    EXPECT_EQ(editor->grid()->mapTo(area->viewport(), QPoint(0, 0)), QPoint(-200, -90));
    area->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(editor->columnHeaderGroup()->pos(), QPoint(0, 0));
    EXPECT_EQ(editor->rowHeaderGroup()->pos(), QPoint(0, -90));
    editor->scroll(30, 40);
    EXPECT_EQ(editor->columnHeaderGroup()->pos(), QPoint(-30, 0));
    EXPECT_EQ(editor->rowHeaderGroup()->pos(), QPoint(0, -40));
}

// Column 7 (index 6) starts 14 + 15 + 14 + 15 + 14 + 15 = 87 pixels in: its port name lights there.
TEST_F(CPatchEditorTest, TheColumnUnderThePointerLightsItsPortName) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120);
    showHost(900, 400);
    CCursorLabel* header = editor->cursorLabel();
    const QImage unlit = header->grab().toImage();

    // The cell of column index 6 covers x 87 to 99, so 92 lies inside it. No button is down:
    // moving is enough.
    QMouseEvent move(QEvent::MouseMove, QPointF(92, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->grid(), &move);
    EXPECT_EQ(header->cursor(), 6);
    EXPECT_EQ(header->getPos(6), 87);
    const QImage lit = header->grab().toImage();
    // This picture is a strip laid out like the header. It is therefore read at the same x as the
    // label, not from its own left edge.
    const QImage litCell(QStringLiteral(":/img/k9rx_input_patch_port_on.png"));
    // The samples stand on both sides of each edge: 80 is in the column before, 86 in the line
    // between, 87 and 99 are the first and last lit pixels, 100 is the line after and 110 is in
    // the next column.
    for (int x : {80, 86, 87, 93, 99, 100, 110})
        for (int y : {2, 6, 10}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            if (x >= 87 && x < 100)
                EXPECT_EQ(lit.pixel(x, y), litCell.pixel(x, y));
            else
                EXPECT_EQ(lit.pixel(x, y), unlit.pixel(x, y));
        }
    // If the lit and unlit pictures were alike here, the loop above would pass without anything
    // being lit.
    EXPECT_NE(lit.pixel(93, 6), unlit.pixel(93, 6));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(editor->grid(), &leave);
    EXPECT_EQ(header->cursor(), -1);
    // A column past the last lights the last.
    editor->cursorMoved(500, 0);
    EXPECT_EQ(header->cursor(), 119);
}

TEST_F(CPatchEditorTest, RowNamesBindOnceTheMemoryInterfaceIsKnown) {
    startModel(0);
    CPatchEditor* editor = buildInputArea(40, 104);
    EXPECT_EQ(rowHeader->waitingEditors().size(), 40);
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 0)), QString());

    editor->postInitialise(api, false); // not an output row header: left alone
    // A null interface must not use up the waiting rows: the later call with a real one still has
    // to bind them.
    editor->postInitialise(nullptr, true);
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 0)), QString());

    editor->postInitialise(api, true);
    EXPECT_EQ(rowHeader->memAPI(), api);
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 0)), QStringLiteral("00kNameInputChannel/kNameShort1"));
    // Rows after the 32 mono channels name the stereo inputs.
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 32)), QStringLiteral("30kNameInputChannel/kNameShort1"));
    // The address begins with the channel as two hexadecimal digits. In this model the stereo
    // inputs start at channel 48, hexadecimal 30, so row 39 is channel 48 + 7 = 55, hexadecimal
    // 37.
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 39)), QStringLiteral("37kNameInputChannel/kNameShort1"));
    // Again with the same interface: still one binding each.
    editor->postInitialise(api, true);
    EXPECT_EQ(nameEditorOfRow(*editor, 5)->findChildren<TNameObserver*>().size(), 1);
}

TEST_F(CPatchEditorTest, RowsMadeWithTheMemoryInterfaceBindAtOnce) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120, true);
    EXPECT_TRUE(rowHeader->waitingEditors().isEmpty());
    // With 56 rows there is no gap before the stereo inputs, so the row is the channel: 32 is
    // hexadecimal 20 and 55 is 37.
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 32)), QStringLiteral("20kNameInputChannel/kNameShort1"));
    EXPECT_EQ(boundName(nameEditorOfRow(*editor, 55)), QStringLiteral("37kNameInputChannel/kNameShort1"));
}

// Rows that are gone by the time the memory interface arrives are skipped.
TEST_F(CPatchEditorTest, RowsGoneBeforeBindingAreSkipped) {
    startModel(1);
    QObject owner;
    // The row header belongs to an object outside the block below, so it outlives the widgets of
    // its rows and can still be called.
    auto* rows = new inputPatchRowHeader(&owner);
    rows->setRows(8);
    {
        QWidget site;
        CPatchEditor(&site, "grid", QString(), 8, 4, QString(), QString(),
                     QStringLiteral(":/img/k9rx_ptch_bak_input_row_headings.png"), QString(), QString(),
                     QString(), QStringLiteral("2224"), QString(), rows, nullptr, Qt::ScrollBarAsNeeded,
                     Qt::ScrollBarAsNeeded);
        EXPECT_EQ(rows->waitingEditors().size(), 8);
    }
    rows->postInitialise(api);
    EXPECT_EQ(rows->memAPI(), api);
    // The entries are guarded pointers that turn null when their field is destroyed, so the list
    // keeps its length and binding has to test each one.
    for (const auto& editor : rows->waitingEditors())
        EXPECT_TRUE(editor.isNull());
}

TEST_F(CPatchEditorTest, OutputRowsNameTheBuses) {
    startModel(1);
    host = std::make_unique<QWidget>();
    auto* rows = new outputPatchRowHeader(host.get());
    rows->setRows(30);
    CPatchEditor editor(host.get(), "outGrid", QString(), 30, 16, QString(), QString(),
                        QStringLiteral(":/img/k9rx_ptch_bak_input_row_headings.png"), QString(), QString(),
                        QString(), QStringLiteral("2224"), QString(), rows, nullptr, Qt::ScrollBarAlwaysOff,
                        Qt::ScrollBarAsNeeded);
    editor.postInitialise(api, true); // not an input row header: left alone
    EXPECT_EQ(boundName(nameEditorOfRow(editor, 0)), QString());
    editor.postInitialise(api, false);

    struct Case {
        int row; // counted from 1
        const char* label;
        QColor colour;
        Qt::FocusPolicy focus;
        const char* name; // null: not bound, read-only
    };
    const QColor orange(255, 153, 0), white(Qt::white);
    // The digits at the start of an address count from 00 within each kind of bus. Row 17 follows
    // 16 mix buses and is matrix 00, row 24 is matrix 07, and row 25 starts again at 00.
    const Case cases[] = {
        {1, "MIX 1", orange, Qt::StrongFocus, "00kNameMixModule/kNameShort1"},
        {10, "MIX10", orange, Qt::StrongFocus, "09kNameMixModule/kNameShort1"},
        {17, "MATRIX1", orange, Qt::StrongFocus, "00kNameMatrixModule/kNameShort1"},
        {24, "MATRIX8", orange, Qt::StrongFocus, "07kNameMatrixModule/kNameShort1"},
        {25, "ST L", orange, Qt::StrongFocus, "00kNameStereoOutModule/kNameShort1"},
        {27, "MONO(C)", orange, Qt::StrongFocus, "02kNameStereoOutModule/kNameShort1"},
        {28, "MONITOR L", white, Qt::NoFocus, nullptr},
        {30, "MONITOR C", white, Qt::NoFocus, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QFrame* frame = rowFrames(editor).value(c.row - 1);
        ASSERT_NE(frame, nullptr);
        auto* label = frame->findChild<CLabelDisplay*>(QStringLiteral("chDisplay"));
        CNameEditor* name = nameEditorOfRow(editor, c.row - 1);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(label->palette().color(label->foregroundRole()), c.colour);
        EXPECT_EQ(name->focusPolicy(), c.focus);
        EXPECT_EQ(boundName(name), QString::fromLatin1(c.name));
        EXPECT_EQ(name->isReadOnly(), c.name == nullptr);
    }
    EXPECT_EQ(editor.rowHeaderFiller(), nullptr);
}

// Tabbing into the name of a row out of sight brings the row into view and the grid back to its
// first column; the headers follow.
TEST_F(CPatchEditorTest, ANameTakingTheFocusScrollsItsRowIntoView) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120);
    showHost(500, 300);
    QScrollArea* area = editor->scrollArea();
    CNameEditor* name = nameEditorOfRow(*editor, 40);
    // Row 40 starts ten groups of four down, at 10 * 62 = 620, well below what a host 300 high can
    // show.
    const int top = rowFrames(*editor).at(40)->y();
    area->horizontalScrollBar()->setValue(300);

    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(name, &focusIn);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0) << "followed only after postInitialise";

    editor->postInitialise(api, true);
    QCoreApplication::sendEvent(name, &focusIn);
    // The exact scroll value is left open. The checks ask that the name field lies whole between
    // the viewport's top and bottom.
    const int shown = area->verticalScrollBar()->value();
    EXPECT_LE(shown, top);
    EXPECT_GE(shown + area->viewport()->height(), top + name->height());
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(editor->rowHeaderGroup()->y(), -shown);
    EXPECT_EQ(editor->columnHeaderGroup()->x(), 0);
    // The row header shows the focused row where the grid shows its cells.
    EXPECT_EQ(name->mapTo(host.get(), QPoint(0, 0)).y(),
              editor->grid()->mapTo(host.get(), QPoint(0, editor->grid()->cellTop(40))).y());
}

TEST_F(CPatchEditorTest, TheFillerStandsBesideTheHorizontalScrollBar) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120);
    QFrame* filler = editor->rowHeaderFiller();
    ASSERT_NE(filler, nullptr);
    showHost(500, 300);
    EXPECT_TRUE(editor->scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(filler->isVisible());
    EXPECT_EQ(filler->height(), filler->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, filler));
    EXPECT_EQ(filler->width(), 121);
    EXPECT_EQ(filler->mapTo(host.get(), QPoint(0, filler->height())).y(),
              editor->scrollArea()->mapTo(host.get(), QPoint(0, editor->scrollArea()->height())).y());

    // Now the grid of 1738 by 864 fits, so the bar goes and the filler must go with it. The small
    // size afterwards shows the way back.
    showHost(2000, 1200);
    EXPECT_FALSE(editor->scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(filler->isVisible());
    showHost(500, 300);
    EXPECT_TRUE(filler->isVisible());
}

TEST_F(CPatchEditorTest, FontsScaleWithThePage) {
    startModel(1);
    CPatchEditor* editor = buildInputArea(56, 120);
    CNameEditor* name = nameEditorOfRow(*editor, 0);
    auto* label = rowFrames(*editor).at(0)->findChild<CLabelDisplay*>();
    EXPECT_EQ(name->font().pointSize(), 8);
    EXPECT_EQ(name->font().family(), QStringLiteral("Dewarden Dot Font 3"));
    // The call gets the host alone, so the new size has to reach the fields of a row through their
    // common ancestor.
    NS_Utilities::changeFontPointSize(host.get());
    EXPECT_EQ(name->font().pointSize(), 10);
    EXPECT_EQ(label->font().pointSize(), 10);
}

TEST_F(CPatchEditorTest, WithoutAHostNothingIsBuilt) {
    startModel(1);
    CPatchEditor editor(nullptr, "grid", QString(), 56, 120,
                        QStringLiteral(":/img/k9rx_ptch_bak_input_corner.png"), QString(), QString(),
                        QString(), QString(), QString(), QStringLiteral("2224"), QString(), nullptr, nullptr,
                        Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
    // The calls below have no grid, scroll area or header to work on. They must simply return;
    // reaching the end of the test is the check.
    EXPECT_EQ(editor.grid(), nullptr);
    EXPECT_EQ(editor.scrollArea(), nullptr);
    editor.scroll_x(5);
    editor.scroll_y(5);
    editor.scroll(5, 5);
    editor.cursorMoved(3, 3);
    editor.cursorOff();
    editor.nameEditorFocusIn(nullptr);
    editor.gridValueAboutToChange(nullptr, 0, 0);
    editor.postInitialise(api, true);
}

// Empty picture names leave their parts out; a picture that does not load leaves no fixed size.
TEST_F(CPatchEditorTest, PartsWithoutPicturesAreLeftOut) {
    startModel(1);
    QWidget site;
    CPatchEditor bare(&site, "grid", QString(), 4, 4, QString(), QString(), QString(), QString(), QString(),
                      QString(), QString(), QString(), nullptr, nullptr, Qt::ScrollBarAsNeeded,
                      Qt::ScrollBarAsNeeded);
    // The grid needs no picture, so it is built while the parts around it stay null. The two calls
    // below must cope with those null parts.
    EXPECT_NE(bare.grid(), nullptr);
    EXPECT_EQ(bare.cursorLabel(), nullptr);
    EXPECT_EQ(bare.rowHeaderGroup(), nullptr);
    EXPECT_EQ(bare.columnHeaderGroup(), nullptr);
    EXPECT_EQ(bare.rowHeaderFiller(), nullptr);
    bare.cursorMoved(2, 2);
    bare.scroll(3, 3);

    QWidget other;
    CPatchEditor missing(&other, "grid", QString(), 4, 4, QString(),
                         QStringLiteral(":/img/no_such_picture.png"), QString(), QString(), QString(),
                         QString(), QString(), QString(), nullptr, nullptr, Qt::ScrollBarAsNeeded,
                         Qt::ScrollBarAsNeeded);
    // A picture name that is given makes the label even when nothing loads. A label that is not
    // null is therefore no sign that its picture is there.
    ASSERT_NE(missing.cursorLabel(), nullptr);
    EXPECT_EQ(missing.cursorLabel()->width(), 0);
}

} // namespace
