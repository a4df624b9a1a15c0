/*
 * Writes parameters through a ToralIMemAPI and checks what each write sets off: the stored value,
 * the dirty marks per plane, the message to the console, the observer alerts, the document's dirty
 * flag and the undo stores. A subclass takes the place of the console connection and records each
 * message. The fixture builds a new interface for each test, and tests run the posted Qt events
 * before they look at results that arrive through them. Messages are expected in online state 3
 * and not in state 1. Some tests call the background task's scan directly on the test thread,
 * while one wakes the task and waits for it.
 */
#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "ParamWidget.h"
#include "QtTestApp.h"
#include "TObserverProxy.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using NS_MemAPIResult::kFail;

// The memory interface with the console seam recorded and the preferences it asks for set here.
class RecordingMemAPI : public ToralIMemAPI {
public:
    using Sent = std::tuple<int, int, int, int>;

    // Locked because the task can send from its own thread while the test reads the list. Messages
    // are kept in order of arrival, which the ordering tests depend on.
    int32_t MAPI_postParamChangeMIDImsg(short element, short param, short channel, int value) override {
        QMutexLocker lock(&mSentLock);
        mSent.emplace_back(element, param, channel, value);
        return 0;
    }
    // Reads the field on each call, so a test can switch the link between two writes.
    bool MAPI_isSelChLink(int* code) override {
        if (code)
            *code = 0;
        return selChLink;
    }
    int MAPI_getModelType(int* code) override {
        if (code)
            *code = 0;
        return modelType;
    }
    // Returns a copy made under the lock, so the caller can walk it while further messages come
    // in.
    std::vector<Sent> sent() {
        QMutexLocker lock(&mSentLock);
        return mSent;
    }

    bool selChLink = false;
    // With 0 the selected channel is renumbered on writing; with 1 it is stored as given.
    int modelType = 1;
    int initialSyncs = 0;

protected:
    // Only counts the request. Nothing is transferred, so going online adds no messages of its own
    // to the record.
    void initialSync() override { ++initialSyncs; }

private:
    QMutex mSentLock;
    std::vector<Sent> mSent;
};

class WritePathTest : public ::testing::Test {
protected:
    // The application object comes first because the interface relies on posted Qt events. If the
    // assertion fails, GoogleTest skips the test body, so tests may use the memory without
    // checking it again.
    void SetUp() override {
        testApp();
        api = std::make_unique<RecordingMemAPI>();
        ASSERT_NE(api->memory(), nullptr);
    }
    // Runs waiting events while the interface still exists, then destroys it, then runs what its
    // destruction posted, so that nothing is left over for the next test.
    void TearDown() override {
        settle();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }

    // Runs the marshalled notifications; the element is then processed on this thread.
    void settle() { QCoreApplication::sendPostedEvents(); }
    // The cast is unchecked and relies on MAPI_qself returning a ToralIMemAPIQObject.
    bool documentDirty() { return static_cast<ToralIMemAPIQObject*>(api->MAPI_qself())->DSL_documentDirty(); }
    void clearDocumentDirty() {
        static_cast<ToralIMemAPIQObject*>(api->MAPI_qself())->DSL_setDocumentDirty(false);
    }
    // The engine answers 0 for a marked cell. Any other code reads as not dirty, so an expected
    // false says something only for a valid address.
    bool dirty(int e, int p, int c, unsigned planes) {
        return api->MAPI_getIndParamDirty(e, p, c, planes, false) == 0;
    }
    // The usual write of these tests: it offers all planes for marking and asks for the console.
    // Note the order of element, parameter, channel.
    int write(int e, int p, int c, int v) {
        return api->MAPI_setIndParam(e, p, c, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    }
    // Searches all messages since the interface was created, whatever their order or number. Tests
    // that care about either compare the list itself.
    bool sentValue(int e, int p, int c, int v) {
        for (const auto& s : api->sent())
            if (s == RecordingMemAPI::Sent(e, p, c, v))
                return true;
        return false;
    }

    // Declared before the interface, so it is destroyed after it.
    CMarshallDispatcher dispatcher;
    std::unique_ptr<RecordingMemAPI> api;
};

TEST_F(WritePathTest, PostActionMarksTheSendPlaneOnlyWhileOnline) {
    // The write in state 1 is stored but leaves no send mark, although all planes were asked for.
    // Otherwise the 500 would go out later, on going online.
    api->MAPI_setOnline(1);
    EXPECT_EQ(write(elem::kInputFader, 0, 3, 500), 0);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr), 500);
    EXPECT_FALSE(dirty(elem::kInputFader, 0, 3, ToralIMemAPI::kSendPlane));
    settle();
    EXPECT_TRUE(api->sent().empty());

    api->MAPI_setOnline(3);
    EXPECT_EQ(write(elem::kInputFader, 0, 3, 600), 0);
    settle();
    EXPECT_TRUE(sentValue(elem::kInputFader, 0, 3, 600));
    // The mark is gone once the message is out; a mark left behind would send the value again.
    EXPECT_FALSE(dirty(elem::kInputFader, 0, 3, ToralIMemAPI::kSendPlane));
    // Exactly one message: the 600. The 500 written before going online is not made up for.
    EXPECT_EQ(api->sent().size(), 1u);

    // Post action 0 keeps the write in the editor.
    api->MAPI_setIndParam(elem::kInputFader, 0, 4, 7, 2047, IMemAPI::eNoPostAction);
    settle();
    EXPECT_EQ(api->sent().size(), 1u);
}

TEST_F(WritePathTest, UnchangedValueDoesNothing) {
    api->MAPI_setOnline(3);
    // Reads the current value instead of assuming one, so the write below is sure to change
    // nothing.
    const int stored = api->MAPI_getIndParam(elem::kInputFader, 0, 1, false, nullptr);
    std::vector<bool> before;
    // Doubles the plane bit on each round to look at every plane by itself. The marks are compared
    // before and after because a new cell may already carry some.
    for (unsigned plane = 1; plane <= ToralIMemAPI::kAllPlanes; plane <<= 1)
        before.push_back(dirty(elem::kInputFader, 0, 1, plane));
    clearDocumentDirty();
    EXPECT_EQ(write(elem::kInputFader, 0, 1, stored), 0);
    settle();
    EXPECT_FALSE(documentDirty());
    std::vector<bool> after;
    for (unsigned plane = 1; plane <= ToralIMemAPI::kAllPlanes; plane <<= 1)
        after.push_back(dirty(elem::kInputFader, 0, 1, plane));
    EXPECT_EQ(before, after);
    EXPECT_TRUE(api->sent().empty());
}

TEST_F(WritePathTest, DocumentDirtyExemptions) {
    struct Case {
        int element;
        int param;
        bool exempt;
    };
    // The exemption can depend on the parameter and not just the element: of the two kSetupWK370
    // rows, one is exempt and the other is not.
    const Case cases[] = {
        {elem::kInputFader, 0, false},
        {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, true},
        {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectPeakHold, true},
        {elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, true},
        {elem::kSetupWK370, param::kSetupWK370::kWK370Port, false},
        {elem::kBackupCurrentFs, 0, true},
        {elem::kCodec, 0, true},
    };
    for (const Case& c : cases) {
        clearDocumentDirty();
        // The value written must differ from the stored one, since an unchanged write leaves the
        // document clean and would pass for an exemption. A stored 1 becomes 2, anything else
        // becomes 1.
        const int before = api->MAPI_getIndParam(c.element, c.param, 0, false, nullptr);
        write(c.element, c.param, 0, before == 1 ? 2 : 1);
        EXPECT_EQ(documentDirty(), !c.exempt) << c.element << "/" << c.param;
    }
}

TEST_F(WritePathTest, SelectionParametersAreSentOnlyWithTheLink) {
    api->MAPI_setOnline(3);
    const int selCh = param::kBackupKeySelect::kKeySelectSelCh;
    write(elem::kBackupKeySelect, selCh, 0, 5);
    settle();
    // Without the link the selection is still stored; only the message is held back.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kBackupKeySelect, selCh, 0, false, nullptr), 5);
    EXPECT_FALSE(sentValue(elem::kBackupKeySelect, selCh, 0, 5));
    api->selChLink = true;
    // Uses 6 because the 5 is already stored, and writing it again would do nothing with or
    // without the link.
    write(elem::kBackupKeySelect, selCh, 0, 6);
    settle();
    EXPECT_TRUE(sentValue(elem::kBackupKeySelect, selCh, 0, 6));
}

// Model 0 swaps positions 13 apart: 35 is stored as 35 + 13 = 48, and 44 as 44 - 13 = 31. A caller
// therefore can't expect to read back the number it wrote. Model 1 keeps 35 as it is.
TEST_F(WritePathTest, SelectedChannelFoldsOnTheSmallModel) {
    api->modelType = 0;
    const int selCh = param::kBackupKeySelect::kKeySelectSelCh;
    write(elem::kBackupKeySelect, selCh, 0, 35);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kBackupKeySelect, selCh, 0, false, nullptr), 48);
    write(elem::kBackupKeySelect, selCh, 0, 44);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kBackupKeySelect, selCh, 0, false, nullptr), 31);
    api->modelType = 1;
    write(elem::kBackupKeySelect, selCh, 0, 35);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kBackupKeySelect, selCh, 0, false, nullptr), 35);
}

TEST_F(WritePathTest, InvalidAddressesChangeNothing) {
    // Element 0 is refused like one that is too large, so 0 can't be used as a first element.
    EXPECT_EQ(write(0, 0, 0, 1), kFail);
    EXPECT_EQ(write(elem::kInputFader, -1, 0, 1), kFail);
    EXPECT_EQ(write(elem::kInputFader, 0, -1, 1), kFail);
    EXPECT_EQ(write(9999, 0, 0, 1), kFail);
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(0, 0, 0, 1, 2031), kFail);
    EXPECT_EQ(api->MAPI_getIndParamDirty(0, 0, 0, 2, false), kFail);
    EXPECT_EQ(api->MAPI_getElementDirty(0, 2), kFail);
    int code = 0;
    // Calls that return a value answer 0 on failure, which may also be a real value; only the code
    // tells the two apart.
    EXPECT_EQ(api->MAPI_getIndParamDefault(elem::kInputFader, -1, 0, false, &code), 0);
    EXPECT_EQ(code, kFail);
    EXPECT_EQ(api->MAPI_getNumParams(0, &code), 0);
    EXPECT_EQ(code, kFail);
    // The flag is not cleared beforehand, so this also expects a new interface to start with a
    // clean document.
    EXPECT_FALSE(documentDirty());
}

TEST_F(WritePathTest, IncomingChangesAreNotEchoedButShown) {
    api->MAPI_setOnline(3);
    TObserverProxy* observer = nullptr;
    // Registering creates the proxy for this cell, and the lookup below then finds it by the same
    // key.
    api->MAPI_registerObserver(nullptr, IMemAPI::observerKey(elem::kInputPhase, 0, 2), nullptr);
    observer = api->MAPI_findObserver(IMemAPI::observerKey(elem::kInputPhase, 0, 2), nullptr);
    ASSERT_NE(observer, nullptr);
    // The connection names no receiver object, so the lambda runs in whichever thread emits the
    // signal. That is why the counter is atomic here and in the tests below.
    std::atomic<int> alerts{0};
    QObject::connect(observer, &TObserverProxy::trigger, [&](const quint8*, int, quint32) { ++alerts; });
    // All planes but the send plane: the display is to be refreshed, but a change that came from
    // the console must not go back to it.
    const unsigned incoming = ToralIMemAPI::kAllPlanes & ~ToralIMemAPI::kSendPlane;
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(elem::kInputPhase, 0, 2, 1, incoming), 0);
    settle();
    EXPECT_FALSE(dirty(elem::kInputPhase, 0, 2, ToralIMemAPI::kSendPlane));
    EXPECT_TRUE(api->sent().empty());
    EXPECT_GE(alerts, 1);
    // The same value again answers the engine's code and still alerts.
    const int before = alerts;
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(elem::kInputPhase, 0, 2, 1, incoming), -4);
    // No events are run in between, so the repeated value has to alert before the call returns.
    // The -4 means unchanged here, not a refused address.
    EXPECT_GT(alerts, before);
}

// Setting kEQFlat empties the undo store, so the entry pushed beforehand is gone and an undo has
// nothing to work on. This holds without going online.
TEST_F(WritePathTest, FlatteningAnEqualiserFlushesUndo) {
    auto* buffer = api->MAPI_createUndoObject();
    buffer->setData(QByteArray(10, '\1'));
    api->MAPI_pushUndoObject(buffer);
    EXPECT_EQ(api->undoStores().undoCount(), 1);
    write(elem::kMixEQ, param::kMixEQ::kEQFlat, 0, 1);
    EXPECT_EQ(api->undoStores().undoCount(), 0);
    EXPECT_EQ(api->MAPI_performUndoRedo(true), kFail);
}

TEST_F(WritePathTest, EffectPlayFlagStoresNothingButAlerts) {
    const int p = param::kBackupEffect::kEffectPlayFlag;
    api->MAPI_registerObserver(nullptr, IMemAPI::observerKey(elem::kBackupEffect, p, 0), nullptr);
    std::atomic<int> alerts{0};
    QObject::connect(api->MAPI_findObserver(IMemAPI::observerKey(elem::kBackupEffect, p, 0), nullptr),
                     &TObserverProxy::trigger, [&](const quint8*, int, quint32) { ++alerts; });
    // The write reports success and the observer hears of it once, but the cell still reads 0.
    // Code that needs the flag has to listen for the alert, as reading it back tells nothing. The
    // alert arrives without running events.
    EXPECT_EQ(write(elem::kBackupEffect, p, 0, 1), 0);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kBackupEffect, p, 0, false, nullptr), 0);
    EXPECT_EQ(alerts, 1);
}

TEST_F(WritePathTest, ReadingSpecialCases) {
    EXPECT_EQ(api->MAPI_getNumElements(nullptr), 532);
    EXPECT_EQ(api->MAPI_getNumChannels(elem::kSetupCueInput, nullptr), 56);
    EXPECT_EQ(api->MAPI_getNumChannels(elem::kInputFader, nullptr), 56);
    EXPECT_EQ(api->MAPI_maxAllChannels(nullptr), 84);
    // The same cell has two defaults, and the fourth argument picks the alternative one.
    EXPECT_EQ(api->MAPI_getIndParamDefault(elem::kMixFader, 0, 0, false, nullptr), 0);
    // Preset to a value that is neither success nor left by an earlier call, so the 0 below must
    // come from this call.
    int code = -1;
    EXPECT_EQ(api->MAPI_getIndParamDefault(elem::kMixFader, 0, 0, true, &code),
              ToralIMemAPI::kAlternativeDefault);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(
        api->MAPI_getIndParamDefault(elem::kInputToMix, param::kInputToMix::kMix16Level, 3, true, &code),
        ToralIMemAPI::kAlternativeDefault);
    // An on switch has no alternative default, unlike the level beside it. The code reports that,
    // so callers must check it before using the returned value.
    api->MAPI_getIndParamDefault(elem::kInputToMix, param::kInputToMix::kMix16On, 3, true, &code);
    EXPECT_EQ(code, kFail);
    const int knee = param::kInputDynamics1::kDynaKnee;
    const int type = param::kInputDynamics1::kDynaType;
    // The maximum of the knee depends on the type stored in the same channel, so the type has to
    // be written before the limit is read.
    api->MAPI_setIndParam(elem::kInputDynamics1, type, 0, 1, 2047, IMemAPI::eNoPostAction);
    EXPECT_EQ(api->MAPI_getIndParamMax(elem::kInputDynamics1, knee, 0, nullptr), 5);
    api->MAPI_setIndParam(elem::kInputDynamics1, type, 0, 2, 2047, IMemAPI::eNoPostAction);
    // Type 2 takes the engine's own limit, which is 5 for that type as well.
    EXPECT_EQ(api->MAPI_getIndParamMax(elem::kInputDynamics1, knee, 0, nullptr), 5);
    // Parameters count as identical within one side of the graphic equaliser, L1 to L31, but not
    // across to the other side, and not at all for the input equaliser's parameters 1 and 2.
    EXPECT_TRUE(
        api->MAPI_identicalElements(elem::kGEQ, param::kGEQ::kGEQGainL1, param::kGEQ::kGEQGainL31, nullptr));
    EXPECT_FALSE(
        api->MAPI_identicalElements(elem::kGEQ, param::kGEQ::kGEQGainL1, param::kGEQ::kGEQGainR1, nullptr));
    EXPECT_FALSE(api->MAPI_identicalElements(elem::kInputEQ, 1, 2, nullptr));
}

TEST_F(WritePathTest, GoingOnlineStartsTheInitialSynchronisationOnce) {
    api->MAPI_setOnline(3);
    // Repeating the current state must not synchronise again. Leaving for state 1 and coming back
    // does, which makes the second one.
    api->MAPI_setOnline(3);
    EXPECT_EQ(api->initialSyncs, 1);
    api->MAPI_setOnline(1);
    api->MAPI_setOnline(3);
    EXPECT_EQ(api->initialSyncs, 2);
}

TEST_F(WritePathTest, StringsTravelAsLatin1) {
    const int e = elem::kNameInputChannel;
    api->MAPI_setIndString(e, 0, 1, 0, QString::fromUtf8("a\xC3\xA9\xE2\x82\xAC"), 2047,
                           IMemAPI::ePostToConsole);
    // Four characters fit in one parameter, first character in the highest byte: a is 61, e acute
    // is E9, and the euro sign, which Latin-1 lacks, becomes a question mark, 3F. The unused
    // fourth byte is 0, and so is the whole next parameter.
    EXPECT_EQ(api->MAPI_getIndParam(e, 0, 0, false, nullptr), static_cast<int>(0x61E93F00u));
    EXPECT_EQ(api->MAPI_getIndParam(e, 1, 0, false, nullptr), 0);
    EXPECT_EQ(api->MAPI_getIndString(e, 0, 1, 0, nullptr), QString::fromUtf8("a\xC3\xA9?"));
    // A zero byte ends a word, the next word still counts.
    api->MAPI_setIndParam(e, 0, 1, static_cast<int>(0x41004200u), 2047, IMemAPI::eNoPostAction);
    // The first word holds A, 0, B, 0 and gives only A, since the B lies behind the zero. The C
    // from this word is then added, which makes AC.
    api->MAPI_setIndParam(e, 1, 1, static_cast<int>(0x43000000u), 2047, IMemAPI::eNoPostAction);
    EXPECT_EQ(api->MAPI_getIndString(e, 0, 1, 1, nullptr), QStringLiteral("AC"));
    // A range whose last parameter lies before its first yields an empty string.
    EXPECT_EQ(api->MAPI_getIndString(e, 1, 0, 1, nullptr), QString());
}

TEST_F(WritePathTest, BindingAWindowOnTheRealMemory) {
    // The window owns the widgets, so they are deleted with it at the end of the test, before the
    // interface goes.
    QWidget window;
    auto* fader = new ParamWidget(&window, "FEkInputFader/kFader");
    auto* send = new ParamWidget(&window, "FEkInputToMix/@kMix1Level");
    auto* peak = new ParamWidget(&window, "00kSetupMeterSetup/kMeterSetupPeakHold");
    // Stored before the window is bound, so the 321 shown below proves that binding fetches the
    // current value without waiting for a change.
    api->MAPI_setIndParam(elem::kInputFader, 0, 7, 321, 2047, IMemAPI::eNoPostAction);
    EXPECT_EQ(api->MAPI_assignServer(&window, 7), 0);
    EXPECT_EQ(fader->channel, 7);
    EXPECT_EQ(fader->shown, 321);
    EXPECT_EQ(send->element, elem::kInputToMix);
    EXPECT_EQ(send->channel, 7);
    // This address moves the parameter along with the channel, three parameters per step: channel
    // 7 gives an offset of 21.
    EXPECT_EQ(send->param, 3 * 7 + param::kInputToMix::kMix1Level);
    EXPECT_EQ(peak->element, elem::kSetupMeterSetup);
    // The channel passed for the window does not apply to this address, which stays at 0.
    EXPECT_EQ(peak->channel, 0);
    // A change from another path reaches the bound widget.
    api->MAPI_setIndParam(elem::kInputFader, 0, 7, 400, 2047, IMemAPI::ePostToConsole);
    settle();
    EXPECT_EQ(fader->shown, 400);
}

TEST_F(WritePathTest, QueryInterfaceAnswersTheMemoryInterface) {
    void* out = nullptr;
    // Each successful query takes a reference. The count goes from 1 to 3 here, and the two
    // releases bring it back to 1. They must balance, because the fixture's unique_ptr still owns
    // the object.
    EXPECT_EQ(api->QueryInterface(IMemAPI::kIID, &out), 0);
    EXPECT_EQ(out, static_cast<IMemAPI*>(api.get()));
    EXPECT_EQ(api->QueryInterface(IMemAPI::kIID_IUnknown, &out), 0);
    EXPECT_EQ(api->Release(), 2u);
    EXPECT_EQ(api->Release(), 1u);
    // A refused query clears the output, so the pointer from the earlier query is not left in it.
    EXPECT_EQ(api->QueryInterface(QUuid::createUuid(), &out), NS_MemAPIResult::kNoInterface);
    EXPECT_EQ(out, nullptr);
}

TEST_F(WritePathTest, TaskSendsMarkedParametersOnItsOwn) {
    api->MAPI_setOnline(3);
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    // Held while the ten cells are marked, so the task doesn't scan a half-finished set.
    api->MAPI_lock(true);
    CElement* fader = api->memory()->GetElement(elem::kInputFader);
    // Only marks are set and no value changes: the mark alone makes the task send the cell.
    for (uint32_t c = 0; c < 10; ++c)
        fader->SetIndParamDirty(c, 0, ToralIMemAPI::kSendPlane | ToralIMemAPI::kDisplayPlane);
    api->MAPI_lock(false);
    // The marks were set directly on the element, past the write path, so the task is woken by
    // hand.
    task->alert();
    // Polls for the outcome; the bound only keeps a broken task from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (api->sent().size() < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(api->sent().size(), 10u);
    for (int c = 0; c < 10; ++c) {
        EXPECT_FALSE(dirty(elem::kInputFader, 0, c, ToralIMemAPI::kSendPlane));
        EXPECT_FALSE(dirty(elem::kInputFader, 0, c, ToralIMemAPI::kDisplayPlane));
    }
}

TEST_F(WritePathTest, WritesWhileSuspendedNotifyOnTheGuiThread) {
    const quint32 key = IMemAPI::observerKey(elem::kInputFader, 0, 9);
    api->MAPI_registerObserver(nullptr, key, nullptr);
    std::atomic<int> alerts{0};
    QObject::connect(api->MAPI_findObserver(key, nullptr), &TObserverProxy::trigger,
                     [&](const quint8*, int, quint32) { ++alerts; });
    api->MAPI_suspendNotifications(true);
    write(elem::kInputFader, 0, 9, 100);
    // Checked before any events run: the write itself must not alert while notifications are
    // suspended.
    EXPECT_EQ(alerts.load(), 0);
    api->MAPI_suspendNotifications(false);
    settle();
    EXPECT_GE(alerts.load(), 1);
}

// A change to show that the task scans while notifications are suspended elsewhere (a name being
// written, a window closing) reaches its observer once they resume, instead of being lost.
TEST_F(WritePathTest, AChangeScannedWhileSuspendedReachesItsObserverAfterwards) {
    const quint32 key = IMemAPI::observerKey(elem::kInputFader, 0, 7);
    api->MAPI_registerObserver(nullptr, key, nullptr);
    std::atomic<int> alerts{0};
    QObject::connect(api->MAPI_findObserver(key, nullptr), &TObserverProxy::trigger,
                     [&](const quint8*, int, quint32) { ++alerts; });
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    api->MAPI_suspendNotifications(true);
    api->MAPI_lock(true);
    api->memory()->GetElement(elem::kInputFader)->SetIndParamDirty(7, 0, ToralIMemAPI::kDisplayPlane);
    api->MAPI_lock(false);
    // Scans on the test thread, so the result doesn't depend on when the task would have run.
    task->processSingleElement(elem::kInputFader);
    settle();
    EXPECT_EQ(alerts.load(), 0);
    // The mark must survive the suspended scan. It is the only record that the observer still has
    // to be told, and the second scan finds the cell by it.
    EXPECT_TRUE(dirty(elem::kInputFader, 0, 7, ToralIMemAPI::kDisplayPlane));
    api->MAPI_suspendNotifications(false);
    task->processSingleElement(elem::kInputFader);
    settle();
    EXPECT_EQ(alerts.load(), 1);
}

// A burst of single writes, as a synchronisation brings: every change reaches the console once, in
// the order it was made, and every observer of a changed cell hears of it.
TEST_F(WritePathTest, ABurstOfWritesReachesTheConsoleCompleteAndInOrder) {
    api->MAPI_setOnline(3);
    ASSERT_NE(api->MAPI_memApiTaskObject(nullptr), nullptr);
    const int params = api->MAPI_getNumParams(elem::kInputDCA, nullptr);
    const int channels = api->MAPI_getNumChannels(elem::kInputDCA, nullptr);
    ASSERT_GT(params, 1);
    ASSERT_GT(channels, 1);
    // Atomics can't be moved, so the vector gets its full size at once and never grows. A cell's
    // slot is p * channels + c, the same formula the lambda uses.
    std::vector<std::atomic<int>> alerts(static_cast<size_t>(params * channels));
    for (int p = 0; p < params; ++p)
        for (int c = 0; c < channels; ++c) {
            const quint32 key = IMemAPI::observerKey(elem::kInputDCA, p, c);
            api->MAPI_registerObserver(nullptr, key, nullptr);
            QObject::connect(api->MAPI_findObserver(key, nullptr), &TObserverProxy::trigger,
                             [&alerts, p, c, channels](const quint8*, int, quint32) {
                                 ++alerts[static_cast<size_t>(p * channels + c)];
                             });
        }
    const size_t firstSent = api->sent().size();
    // Cells visited out of order, later ones before earlier ones and some several times.
    std::vector<RecordingMemAPI::Sent> expected;
    std::vector<int> touched(static_cast<size_t>(params * channels), 0);
    for (int i = 0; i < 3000; ++i) {
        // Jumps about the cells: rounds 0, 1 and 2 give 0, 37 and 74, and round 7 gives 259 + 1 =
        // 260, each taken modulo the number of cells. The i / 7 part shifts the pattern as it
        // goes.
        const int cell = (i * 37 + i / 7) % (params * channels);
        const int p = cell / channels;
        const int c = cell % channels;
        // Switches between 0 and 1, so each write is a real change. An equal value would be
        // dropped and the expected list would no longer match.
        const int value = api->MAPI_getIndParam(elem::kInputDCA, p, c, false, nullptr) ? 0 : 1;
        ASSERT_EQ(write(elem::kInputDCA, p, c, value), 0);
        expected.emplace_back(elem::kInputDCA, p, c, value);
        ++touched[static_cast<size_t>(cell)];
    }
    settle();
    const std::vector<RecordingMemAPI::Sent> sent = api->sent();
    // Must hold before the iterator below is moved forward by firstSent.
    ASSERT_GE(sent.size(), firstSent);
    EXPECT_EQ(std::vector<RecordingMemAPI::Sent>(sent.begin() + static_cast<long>(firstSent), sent.end()),
              expected);
    for (size_t cell = 0; cell < touched.size(); ++cell) {
        if (touched[cell]) {
            // At least one alert per write, as a cell may be announced more than once. Cells never
            // written are not checked for alerts.
            EXPECT_GE(alerts[cell].load(), touched[cell]) << cell;
        }
        EXPECT_FALSE(dirty(elem::kInputDCA, static_cast<int>(cell) / channels,
                           static_cast<int>(cell) % channels,
                           ToralIMemAPI::kSendPlane | ToralIMemAPI::kDisplayPlane));
    }
}

// Cells marked together are sent parameter by parameter and channels ascending, whatever the order
// they were marked in, and none is sent twice or left marked.
TEST_F(WritePathTest, MarkedCellsAreSentParameterByParameter) {
    api->MAPI_setOnline(3);
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    const int params = api->MAPI_getNumParams(elem::kInputDCA, nullptr);
    const int channels = api->MAPI_getNumChannels(elem::kInputDCA, nullptr);
    // Pairs of parameter and channel, shuffled on purpose and including the last of each.
    const std::vector<std::pair<int, int>> marked = {
        {params - 1, channels - 1}, {0, channels - 1}, {params - 1, 0}, {1, 2}, {0, 0}, {1, 1}, {0, 9}};
    std::vector<std::pair<int, int>> order = marked;
    // Pairs sort by parameter first and then by channel, so {0, 9} comes before {1, 1}. This is
    // the order expected on the console.
    std::sort(order.begin(), order.end());
    const size_t firstSent = api->sent().size();
    // Held from the first mark to the end of the scan, so the task's own thread can't send some of
    // the cells early and upset the order.
    api->MAPI_lock(true);
    CElement* dca = api->memory()->GetElement(elem::kInputDCA);
    // Odd parameters are marked for sending only, even ones for display as well, so the order is
    // checked across both kinds of marks.
    for (const auto& cell : marked)
        dca->SetIndParamDirty(static_cast<uint32_t>(cell.second), static_cast<uint32_t>(cell.first),
                              cell.first % 2 ? ToralIMemAPI::kSendPlane
                                             : ToralIMemAPI::kSendPlane | ToralIMemAPI::kDisplayPlane);
    task->processSingleElement(elem::kInputDCA);
    api->MAPI_lock(false);
    const std::vector<RecordingMemAPI::Sent> sent = api->sent();
    // Seven cells, seven messages: a cell sent twice or left out stops the test here, before the
    // list is indexed.
    ASSERT_EQ(sent.size(), firstSent + order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(std::get<1>(sent[firstSent + i]), order[i].first) << i;
        EXPECT_EQ(std::get<2>(sent[firstSent + i]), order[i].second) << i;
        EXPECT_FALSE(dirty(elem::kInputDCA, order[i].first, order[i].second,
                           ToralIMemAPI::kSendPlane | ToralIMemAPI::kDisplayPlane));
    }
}

TEST_F(WritePathTest, IgnoredIntermediateChangesAlertNobody) {
    const quint32 key = IMemAPI::observerKey(elem::kInputFader, 0, 8);
    api->MAPI_registerObserver(nullptr, key, nullptr);
    std::atomic<int> alerts{0};
    QObject::connect(api->MAPI_findObserver(key, nullptr), &TObserverProxy::trigger,
                     [&](const quint8*, int, quint32) { ++alerts; });
    // Only the alerts are dropped. The value itself is stored, as the read at the end shows.
    api->MAPI_setIgnoreIntermediateChanges(true);
    write(elem::kInputFader, 0, 8, 100);
    settle();
    EXPECT_EQ(alerts.load(), 0);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 8, false, nullptr), 100);
}

TEST_F(WritePathTest, TwoForcedRefreshesGiveOneForTheFirstWidget) {
    QWidget first;
    QWidget second;
    auto* a = new ParamWidget(&first, "FEkInputFader/kFader");
    auto* b = new ParamWidget(&second, "FEkInputFader/kFader");
    api->MAPI_assignServer(&first, 0);
    api->MAPI_assignServer(&second, 0);
    // Taken after binding, which may refresh a widget by itself, so only the forced refreshes are
    // counted.
    const int ra = a->refreshes;
    const int rb = b->refreshes;
    // Both requests come before any events run. The second finds one already waiting and adds
    // nothing, so only the first window is refreshed.
    api->MAPI_forceRecursiveUpdate(&first);
    api->MAPI_forceRecursiveUpdate(&second);
    settle();
    EXPECT_EQ(a->refreshes, ra + 1);
    EXPECT_EQ(b->refreshes, rb);
    // Once run, the next request posts again; a widget gone meanwhile is skipped.
    auto* gone = new QWidget;
    api->MAPI_forceRecursiveUpdate(gone);
    // Deleted while its refresh is still waiting, so the pending request has to notice that its
    // widget no longer exists.
    delete gone;
    settle();
    api->MAPI_forceRecursiveUpdate(&second);
    settle();
    EXPECT_EQ(b->refreshes, rb + 1);
}

// Leaves three kinds of work open: a write made normally, a write made while suspended, and a
// refresh without a widget. Events run only after the interface is destroyed, and the test passes
// if none of them reaches the dead object.
TEST_F(WritePathTest, DestroyedWithMarshalledCallsPending) {
    auto doomed = std::make_unique<RecordingMemAPI>();
    doomed->MAPI_setIndParam(elem::kInputFader, 0, 2, 10, 2047, IMemAPI::ePostToConsole);
    doomed->MAPI_suspendNotifications(true);
    doomed->MAPI_setIndParam(elem::kInputFader, 0, 2, 11, 2047, IMemAPI::ePostToConsole);
    doomed->MAPI_forceRecursiveUpdate(nullptr);
    doomed.reset();
    settle();
    SUCCEED();
}

TEST_F(WritePathTest, UndoRestoresThroughTheWritePath) {
    api->MAPI_setOnline(3);
    ParamWidget widget;
    // Set by hand because this widget has no window that is bound with MAPI_assignServer.
    widget.mMemAPI = api.get();
    widget.setMemAPIaddress(elem::kInputFader, 0, 12);
    write(elem::kInputFader, 0, 12, 100);
    // Saves the 100 that is stored now, so it has to come before the write of 200.
    api->MAPI_save4undo(&widget);
    write(elem::kInputFader, 0, 12, 200);
    settle();
    // Cleared after the earlier writes have settled, so the dirty flag found below comes from the
    // undo alone.
    clearDocumentDirty();
    EXPECT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 12, false, nullptr), 100);
    EXPECT_TRUE(documentDirty());
    EXPECT_TRUE(sentValue(elem::kInputFader, 0, 12, 100));
    EXPECT_EQ(api->MAPI_performUndoRedo(false), 0);
    EXPECT_EQ(api->MAPI_getIndParam(elem::kInputFader, 0, 12, false, nullptr), 200);
    // The single saved step has already been redone, so nothing is left to redo.
    EXPECT_EQ(api->MAPI_performUndoRedo(false), kFail);
}

} // namespace
