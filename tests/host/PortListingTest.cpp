/*
 * Checks how TMIDITransport::MIDIPorts turns an accessor's map of uuids and encoded names into a
 * tagMPPORTDATA array. A fake accessor supplies the map and can announce a different count from
 * what it lists. An encoded name is a port number, a semicolon and the name to show; a test that
 * gets an array gives it back with freePortData.
 */
#include "IMIDIPortAccessor.h"
#include "KGuidConversion.h"
#include "MPTypes.h"
#include "TMIDITransport.h"

#include <gtest/gtest.h>

using namespace DW2Host;

namespace {

class Plugs : public IMIDIPortAccessor {
public:
    QMap<QUuid, QString> outputs;
    int announced = -1; // -1: as many as listed
    int numberOfPlugs(bool output) const override {
        return output ? (announced >= 0 ? announced : outputs.size()) : 0;
    }
    QMap<QUuid, QString> plugs(bool output) const override {
        return output ? outputs : QMap<QUuid, QString>();
    }
};

TEST(PortListing, NoPortsGiveNoArray) {
    Plugs plugs;
    tagMPPORTDATA list;
    TMIDITransport::MIDIPorts(&plugs, false, &list);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.ports, nullptr);
    TMIDITransport::MIDIPorts(nullptr, true, &list);
    EXPECT_EQ(list.ports, nullptr);
}

TEST(PortListing, SortedByEncodedNameAsText) {
    Plugs plugs;
    const QUuid b = QUuid::createUuid();
    const QUuid a = QUuid::createUuid();
    // The strings compare as text, so "10;MIDI A" comes before "2;MIDI B" and port 10 takes index
    // 0.
    plugs.outputs.insert(b, "2;MIDI B");
    plugs.outputs.insert(a, "10;MIDI A");
    tagMPPORTDATA list;
    TMIDITransport::MIDIPorts(&plugs, true, &list);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list.ports[0].portId, 10);
    EXPECT_EQ(QString::fromUtf16(list.ports[0].name), "MIDI A");
    EXPECT_EQ(toQUuid(list.ports[0].uuid), a);
    EXPECT_EQ(list.ports[1].portId, 2);
    EXPECT_EQ(toQUuid(list.ports[1].uuid), b);

    // A list that already holds an array is left as it is.
    tagMPPORTENTRY* before = list.ports;
    plugs.outputs.insert(QUuid::createUuid(), "1;MIDI C");
    TMIDITransport::MIDIPorts(&plugs, true, &list);
    EXPECT_EQ(list.ports, before);
    EXPECT_EQ(list.count, 2u);
    freePortData(list);
}

TEST(PortListing, OddEntriesAreReadSafely) {
    Plugs plugs;
    // "x" does not parse as a number, so the entry stays in the list with port id 0.
    plugs.outputs.insert(QUuid::createUuid(), "x;No number");
    // The count has to follow the one entry listed, not the three announced.
    plugs.announced = 3; // more than listed
    tagMPPORTDATA list;
    TMIDITransport::MIDIPorts(&plugs, true, &list);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list.ports[0].portId, 0);
    EXPECT_EQ(QString::fromUtf16(list.ports[0].name), "No number");
    freePortData(list);
}

} // namespace
