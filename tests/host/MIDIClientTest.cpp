/*
 * Checks that creating the MIDI client on a machine without the ALSA sequencer device still gives
 * a client, with no endpoints and exactly one notice, and skips itself where that device exists.
 */
#include "MIDIClient.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace DW2Host;

TEST(MIDIClient, StartUpWithoutASequencerWorksOffline) {
    if (QFileInfo::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this machine has a sequencer";
    QStringList notices;
    createMIDIClient("MIDI Client", [&notices](const QString& text) { notices << text; });
    ASSERT_TRUE(m_client);
    EXPECT_EQ(m_client->endpointCount(k9::platform::MidiDirection::Input), 0);
    EXPECT_EQ(m_client->endpointCount(k9::platform::MidiDirection::Output), 0);
    EXPECT_EQ(notices.size(), 1);
    m_client.reset();
}
