/*
 * Checks the forwarding of messages from an input to outputs, judged by the packets that reach the
 * virtual destinations. Port ids count from 1 and destinations from 0, so output 2 is
 * destination(1). Forwarding happens on a push thread, so a test waits for packets or closes the
 * input, which drains it, before it checks. Ending or disabling a path sends all-notes-off on 16
 * channels, and the number of these messages shows how often that was done.
 */
#include "HostFixture.h"
#include "MIDIThroughFilter.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::hex;

namespace {

QByteArray allNotesOff(int channel) {
    // The channel goes into the low four bits of the status: channel 3 gives B3 7B 00.
    return QByteArray(1, static_cast<char>(0xB0 | channel)) + hex("7B 00");
}

class ThruTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        useSystem({{"Keys", "Keys Out"}}, {{"Console", "Console In"}, {"Synth", "Synth In"}});
        client = new ClientIUnknown();
        ASSERT_TRUE(client->requestPort(0, 1));
        ASSERT_TRUE(client->requestPort(1, 1));
        ASSERT_TRUE(client->requestPort(1, 2));
    }
    void TearDown() override {
        client->Release();
        HostFixture::TearDown();
    }
    QList<QByteArray> sentTo(int destination) { return system->destination(destination).packets(); }
    // Counts the messages for any channel by masking the channel bits off the status; the size
    // test comes first, so shorter packets are not indexed.
    int notesOffTo(int destination) {
        int count = 0;
        for (const QByteArray& p : sentTo(destination))
            count += p.size() == 3 && (static_cast<std::uint8_t>(p[0]) & 0xF0) == 0xB0 && p[1] == 0x7B;
        return count;
    }
    // Feeds packets into input 1 and waits until the push thread has handed them all over.
    void receive(const std::vector<const char*>& packets) {
        for (const char* p : packets)
            system->source(0).inject(hex(p));
        // This covers only the way out of the virtual source; records may still wait for the push
        // thread, which is why the port is closed and reopened next. Thru paths outlast that.
        ASSERT_TRUE(system->source(0).waitUntilDelivered());
        client->releasePort(0, 1); // delivers everything queued
        ASSERT_TRUE(client->requestPort(0, 1));
    }
    ClientIUnknown* client = nullptr;
};

TEST_F(ThruTest, ChannelMessagesGoThroughSystemExclusiveDoesNot) {
    ASSERT_TRUE(client->setMIDIThroughPort(1, 2));
    client->enableAllMIDIThroughFilter();
    system->source(0).inject(hex("95 40 7F"));
    system->source(0).inject(hex("F0 7D 10 F7"));
    system->source(0).inject(hex("B5 07 64"));
    // Two packets are enough to wait for: the system exclusive message was sent between them, so
    // it has been passed over once the second arrives.
    ASSERT_TRUE(system->destination(1).waitForPackets(2));
    ASSERT_TRUE(system->source(0).waitUntilDelivered());
    EXPECT_EQ(sentTo(1), (QList<QByteArray>{hex("95 40 7F"), hex("B5 07 64")}));
    EXPECT_TRUE(sentTo(0).isEmpty());
}

TEST_F(ThruTest, APairSetTwiceSendsTwiceAndOneUnsetEndsIt) {
    ASSERT_TRUE(client->setMIDIThroughPort(1, 2));
    // The second call adds another entry for the same pair instead of being ignored, so one note
    // arrives twice.
    ASSERT_TRUE(client->setMIDIThroughPort(1, 2));
    system->source(0).inject(hex("90 40 7F"));
    ASSERT_TRUE(system->destination(1).waitForPackets(2));
    EXPECT_EQ(sentTo(1), (QList<QByteArray>{hex("90 40 7F"), hex("90 40 7F")}));
    system->destination(1).clear();
    ASSERT_TRUE(client->unsetMIDIThroughPort(1, 2));
    // 16 to every listed entry, then once more per entry being removed.
    EXPECT_EQ(notesOffTo(1), 64);
    system->destination(1).clear();
    system->source(0).inject(hex("90 41 7F"));
    ASSERT_TRUE(system->source(0).waitUntilDelivered());
    // Closing the input drains its queue, so an empty destination afterwards means nothing was
    // forwarded, not that it is still to come.
    client->releasePort(0, 1);
    EXPECT_TRUE(sentTo(1).isEmpty()) << "the path is gone";
}

TEST_F(ThruTest, UnsettingOnePortSilencesTheOthersOnce) {
    ASSERT_TRUE(client->setMIDIThroughPort(1, 1));
    ASSERT_TRUE(client->setMIDIThroughPort(1, 2));
    ASSERT_TRUE(client->unsetMIDIThroughPort(1, 2));
    EXPECT_EQ(notesOffTo(0), 16);
    // Output 2 gets 16 with the sweep over both entries and 16 more for its own removal; output 1
    // gets the sweep alone.
    EXPECT_EQ(notesOffTo(1), 32);
    QList<QByteArray> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected << allNotesOff(channel);
    EXPECT_EQ(sentTo(0), expected);
    system->destination(0).clear();
    receive({"91 30 40"});
    EXPECT_EQ(sentTo(0), QList<QByteArray>{hex("91 30 40")}) << "the remaining port still gets events";
}

TEST_F(ThruTest, DisablingSilencesOnceEnablingSendsNothing) {
    ASSERT_TRUE(client->setMIDIThroughPort(1, 2));
    client->disableAllMIDIThroughFilter();
    EXPECT_EQ(notesOffTo(1), 16);
    receive({"90 40 7F"});
    // The 16 packets are the notes-off from disabling, which were not cleared.
    EXPECT_EQ(sentTo(1).size(), 16) << "a disabled path forwards nothing";
    client->enableAllMIDIThroughFilter();
    EXPECT_EQ(sentTo(1).size(), 16);
    receive({"90 40 7F"});
    EXPECT_EQ(sentTo(1).last(), hex("90 40 7F"));
}

TEST_F(ThruTest, ClosedOutputIsRefused) {
    client->releasePort(1, 2);
    EXPECT_FALSE(client->setMIDIThroughPort(1, 2));
    EXPECT_FALSE(client->setMIDIThroughPort(2, 1)) << "no such input";
    EXPECT_TRUE(client->unsetMIDIThroughPort(1, 2)) << "no path: nothing to do";
}

TEST_F(ThruTest, UnsetAfterTheInputClosed) {
    ASSERT_TRUE(client->setMIDIThroughPort(1, 2));
    client->releasePort(0, 1);
    ASSERT_TRUE(client->unsetMIDIThroughPort(1, 2));
    // With the input closed one set of 16 goes out, against the 32 a removed port gets while the
    // input is open.
    EXPECT_EQ(notesOffTo(1), 16);
}

TEST_F(ThruTest, FilterInterface) {
    auto* filter = new MIDIThroughFilter(client, 1);
    void* out = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_IMPEventFilter(), &out), kS_OK);
    static_cast<IUnknown*>(out)->Release();
    // The pointer still holds the filter from the first query, so finding it null proves that a
    // refused query clears it.
    EXPECT_EQ(filter->QueryInterface(IID_IMPNotify(), &out), kE_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(filter->MPSetTimeFormat(3), kS_OK);
    EXPECT_EQ(filter->sendAllNoteOffMsg(2), kS_OK);
    EXPECT_EQ(filter->sendAllNoteOffMsg(9), kE_FAIL) << "port 9 is not open";
    EXPECT_EQ(filter->Release(), 0u);
}

} // namespace
