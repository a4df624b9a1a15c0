/*
 * Opens the system's MIDI through a device path that does not exist and, where the machine has
 * one, through the real sequencer. openSystemMidi() still gives an object when the device is
 * missing, one without ports, and reports this through the callback. AlsaMidiSystem::open()
 * returns null instead, so its callers must check.
 */
#include "MidiSystemFactory.h"
#include "AlsaMidiSystem.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace k9::platform;

TEST(MidiSystemFactory, WithoutASequencerThereAreNoPortsAndItIsSaidOnce) {
    QStringList notices;
    auto system = openSystemMidi("MIDI Client", "/nonexistent/snd/seq",
                                 [&notices](const QString& text) { notices << text; });
    ASSERT_TRUE(system);
    EXPECT_EQ(system->endpointCount(MidiDirection::Input), 0);
    EXPECT_EQ(system->endpointCount(MidiDirection::Output), 0);
    EXPECT_FALSE(system->openInput(0, [](const std::uint8_t*, std::size_t, std::uint64_t) {}));
    EXPECT_FALSE(system->openOutput(0));
    // Still a single notice after two port counts and two refused attempts to open a port.
    EXPECT_EQ(notices, QStringList{offlineMidiNotice()});
    // What the ONLINE switch then says is why: no console can be reached.
    EXPECT_TRUE(sequencerMissing());
}

TEST(AlsaMidiSystem, MissingDeviceGivesNoSystem) {
    EXPECT_EQ(AlsaMidiSystem::open("MIDI Client", "/nonexistent/snd/seq"), nullptr);
}

TEST(AlsaMidiSystem, ListsEndpointsOfARealSequencer) {
    if (!QFileInfo::exists("/dev/snd/seq"))
        GTEST_SKIP() << "no ALSA sequencer on this machine";
    auto system = AlsaMidiSystem::open("K9RX test client");
    if (!system)
        GTEST_SKIP() << "the ALSA sequencer cannot be opened";
    for (MidiDirection direction : {MidiDirection::Input, MidiDirection::Output}) {
        for (int i = 0; i < system->endpointCount(direction); ++i)
            EXPECT_FALSE(system->identifier(direction, i).isEmpty());
        // The index equal to the count is one past the last port and gives an empty name.
        EXPECT_TRUE(system->identifier(direction, system->endpointCount(direction)).isEmpty());
    }
}
