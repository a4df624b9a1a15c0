/*
 * Checks how MIDI ports get UUIDs that last from one start of the program to the next. Most tests
 * give a list of port identifiers to an accessor, let it initialise, and compare its UUIDs and
 * port ids with the two parallel lists, names and ids, kept in the settings file for each
 * direction. Starting a second accessor on the same file plays the part of a restart. The last two
 * tests go through the accessor for the MIDI system instead of a given list.
 */
#include "HostFixture.h"
#include "KGuidConversion.h"
#include "ProgramSettings.h"
#include "TSystemMIDIPortAccessor.h"
#include "TUniMIDIPortAccessor.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace DW2Host;

namespace {

// A platform accessor whose identifiers are given directly; an empty one marks a position
// without a usable port.
class ListedPorts : public TUniMIDIPortAccessor {
public:
    QStringList inputs;
    QStringList outputs;
    // Direction 0 is input, and the other one is output. The count includes empty identifiers,
    // because they still take up a position.
    int getNumPorts(int direction) const override { return (direction == 0 ? inputs : outputs).size(); }
    QString identifierForIndex(int direction, int index) const override {
        return (direction == 0 ? inputs : outputs).value(index);
    }
};

// Each test works on the fixture's settings file, and the helpers below read the accessor and that
// file separately, so that the two can be compared.
class PortIdentityTest : public hosttest::HostFixture {
protected:
    // Fills the lists before init(), so that it already finds them. Calling this again within a
    // test gives a new accessor on the same store, as after a restart.
    std::unique_ptr<ListedPorts> start(QStringList inputs, QStringList outputs = {}) {
        auto ports = std::make_unique<ListedPorts>();
        ports->inputs = inputs;
        ports->outputs = outputs;
        ports->init();
        return ports;
    }
    // Goes through a settings object of its own, so the result is what was stored and not what an
    // accessor remembers.
    QStringList stored(const QString& key) {
        return openSettingsFile(settingsPath())->value(key).toStringList();
    }
    // Port id and UUID of every input, by identifier.
    static QMap<QString, QUuid> uuidsByName(const TMIDIPortAccessor& ports, int direction) {
        // Ports with the same name would fall together in this map, with the last one winning, so
        // the test with twins reads the UUID list directly.
        QList<QUuid> uuids;
        ports.qUuids(direction, uuids);
        QMap<QString, QUuid> result;
        for (const QUuid& uuid : uuids)
            result.insert(ports.friendlyName(uuid), uuid);
        return result;
    }
};

TEST_F(PortIdentityTest, FirstStartGivesEveryPresentPortANewIdentity) {
    auto ports = start({"Console Port1", "", "Synth Out"}, {"Console Port1"});
    QList<QUuid> inputs;
    ports->qUuids(0, inputs);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(ports->encodedName(inputs[0]), "1;Console Port1");
    // The empty identifier holds position 2, so the third entry keeps port id 3 although it is the
    // second port.
    EXPECT_EQ(ports->encodedName(inputs[1]), "3;Synth Out") << "empty identifiers are skipped but counted";
    EXPECT_EQ(ports->portID(inputs[1]), 3);
    EXPECT_EQ(stored(TUniMIDIPortAccessor::namesKey(0)),
              (QStringList{"1;Console Port1<[Inp]>", "3;Synth Out<[Inp]>"}));
    // The ids stand in the same order as the names, and entry n of one list belongs to entry n of
    // the other.
    const QStringList ids = stored(TUniMIDIPortAccessor::idsKey(0));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(QUuid(ids[0]), inputs[0]);
    EXPECT_EQ(ids[0], inputs[0].toString(QUuid::WithBraces));
    EXPECT_EQ(stored(TUniMIDIPortAccessor::namesKey(1)), QStringList{"1;Console Port1<[Out]>"});
}

TEST_F(PortIdentityTest, IdentitiesSurviveReorderingAndAbsence) {
    // The accessor is gone after this statement, while the map keeps copies of its UUIDs.
    const auto first = uuidsByName(*start({"A In", "B In", "C In"}), 0);
    const QStringList namesBefore = stored(TUniMIDIPortAccessor::namesKey(0));

    // Ports are matched by identifier and not by number: "C In" was stored with 3, now has port id
    // 1, and keeps its UUID. The number in the store stays as first written.
    auto reordered = start({"C In", "A In"}); // B is absent this time
    const auto second = uuidsByName(*reordered, 0);
    EXPECT_EQ(second.value("A In"), first.value("A In"));
    EXPECT_EQ(second.value("C In"), first.value("C In"));
    EXPECT_EQ(reordered->portID(second.value("C In")), 1) << "port ids follow the new order";
    EXPECT_EQ(stored(TUniMIDIPortAccessor::namesKey(0)), namesBefore) << "the store is unchanged";

    const auto third = uuidsByName(*start({"B In"}), 0);
    EXPECT_EQ(third.value("B In"), first.value("B In")) << "an absent port keeps its identity";
}

TEST_F(PortIdentityTest, TwoPortsWithOneIdentifier) {
    const auto first = uuidsByName(*start({"Twin"}), 0);
    // The first "Twin" takes the one stored entry, which is then used up, so the second gets a new
    // UUID and an entry of its own. The third start below must find both again in the same order.
    auto twins = start({"Twin", "Twin"});
    QList<QUuid> uuids;
    twins->qUuids(0, uuids);
    ASSERT_EQ(uuids.size(), 2);
    EXPECT_EQ(uuids[0], first.value("Twin")) << "the lower position takes the remembered identity";
    EXPECT_NE(uuids[1], uuids[0]);
    EXPECT_EQ(stored(TUniMIDIPortAccessor::idsKey(0)).size(), 2);
    QList<QUuid> again;
    start({"Twin", "Twin"})->qUuids(0, again);
    EXPECT_EQ(again, uuids);
}

// Damage to one entry costs the whole store: the remembered identities are dropped, even of ports
// whose own entry is intact, and the store is written anew with the ports present.
TEST_F(PortIdentityTest, DamagedStoreIsRewritten) {
    struct Damage {
        const char* name;
        std::function<void(QSettings&)> apply;
    };
    const std::vector<Damage> damages = {
        {"names one longer",
         [](QSettings& s) {
             // Three names now stand against two ids, so the lists no longer pair up.
             QStringList names = s.value(TUniMIDIPortAccessor::namesKey(0)).toStringList();
             s.setValue(TUniMIDIPortAccessor::namesKey(0), names << "9;Extra<[Inp]>");
         }},
        {"id not a UUID",
         [](QSettings& s) {
             QStringList ids = s.value(TUniMIDIPortAccessor::idsKey(0)).toStringList();
             // This entry belongs to "A In", yet the check below expects a new UUID for "B In"
             // too.
             ids[0] = "not a uuid";
             s.setValue(TUniMIDIPortAccessor::idsKey(0), ids);
         }},
        {"name without separator",
         [](QSettings& s) {
             QStringList names = s.value(TUniMIDIPortAccessor::namesKey(0)).toStringList();
             names[1] = "B In";
             s.setValue(TUniMIDIPortAccessor::namesKey(0), names);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Starts each round without a store, so that the damage of the round before has no effect.
        QFile::remove(settingsPath());
        const auto first = uuidsByName(*start({"A In", "B In"}), 0);
        { damage.apply(*openSettingsFile(settingsPath())); }
        // With "B In" alone its number changes from 2 to 1, which tells a rewritten store from the
        // old one.
        const auto after = uuidsByName(*start({"B In"}), 0);
        EXPECT_NE(after.value("B In"), first.value("B In")) << "a fresh identity";
        EXPECT_EQ(stored(TUniMIDIPortAccessor::namesKey(0)), QStringList{"1;B In<[Inp]>"});
        EXPECT_EQ(stored(TUniMIDIPortAccessor::idsKey(0)).size(), 1);
    }
}

// The ports an earlier version remembered in its own store, written by Qt's INI writer under the
// user's configuration folder, keep their identities: the store is taken over on first use.
TEST_F(PortIdentityTest, TheEarlierVersionsRememberedPortsKeepTheirIdentities) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // A null value means the variable was not set, which the end of the test uses to unset it
    // again instead of leaving it empty.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    const QUuid console = QUuid::createUuid();
    const QUuid synth = QUuid::createUuid();
    {
        QSettings earlier(QSettings::IniFormat, QSettings::UserScope, "k9rx.org", "Tesmer Dewarden");
        // The comma in "Synth, Out" is also what separates list entries in an INI file, so this
        // name shows that the list is read back as two names and not three.
        earlier.setValue(TUniMIDIPortAccessor::namesKey(0),
                         QStringList{"1;Console Port1<[Inp]>", "2;Synth, Out<[Inp]>"});
        earlier.setValue(TUniMIDIPortAccessor::idsKey(0),
                         QStringList{console.toString(QUuid::WithBraces), synth.toString(QUuid::WithBraces)});
        // Writes the file now, so that the status and the file's presence can be checked before
        // the accessor looks for it.
        earlier.sync();
        ASSERT_EQ(earlier.status(), QSettings::NoError);
        ASSERT_TRUE(QFile::exists(config.filePath("k9rx.org/Tesmer Dewarden.ini")));
    }
    setPortSettingsFactory({});
    // The ports come in the opposite order to the store, so a match by position would swap the two
    // UUIDs. The ids taken over below keep the old order.
    const auto inputs = uuidsByName(*start({"Synth, Out", "Console Port1"}), 0);
    EXPECT_EQ(inputs.value("Console Port1"), console);
    EXPECT_EQ(inputs.value("Synth, Out"), synth);
    EXPECT_EQ(openSettingsFile(config.filePath("K9RX/k9rx.conf"))
                  ->value(TUniMIDIPortAccessor::idsKey(0))
                  .toStringList(),
              (QStringList{console.toString(QUuid::WithBraces), synth.toString(QUuid::WithBraces)}));
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);
}

// Identities that cannot be kept are said to be lost, naming the file; the ports still get them for
// this run.
TEST_F(PortIdentityTest, AStoreThatCannotBeWrittenIsNamed) {
    // A folder in the place of the settings file makes writing it fail.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    // A message handler is a plain function pointer, so the lambda cannot capture and needs a
    // static list. It is cleared because it outlives a single run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    const auto inputs = uuidsByName(*start({"A In"}), 0);
    // Puts the old handler back before the checks, so that a failing one cannot leave this handler
    // installed.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(inputs.value("A In").isNull());
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_EQ(warnings.last(), "The MIDI port identities could not be saved. The settings file " +
                                   QDir::toNativeSeparators(settingsPath()) + " could not be written.");
}

TEST_F(PortIdentityTest, UnknownIdentitiesAndEmptyLists) {
    auto ports = start({"A In"});
    EXPECT_EQ(ports->encodedName(QUuid()), "0;<unknown port name>");
    EXPECT_EQ(ports->friendlyName(QUuid::createUuid()), "<unknown port name>");
    EXPECT_EQ(ports->portID(QUuid()), 0);
    tagMPPORTDATA data;
    // A value other than zero shows that MPGetPorts() sets the count itself when there are no
    // ports.
    data.count = 5;
    ports->MPGetPorts(1, &data);
    EXPECT_EQ(data.count, 0u);
    EXPECT_EQ(data.ports, nullptr);
}

TEST_F(PortIdentityTest, PortListInPortIdOrder) {
    auto ports = start({"A In", "B In", "C In"});
    tagMPPORTDATA data;
    ports->MPGetPorts(0, &data);
    ASSERT_EQ(data.count, 3u);
    QList<QUuid> uuids;
    ports->qUuids(0, uuids);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Port ids start at 1, so entry 0 has id 1, and the entries follow the order of qUuids().
        EXPECT_EQ(data.ports[i].portId, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(toQUuid(data.ports[i].uuid), uuids[static_cast<int>(i)]);
        EXPECT_EQ(QString::fromUtf16(data.ports[i].name), QString("%1 In").arg(QChar('A' + i)));
    }
    // The list filled by MPGetPorts() is released by the caller.
    freePortData(data);
}

TEST_F(PortIdentityTest, SystemAccessorNamesEndpointsOfTheMidiSystem) {
    // Each pair is a device name and a port name. "Console Port1" already carries its device name
    // and stays as it is, while the output "Port1" becomes "Console Port1". The pair without names
    // is called after its position, 2.
    useSystem({{"Console", "Console Port1"}, {QString(), QString()}}, {{"Console", "Port1"}});
    std::unique_ptr<TMIDIPortAccessor> ports(MIDIPortAccessor());
    const auto inputs = uuidsByName(*ports, 0);
    EXPECT_EQ(inputs.keys(), (QStringList{"Console Port1", "Unknown Device Port #2"}));
    EXPECT_EQ(uuidsByName(*ports, 1).keys(), QStringList{"Console Port1"});
}

// No useSystem() here, unlike the test above: there must still be an accessor to ask, and it lists
// nothing in either direction.
TEST_F(PortIdentityTest, WithoutAMidiClientThereAreNoPorts) {
    std::unique_ptr<TMIDIPortAccessor> ports(MIDIPortAccessor());
    QList<QUuid> uuids;
    ports->qUuids(0, uuids);
    ports->qUuids(1, uuids);
    EXPECT_TRUE(uuids.isEmpty());
}

} // namespace
