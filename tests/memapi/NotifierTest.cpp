/*
 * Drives the objects that tie Qt receivers to mixer parameters, using a fake API that records
 * values and counts writes. A value set on a notifier is written to the API and emitted to the
 * slot, and a change made directly through the API comes back to the slot at once. Name observers
 * split a name into 32-bit words on consecutive channels and reload through posted events, so name
 * tests must run sendPostedEvents before they look at the widget. All of it relies on the name
 * lookup reference and the application object set up by the fixture.
 */
#include "CMarshallDispatcher.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "FakeMemAPI.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "QtTestApp.h"
#include "TNameObserver.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Records what arrives and, for the two-argument slot, who sent it. Q_OBJECT in a .cpp file needs
// the moc output included at the end of that file.
class Receiver : public QObject {
    Q_OBJECT
public:
    std::vector<int> values;
    std::vector<CSimpleNotifier*> senders;
public slots:
    void onValue(int v) { values.push_back(v); }
    void onValueObj(int v, CSimpleNotifier* n) {
        values.push_back(v);
        senders.push_back(n);
    }
};

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Widgets need an application object before they are constructed, so this comes first.
        testApp();
        NS_LookupUtility::AddRef();
    }
    void TearDown() override {
        // Delivers what is still queued while the API, the dispatcher and the name lookup all
        // exist.
        QCoreApplication::sendPostedEvents();
        NS_LookupUtility::Release();
    }

    // Members are destroyed in reverse order, so the dispatcher outlives the API.
    CMarshallDispatcher dispatcher;
    FakeMemAPI api;
};

// Binding emits the current value once, even when it is 0, so a receiver starts in step with the
// parameter.
TEST_F(NotifierTest, FirstRefreshEmitsEvenForZero) {
    Receiver receiver;
    CSimpleNotifier* n =
        CSimpleNotifier::Create(api, &receiver, "00kInputFader/kFader", 0, SLOT(onValue(int)));
    ASSERT_NE(n, nullptr);
    // The receiver is the parent and deletes the notifier, which is why the tests don't.
    EXPECT_EQ(n->parent(), &receiver);
    EXPECT_EQ(receiver.values, std::vector<int>{0});
    // The same value again emits nothing; with always update it does.
    n->setValue(0);
    EXPECT_EQ(receiver.values.size(), 1u);
    n->setAlwaysUpdate(true);
    n->setValue(0);
    EXPECT_EQ(receiver.values.size(), 2u);
}

TEST_F(NotifierTest, SetValueWritesAndTheAlertEmitsNothingMore) {
    Receiver receiver;
    CSimpleNotifier* n =
        CSimpleNotifier::Create(api, &receiver, "00kInputFader/kFader", 0, SLOT(onValue(int)));
    // Drops the value emitted while binding, so that only later changes are compared.
    receiver.values.clear();
    n->setValue(5);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((api.values[{elem::kInputFader, 0, 0}]), 5);
    // One 5, not two: the alert caused by the notifier's own write carries a value it already has.
    EXPECT_EQ(receiver.values, std::vector<int>{5});
    api.MAPI_setIndParam(elem::kInputFader, 0, 0, 6, 2047, IMemAPI::ePostToConsole);
    EXPECT_EQ(receiver.values, (std::vector<int>{5, 6}));
    EXPECT_EQ(n->getValue(), 6);
}

// The slot's signature decides which signal is connected; a slot that also takes a notifier
// receives the sender itself.
TEST_F(NotifierTest, SlotWithNotifierSignatureGetsTheObjectSignal) {
    Receiver receiver;
    CSimpleNotifier* n = CSimpleNotifier::Create(api, &receiver, "00kInputFader/kFader", 0,
                                                 SLOT(onValueObj(int, CSimpleNotifier*)));
    ASSERT_EQ(receiver.senders.size(), 1u);
    EXPECT_EQ(receiver.senders[0], n);
}

TEST_F(NotifierTest, WithoutReceiverTheNotifierIsReturnedUnbound) {
    CSimpleNotifier* n = CSimpleNotifier::Create(api, nullptr, "00kInputFader/kFader", 0, SLOT(onValue(int)));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->mMemAPI, nullptr);
    // Without a receiver there is no parent to delete the notifier.
    delete n;
}

// In passive mode a value set on the proxy still reaches the slot but is not written to the API,
// and a change in the API no longer reaches the slot.
TEST_F(NotifierTest, PassiveRangeProxyNeitherFollowsNorWrites) {
    Receiver receiver;
    auto* proxy = new CValueRangeProxy(&receiver);
    CSimpleNotifier::Create(api, &receiver, "00kInputFader/kFader", 0, SLOT(onValue(int)), proxy);
    proxy->disableActiveMode();
    receiver.values.clear();
    const int writes = api.writes;
    proxy->setValue(3);
    EXPECT_EQ(api.writes, writes);
    EXPECT_EQ(receiver.values, std::vector<int>{3});
    api.MAPI_setIndParam(elem::kInputFader, 0, 0, 9, 2047, IMemAPI::ePostToConsole);
    EXPECT_EQ(receiver.values, std::vector<int>{3});
}

// The upper bound of setRange is exclusive: 0 to 4 allows 0, 1, 2 and 3. A step past either end
// stays put unless looping is on, when 3 goes to 0 and 0 goes back to 3.
TEST_F(NotifierTest, RangeSteppingLoopsOnlyWhenAsked) {
    Receiver receiver;
    auto* proxy = new CValueRangeProxy(&receiver);
    CSimpleNotifier::Create(api, &receiver, "00kInputFader/kFader", 0, SLOT(onValue(int)), proxy);
    proxy->setRange(0, 4);
    proxy->setValue(3);
    proxy->incValue();
    EXPECT_EQ(proxy->getValue(), 3);
    proxy->setLoop(true);
    proxy->incValue();
    EXPECT_EQ(proxy->getValue(), 0);
    proxy->decValue();
    EXPECT_EQ(proxy->getValue(), 3);
}

TEST_F(NotifierTest, RangeWithoutSetRangeComesFromChannelZero) {
    api.ranges[{elem::kInputFader, 0}] = {2, 11};
    Receiver receiver;
    auto* proxy = new CValueRangeProxy(&receiver);
    CSimpleNotifier::Create(api, &receiver, "05kInputFader/kFader", 5, SLOT(onValue(int)), proxy);
    EXPECT_EQ(proxy->minimum(), 2);
    EXPECT_EQ(proxy->maximum(), 11);
    // Clipping affects only what is emitted: the proxy keeps the stored 0 while the slot gets the
    // minimum, 2.
    EXPECT_EQ(proxy->getValue(), 0);
    EXPECT_EQ(receiver.values, std::vector<int>{2}); // clipped into the range
}

class NameTest : public NotifierTest {
protected:
    // The observer has to exist before the server is assigned to the widget. Running the posted
    // events afterwards finishes the initial load, so a test starts with no reload pending.
    TNameObserver* bindName(QLineEdit& edit, bool longName, int words, bool fill) {
        TNameObserver* observer =
            TNameObserver::CreateAndConnect(&edit, "00kNameInputChannel/kNameShort1", longName, words, fill);
        api.MAPI_assignServer(&edit, 0);
        QCoreApplication::sendPostedEvents();
        return observer;
    }
    // Packs four characters with the first in the highest byte, so "AB  " becomes 0x41422020.
    // Going through quint8 first stops characters from 0x80 up from sign-extending over the other
    // bytes. The argument must supply four readable bytes.
    static qint32 word(const char* four) {
        return static_cast<qint32>((quint32(quint8(four[0])) << 24) | (quint32(quint8(four[1])) << 16) |
                                   (quint32(quint8(four[2])) << 8) | quint32(quint8(four[3])));
    }
};

// Four words hold 16 characters, and a shorter name overwrites all of them: "AB" turns word 3 into
// four spaces. With zero padding, reading stops at the first zero byte, so "CD" comes back without
// a tail.
TEST_F(NameTest, LongNameIsPaddedWithSpacesOrZeros) {
    QLineEdit edit;
    TNameObserver* observer = bindName(edit, true, 4, true);
    EXPECT_EQ(observer->words(), 4);
    observer->setLongName("AB");
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 0, 0}]), word("AB  "));
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 3, 0}]), word("    "));
    observer->fillSpace(false);
    observer->setLongName("CD");
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 0, 0}]), word("CD\0\0"));
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 1, 0}]), 0);
    observer->reloadValues();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(observer->getName(), QStringLiteral("CD"));
    EXPECT_EQ(edit.text(), QStringLiteral("CD"));
}

TEST_F(NameTest, ShortNameOnALongObserverDoesNothing) {
    QLineEdit edit;
    TNameObserver* observer = bindName(edit, true, 4, true);
    const int writes = api.writes;
    observer->setShortName("XY");
    EXPECT_EQ(api.writes, writes);
}

TEST_F(NameTest, NamesTravelAsLatin1) {
    QLineEdit edit;
    TNameObserver* observer = bindName(edit, false, 1, true);
    // The first character fits Latin-1 as byte E9, the second does not and becomes a question
    // mark, and a space fills the fourth byte. The literal is split because a following "a" would
    // be read as part of the hex escape.
    observer->setShortName(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"
                                             "a"));
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 0, 0}]), word("\xE9?a "));
    api.MAPI_setIndParam(elem::kNameInputChannel, 0, 0,
                         word("\xFC"
                              "b\0c"),
                         2047, IMemAPI::ePostToConsole);
    QCoreApplication::sendPostedEvents();
    // The "c" after the zero byte is not part of the name.
    EXPECT_EQ(observer->getName(), QString::fromUtf8("\xC3\xBC"
                                                     "b"));
}

// A rename is one undo step: undo brings every word of the old name back and shows it, redo the
// new one; a name that does not change leaves no step.
TEST_F(NameTest, ARenameIsOneUndoStep) {
    QLineEdit edit;
    TNameObserver* observer = bindName(edit, true, 2, true);
    observer->setLongName("Kick In");
    QCoreApplication::sendPostedEvents();
    // Forgets the steps made so far, so the count below covers only the renames to "Snare".
    api.MAPI_flushUndoBuffers();
    observer->setLongName("Snare");
    observer->setLongName("Snare");
    EXPECT_EQ(api.undo().undoCount(), 1);
    ASSERT_EQ(api.MAPI_performUndoRedo(true), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 0, 0}]), word("Kick"));
    // Two words hold 8 characters, so "Kick In" is stored with one trailing space, and the widget
    // shows that padding too.
    EXPECT_EQ((api.values[{elem::kNameInputChannel, 1, 0}]), word(" In "));
    EXPECT_EQ(edit.text(), QStringLiteral("Kick In "));
    ASSERT_EQ(api.MAPI_performUndoRedo(false), 0);
    // Undo and redo change the stored words at once, but the widget follows only when the posted
    // reload runs.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit.text(), QStringLiteral("Snare   "));
    // With undo switched off a rename leaves no step.
    api.MAPI_flushUndoBuffers();
    observer->setUndoEnable(false);
    observer->setLongName("Tom");
    EXPECT_EQ(api.undo().undoCount(), 0);
}

// Four words written from another thread must lead to one reload on this one, not one per word.
TEST_F(NameTest, BurstOfChangesGivesOneReloadAndOnePairOfSignals) {
    QLineEdit edit;
    TNameObserver* observer = bindName(edit, true, 4, true);
    int longSignals = 0;
    QObject::connect(observer, QOverload<const QString&>::of(&TNameObserver::nameChange),
                     [&](const QString&) { ++longSignals; });
    std::thread other([&] {
        for (int i = 0; i < 4; ++i)
            api.MAPI_setIndParam(elem::kNameInputChannel, static_cast<short>(i), 0, word("WXYZ"), 2047,
                                 IMemAPI::ePostToConsole);
    });
    // Joining first ensures that all four words are stored before any reload runs here.
    other.join();
    QCoreApplication::sendPostedEvents();
    // The second pass would deliver a reload still waiting in the queue, and the signal count
    // would then exceed 1.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(longSignals, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("WXYZWXYZWXYZWXYZ"));
}

} // namespace

#include "NotifierTest.moc"
