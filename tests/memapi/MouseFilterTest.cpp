// The mouse filter's undo steps over the real memory interface: a run of wheel steps belongs to one
// control at one address, and a step or a reset that changes nothing leaves no undo step.
#include "CMarshallDispatcher.h"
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

} // namespace
