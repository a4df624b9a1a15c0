// The mouse filter's undo steps over the real memory interface: a run of wheel steps belongs to one
// control at one address, and a step or a reset that changes nothing leaves no undo step.
#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "MemAPIMouseFilter.h"
#include "MemIds.h"
#include "ParamWidget.h"
#include "QtTestApp.h"
#include "ToralIMemAPI.h"
#include "UndoEdit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

class FilterMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override { return 0; }

protected:
    void initialSync() override {}
};

// A control that steps its value a notch at a time within its range, as the knobs do, or, fixed,
// takes no wheel at all.
class WheelKnob : public ParamWidget {
public:
    using ParamWidget::ParamWidget;
    bool fixed = false;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (fixed) {
            event->ignore();
            return;
        }
        const int top = mMemAPI->MAPI_getIndParamMax(element, param, channel, nullptr);
        const int current = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
        userChange(std::clamp(current + event->angleDelta().y() / 120, 0, top));
        event->accept();
    }
};

// A button with no address of its own that, clicked, writes through the memory interface, as the
// knee and link-mask buttons do: the click is what changes something.
class ClickWriter : public ParamWidget {
public:
    using ParamWidget::ParamWidget;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onClick)
            onClick();
    }
};

// A control that opens a pop-up on a press of the button it takes (a channel's icon opens on the
// right one), as the pop-up controls do.
class PopupOpener : public ParamWidget {
public:
    using ParamWidget::ParamWidget;
    Qt::MouseButton opensOn = Qt::LeftButton;
    QPointer<QWidget> popup;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != opensOn)
            return;
        popup = new QWidget(this, Qt::Popup);
        popup->resize(30, 30);
        popup->show();
    }
};

// A control that records its own step on the release, as an assignment grid's cell does: undo off,
// so that no snapshot is taken for it, but its press holds Undo and Redo all the same.
class OwnStepCell : public ParamWidget {
public:
    OwnStepCell(QWidget* parent, const QString& address) : ParamWidget(parent, address) {
        setUndoEnable(false);
        setProperty(MemAPIMouseFilter::kOwnStepsProperty, true);
    }
    int next = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        const UndoEdit edit(mMemAPI);
        userChange(next);
    }
};

// A control whose press asks first: a modal box runs its own loop, then the confirmed value is
// written, still inside the press's handler.
class BoxOpener : public ParamWidget {
public:
    using ParamWidget::ParamWidget;
    std::function<void()> inTheBox;
    int confirmed = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        userChange(confirmed - 10);
        QEventLoop box;
        QTimer::singleShot(0, &box, [this, &box] {
            if (inTheBox)
                inTheBox();
            box.quit();
        });
        box.exec();
        // The confirmed value goes beside the control's own address (a patch another channel gives up).
        mMemAPI->MAPI_setIndParam(element, param, short(channel + 1), confirmed,
                                  mMemAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    }
};

class MouseFilterTest : public ::testing::Test {
public:
    void SetUp() override {
        testApp();
        api = std::make_unique<FilterMemAPI>();
        window = std::make_unique<QWidget>();
        knob = new WheelKnob(window.get(), QStringLiteral("FEkInputFader/kFader"));
        knob->setProperty(MemAPIMouseFilter::kWheelWritesProperty, true);
        knob->resize(20, 20);
        MemAPIMouseFilter::setClock([this] { return now; });
    }
    void TearDown() override {
        MemAPIMouseFilter::setClock({});
        window.reset();
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    void bind(int channel) {
        api->MAPI_assignServer(window.get(), short(channel));
        QCoreApplication::sendPostedEvents();
    }
    void wheel(int delta, Qt::MouseButtons held = Qt::NoButton, QWidget* target = nullptr) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), held, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target ? target : knob, &event);
        QCoreApplication::sendPostedEvents();
    }
    int fader(int channel) {
        return api->MAPI_getIndParam(elem::kInputFader, 0, short(channel), false, nullptr);
    }
    void setFader(int channel, int value) {
        api->MAPI_setIndParam(elem::kInputFader, 0, short(channel), value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::eNoPostAction);
        QCoreApplication::sendPostedEvents();
    }
    int undoDepth() { return api->undoStores().undoCount(); }
    static void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(5, 5), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        QCoreApplication::sendPostedEvents();
    }
    // Lets queued and timed events run until the condition holds (a safety bound, not a timing).
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer safety;
        safety.start();
        while (!done() && safety.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return done();
    }
    static void clickWith(QWidget* target, Qt::MouseButton button) {
        mouse(target, QEvent::MouseButtonPress, button);
        mouse(target, QEvent::MouseButtonRelease, button);
    }
    void click(QWidget* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            modifiers);
        QCoreApplication::sendEvent(target, &release);
        QCoreApplication::sendPostedEvents();
    }
    // Every stored value of the memory, so that a comparison sees whatever an edit changed.
    std::vector<int32_t> image() {
        std::vector<int32_t> values;
        CMixerMemory* memory = api->memory();
        for (uint32_t e = 0; memory && e < memory->GetNumElements(); ++e) {
            CElement* element = memory->GetElement(e);
            if (!element || !element->HasStorage())
                continue;
            for (uint32_t c = 0; c < element->GetNumChannels(); ++c)
                for (uint32_t p = 0; p < element->GetNumParams(); ++p)
                    values.push_back(element->GetIndParamCore(c, p));
        }
        return values;
    }
    // The edit, then Undo and Redo: Undo gives back the whole image before, Redo the whole image after.
    void expectWholeUndoRedo(const std::function<void()>& edit, const char* what) {
        api->MAPI_flushUndoBuffers();
        now += MemAPIMouseFilter::kWheelRunPauseMs + 1;
        const std::vector<int32_t> before = image();
        edit();
        const std::vector<int32_t> after = image();
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(undoDepth(), 1) << what;
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << what;
        EXPECT_TRUE(image() == before) << what;
        ASSERT_EQ(api->MAPI_performUndoRedo(false), 0) << what;
        EXPECT_TRUE(image() == after) << what;
    }

    CMarshallDispatcher dispatcher;
    std::unique_ptr<FilterMemAPI> api;
    std::unique_ptr<QWidget> window;
    WheelKnob* knob = nullptr;
    qint64 now = 0;
};

// A control rebound in place (a window following another channel) starts a new run on its new
// address, and each run is undone on its own address.
TEST_F(MouseFilterTest, ARunBelongsToOneAddress) {
    setFader(0, 100);
    setFader(1, 200);
    bind(0);
    wheel(120);
    wheel(120);
    EXPECT_EQ(fader(0), 102);
    EXPECT_EQ(undoDepth(), 1);
    bind(1);
    wheel(120);
    wheel(120);
    EXPECT_EQ(fader(1), 202);
    EXPECT_EQ(undoDepth(), 2);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(fader(1), 200);
    EXPECT_EQ(fader(0), 102);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(fader(0), 100);
}

// A wheel step or a reset that leaves every value as it was takes no snapshot, so Undo never spends
// a press on nothing; a run that changes something after one is still one step.
TEST_F(MouseFilterTest, WhatChangesNothingLeavesNoUndoStep) {
    struct Case {
        const char* what;
        int start;
        std::function<void(MouseFilterTest&)> act;
    };
    const Case cases[] = {
        {"a notch up at the top", 1023, [](MouseFilterTest& t) { t.wheel(120); }},
        {"a notch down at the bottom", 0, [](MouseFilterTest& t) { t.wheel(-120); }},
        {"a movement under one notch", 500, [](MouseFilterTest& t) { t.wheel(40); }},
        {"a control that takes no wheel", 500,
         [](MouseFilterTest& t) {
             t.knob->fixed = true;
             t.wheel(120);
             t.knob->fixed = false;
         }},
        {"a reset to the value in force", -1, // the default
         [](MouseFilterTest& t) {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                               Qt::ControlModifier);
             QCoreApplication::sendEvent(t.knob, &press);
             QCoreApplication::sendPostedEvents();
         }},
    };
    bind(0);
    const int byDefault = api->MAPI_getIndParamDefault(elem::kInputFader, 0, 0, false, nullptr);
    for (const Case& c : cases) {
        const int start = c.start < 0 ? byDefault : c.start;
        setFader(0, start);
        api->MAPI_flushUndoBuffers();
        now += MemAPIMouseFilter::kWheelRunPauseMs + 1;
        c.act(*this);
        EXPECT_EQ(fader(0), start) << c.what;
        EXPECT_EQ(undoDepth(), 0) << c.what;
    }
    // The notch that first changes the value takes the snapshot, before its change.
    setFader(0, 1023);
    wheel(120);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(undoDepth(), 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(fader(0), 1023);
}

// Whatever an edit writes beside the touched address (here straight into the memory, as a rule
// does) is part of its undo
// step, for a press, a run of wheel steps, a reset and a click of a button without an address.
TEST_F(MouseFilterTest, UndoAndRedoRestoreEverythingTheEditChanged) {
    bind(0);
    setFader(0, 300);
    setFader(1, 300);
    auto* button = new ClickWriter(window.get());
    button->resize(20, 20);
    bind(0);
    button->onClick = [this] {
        api->MAPI_setIndParam(elem::kInputFader, 0, 0, fader(0) + 7, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
        // What a rule writes beside the touched address reaches the memory without the interface.
        api->memory()->GetElement(elem::kInputFader)->SetIndParamAndDirty(1, 0, fader(1) + 5, 0x7ff, 0);
    };
    expectWholeUndoRedo(
        [this] {
            wheel(120);
            wheel(120);
            wheel(-120 * 3);
        },
        "a run of wheel steps");
    expectWholeUndoRedo([this, button] { click(button); }, "a button click");
    expectWholeUndoRedo([this] { click(knob, Qt::ControlModifier); }, "a reset to the default");
    expectWholeUndoRedo(
        [this] {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(knob, &press);
            knob->userChange(fader(0) + 20);
            knob->userChange(fader(0) + 20);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(knob, &release);
        },
        "a drag");
    expectWholeUndoRedo(
        [this] {
            // A typed value, and what a rule writes beside it.
            const MemAPIMouseFilter::TypedEdit edit(*api, *knob);
            knob->userChange(fader(0) + 30);
            api->memory()->GetElement(elem::kInputFader)->SetIndParamAndDirty(1, 0, fader(1) + 9, 0x7ff, 0);
        },
        "a typed value");
}

// Undo and Redo bring back the exact words, also where the ordinary write of a restored value does
// not store it back as it was read: a backup fader the memory redirects to the live one, the
// start and end positions of a freeze unit that its rule keeps in order, and a word of the unit
// that its rule moves while an earlier one is written back.
TEST_F(MouseFilterTest, UndoAndRedoBringBackTheExactWords) {
    auto* button = new ClickWriter(window.get());
    button->resize(20, 20);
    bind(0);
    const unsigned all = api->MAPI_dirtyAllFlags(nullptr);
    constexpr int kFreezeType = 41, kStart = param::kEffect::kEffectParam6,
                  kEnd = param::kEffect::kEffectParam7;
    api->MAPI_setIndParam(elem::kEffect, param::kEffect::kEffectType, 0, kFreezeType, all,
                          IMemAPI::eNoPostAction);
    api->MAPI_setIndParam(elem::kEffect, kEnd, 0, 65500, all, IMemAPI::eNoPostAction);
    api->MAPI_setIndParam(elem::kEffect, kStart, 0, 1000, all, IMemAPI::eNoPostAction);
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"a backup fader written as a rule does",
         [this] {
             CElement* backup = api->memory()->GetElement(elem::kBackupStereoFader);
             backup->SetIndParamAndDirty(1, 0, backup->GetIndParamCore(1, 0) + 9, 0x7ff, 0);
         }},
        {"a freeze start moved past its end",
         [this, all] {
             api->MAPI_setIndParam(elem::kEffect, kStart, 0, 74233, all, IMemAPI::ePostToConsole);
         }},
        {"a freeze end moved before its start",
         [this, all] { api->MAPI_setIndParam(elem::kEffect, kEnd, 0, 500, all, IMemAPI::ePostToConsole); }},
    };
    for (const auto& c : cases) {
        button->onClick = c.write;
        expectWholeUndoRedo([this, button] { click(button); }, c.what);
    }
}

// A press without a move, or a click of a button that writes nothing, changes nothing and leaves
// no undo step; a control that takes no undo writes and leaves none either.
TEST_F(MouseFilterTest, APressThatChangesNothingLeavesNoStep) {
    auto* button = new ClickWriter(window.get());
    button->resize(20, 20);
    bind(0);
    setFader(0, 400);
    const std::vector<int32_t> before = image();
    click(knob);
    click(button);
    EXPECT_EQ(undoDepth(), 0);
    EXPECT_TRUE(image() == before);
    button->setUndoEnable(false);
    button->onClick = [this] { setFader(0, 401); };
    click(button);
    EXPECT_EQ(fader(0), 401);
    EXPECT_EQ(undoDepth(), 0);
}

// The second click of a double-click comes as a double-click event, not as a press: it is an edit
// of its own all the same, with what its rules write beside it.
TEST_F(MouseFilterTest, TheSecondClickOfADoubleClickIsAStepOfItsOwn) {
    auto* button = new ClickWriter(window.get());
    button->resize(20, 20);
    bind(0);
    setFader(0, 300);
    setFader(1, 300);
    button->onClick = [this] {
        api->MAPI_setIndParam(elem::kInputFader, 0, 0, fader(0) + 7, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
        api->memory()->GetElement(elem::kInputFader)->SetIndParamAndDirty(1, 0, fader(1) + 5, 0x7ff, 0);
    };
    api->MAPI_flushUndoBuffers();
    const std::vector<int32_t> before = image();
    mouse(button, QEvent::MouseButtonPress);
    mouse(button, QEvent::MouseButtonRelease);
    const std::vector<int32_t> once = image();
    mouse(button, QEvent::MouseButtonDblClick);
    mouse(button, QEvent::MouseButtonRelease);
    EXPECT_EQ(fader(0), 314);
    EXPECT_EQ(undoDepth(), 2);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_TRUE(image() == once);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_TRUE(image() == before);
}

// A wheel notch or a key while the press still holds the control (a fader dragged, then wheeled
// before the release) belongs to the press: one press is one step.
TEST_F(MouseFilterTest, AWheelWhileThePressHoldsTheControlIsPartOfItsStep) {
    bind(0);
    setFader(0, 500);
    expectWholeUndoRedo(
        [this] {
            mouse(knob, QEvent::MouseButtonPress);
            knob->userChange(fader(0) + 20);
            wheel(120, Qt::LeftButton);
            wheel(120, Qt::LeftButton);
            mouse(knob, QEvent::MouseButtonRelease);
        },
        "a drag, then the wheel");
    EXPECT_EQ(fader(0), 522);
    // A wheel that finds the button up tells that its release went elsewhere: the press's edit has
    // ended, and the notch is a step of its own.
    api->MAPI_flushUndoBuffers();
    mouse(knob, QEvent::MouseButtonPress);
    knob->userChange(fader(0) + 20);
    wheel(120);
    EXPECT_EQ(undoDepth(), 2);
    EXPECT_FALSE(api->undoStores().editOpen());
}

// Undo and Redo while the mouse still holds a control would take the press's step apart (the rest
// of the drag written outside any step): they wait for the release, and the press is one step,
// whichever button holds the control (the middle one drags a fader too, the right one a graph's
// handle) and on a control that records its own step on the release (an assignment grid's cell).
TEST_F(MouseFilterTest, UndoAndRedoWaitWhileAnyButtonHoldsAControl) {
    auto* cell = new OwnStepCell(window.get(), QStringLiteral("FEkInputFader/kFader"));
    cell->setGeometry(30, 0, 20, 20);
    struct Case {
        const char* what;
        Qt::MouseButton button;
        bool ownStep;
    };
    const Case cases[] = {{"left", Qt::LeftButton, false},
                          {"middle", Qt::MiddleButton, false},
                          {"right", Qt::RightButton, false},
                          {"a grid cell, left", Qt::LeftButton, true},
                          {"a grid cell, middle", Qt::MiddleButton, true}};
    bind(0);
    for (const Case& c : cases) {
        ParamWidget* held = c.ownStep ? static_cast<ParamWidget*>(cell) : knob;
        setFader(0, 500);
        api->MAPI_flushUndoBuffers();
        // An older step, and one to redo.
        {
            const MemAPIMouseFilter::TypedEdit edit(*api, *knob);
            knob->userChange(510);
        }
        {
            const MemAPIMouseFilter::TypedEdit edit(*api, *knob);
            knob->userChange(520);
        }
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << c.what;
        ASSERT_EQ(fader(0), 510) << c.what;
        ASSERT_EQ(api->undoStores().redoCount(), 1) << c.what;
        mouse(held, QEvent::MouseButtonPress, c.button);
        if (!c.ownStep)
            knob->userChange(540);
        EXPECT_TRUE(api->undoStores().pressHeld()) << c.what;
        EXPECT_NE(api->MAPI_performUndoRedo(true), 0) << c.what << ": Undo under a held press";
        EXPECT_NE(api->MAPI_performUndoRedo(false), 0) << c.what << ": Redo under a held press";
        EXPECT_EQ(fader(0), c.ownStep ? 510 : 540) << c.what;
        cell->next = 560;
        // A further button pressed and released meanwhile is part of the same press.
        const Qt::MouseButton other = c.button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        QMouseEvent otherPress(QEvent::MouseButtonPress, QPointF(5, 5), other, c.button | other,
                               Qt::NoModifier);
        QCoreApplication::sendEvent(held, &otherPress);
        QMouseEvent otherRelease(QEvent::MouseButtonRelease, QPointF(5, 5), other, c.button, Qt::NoModifier);
        QCoreApplication::sendEvent(held, &otherRelease);
        EXPECT_TRUE(api->undoStores().pressHeld()) << c.what;
        if (!c.ownStep)
            knob->userChange(560);
        mouse(held, QEvent::MouseButtonRelease, c.button);
        EXPECT_FALSE(api->undoStores().editOpen()) << c.what;
        EXPECT_FALSE(api->undoStores().pressHeld()) << c.what;
        EXPECT_EQ(fader(0), 560) << c.what;
        EXPECT_EQ(undoDepth(), 2) << c.what << ": the older step and the press";
        EXPECT_EQ(api->undoStores().redoCount(), 0) << c.what << ": the press is a new edit";
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << c.what;
        EXPECT_EQ(fader(0), 510) << c.what;
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << c.what;
        EXPECT_EQ(fader(0), 500) << c.what;
    }
}

// A press whose handler opens a modal box (a confirmation): the box's own loop sees the release
// lost to it, the pointer moving with the button up and the click on its OK, yet the write
// confirmed there is part of the press's step.
TEST_F(MouseFilterTest, APressThatOpensAModalBoxKeepsItsStepUntilTheBoxHasGone) {
    struct Case {
        const char* what;
        std::function<void(QWidget* held, QWidget* ok)> inTheBox;
    };
    const Case cases[] = {
        {"the pointer moving with the button up",
         [](QWidget*, QWidget* ok) {
             QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(ok, &move);
         }},
        {"the OK clicked", [](QWidget*, QWidget* ok) { MouseFilterTest::clickWith(ok, Qt::LeftButton); }},
        {"the release over the control",
         [](QWidget* held, QWidget*) { mouse(held, QEvent::MouseButtonRelease); }},
        {"the control hidden", [](QWidget* held, QWidget*) { held->hide(); }},
    };
    for (const Case& c : cases) {
        window = std::make_unique<QWidget>();
        auto* held = new BoxOpener(window.get(), QStringLiteral("FEkInputFader/kFader"));
        held->resize(20, 20);
        auto* ok = new QWidget(window.get());
        ok->setGeometry(30, 0, 20, 20);
        window->show();
        bind(0);
        setFader(0, 500);
        setFader(1, 300);
        api->MAPI_flushUndoBuffers();
        held->inTheBox = [&] { c.inTheBox(held, ok); };
        held->confirmed = 530;
        mouse(held, QEvent::MouseButtonPress);
        EXPECT_EQ(fader(0), 520) << c.what;
        EXPECT_EQ(fader(1), 530) << c.what;
        EXPECT_TRUE(waitFor([this] { return !api->undoStores().editOpen(); })) << c.what;
        EXPECT_FALSE(api->undoStores().pressHeld()) << c.what;
        EXPECT_EQ(undoDepth(), 1) << c.what;
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << c.what;
        EXPECT_EQ(fader(0), 500) << c.what;
        EXPECT_EQ(fader(1), 300) << c.what << ": the confirmed write is part of the press's step";
    }
}

// However a press ends without its release reaching the control (released over another widget,
// the control hidden with its window or deleted, the release lost so that the pointer moves with
// the button up, the same button pressed elsewhere, the release made in a modal box the press
// opened), its edit ends there: what is written after it is no part of its step, and Undo works.
TEST_F(MouseFilterTest, APressEndsHoweverItsReleaseGoesAstray) {
    struct Case {
        const char* what;
        std::function<void(MouseFilterTest&, QWidget* held, QWidget* other)> end;
    };
    const Case cases[] = {
        {"released over another widget",
         [](MouseFilterTest&, QWidget*, QWidget* other) { mouse(other, QEvent::MouseButtonRelease); }},
        {"the control hidden", [](MouseFilterTest&, QWidget* held, QWidget*) { held->hide(); }},
        {"the control's window closed", [](MouseFilterTest& t, QWidget*, QWidget*) { t.window->close(); }},
        {"the control deleted", [](MouseFilterTest&, QWidget* held, QWidget*) { delete held; }},
        {"the pointer moving with the button up",
         [](MouseFilterTest&, QWidget* held, QWidget*) {
             QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(held, &move);
         }},
        {"the button pressed over another widget",
         [](MouseFilterTest&, QWidget*, QWidget* other) { mouse(other, QEvent::MouseButtonPress); }},
        {"released in a modal box's loop",
         [](MouseFilterTest&, QWidget*, QWidget* other) {
             QEventLoop box;
             QTimer::singleShot(0, &box, [&box, other] {
                 mouse(other, QEvent::MouseButtonRelease);
                 box.quit();
             });
             box.exec();
         }},
    };
    for (const Case& c : cases) {
        window = std::make_unique<QWidget>();
        auto* held = new WheelKnob(window.get(), QStringLiteral("FEkInputFader/kFader"));
        held->resize(20, 20);
        auto* other = new QWidget(window.get());
        other->setGeometry(30, 0, 20, 20);
        window->show();
        bind(0);
        setFader(0, 500);
        setFader(1, 300);
        api->MAPI_flushUndoBuffers();
        mouse(held, QEvent::MouseButtonPress);
        held->userChange(520);
        c.end(*this, held, other);
        EXPECT_TRUE(waitFor([this] { return !api->undoStores().editOpen(); })) << c.what;
        EXPECT_FALSE(api->undoStores().pressHeld()) << c.what;
        EXPECT_EQ(undoDepth(), 1) << c.what;
        // A later write, by the console or a control that takes no undo, joins no step.
        api->MAPI_setIndParam(elem::kInputFader, 0, 1, 333, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0) << c.what;
        EXPECT_EQ(fader(0), 500) << c.what;
        EXPECT_EQ(fader(1), 333) << c.what;
    }
}

// A wheel notch or a key on another control while a button holds one waits for the release (one
// press is one step), on a control that takes no undo as well; once the button is up, such a
// control's write joins no step.
TEST_F(MouseFilterTest, AnotherControlsWriteNeverJoinsAPress) {
    auto* plain = new WheelKnob(window.get(), QStringLiteral("FEkInputFader/kFader"));
    plain->setProperty(MemAPIMouseFilter::kWheelWritesProperty, true);
    plain->setUndoEnable(false);
    plain->setGeometry(30, 0, 20, 20);
    bind(0);
    setFader(0, 500);
    api->MAPI_flushUndoBuffers();
    mouse(knob, QEvent::MouseButtonPress);
    knob->userChange(520);
    wheel(120, Qt::LeftButton, plain);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(plain, &up);
    EXPECT_EQ(fader(0), 520) << "another control waits for the release";
    mouse(knob, QEvent::MouseButtonRelease);
    EXPECT_EQ(undoDepth(), 1);
    // A wheel finding the button up (the release went where no control saw it) ends the press's
    // edit first: the notch of a control that takes no undo joins no step.
    api->MAPI_flushUndoBuffers();
    mouse(knob, QEvent::MouseButtonPress);
    knob->userChange(530);
    wheel(120, Qt::NoButton, plain);
    EXPECT_EQ(fader(0), 531);
    EXPECT_FALSE(api->undoStores().editOpen());
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    EXPECT_EQ(fader(0), 520) << "the press's step alone; the notch of the control without undo stays out";
}

// A pop-up's choice is the press's edit: a right press that opens one (a channel's icon) as a left
// one does, and a choice confirmed in a modal box, whose own event loop runs before the write.
TEST_F(MouseFilterTest, APopupsChoiceIsOneStepWhateverOpensOrConfirmsIt) {
    auto* opener = new PopupOpener(window.get(), QStringLiteral("FEkInputFader/kFader"));
    opener->resize(20, 20);
    window->show();
    bind(0);
    struct Case {
        const char* what;
        Qt::MouseButton button;
        bool confirmed;
    };
    const Case cases[] = {{"a right press's pop-up", Qt::RightButton, false},
                          {"a choice confirmed in a modal box", Qt::LeftButton, true},
                          {"a right press's choice confirmed", Qt::RightButton, true}};
    for (const Case& c : cases) {
        opener->opensOn = c.button;
        setFader(0, 600);
        setFader(1, 600);
        expectWholeUndoRedo(
            [&] {
                mouse(opener, QEvent::MouseButtonPress, c.button);
                ASSERT_NE(opener->popup, nullptr) << c.what;
                // The choice: the pop-up goes, then (confirmed) a box runs its own loop first.
                opener->popup->hide();
                if (c.confirmed) {
                    QEventLoop box;
                    QTimer::singleShot(20, &box, &QEventLoop::quit);
                    box.exec();
                }
                opener->userChange(fader(0) + 11);
                api->memory()
                    ->GetElement(elem::kInputFader)
                    ->SetIndParamAndDirty(1, 0, fader(1) + 3, 0x7ff, 0);
                delete opener->popup.data();
                EXPECT_TRUE(waitFor([this] { return undoDepth() == 1; })) << c.what;
            },
            c.what);
    }
}

} // namespace
