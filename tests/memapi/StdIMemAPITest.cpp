/*
 * Checks the answers and remembered state of the services the memory interface offers beside
 * parameter values, such as device association, the editor table, the suspend counter and the
 * blink timer. Each test has its own FakeMemAPI, so nothing carries over between tests, while the
 * calls within one build on each other in order.
 */
#include "FakeMemAPI.h"
#include "IPrefsQuery.h"
#include "QtTestApp.h"

#include <QBuffer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Prefs : public IPrefsQuery {
public:
    QVariant device;
    // Property 0 supplies the device number; other numbers give an invalid QVariant.
    QVariant getProperty(int number) override { return number == 0 ? device : QVariant(); }
    void setProperty(int, const QVariant&) override {}
};

class StdIMemAPITest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    FakeMemAPI api;
};

TEST_F(StdIMemAPITest, AssociateRefusesOtherIndicesAndBoundsTheDevice) {
    Prefs prefs;
    prefs.device = 5;
    // Only the pointer's identity is compared. Prefs is no TMIDIProxyInOut, so nothing may be
    // called through it.
    auto* proxy = reinterpret_cast<TMIDIProxyInOut*>(&prefs);
    EXPECT_EQ(api.MAPI_associate(proxy, &prefs, 1, nullptr), NS_MemAPIResult::kInvalidArgument);
    EXPECT_EQ(api.MAPI_ioProxy(0), nullptr);
    EXPECT_EQ(api.MAPI_associate(proxy, &prefs, 0, nullptr), 0);
    EXPECT_EQ(api.MAPI_ioProxy(0), proxy);
    EXPECT_EQ(api.MAPI_ioProxy(1), nullptr);
    EXPECT_EQ(api.deviceNumber(), 5);
    // Device 5 was accepted as given, whereas 9 is out of bounds and becomes 0.
    prefs.device = 9;
    api.MAPI_associate(proxy, &prefs, 0, nullptr);
    EXPECT_EQ(api.deviceNumber(), 0);
    EXPECT_EQ(api.MAPI_proxiesNeeded(), 1);
}

TEST_F(StdIMemAPITest, AssociationTable) {
    QUuid id;
    int subId = -1;
    // An unknown entry still counts as success: the id is null and subId is overwritten with 0.
    EXPECT_EQ(api.MAPI_getAssociatedEditor(127, 10, 3, 48, id, subId), 0);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(subId, 0);
    const QUuid editor = QUuid::createUuid();
    api.MAPI_associateEditor(127, 10, 3, 48, editor, 4);
    api.MAPI_getAssociatedEditor(127, 10, 3, 48, id, subId);
    EXPECT_EQ(id, editor);
    EXPECT_EQ(subId, 4);
}

TEST_F(StdIMemAPITest, SuspendCounterAndClosingDown) {
    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(false);
    // The calls count: one on and one off balance out, giving kFail for not suspended. Two on and
    // one off leave 1, so the answer is 0.
    EXPECT_EQ(api.MAPI_suspended(), NS_MemAPIResult::kFail);
    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(false);
    EXPECT_EQ(api.MAPI_suspended(), 0);
    EXPECT_EQ(api.MAPI_blocked(), 0);
    // Passing false only asks. Once true has been passed, a later false does not clear the state.
    EXPECT_EQ(api.MAPI_closingDown(false), NS_MemAPIResult::kFail);
    EXPECT_EQ(api.MAPI_closingDown(true), 0);
    EXPECT_EQ(api.MAPI_closingDown(false), 0);
}

TEST_F(StdIMemAPITest, BlinkingTimerIsCreatedOnce) {
    bool state = true;
    int code = -1;
    QTimer* timer = api.MAPI_blinkingTimer(&state, &code);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(state);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(timer->interval(), 512);
    EXPECT_EQ(api.MAPI_blinkingTimer(nullptr, nullptr), timer);
    // Called on the timer's own thread, so the state has flipped before the next line reads it.
    QMetaObject::invokeMethod(api.MAPI_qself(), "toggleBlinkOnOffState");
    api.MAPI_blinkingTimer(&state, nullptr);
    EXPECT_TRUE(state);
}

TEST_F(StdIMemAPITest, BaseAnswers) {
    QString text;
    EXPECT_EQ(api.MAPI_translateErrorCode(-5, &text), 0);
    // -5 as 32-bit two's complement is fffffffb.
    EXPECT_EQ(text, QStringLiteral("error code:0xfffffffb"));
    EXPECT_EQ(api.MAPI_translateErrorCode(0, nullptr), NS_MemAPIResult::kFail);
    bool visible = false, enabled = false;
    EXPECT_EQ(api.MAPI_getIndParamEditState(1, 0, 0, visible, enabled), NS_MemAPIResult::kFail);
    // Both outputs are set to true even though the call reports kFail.
    EXPECT_TRUE(visible && enabled);
    EXPECT_EQ(api.MAPI_recallFeatureSet(nullptr, nullptr, nullptr, nullptr, nullptr),
              NS_MemAPIResult::kNotImplemented);
    EXPECT_EQ(api.MAPI_online(), 1u);
    int code = 0;
    EXPECT_EQ(api.MAPI_workspace(&code), nullptr);
    EXPECT_EQ(code, NS_MemAPIResult::kFail);
    QBuffer* buffer = api.MAPI_createUndoObject();
    // The buffer arrives closed and without a parent, so the caller opens and deletes it.
    EXPECT_FALSE(buffer->isOpen());
    EXPECT_EQ(buffer->parent(), nullptr);
    delete buffer;
}

TEST_F(StdIMemAPITest, TaskEndsOnRequestWithoutAlerts) {
    MemAPITask task(&api);
    task.start();
    // The request may come before the thread has begun its work and must not be lost; the wait is
    // limited to ten seconds.
    task.requestTermination();
    EXPECT_TRUE(task.wait(10000));
}

} // namespace
