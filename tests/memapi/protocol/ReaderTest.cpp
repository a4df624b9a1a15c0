// The reader: every incoming message is checked whole before anything is read or written; a
// parameter change from the console is stored with its real channel, observed and not echoed.
#include "AssociatedMemAPITest.h"
#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "ConsoleVersionInfo.h"
#include "MemIds.h"
#include "MemoryGlobal.h"
#include "NS_SyncUtil.h"
#include "PreferenceIds.h"
#include "ProtocolMessages.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "TObserverProxy.h"
#include "TResponseHandler.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using namespace prototest;
using NS_SyncUtil::buildParamChange;
using ProtocolMessages::change;

namespace {

// Feeds raw console messages to the API and judges each one by what it leaves behind: the stored
// value, the observer's count, the calls the waiting handler received and the bytes on the port.
// Two small recorders take the places of an observer and of a waiting handler, while the fixture
// builds messages and finds elements with a wanted channel count. Where a test expects silence,
// the port is cleared first and posted events are delivered before the check, so that an echo
// still in the queue would be seen.
class CountingObserver : public TObserverProxy {
public:
    void activate(const unsigned char* data) override {
        ++count;
        last = data;
    }
    std::atomic<int> count{0};
    const unsigned char* last = nullptr;
};

// Records what the reader offers to the waiting handler.
class RecordingHandler : public TResponseHandler {
public:
    // Constructing the object is enough to make it the waiting handler; no question is sent. It
    // records only messages fed after this point.
    explicit RecordingHandler(ToralIMemAPI* api) : TResponseHandler(api) {
        api->MAPI_setIncomingMidiMsgParamChangeHandle(this);
    }
    // Both overloads only record and end nothing, so one handler can watch a whole series of
    // messages. The bytes are copied because the reader's buffer need not outlive the call.
    void match(const std::uint8_t* bytes, int length) override {
        named.emplace_back(QByteArray(reinterpret_cast<const char*>(bytes), length));
    }
    void match(int element, int param, int channel) override { params.emplace_back(element, param, channel); }
    std::vector<QByteArray> named;
    std::vector<std::tuple<int, int, int>> params;
};

class ReaderTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    int value(int e, int p, int c) { return api->MAPI_getIndParam(e, p, c, false, nullptr); }
    // Builds the message that sets all channels of a parameter at once. It takes an ordinary
    // 18-byte change with 126 in the channel field, cuts the last six bytes (five of value and the
    // closing F7) and appends five bytes per value. Eight values give 12 + 40 + 1 = 53 bytes.
    static QByteArray wholeElement(int e, int p, const std::vector<std::int32_t>& values) {
        QByteArray m = change(e, p, 126, 0);
        m.chop(6);
        for (std::int32_t v : values) {
            // Data bytes carry seven bits each, so a 32-bit value needs five of them.
            std::uint8_t five[5];
            NS_SyncUtil::write32(v, five);
            m.append(reinterpret_cast<char*>(five), 5);
        }
        m.append('\xF7');
        return m;
    }
    // Returns the first element whose channel count satisfies the predicate and which has
    // parameters, or -1. The search starts at 1 because element 0 is not a valid address; callers
    // must check the result before using it.
    int elementWithChannels(bool (*wanted)(int)) {
        for (int e = 1; e < api->MAPI_getNumElements(nullptr); ++e)
            if (CElement* element = api->memory()->GetElement(static_cast<uint32_t>(e)))
                if (wanted(static_cast<int>(element->GetNumChannels())) && element->GetNumParams() > 0 &&
                    e != elem::kSetupCueInput)
                    return e;
        return -1;
    }
};

TEST_F(ReaderTest, ConsoleChangeIsStoredWithItsChannelObservedAndNotEchoed) {
    auto* observer = new CountingObserver;
    api->MAPI_registerObserver(nullptr, IMemAPI::observerKey(elem::kInputFader, 0, 3), observer);
    // Drops what went out earlier, so the empty check at the end speaks of this change alone.
    port.clear();
    feed(change(elem::kInputFader, 0, 3, 700));
    EXPECT_EQ(value(elem::kInputFader, 0, 3), 700);
    EXPECT_EQ(value(elem::kInputFader, 0, 4), value(elem::kInputFader, 0, 5)); // no neighbour touched
    // At least one call is required, not exactly one: the test leaves room for repeated
    // notification.
    EXPECT_GE(observer->count.load(), 1);
    // The stored change is marked on the send plane even though nothing goes back to the console.
    EXPECT_NE(api->MAPI_getIndParamDirty(elem::kInputFader, 0, 3, ToralIMemAPI::kSendPlane, false), 0);
    // An echo posted as an event would reach the port only now; without this line the next check
    // could pass too early.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(port.sent().isEmpty());
}

TEST_F(ReaderTest, TheDeviceNumberComesFromThePreferences) {
    // 3 is used as it stands and gives the header byte 0x13; 9 lies above 7, so device 0 is used
    // and the byte is 0x10.
    for (int stored : {3, 9}) {
        prefs.setProperty(NS_Prefs::kDeviceNumber, stored);
        // Associates again after the preference has changed, so that the new number is in force
        // for the messages below.
        api->MAPI_associate(&port, &prefs, 0, nullptr);
        const std::uint8_t device = stored > 7 ? 0 : static_cast<std::uint8_t>(stored);
        port.clear();
        // Sent for another channel: a change of the address just sent would cross it on the link.
        api->MAPI_postParamChangeMIDImsg(elem::kInputFader, 0, 2, 5);
        ASSERT_EQ(port.sent().size(), 1);
        EXPECT_EQ(static_cast<std::uint8_t>(port.sent()[0][2]), 0x10 | device);
        // Picks a number that differs from the device in use: 0 when that is 3, and 1 when it is
        // 0.
        const std::uint8_t other = device == 0 ? 1 : 0;
        feed(change(elem::kInputFader, 0, 1, 77, other));
        EXPECT_NE(value(elem::kInputFader, 0, 1), 77);
        // The value differs in each round, 81 and then 78, so one left over from the first round
        // cannot satisfy the second.
        feed(change(elem::kInputFader, 0, 1, 78 + device, device));
        EXPECT_EQ(value(elem::kInputFader, 0, 1), 78 + device);
    }
}

TEST_F(ReaderTest, ChangeWithoutTheF0ByteIsReadTheSame) {
    const QByteArray m = change(elem::kInputFader, 0, 2, 333);
    // The pointer and the length both move by one; the third argument tells the reader that the
    // leading F0 is absent.
    api->MAPI_readMIDI(m.constData() + 1, m.size() - 1, true, false);
    EXPECT_EQ(value(elem::kInputFader, 0, 2), 333);
    // The skip flag makes the call do nothing.
    const QByteArray other = change(elem::kInputFader, 0, 2, 444);
    // The message is complete and would store 444 if it were read, so the unchanged 333 comes from
    // the flag alone.
    api->MAPI_readMIDI(other.constData(), other.size(), false, true);
    EXPECT_EQ(value(elem::kInputFader, 0, 2), 333);
}

// Each case is a message that must be dropped whole: nothing written, no handler told.
TEST_F(ReaderTest, MalformedMessagesAreIgnoredWhole) {
    const int e = elem::kInputFader;
    // Indices start at 0, so the channel count and the parameter count below are also the first
    // invalid indices, and the cases use them as such.
    const int channels = static_cast<int>(api->memory()->GetElement(e)->GetNumChannels());
    const int params = api->MAPI_getNumParams(e, nullptr);
    // The valid message from which several cases are derived. It is fed unchanged at the end,
    // which shows that those cases fail by their one alteration.
    const QByteArray good = change(e, 0, 3, 700);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray topBit = good;
    topBit[9] = static_cast<char>(0x83);
    QByteArray foreign = good;
    foreign[1] = 0x43;
    QByteArray otherModel = good;
    otherModel[4] = 0x28;
    // The length cases sit right beside the valid 18 bytes: 16 plus F7 makes 17, 17 plus two makes
    // 19, and 17 alone lacks the closing F7.
    const std::vector<Case> cases = {
        {"truncated", good.left(16) + QByteArray("\xF7", 1)},
        {"oversize", good.left(17) + QByteArray("\x01\xF7", 2)},
        {"unterminated", good.left(17)},
        {"data byte with top bit", topBit},
        {"foreign manufacturer", foreign},
        {"other model", otherModel},
        {"other device", change(e, 0, 3, 700, 3)},
        {"request kind",
         [&] {
             QByteArray m = good;
             // The high half of this byte is the message kind and the low half the device number;
             // 0x30 keeps device 0, so only the kind is wrong.
             m[2] = 0x30;
             return m;
         }()},
        {"element beyond the count", change(0x3FFF, 0, 3, 700)},
        {"element 0", change(0, 0, 3, 700)},
        {"parameter beyond the count", change(e, params, 3, 700)},
        {"channel beyond the count", change(e, 0, channels, 700)},
        {"whole element short of values", wholeElement(e, 0, std::vector<std::int32_t>(channels - 1, 700))},
        {"whole element with a value too many",
         wholeElement(e, 0, std::vector<std::int32_t>(channels + 1, 700))},
        {"header only", prototest::hex("F0 7D 10 5A F7")},
        {"empty", QByteArray()},
        {"lone F0", prototest::hex("F0")},
    };
    // Registered before the loop, so a case that got as far as the handler would leave an entry
    // behind.
    RecordingHandler handler(api.get());
    const int before = value(e, 0, 3);
    for (const Case& c : cases) {
        feed(c.bytes);
        EXPECT_EQ(value(e, 0, 3), before) << c.what;
    }
    EXPECT_TRUE(handler.params.empty());
    EXPECT_TRUE(handler.named.empty());
    // The reader must still work after all the rejected input, and the handler then holds exactly
    // one entry, from this message.
    feed(good);
    EXPECT_EQ(value(e, 0, 3), 700);
    ASSERT_EQ(handler.params.size(), 1u);
}

TEST_F(ReaderTest, WholeElementChangeWritesEveryChannelOfASmallElement) {
    const int e = elementWithChannels([](int n) { return n == 8; });
    ASSERT_GT(e, 0);
    int param = 0;
    // A parameter whose range takes the small numbers written here.
    while (param < api->MAPI_getNumParams(e, nullptr) && api->MAPI_getIndParamMax(e, param, 0, nullptr) < 8)
        ++param;
    // The search above may run off the end of the parameters; this stops the test before an
    // invalid index is used.
    ASSERT_LT(param, api->MAPI_getNumParams(e, nullptr));
    const int low = api->MAPI_getIndParamMin(e, param, 0, nullptr);
    // Values alternate between low + 2 and low + 1, so neighbouring channels differ and a value
    // written one channel off would show.
    std::vector<std::int32_t> values;
    for (int c = 0; c < 8; ++c)
        values.push_back(low + (c % 2 ? 1 : 2));
    feed(wholeElement(e, param, values));
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(value(e, param, c), values[c]) << c;
}

TEST_F(ReaderTest, ChannelOneHundredTwentySixOfALargeElementIsThatChannel) {
    // Channel 126 exists only from 127 channels upward. In such an element the number is an
    // ordinary channel and not the mark for the whole element.
    const int e = elementWithChannels([](int n) { return n > 126; });
    ASSERT_GT(e, 0);
    // The neighbour serves as witness: it would change too if 126 were taken to mean every
    // channel.
    const int before = value(e, 0, 125);
    const int max = api->MAPI_getIndParamMax(e, 0, 126, nullptr);
    const int min = api->MAPI_getIndParamMin(e, 0, 126, nullptr);
    // Takes the end of the range that the channel does not hold now, so that the message brings a
    // real change.
    const int wanted = value(e, 0, 126) == max ? min : max;
    feed(change(e, 0, 126, wanted));
    EXPECT_EQ(value(e, 0, 126), wanted);
    EXPECT_EQ(value(e, 0, 125), before);
}

TEST_F(ReaderTest, SelectionChangesNeedTheLinkButStillReachTheHandler) {
    using namespace param::kBackupKeySelect;
    RecordingHandler handler(api.get());
    const int before = value(elem::kBackupKeySelect, kKeySelectSelCh, 0);
    // Chooses a channel other than the stored one; otherwise a refused change and an accepted one
    // would look alike.
    const int wanted = before == 5 ? 6 : 5;
    feed(change(elem::kBackupKeySelect, kKeySelectSelCh, 0, wanted));
    // With the link preference not yet set, the value stays as it was, but the handler below is
    // still told of the message.
    EXPECT_EQ(value(elem::kBackupKeySelect, kKeySelectSelCh, 0), before);
    ASSERT_EQ(handler.params.size(), 1u);
    EXPECT_EQ(handler.params[0], std::make_tuple(static_cast<int>(elem::kBackupKeySelect),
                                                 static_cast<int>(kKeySelectSelCh), 0));

    // There is no new association after this: the reader follows the preference from the next
    // message on.
    prefs.setProperty(NS_Prefs::kChannelSelectLink, 1);
    feed(change(elem::kBackupKeySelect, kKeySelectSelCh, 0, wanted));
    EXPECT_EQ(value(elem::kBackupKeySelect, kKeySelectSelCh, 0), wanted);

    // The preview key is never taken from the console.
    const int preview = value(elem::kBackupKeySelect, kKeySelectPreview, 0);
    feed(change(elem::kBackupKeySelect, kKeySelectPreview, 0, preview ? 0 : 1));
    EXPECT_EQ(value(elem::kBackupKeySelect, kKeySelectPreview, 0), preview);
    // One entry for each of the three messages: the refused selection, the accepted one and the
    // refused preview key.
    EXPECT_EQ(handler.params.size(), 3u);
}

TEST_F(ReaderTest, WithTheUserOfflineOnlyPresenceIsHeard) {
    api->MAPI_setOnline(0);
    feed(change(elem::kInputFader, 0, 3, 701));
    EXPECT_NE(value(elem::kInputFader, 0, 3), 701);
    // The presence message is exactly seven bytes long, and it moves the online state from 0 to 2
    // although other input is being ignored.
    feed(prototest::hex("F0 7D 10 5A 27 7F F7"));
    EXPECT_EQ(api->MAPI_online(), 2u);
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    EXPECT_TRUE(qself->presenceWatched());
    // A presence message with a byte too many is not one.
    api->MAPI_setOnline(0);
    feed(prototest::hex("F0 7D 10 5A 27 7F 00 F7"));
    EXPECT_EQ(api->MAPI_online(), 0u);
}

TEST_F(ReaderTest, MeterAndTimeCodeGoToTheirObservers) {
    auto* meter = new CountingObserver;
    auto* timeCode = new CountingObserver;
    api->MAPI_registerObserver(nullptr, IMemAPI::kMeterObserverKey, meter);
    api->MAPI_registerObserver(nullptr, IMemAPI::kTimeCodeObserverKey, timeCode);
    feed(prototest::hex("F0 7D 10 5A 27 21 01 02 F7"));
    feed(prototest::hex("F0 7D 10 5A 27 2B 01 02 03 04 F7"));
    // A count of exactly one on each side shows that neither message reached the other's observer.
    EXPECT_EQ(meter->count.load(), 1);
    EXPECT_EQ(timeCode->count.load(), 1);
}

TEST_F(ReaderTest, VersionRepliesNeedTheirExactLength) {
    // Four data bytes follow the function byte where three are expected, so the reply is ignored
    // and nothing counts as received.
    feed(prototest::hex("F0 7D 10 5A 27 32 00 00 01 00 F7"));
    EXPECT_FALSE(api->memVersionInfo()->received());
    feed(prototest::hex("F0 7D 10 5A 27 32 00 00 02 F7"));
    EXPECT_TRUE(api->memVersionInfo()->received());
    EXPECT_EQ(api->memVersionInfo()->version(), 2u);

    // After the index come nine bytes: eight characters and a zero. The padding spaces stay in the
    // stored text.
    feed(prototest::hex("F0 7D 10 5A 27 31 01") + QByteArray("V2.10   ") + prototest::hex("00 F7"));
    EXPECT_EQ(api->firmVersionInfo()->version(1), QString("V2.10   "));
    // Also nine bytes, but the text ends at the first zero, which leaves five characters.
    feed(prototest::hex("F0 7D 10 5A 27 31 01") + QByteArray("V3.00") + prototest::hex("00 00 00 00 F7"));
    EXPECT_EQ(api->firmVersionInfo()->version(1), QString("V3.00"));
    // The length is right here, so it is the index 2 that is refused; the last reply below has a
    // valid length but for one zero too many.
    feed(prototest::hex("F0 7D 10 5A 27 31 02") + QByteArray("V9.99   ") + prototest::hex("00 F7"));
    EXPECT_TRUE(api->firmVersionInfo()->version(2).isEmpty());
    feed(prototest::hex("F0 7D 10 5A 27 31 00") + QByteArray("V1.00   ") + prototest::hex("00 00 F7"));
    EXPECT_TRUE(api->firmVersionInfo()->version(0).isEmpty());
}

TEST_F(ReaderTest, BulkBlockWithoutAWaitingHandlerIsDropped) {
    // The areas a bulk block could fill: the libraries and the patch and extra-element areas.
    auto image = [this] {
        // Joins the areas into one copy that can be compared after the message; an area without an
        // address is left out.
        QByteArray bytes;
        for (std::uint32_t tag :
             {kTagSceneLibrary, kTagLibrary, kTagInPatch, kTagOutPatch, kTagHeadAmp, kTagExtraElements})
            if (const std::uint8_t* at = api->memory()->GetMemoryAddress(tag))
                bytes.append(reinterpret_cast<const char*>(at),
                             static_cast<int>(api->memory()->GetMemorySize(tag)));
        return bytes;
    };
    const QByteArray before = image();
    port.clear();
    feed(prototest::hex("F0 7D 00 5A 00 07 27 51 04 00 00 00 00 00 F7"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(image(), before);
    EXPECT_TRUE(port.sent().isEmpty());
    // Not kept for a question asked later either.
    RecordingHandler later(api.get());
    EXPECT_TRUE(later.named.empty());
    EXPECT_TRUE(later.params.empty());
}

} // namespace
