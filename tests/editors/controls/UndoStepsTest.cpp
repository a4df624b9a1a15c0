// Every change made with a control of the windows is one undo step, and Undo and Redo bring back
// the whole memory image, what rules wrote beside the control included:
// - a choice in a pop-up, whether a left or (a channel's icon) a right press opened it, and whether
//   a confirmation box ran its own event loop before the write;
// - the second click of a double-click, and the arrows that step on each press;
// - a value typed over a text slider;
// - a fader dragged with any button (the middle one brings the handle to the pointer): Undo and Redo
//   wait while the button holds it, and the drag is one step of its own.
#include "CElement.h"
#include "CFader.h"
#include "CMixerMemory.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "CTextSlider.h"
#include "CValueRangeProxy.h"
#include "EditorsFixture.h"
#include "MasterIEditorExtensions.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "ToralIMemAPI.h"
#include "WholeMemoryImage.h"
#include "selectedChannelIEditorExtensions.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// The areas of the memory that hold the console's settings (the scratch areas and the marks of
// what is still to be sent are none).
constexpr std::uint32_t kSettingAreas[] = {kTagScene,        kTagInPatch, kTagOutPatch,  kTagHeadAmp,
                                           kTagSetup,        kTagBackup,  kTagSortTable, kTagExtraElements,
                                           kTagSceneLibrary, kTagLibrary};

CMixerMemory* memoryOf(IMemAPI* api) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    return toral ? toral->memory() : nullptr;
}

// Where a byte of the settings image lies in memory; null past its end.
const std::uint8_t* addressOf(CMixerMemory* memory, int at) {
    for (const std::uint32_t tag : kSettingAreas) {
        const int size = int(memory->GetMemorySize(tag));
        if (at < size)
            return memory->GetMemoryAddress(tag) ? memory->GetMemoryAddress(tag) + at : nullptr;
        at -= size;
    }
    return nullptr;
}

// The element and parameter whose column holds a byte of memory, or none.
std::string columnAt(CMixerMemory* memory, const std::uint8_t* byte) {
    const QString column = editorstest::columnOf(memory, byte);
    return column.isEmpty() ? "no parameter" : column.toStdString();
}

// The settings areas of the memory without the channel selection and what follows it: where the
// user stands is no setting, and no undo step holds it.
QByteArray settingsImage(IMemAPI* api) {
    CMixerMemory* memory = memoryOf(api);
    if (!memory)
        return QByteArray();
    QByteArray bytes;
    for (const std::uint32_t tag : kSettingAreas)
        if (const std::uint8_t* area = memory->GetMemoryAddress(tag))
            bytes.append(reinterpret_cast<const char*>(area), int(memory->GetMemorySize(tag)));
    for (const short e : {elem::kBackupKeySelect, elem::kBackupNavigationSel}) {
        CElement* element = memory->GetElement(std::uint32_t(e));
        if (!element || !element->HasStorage())
            continue;
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const std::uint8_t* column = element->GetCurrentParamPtr(p);
            const bool bit = (element->GetIndParamKind(p) & 0x7f) == kKindBit;
            const int length = int(bit ? (element->GetNumChannels() + 7) / 8
                                       : element->GetNumChannels() * element->GetIndParamBytes(p));
            int prefix = 0;
            for (const std::uint32_t tag : kSettingAreas) {
                const std::uint8_t* area = memory->GetMemoryAddress(tag);
                const int size = int(memory->GetMemorySize(tag));
                if (area && column && column >= area && column + length <= area + size)
                    bytes.replace(prefix + int(column - area), length, QByteArray(length, '\0'));
                prefix += size;
            }
        }
    }
    return bytes;
}

// Where two settings images first differ, by element and parameter.
std::string differenceAt(IMemAPI* api, const QByteArray& a, const QByteArray& b) {
    const int at = editorstest::firstDifference(a, b);
    if (at < 0)
        return "the same";
    CMixerMemory* memory = memoryOf(api);
    return memory ? columnAt(memory, addressOf(memory, at)) : std::string();
}

// A confirmation as the desktop shows it: the modal box takes the pointer (an open pop-up closes)
// and runs its own event loop before it answers.
class ModalLoopUi : public FakePlatformUi {
public:
    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton) override {
        runLoop();
        return FakePlatformUi::messageBox(icon, parent, title, text, buttons, defaultButton, escapeButton);
    }
    ClosableAnswer questionWithCloser(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                      const QString& text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton,
                                      QMessageBox::StandardButton escapeButton, QObject* closer,
                                      const char* closeSignal) override {
        runLoop();
        return FakePlatformUi::questionWithCloser(icon, parent, title, text, buttons, defaultButton,
                                                  escapeButton, closer, closeSignal);
    }

private:
    static void runLoop() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
        QEventLoop box;
        QTimer::singleShot(20, &box, &QEventLoop::quit);
        box.exec();
    }
};

class UndoStepsTest : public EditorsFixture {
protected:
    UndoStepsTest() { keepSession = true; }

    void SetUp() override {
        EditorsFixture::SetUp();
        Options options;
        // As the press tests start, so that the two share a session.
        options.addOns << QStringLiteral("LayerAddOn") << QStringLiteral("selectedChannelAddOn")
                       << QStringLiteral("GEQAddOn") << QStringLiteral("OutputPortAddOn");
        start(options);
        goOnline();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TUndoStores& stores() { return dynamic_cast<ToralIMemAPI*>(api)->undoStores(); }
    QByteArray image() const { return settingsImage(api); }

    QWidget* openWindow(const char* addOn, int subId = 1) {
        const QUuid clsid = classIdOf(QString::fromLatin1(addOn));
        QPointer<QWidget> first = open(clsid, subId);
        settle();
        if (first)
            return first.data();
        return open(clsid, subId);
    }

    // The edit, then Undo and Redo: one step; Undo gives back the whole image before, Redo the
    // whole image after.
    void expectOneWholeStep(const std::function<void()>& edit, const std::string& what) {
        api->MAPI_flushUndoBuffers();
        settle();
        const QByteArray before = image();
        edit();
        settle();
        ASSERT_TRUE(waitUntil([this] { return !stores().editOpen(); })) << what;
        const QByteArray after = image();
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(stores().undoCount(), 1) << what;
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << what;
        settle();
        EXPECT_EQ(editorstest::firstDifference(before, image()), -1)
            << what << ": undo, " << differenceAt(api, before, image());
        ASSERT_EQ(api->MAPI_performUndoRedo(false), 0) << what;
        settle();
        EXPECT_EQ(editorstest::firstDifference(after, image()), -1)
            << what << ": redo, " << differenceAt(api, after, image());
    }

    // Opens the pop-up with a press of the button it takes and chooses another entry than the one
    // it shows.
    static void choose(CPopup* popup, Qt::MouseButton button) {
        QTest::mousePress(popup, button, Qt::NoModifier, QPoint(popup->width() / 2, popup->height() / 2));
        auto* grid = qobject_cast<CPopupItem*>(QApplication::activePopupWidget());
        ASSERT_NE(grid, nullptr) << popup->objectName().toStdString();
        CPopupLabel* other = nullptr;
        for (CPopupLabel* cell : grid->findChildren<CPopupLabel*>())
            if (cell->itemIndex() > 0 && cell->itemIndex() != popup->currentSelection() &&
                cell->isEnabled()) {
                other = cell;
                break;
            }
        ASSERT_NE(other, nullptr);
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseRelease(popup, button, Qt::NoModifier, QPoint(1, 1));
    }
};

TEST_F(UndoStepsTest, APopupsChoiceIsOneStepConfirmedOrNot) {
    auto* selected = dynamic_cast<selectedChannelIEditorExtensions*>(openWindow("selectedChannelAddOn"));
    QWidget* outputPort = openWindow("OutputPortAddOn");
    ASSERT_TRUE(selected && outputPort);
    auto* master = dynamic_cast<MasterIEditorExtensions*>(openWindow("MasterAddOn"));
    ASSERT_NE(master, nullptr);
    CPopup* source = outputPort->findChild<CPopup*>(QStringLiteral("m_patchPopup"));
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* what;
        CPopup* popup;
        Qt::MouseButton button;
    };
    const Case cases[] = {{"Output Port source", source, Qt::LeftButton},
                          {"Selected Channel input patch", selected->csInPatchPopup, Qt::LeftButton},
                          {"Selected Channel icon", selected->ch_popup, Qt::RightButton},
                          {"Master icon", master->form().ch_icon_popup, Qt::RightButton}};
    ModalLoopUi modal;
    ScopedPlatformUi scope(&modal);
    for (const bool confirmed : {false, true}) {
        prefs->setProperty(NS_Prefs::kConfirmPatch, confirmed);
        for (const Case& c : cases) {
            ASSERT_NE(c.popup, nullptr) << c.what;
            const std::size_t asked = modal.boxes.size() + modal.closableBoxes.size();
            modal.boxAnswers.push_back(QMessageBox::Yes);
            expectOneWholeStep([&] { choose(c.popup, c.button); },
                               std::string(c.what) + (confirmed ? ", confirmed" : ""));
            modal.boxAnswers.clear();
            if (confirmed && c.button == Qt::LeftButton) {
                EXPECT_EQ(modal.boxes.size() + modal.closableBoxes.size(), asked + 1) << c.what;
            }
        }
    }
}

// Qt hands the second click of a double-click to the widget as a double-click event: it switches
// like any click, as its own undo step, and the Master's arrows step on it.
TEST_F(UndoStepsTest, TheSecondClickOfADoubleClickActs) {
    auto* selected = dynamic_cast<selectedChannelIEditorExtensions*>(openWindow("selectedChannelAddOn"));
    auto* master = dynamic_cast<MasterIEditorExtensions*>(openWindow("MasterAddOn"));
    ASSERT_TRUE(selected && master);
    const auto doubleClick = [](QWidget* w) {
        const QPoint at(w->width() / 2, w->height() / 2);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &second);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    };
    CValueRangeProxy* channel = master->channelProxy();
    ASSERT_NE(channel, nullptr);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 0);
    settle();
    const int first = channel->getValue();
    doubleClick(master->form().ch_next_btn);
    EXPECT_EQ(channel->getValue(), first + 2) << "two clicks on > move two channels";

    // The channel's ON switch: off and on again, one step each.
    COnOffButton* on = selected->faderOn;
    ASSERT_NE(on, nullptr);
    api->MAPI_flushUndoBuffers();
    const QByteArray before = image();
    doubleClick(on);
    EXPECT_EQ(stores().undoCount(), 2);
    EXPECT_EQ(editorstest::firstDifference(before, image()), -1)
        << "off and on again: " << differenceAt(api, before, image());
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_NE(before, image()) << "the first undo takes back the second click only";
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(editorstest::firstDifference(before, image()), -1);
}

// A value typed over a text slider (a strip's HPF readout) is one step, as a typed knob value is.
TEST_F(UndoStepsTest, AValueTypedOverATextSliderIsOneStep) {
    QWidget* strips = openWindow("LayerAddOn");
    ASSERT_NE(strips, nullptr);
    CTextSlider* readout = nullptr;
    for (CTextSlider* s : strips->findChildren<CTextSlider*>())
        if (s->isVisible() && s->memAPIReady() && s->isUndoEnable()) {
            readout = s;
            break;
        }
    ASSERT_NE(readout, nullptr);
    QString shown;
    const int target = readout->value() == readout->maximum() ? readout->minimum() : readout->maximum();
    readout->stringForValue(target, shown);
    // The number as the readout shows it, without its unit.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]+")).match(shown);
    ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
    const double typed = match.captured().toDouble();
    expectOneWholeStep([&] { readout->acceptNum(typed); }, readout->objectName().toStdString());
}

// A wheel notch on CH 14's fader, then a drag on CH 15's with each button: Undo and Redo wait while
// the button holds the fader (the notch is not taken back under it), the drag is one step, and Undo
// takes back the drag alone, then the notch.
TEST_F(UndoStepsTest, AFaderDragWithAnyButtonIsOneStepAndHoldsUndo) {
    QWidget* strips = openWindow("LayerAddOn");
    ASSERT_NE(strips, nullptr);
    CFader* faders[2] = {nullptr, nullptr};
    for (CFader* f : strips->findChildren<CFader*>())
        if (f->isVisible() && f->memAPIReady() && f->element == elem::kInputFader && f->param == 0 &&
            (f->channel == 13 || f->channel == 14))
            faders[f->channel - 13] = f;
    ASSERT_TRUE(faders[0] && faders[1]);
    CFader* older = faders[0];
    CFader* dragged = faders[1];
    const auto fader = [this](short channel) { return get(elem::kInputFader, 0, channel); };
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        const std::string what = button == Qt::LeftButton     ? "left"
                                 : button == Qt::MiddleButton ? "middle"
                                                              : "right";
        set(elem::kInputFader, 0, 13, 0);
        set(elem::kInputFader, 0, 14, 0);
        settle();
        api->MAPI_flushUndoBuffers();
        const QPoint at = older->rect().center();
        QWheelEvent notch(at, older->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(older, &notch);
        settle();
        const int notched = fader(13);
        ASSERT_NE(notched, 0) << what;
        ASSERT_EQ(stores().undoCount(), 1) << what;
        // The left button takes the handle; the middle one is pressed on the track well above it.
        const QRect handle = dragged->sliderRect();
        const QPoint press =
            button == Qt::LeftButton ? handle.center() : QPoint(handle.center().x(), handle.top() / 2);
        QTest::mousePress(dragged, button, Qt::NoModifier, press);
        for (int step = 1; step <= 3; ++step) {
            const QPoint to = press - QPoint(0, step);
            QMouseEvent move(QEvent::MouseMove, to, dragged->mapToGlobal(to), Qt::NoButton, button,
                             Qt::NoModifier);
            QApplication::sendEvent(dragged, &move);
            if (step == 2) {
                EXPECT_NE(api->MAPI_performUndoRedo(true), 0) << what << ": Undo under the press";
                EXPECT_NE(api->MAPI_performUndoRedo(false), 0) << what << ": Redo under the press";
                EXPECT_EQ(fader(13), notched) << what;
            }
        }
        QTest::mouseRelease(dragged, button, Qt::NoModifier, press - QPoint(0, 3));
        settle();
        const int moved = fader(14);
        if (button == Qt::RightButton) {
            EXPECT_EQ(moved, 0) << "a right press moves no fader";
            EXPECT_EQ(stores().undoCount(), 1) << what;
            continue;
        }
        EXPECT_NE(moved, 0) << what;
        EXPECT_EQ(stores().undoCount(), 2) << what << ": the notch and the drag";
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << what;
        settle();
        EXPECT_EQ(fader(14), 0) << what << ": Undo takes back the drag";
        EXPECT_EQ(fader(13), notched) << what << ": and leaves the notch";
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << what;
        settle();
        EXPECT_EQ(fader(13), 0) << what;
        ASSERT_EQ(api->MAPI_performUndoRedo(false), 0) << what;
        ASSERT_EQ(api->MAPI_performUndoRedo(false), 0) << what;
        settle();
        EXPECT_EQ(fader(13), notched) << what;
        EXPECT_EQ(fader(14), moved) << what;
    }
}

} // namespace
