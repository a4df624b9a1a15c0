// The flex 15 equaliser: the add-on's windows, the available-band counters and grey bands, the
// sides' independence, the flat question per side and the side link dialog.
#include "CFader.h"
#include "CLabelDisplay.h"
#include "CNumEdit.h"
#include "COnOffButton.h"
#include "EditorsFixture.h"
#include "Flex15GEQAddOn.h"
#include "Flex15GEQIEditorExtensions.h"
#include "Flex15GEQLinkingIEditorExtensions.h"
#include "QtTestApp.h"
#include "TGP_Information.h"
#include "ToralIMemAPI.h"
#include "WholeMemoryImage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(Flex15GEQAddOnTest, TenEditorsUnderItsOwnClass) {
    testApp();
    Flex15GEQAddOn addOn;
    int result = 3;
    EXPECT_EQ(addOn.GP_editorCount(&result), 10);
    TGP_Information* info = addOn.GP_inforamtion(10, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{466FCA50-BDE3-49E0-8840-6FAFA7A2CBA2}")));
    EXPECT_EQ(info->flags, 0x29);
    addOn.GP_releaseInformation(info);
    QWidget* locked = addOn.GP_create(2, &result);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("Flex15GEQ Editor [Locked]"));
    QWidget* dialog = addOn.GP_create(10, &result);
    auto* link = dynamic_cast<Flex15GEQLinkingIEditorExtensions*>(dialog);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->windowTitle(), QStringLiteral("GEQ LINK"));
    EXPECT_EQ(link->left2right_button->text(), QStringLiteral("A -> B"));
    EXPECT_EQ(link->right2left_button->text(), QStringLiteral("B -> A"));
    delete locked;
    delete dialog;
}

class Flex15Test : public editorstest::EditorsFixture {
protected:
    Flex15Test() { keepSession = true; }
    void startFlex() {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("Flex15GEQAddOn")};
        start(options);
        ASSERT_NE(addOn<Flex15GEQAddOn>(QStringLiteral("Flex15GEQAddOn")), nullptr);
    }
    static void deliver() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    static bool settle(flex15GEQ* window) {
        QPointer<flex15GEQ> w(window);
        deliver();
        const bool done = editorstest::waitUntil([w] {
                              return !w || (w->pendingUnitChanges() == 0 && w->pendingRefreshes() == 0);
                          }) &&
                          w;
        deliver();
        return done;
    }
    Flex15GEQIEditorExtensions* openFlex(int subId, int rack) {
        set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(rack), 2);
        // A flat side has every band to spend.
        set(elem::kGEQ, param::kGEQ::kGEQFlatL, static_cast<short>(rack), 1);
        set(elem::kGEQ, param::kGEQ::kGEQFlatR, static_cast<short>(rack), 1);
        set(elem::kGEQ, param::kGEQ::kGEQOnL, static_cast<short>(rack), 1);
        set(elem::kGEQ, param::kGEQ::kGEQOnR, static_cast<short>(rack), 1);
        auto* w = openEditor<Flex15GEQIEditorExtensions>(Flex15GEQAddOn::classId(), subId);
        if (w) {
            w->setChannel(rack);
            settle(w);
        }
        return w;
    }
    void change(short param, int rack, int value) {
        set(elem::kGEQ, param, static_cast<short>(rack), value);
        deliver();
    }
};

TEST_F(Flex15Test, CounterTurnsAmberBelowFourBands) {
    startFlex();
    auto* w = openFlex(1, 3);
    ASSERT_NE(w, nullptr);
    const QColor amber(255, 204, 0);
    const QColor white(255, 255, 255);
    struct Case {
        int bands;
        QColor colour;
    };
    // The engine counts the bands in use: use gains to reach each count.
    for (const Case& c : {Case{15, white}, Case{4, white}, Case{3, amber}, Case{0, amber}}) {
        for (int b = 0; b < 31; ++b)
            set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + b), 3, b < 15 - c.bands ? 5 : 0);
        deliver();
        settle(w);
        const int n = get(elem::kGEQ, param::kGEQ::kAvailableBandsL, 3);
        ASSERT_EQ(n, c.bands);
        CLabelDisplay* counter = w->sideA().availableFaders;
        EXPECT_EQ(counter->text(), QStringLiteral(" %1 ").arg(c.bands));
        EXPECT_EQ(counter->palette().color(QPalette::WindowText), c.colour) << c.bands;
    }
}

TEST_F(Flex15Test, WithNoBandLeftTheBandsAtZeroGoGrey) {
    startFlex();
    auto* w = openFlex(1, 2);
    ASSERT_NE(w, nullptr);
    // Fifteen bands in use, the first at +0.5 dB (the smallest step).
    for (int b = 0; b < 15; ++b)
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + 2 * b), 2, 5);
    deliver();
    settle(w);
    ASSERT_EQ(get(elem::kGEQ, param::kGEQ::kAvailableBandsL, 2), 0);
    for (int b = 0; b < 31; ++b)
        EXPECT_EQ(w->sideA().faders[b]->disabledThumbInUse(), b % 2 == 1 || b > 28) << b;
    // Side B still has every band: none grey. Switching B off greys B only.
    for (CFader* f : w->sideB().faders)
        EXPECT_FALSE(f->disabledThumbInUse());
    change(param::kGEQ::kGEQOnR, 2, 0);
    settle(w);
    for (CFader* f : w->sideB().faders)
        EXPECT_TRUE(f->disabledThumbInUse());
    EXPECT_FALSE(w->sideA().faders[0]->disabledThumbInUse());
}

// With no band left, a wheel notch or a typed value on a band at 0 dB is refused with the reason, and
// nothing changes; a band in use takes a typed gain with its unit ("+1.2dB") as the readout shows it.
TEST_F(Flex15Test, ASixteenthBandIsRefusedWithTheReasonAndABandTakesItsUnit) {
    startFlex();
    auto* w = openFlex(1, 2);
    ASSERT_NE(w, nullptr);
    for (int b = 0; b < 15; ++b)
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + 2 * b), 2, 5);
    deliver();
    settle(w);
    ASSERT_EQ(get(elem::kGEQ, param::kGEQ::kAvailableBandsL, 2), 0);
    const QByteArray before = editorstest::wholeMemoryImage(api);
    CFader* free = w->sideA().faders[1];
    const QPoint middle = free->rect().center();
    QWheelEvent notch(middle, free->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(free, &notch);
    deliver();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes.back().text.contains(QStringLiteral("15 bands")))
        << ui.boxes.back().text.toStdString();
    // A step key, as a notch.
    free->setFocus();
    QTest::keyClick(free, Qt::Key_Up);
    deliver();
    ASSERT_EQ(ui.boxes.size(), 2u);
    ui.boxes.pop_back();

    auto typeOver = [](CLabelDisplay* field, const char* typed) {
        QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
        QLineEdit* box = field->numEdit() ? field->numEdit()->editBox() : nullptr;
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
        deliver();
    };
    typeOver(w->sideA().fields[1], "3");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes.back().text.contains(QStringLiteral("15 bands")))
        << ui.boxes.back().text.toStdString();
    EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(api)), -1);

    typeOver(w->sideA().fields[0], "+1.2dB");
    EXPECT_EQ(ui.boxes.size(), 2u) << ui.boxes.back().text.toStdString();
    // +1.2 dB on the 0.5 dB steps of a band: the nearest step, +1.0 dB.
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQGainL1, 2), 10);
}

// Every way of moving a band at 0 dB on a full side says why it stays, once, and changes nothing:
// the keys that jump to an end and a press of any button (a drag or the middle button's jump)
// as the step keys and the wheel do.
TEST_F(Flex15Test, EveryWayOfMovingABandOnAFullSideIsRefusedWithTheReason) {
    startFlex();
    auto* w = openFlex(1, 2);
    ASSERT_NE(w, nullptr);
    for (int b = 0; b < 15; ++b)
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + 2 * b), 2, 5);
    deliver();
    settle(w);
    const QByteArray before = editorstest::wholeMemoryImage(api);
    CFader* free = w->sideA().faders[1];
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"Home", [free] { QTest::keyClick(free, Qt::Key_Home); }},
        {"End", [free] { QTest::keyClick(free, Qt::Key_End); }},
        {"PgDn", [free] { QTest::keyClick(free, Qt::Key_PageDown); }},
        {"left drag",
         [free] {
             const QPoint at = free->rect().center();
             QTest::mousePress(free, Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseMove(free, at - QPoint(0, 40));
             QTest::mouseRelease(free, Qt::LeftButton, Qt::NoModifier, at - QPoint(0, 40));
         }},
        {"middle press",
         [free] {
             const QPoint above(free->width() / 2, 4);
             QTest::mousePress(free, Qt::MiddleButton, Qt::NoModifier, above);
             QTest::mouseRelease(free, Qt::MiddleButton, Qt::NoModifier, above);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ui.boxes.clear();
        free->setFocus();
        way.act();
        deliver();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(ui.boxes.back().text.contains(QStringLiteral("15 bands")))
            << ui.boxes.back().text.toStdString();
        EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(api)), -1);
    }
}

// Keys typed on while the "no band left" box of a wheel notch or a step key is open were meant for
// that band: its readout opens with them, and Return says again why the band stays; nothing is
// lost unseen and nothing changes.
TEST_F(Flex15Test, KeysTypedWhileTheNoBandBoxIsOpenOpenTheBandsReadout) {
    startFlex();
    auto* w = openFlex(1, 2);
    ASSERT_NE(w, nullptr);
    for (int b = 0; b < 15; ++b)
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + 2 * b), 2, 5);
    deliver();
    settle(w);
    const QByteArray before = editorstest::wholeMemoryImage(api);
    CFader* free = w->sideA().faders[1];
    CLabelDisplay* field = w->sideA().fields[1];
    for (bool wheel : {true, false}) {
        SCOPED_TRACE(wheel ? "wheel notch" : "step key");
        ui.boxes.clear();
        ui.whileBoxOpen = [free] {
            QTest::keyClicks(free, QStringLiteral("-6"));
            QTest::keyClick(free, Qt::Key_Return);
        };
        free->setFocus();
        if (wheel) {
            const QPoint middle = free->rect().center();
            QWheelEvent notch(middle, free->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(free, &notch);
        } else {
            QTest::keyClick(free, Qt::Key_Up);
        }
        ui.whileBoxOpen = nullptr;
        deliver();
        ASSERT_EQ(ui.boxes.size(), 1u);
        QLineEdit* box = field->numEdit() ? field->numEdit()->editBox() : nullptr;
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("-6"));
        QTest::keyClick(box, Qt::Key_Return);
        deliver();
        EXPECT_FALSE(box->isVisible());
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_TRUE(ui.boxes.back().text.contains(QStringLiteral("15 bands")))
            << ui.boxes.back().text.toStdString();
        EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(api)), -1);
    }
}

TEST_F(Flex15Test, YesOnSideBFlattensSideBOnly) {
    startFlex();
    auto* w = openFlex(1, 5);
    ASSERT_NE(w, nullptr);
    set(elem::kGEQ, param::kGEQ::kGEQGainL1 + 3, 5, 40);
    set(elem::kGEQ, param::kGEQ::kGEQGainR1 + 3, 5, 40);
    ui.boxAnswers.push_back(QMessageBox::Yes);
    w->sideB().eqflat->click();
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes[0].box.text, QStringLiteral("Reset flex15GEQ Gains?"));
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQGainR1 + 3, 5), 0);
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQGainL1 + 3, 5), 40);
    EXPECT_FALSE(w->sideB().eqflat->isChecked());
}

// Yes to the flat is one undo step of the whole memory: Undo brings back the gains and what the
// flat's rules changed beside them (the side's count of free bands), Redo the state after.
TEST_F(Flex15Test, TheFlatIsOneWholeUndoStep) {
    startFlex();
    auto* w = openFlex(1, 5);
    ASSERT_NE(w, nullptr);
    for (int band : {2, 3, 7})
        set(elem::kGEQ, param::kGEQ::kGEQGainL1 + band, 5, 40);
    auto& stores = dynamic_cast<ToralIMemAPI&>(*api).undoStores();
    api->MAPI_flushUndoBuffers();
    const QByteArray before = editorstest::wholeMemoryImage(api);
    ui.boxAnswers.push_back(QMessageBox::Yes);
    w->sideA().eqflat->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(get(elem::kGEQ, param::kGEQ::kGEQGainL1 + 3, 5), 0);
    const QByteArray after = editorstest::wholeMemoryImage(api);
    EXPECT_EQ(stores.undoCount(), 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(api)), -1);
    ASSERT_EQ(api->MAPI_performUndoRedo(false), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorstest::firstDifference(after, editorstest::wholeMemoryImage(api)), -1);
}

TEST_F(Flex15Test, SideLinkWritesOnlyWhatTheEngineTakes) {
    startFlex();
    auto* w = openFlex(1, 6);
    ASSERT_NE(w, nullptr);
    // "A -> B" links; a set link only asks to break it.
    ui.dialogAnswers.push_back(Linking::kLeftToRight);
    w->linkButton()->click();
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQLRLink, 6), 1);
    EXPECT_TRUE(w->linkButton()->isChecked());
    ui.boxAnswers.push_back(QMessageBox::Yes);
    w->linkButton()->click();
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, QStringLiteral("Break Link? (A-B)"));
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQLRLink, 6), 0);
    EXPECT_FALSE(w->linkButton()->isChecked());
    // The engine keeps one bit: "B -> A" is refused and nothing is written.
    const bool bToA = api->MAPI_getIndParamMax(elem::kGEQ, param::kGEQ::kGEQLRLink, 6, nullptr) >= 2;
    ui.dialogAnswers.push_back(Linking::kRightToLeft);
    w->linkButton()->click();
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kGEQLRLink, 6), bToA ? 2 : 0);
}

} // namespace
