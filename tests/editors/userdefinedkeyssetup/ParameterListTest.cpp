// The Parameter List dialog on its own: lists filled from the key function tree for the model,
// selections that refill the lists, the values read back, images of SET [phi], and clicks that
// would lose the current entry.
#include "ParameterList.h"
#include "COnOffButton.h"
#include "ParameterListViewItem.h"
#include "QtTestApp.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList entryTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QList<int> entryValues(const QListWidget* list) {
    QList<int> values;
    // The value is kept only in the dialog's own item type, so the cast is valid just for lists
    // that the dialog has filled.
    for (int i = 0; i < list->count(); ++i)
        values << static_cast<const ParameterListViewItem*>(list->item(i))->value();
    return values;
}

void chooseText(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // A failed assertion leaves only this helper. The calling test goes on with the selection
    // unchanged, so its later checks may fail as well.
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // Making the entry current is enough to have the dialog refill the dependent lists; no click
    // is needed.
    list->setCurrentItem(found.first());
}

class ParameterListTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is created, so this must come before
    // any call to open().
    void SetUp() override { testApp(); }

    // Opened as the key frame opens it, shown so that clicks and pictures reach it.
    ParameterList& open(int model, int key, int function, int parameter1, int parameter2) {
        // Opening again destroys the previous dialog, so a reference from an earlier open() must
        // not be used afterwards.
        dialog = std::make_unique<ParameterList>(nullptr, nullptr, false, Qt::WindowFlags());
        // The lists are filled before the dialog is shown. Showing it and processing events then
        // settles the layout, on which isVisible() and the entries' rectangles depend.
        dialog->postInitialize(model, key, function, parameter1, parameter2);
        dialog->show();
        QCoreApplication::processEvents();
        return *dialog;
    }
    std::unique_ptr<ParameterList> dialog;
};

TEST_F(ParameterListTest, SourceSelectOffersTheModelsChoices) {
    const QStringList common = {QStringLiteral("STEREO L/R"), QStringLiteral("MONO(C)"),
                                QStringLiteral("LCR")};
    for (int model : {0, 1, 2}) {
        SCOPED_TRACE(model);
        // Function 5 is MONITOR and its first parameter 2 is SOURCE SELECT. Starting from 1 makes
        // the first entry, STEREO L/R, the stored choice.
        ParameterList& d = open(model, 0, 5, 2, 1);
        EXPECT_EQ(d.listFunction->count(), 23);
        EXPECT_EQ(d.listParameter1->currentItem()->text(), QStringLiteral("SOURCE SELECT"));
        QStringList expected = common;
        if (model == 2)
            expected << QStringLiteral("OMNI1-2") << QStringLiteral("OMNI3-4") << QStringLiteral("OMNI5-6")
                     << QStringLiteral("OMNI7-8");
        else
            expected << QStringLiteral("STIN 1") << QStringLiteral("STIN 2") << QStringLiteral("STIN 3")
                     << QStringLiteral("STIN 4");
        expected << QStringLiteral("DEFINE");
        EXPECT_EQ(entryTexts(d.listParameter2), expected);
        // The values are the same on every model although the texts differ. Of the 16 entries in
        // the tree, each model is offered 8.
        EXPECT_EQ(entryValues(d.listParameter2), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_TRUE(d.listParameter2->isVisible());
    }
}

TEST_F(ParameterListTest, OpenedValuesAreCurrentAndTheKeyNumberShown) {
    ParameterList& d = open(1, 11, 1, 2, 5);
    // Keys are numbered from 0 inside and from 1 on screen, so key 11 is shown as 12.
    EXPECT_EQ(d.labelKeyNo->text(), QStringLiteral("12"));
    EXPECT_EQ(d.listFunction->currentItem()->text(), QStringLiteral("SCENE"));
    EXPECT_EQ(d.listParameter2->count(), 301);
    EXPECT_EQ(d.listParameter2->currentItem()->text(), QStringLiteral("SCENE #005"));
    EXPECT_EQ(d.function(), 1);
    EXPECT_EQ(d.parameter1(), 2);
    EXPECT_EQ(d.parameter2(), 5);
    // A parameter 1 the function does not offer leaves its first choice current.
    ParameterList& other = open(1, 0, 2, 7, 0);
    // TALKBACK has only the first parameters 0 and 1, so the 7 finds no entry and row 0 is taken
    // instead.
    EXPECT_EQ(other.listParameter1->currentRow(), 0);
    EXPECT_EQ(other.parameter1(), 0);
}

TEST_F(ParameterListTest, AFunctionWithoutParametersHidesBothLists) {
    ParameterList& d = open(0, 0, 1, 2, 5);
    chooseText(d.listFunction, QStringLiteral("CUE CLEAR"));
    EXPECT_FALSE(d.listParameter1->isVisible());
    EXPECT_FALSE(d.labelParameter1->isVisible());
    EXPECT_FALSE(d.listParameter2->isVisible());
    EXPECT_FALSE(d.labelParameter2->isVisible());
    EXPECT_EQ(d.listParameter2->count(), 0);
    // The function follows the new choice, and both parameters read 0 rather than the 2 and 5 the
    // dialog was opened with.
    EXPECT_EQ(d.function(), 4);
    EXPECT_EQ(d.parameter1(), 0);
    EXPECT_EQ(d.parameter2(), 0);
    // A function with lists shows them again, with their first entries current.
    chooseText(d.listFunction, QStringLiteral("TALKBACK"));
    EXPECT_TRUE(d.listParameter1->isVisible());
    EXPECT_TRUE(d.listParameter2->isVisible());
    EXPECT_EQ(entryTexts(d.listParameter2),
              (QStringList{QStringLiteral("LATCH"), QStringLiteral("UNLATCH")}));
}

TEST_F(ParameterListTest, APageBookmarkKeepsItsCodeOnlyWhileUnchanged) {
    // The four characters of MVEW packed into one number, the form in which a key stores its page.
    const int mvew = 0x4D564557;
    ParameterList& d = open(1, 3, 11, 0, mvew);
    // PAGE BOOKMARK has no entries of its own, so the page code cannot come from a selected row.
    // The dialog has to remember the value it was opened with.
    EXPECT_FALSE(d.listParameter2->isVisible());
    EXPECT_EQ(d.parameter2(), mvew) << "accepting unchanged keeps the stored page";
    chooseText(d.listParameter1, QStringLiteral("CLOSE POPUP"));
    EXPECT_EQ(d.parameter2(), 0);
    chooseText(d.listParameter1, QStringLiteral("PAGE BOOKMARK"));
    // Going back to the opened function and first parameter brings the remembered code back, even
    // after another choice in between.
    EXPECT_EQ(d.parameter2(), mvew);
    // Chosen afresh from another function, a page bookmark has no code.
    ParameterList& other = open(1, 3, 1, 0, 0);
    chooseText(other.listFunction, QStringLiteral("PAGE CHANGE"));
    EXPECT_EQ(other.parameter1(), 0);
    // This dialog was opened on SCENE, so it has no stored page to return.
    EXPECT_EQ(other.parameter2(), 0);
}

TEST_F(ParameterListTest, AnUnknownFunctionLeavesNothingToAccept) {
    // Functions end at 22, so 23 matches no entry and nothing becomes current.
    ParameterList& d = open(1, 0, 23, 1, 1);
    EXPECT_EQ(d.listFunction->currentItem(), nullptr);
    EXPECT_EQ(d.listParameter1->count(), 0);
    // The empty list stays visible here, unlike after choosing a function that has no parameters.
    EXPECT_TRUE(d.listParameter1->isVisible());
    EXPECT_FALSE(d.buttonOk->isEnabled());
    chooseText(d.listFunction, QStringLiteral("HELP"));
    EXPECT_TRUE(d.buttonOk->isEnabled());
}

TEST_F(ParameterListTest, SetPhiShowsItsImagesOnTheirBackgrounds) {
    ParameterList& d = open(1, 0, 14, 0, 0);
    auto* phi = static_cast<ParameterListViewItem*>(d.listParameter1->item(1));
    // The image sits in a label placed over the row, so the test reads the label and not the
    // item's own text or icon.
    auto* label = qobject_cast<QLabel*>(d.listParameter1->itemWidget(phi));
    ASSERT_NE(label, nullptr);
    const QImage plain = QPixmap(QStringLiteral(":/img/k9rx_udk_icon_set_phi.png")).toImage();
    const QImage selected = QPixmap(QStringLiteral(":/img/k9rx_udk_icon_set_phi_selected.png")).toImage();
    // An image that failed to load would be null, and comparing against it would prove nothing.
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage(), plain);
    EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(51, 51, 51));
    // Selecting the row swaps both the image and the background, and leaving it below must restore
    // the image.
    d.listParameter1->setCurrentItem(phi);
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage(), selected);
    EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(35, 43, 102));
    EXPECT_EQ(d.parameter1(), 1);
    K9Screenshot::save(&d, QStringLiteral("udk_parameter_list_set_phi"));
    d.listParameter1->setCurrentRow(2);
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage(), plain);
    // Row 2 has the value 6, so the dialog returns the entry's value and not its row number.
    EXPECT_EQ(d.parameter1(), 6);
    // Entries without images have no label to paint.
    EXPECT_FALSE(static_cast<ParameterListViewItem*>(d.listParameter1->item(0))->setSelectedPaint(true));
}

TEST_F(ParameterListTest, RightClicksAndClicksBelowTheEntriesChangeNothing) {
    ParameterList& d = open(1, 0, 2, 1, 0);
    QListWidget* list = d.listParameter1;
    // Row 1 is current at the start, so a stray change to row 0 would show.
    ASSERT_EQ(list->currentRow(), 1);
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the list itself.
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, first);
    EXPECT_EQ(list->currentRow(), 1);
    // Five pixels above the lower edge is empty space, since the list has only two entries.
    const QPoint below(first.x(), list->viewport()->height() - 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(list->currentRow(), 1);
    // The same point with the left button does select the entry, which proves that the right click
    // above really hit it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(ParameterListTest, OkAcceptsAndCancelRejects) {
    ParameterList& d = open(1, 0, 2, 0, 0);
    QTest::mouseClick(d.buttonOk, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ParameterList& other = open(1, 0, 2, 0, 0);
    QTest::mouseClick(other.buttonCancel, Qt::LeftButton);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST_F(ParameterListTest, ForeignOrNullEntriesAreIgnored) {
    ParameterList& d = open(1, 0, 2, 0, 0);
    const int rows = d.listParameter1->count();
    // The slots are called directly, with arguments that normal selection would not produce: null,
    // an item in no list, and an item of the wrong list.
    d.listFunctionSelectionChanged(nullptr);
    QListWidgetItem foreign(QStringLiteral("X"));
    d.listFunctionSelectionChanged(&foreign);
    d.listFunctionSelectionChanged(d.listParameter1->item(0));
    // An ignored entry must leave the dependent list as it was, neither cleared nor refilled.
    EXPECT_EQ(d.listParameter1->count(), rows);
    d.listParameter1SelectionChanged(nullptr, nullptr);
    EXPECT_EQ(d.function(), 2);
}

} // namespace
