/*
 * Exercises undo and redo through a fake memory interface whose value map stands in for the
 * device. The tests push serialized parameter records or save a bound widget, step with
 * MAPI_performUndoRedo, where true undoes and false redoes, and then read the map or the store
 * counts. GoogleTest builds a new fixture for each test, so no stored object or value carries over
 * from one test to the next.
 */
#include "FakeMemAPI.h"
#include "ParamWidget.h"
#include "QtTestApp.h"
#include "TParamInfo.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Writes the records back to back with no count in front, so a reader finds the end only by
// running out of bytes. The stream version has to match the reading side. The caller receives a
// raw pointer, and the tests pass it on to MAPI_pushUndoObject without deleting it.
QBuffer* makeObject(std::initializer_list<TParamInfo> records) {
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    QDataStream out(buffer);
    out.setVersion(TParamInfo::kStreamVersion);
    for (const TParamInfo& r : records)
        TParamInfoWriter(r, &out);
    buffer->close();
    return buffer;
}

TParamInfo rec(short element, short param, short channel, int value) {
    TParamInfo r;
    r.element = element;
    r.param = param;
    r.channel = channel;
    r.value = value;
    return r;
}

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    FakeMemAPI api;
};

TEST_F(UndoTest, PushBeyondTheLimitDropsTheOldest) {
    for (int i = 0; i < TUndoStores::kMaxObjects + 1; ++i)
        api.MAPI_pushUndoObject(makeObject({rec(50, 0, 0, i)}));
    EXPECT_EQ(api.undo().undoCount(), TUndoStores::kMaxObjects);
    int steps = 0;
    while (api.MAPI_performUndoRedo(true) == 0)
        ++steps;
    EXPECT_EQ(steps, TUndoStores::kMaxObjects);
    // The oldest object (value 0) was dropped: the last undo restored value 1.
    EXPECT_EQ((api.values[{50, 0, 0}]), 1);
}

TEST_F(UndoTest, IdenticalSnapshotReplacesTheNewestAndEmptyIsDropped) {
    ParamWidget widget;
    widget.mMemAPI = &api;
    widget.setMemAPIaddress(50, 0, 1);
    api.MAPI_save4undo(&widget);
    // Nothing changed since the first save, so this snapshot is identical and the count stays at
    // one.
    api.MAPI_save4undo(&widget);
    EXPECT_EQ(api.undo().undoCount(), 1);
    api.MAPI_pushUndoObject(api.MAPI_createUndoObject());
    EXPECT_EQ(api.undo().undoCount(), 1);
    EXPECT_EQ(api.MAPI_save4undo(nullptr), NS_MemAPIResult::kFail);
}

TEST_F(UndoTest, UndoRedoRoundTripRestoresInRecordOrder) {
    api.values[{50, 0, 0}] = 10;
    api.values[{50, 0, 1}] = 20;
    api.MAPI_pushUndoObject(makeObject({rec(50, 0, 0, 1), rec(50, 0, 1, 2), rec(50, 0, 0, 3)}));
    EXPECT_EQ(api.MAPI_performUndoRedo(true), 0);
    EXPECT_EQ((api.values[{50, 0, 0}]), 3); // the later record wins
    EXPECT_EQ((api.values[{50, 0, 1}]), 2);
    EXPECT_EQ(api.undo().redoCount(), 1);
    // Redo must return to 10, the value before the undo, and not to 1, which the first record set
    // only in passing.
    EXPECT_EQ(api.MAPI_performUndoRedo(false), 0);
    EXPECT_EQ((api.values[{50, 0, 0}]), 10);
    EXPECT_EQ((api.values[{50, 0, 1}]), 20);
    EXPECT_EQ(api.MAPI_performUndoRedo(true), 0);
    EXPECT_EQ((api.values[{50, 0, 0}]), 3);
    EXPECT_EQ((api.values[{50, 0, 1}]), 2);
}

TEST_F(UndoTest, EmptyStoresAnswerFailureAndFlushEmptiesBoth) {
    EXPECT_EQ(api.MAPI_performUndoRedo(true), NS_MemAPIResult::kFail);
    EXPECT_EQ(api.MAPI_performUndoRedo(false), NS_MemAPIResult::kFail);
    api.MAPI_pushUndoObject(makeObject({rec(50, 0, 0, 1)}));
    api.MAPI_pushUndoObject(makeObject({rec(50, 0, 0, 2)}));
    // This undo moves one of the two objects across, so both stores hold something when the flush
    // comes.
    api.MAPI_performUndoRedo(true);
    api.MAPI_flushUndoBuffers();
    EXPECT_EQ(api.undo().undoCount(), 0);
    EXPECT_EQ(api.undo().redoCount(), 0);
    EXPECT_EQ(api.MAPI_performUndoRedo(true), NS_MemAPIResult::kFail);
}

TEST_F(UndoTest, TruncatedObjectRestoresOnlyWholeRecords) {
    QBuffer* buffer = makeObject({rec(50, 0, 0, 5), rec(50, 0, 1, 6)});
    buffer->buffer().chop(3);
    api.MAPI_pushUndoObject(buffer);
    EXPECT_EQ(api.MAPI_performUndoRedo(true), 0);
    EXPECT_EQ((api.values[{50, 0, 0}]), 5);
    // Looks the key up with count() because operator[] would insert it and hide that nothing was
    // restored.
    EXPECT_EQ(api.values.count({50, 0, 1}), 0u);
}

} // namespace
