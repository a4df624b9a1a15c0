/*
 * Checks how a port's identifier is built from its device and endpoint names, using a
 * VirtualMidiSystem that takes its inputs as the first list and its outputs as the second.
 */
#include "VirtualMidiSystem.h"

#include <gtest/gtest.h>

using namespace k9::platform;

namespace {
struct IdentifierCase {
    QString device;
    QString endpoint;
    QString expected;
};
} // namespace

TEST(MidiSystem, IdentifierJoinsDeviceAndEndpointNames) {
    // An endpoint name that already begins with the device name stands alone; otherwise the two
    // are joined with a space. A missing device name becomes "Unknown Device".
    const std::vector<IdentifierCase> cases = {
        {"Console", "Console Port1", "Console Port1"},         {"Console", "Port1", "Console Port1"},
        {"Console", "console Port1", "Console console Port1"}, // the device prefix is case-sensitive
        {QString(), "Port1", "Unknown Device Port1"},          {"Console", QString(), "Console Port #3"},
        {QString(), QString(), "Unknown Device Port #3"},
    };
    for (const IdentifierCase& c : cases) {
        // The endpoint under test sits at index 2, so a missing name becomes "Port #3".
        VirtualMidiSystem system({{"a", "a"}, {"b", "b"}, {c.device, c.endpoint}}, {});
        EXPECT_EQ(system.identifier(MidiDirection::Input, 2), c.expected) << qPrintable(c.expected);
    }
}

TEST(MidiSystem, IdentifierOfAMissingEndpointIsEmpty) {
    VirtualMidiSystem system({{"Console", "In"}}, {});
    EXPECT_TRUE(system.identifier(MidiDirection::Input, 1).isEmpty());
    // There are no outputs, so even index 0 is past the end.
    EXPECT_TRUE(system.identifier(MidiDirection::Output, 0).isEmpty());
    EXPECT_TRUE(system.identifier(MidiDirection::Input, -1).isEmpty());
}
