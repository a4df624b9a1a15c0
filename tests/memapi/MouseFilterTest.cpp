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

#include <QCoreApplication>
#include <QMouseEvent>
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
    void wheel(int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(knob, &event);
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

} // namespace
