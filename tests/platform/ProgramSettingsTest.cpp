// The program's settings files are read by its own reader: a damaged file starts the program with
// every sound setting it holds, and no byte of it reaches a decoder that trusts a stated length.
#include "ProgramSettings.h"
#include "SettingsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ProgramSettingsTest, AnOlderStoreIsTakenOverOnceWithoutOverwritingWhatTheProgramHolds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto old = openSettingsFile(folder.filePath("old.conf"));
    const auto program = openSettingsFile(folder.filePath("program.conf"));
    old->setValue("CH 1-16/Preferences/LayerDefault", 5);
    old->setValue("MIX/Preferences/LayerDefault", 3);
    program->setValue("MIX/Preferences/LayerDefault", 7); // set since: it stays
    program->setValue("/preferences/enum1025", "folder");

    EXPECT_EQ(takeOverOldSettings(*old, *program), 1);
    EXPECT_EQ(program->value("CH 1-16/Preferences/LayerDefault").toInt(), 5);
    EXPECT_EQ(program->value("MIX/Preferences/LayerDefault").toInt(), 7);
    EXPECT_EQ(program->value("/preferences/enum1025").toString(), "folder");
    EXPECT_TRUE(old->allKeys().isEmpty());
    // Read once: a second start finds nothing left to take.
    EXPECT_EQ(takeOverOldSettings(*old, *program), 0);
    EXPECT_EQ(program->value("CH 1-16/Preferences/LayerDefault").toInt(), 5);
}

// Damaged lines between two sound keys; the second "[preferences]" makes the keys after a damaged
// section header count again.
struct Damage {
    const char* what;
    QByteArray lines;
    QStringList setAside;
    int unreadable;
};

const Damage kDamages[] = {
    // Qt unescapes before it looks for its stream forms: each of these reached its decoder, which
    // reserved towards 2^31 elements.
    {"escaped @ in octal", R"(x=\100Variant(\0\0\0\t\x7f\xff\xff\xff))", {"preferences/x"}, 0},
    {"escaped @ in hex", R"(x=\x40Variant(\0\0\0\t\x7f\xff\xff\xff))", {"preferences/x"}, 0},
    {"escaped letters", R"(x=@\x56\x61riant(\0\0\0\t\x7f\xff\xff\xff))", {"preferences/x"}, 0},
    {"a line continued inside the word",
     "x=@Var\\\niant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)",
     {"preferences/x"},
     0},
    {"the continuation's CRLF", "x=@Var\\\r\niant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)", {"preferences/x"}, 0},
    // Lines that begin with "#" are comments here.
    {"a key of #", "#k=\"@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\"\n#k=1", {}, 0},
    // A sound stream value is not decoded either: the program never writes one.
    {"a literal stream form beside an escaped one",
     "a=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\nx=\\100Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)",
     {"preferences/a", "preferences/x"},
     0},
    {"date form stating a long text", R"(x=@DateTime(\0\0\0\n\0\x10\0\0\0))", {"preferences/x"}, 0},
    {"string list of 2^28 texts", R"(x=@Variant(\0\0\0\v\x10\0\0\0))", {"preferences/x"}, 0},
    {"stream form inside a list", R"(x=a, @Variant(\0\0\0\v\x10\0\0\0), b)", {"preferences/x"}, 0},
    {"truncated stream form", R"(x=@Variant(\0\0\0\v\x10)", {"preferences/x"}, 0},
    {"truncated quoted text", "x=\"to be contin", {"preferences/x"}, 0},
    {"NUL in a value", QByteArray("x=a\0b", 5), {"preferences/x"}, 0},
    {"key of invalid UTF-8 bytes", "\xC3(=\"=@@Variant(\"", {}, 1},
    {"key of an escaped control character", "k%01=1", {}, 1},
    {"invalid UTF-8 in a value", "x=\xC3(\xFF", {"preferences/x"}, 0},
    {"a line without =", "just words", {}, 1},
    {"unclosed section", "[broken\nenum9=1\nenum10=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)", {}, 3},
    {"section of a NUL", QByteArray("[a\0b]\nenum9=1", 13), {}, 2},
};

TEST(ProgramSettingsTest, ADamagedFileStartsWithItsSoundKeysAndIsWrittenAgainWithoutTheDamage) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("k9rx.conf");
        const QByteArray original = "[preferences]\nenum1=5\nenum2=\"a, b\", c\n" + d.lines +
                                    "\n[preferences]\nenum3=text\nb=@ByteArray(\\0\\0\\0\\x2)\n";
        put(path, original);
        const SettingsText::Read read = SettingsText::read(original);
        EXPECT_EQ(read.setAside, d.setAside);
        EXPECT_EQ(read.unreadableLines, d.unreadable);

        EXPECT_EQ(setAsideDamagedValues(path), d.setAside);
        const auto settings = openSettingsFile(path);
        EXPECT_EQ(settings->status(), QSettings::NoError);
        EXPECT_EQ(settings->allKeys().size(), 4);
        EXPECT_EQ(settings->value("preferences/enum1").toInt(), 5);
        EXPECT_EQ(settings->value("preferences/enum2").toStringList(), (QStringList{"a, b", "c"}));
        EXPECT_EQ(settings->value("preferences/enum3").toString(), "text");
        EXPECT_EQ(settings->value("preferences/b").toByteArray(), QByteArray("\0\0\0\x2", 4));

        const QByteArray after = contents(path);
        if (d.setAside.isEmpty() && d.unreadable == 0) {
            EXPECT_EQ(after, original);
            continue;
        }
        // Written again with the sound keys only; the file as it was is kept beside it.
        EXPECT_EQ(contents(path + ".damaged"), original);
        EXPECT_FALSE(SettingsText::read(after).damaged());
        EXPECT_EQ(SettingsText::read(after).values, read.values);
        EXPECT_FALSE(after.contains("Variant")) << after.constData();
        EXPECT_FALSE(after.contains("%C3")) << after.constData();
        EXPECT_TRUE(setAsideDamagedValues(path).isEmpty());
    }
}

// A sound value of a key stays when a later line of the key is damaged, and gives way to a later
// sound one.
TEST(ProgramSettingsTest, ARepeatedKeyKeepsItsLastSoundValue) {
    const std::pair<QByteArray, QString> cases[] = {
        {"[preferences]\nenum2=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)\nenum2=plain\n", "plain"},
        {"[preferences]\nenum2=plain\nenum2=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)\n", "plain"},
        {"[preferences]\nenum2=first\nenum2=second\n", "second"},
    };
    for (const auto& [text, expected] : cases) {
        const SettingsText::Read read = SettingsText::read(text);
        EXPECT_EQ(read.values.value("preferences/enum2").toString(), expected) << text.constData();
    }
}

TEST(ProgramSettingsTest, AReadOnlyDamagedFileIsReadSafelyAndLeftAsItIs) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    const QByteArray original = "[preferences]\nenum1=5\nx=\\100Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n";
    put(path, original);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/x"});
    const auto settings = openSettingsFile(path);
    EXPECT_EQ(settings->allKeys(), QStringList{"preferences/enum1"});
    EXPECT_EQ(settings->value("preferences/enum1").toInt(), 5);
    EXPECT_EQ(contents(path), original);
    // A user whom the system lets write the file anyway (as root) would write it on the next change:
    // the damaged lines are kept in a copy then.
    if (QFileInfo(path).isWritable()) {
        EXPECT_EQ(contents(path + ".damaged"), original);
        EXPECT_FALSE(QFile::exists(path + ".damaged-2")) << "the same damage is kept once";
    } else
        EXPECT_FALSE(QFile::exists(path + ".damaged"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// An earlier copy of a damaged file is never overwritten.
TEST(ProgramSettingsTest, EachDamagedFileIsKeptInACopyOfItsOwn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    put(path, "x=@Variant(1)\n");
    setAsideDamagedValues(path);
    put(path, "y=@Variant(2)\n");
    setAsideDamagedValues(path);
    EXPECT_EQ(contents(path + ".damaged"), "x=@Variant(1)\n");
    EXPECT_EQ(contents(path + ".damaged-2"), "y=@Variant(2)\n");
}

// Every value type a settings store of the program holds, through QSettings and back from the file.
TEST(ProgramSettingsTest, EveryValueTypeReadsBackFromTheFile) {
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += char(b);
    const QString uuid = QUuid::createUuid().toString();
    const std::pair<const char*, QVariant> values[] = {
        {"preferences/enum5", 1},
        {"preferences/enum514", -7},
        {"CH 1-16/Preferences/LayerDefault", qlonglong(0xFFFFFFFF)},
        {"preferences/enum1025", "/home/engineer/shows, 2026;\"main\""},
        {"preferences/enum11", " 9;Port \xC3\xA4 1<[Inp]>\n\t\\ "},
        {"preferences/at", "@Variant(\\0\\0\\0\\v)"},
        {"preferences/nul", QString(QChar(0)) + "1f"},
        {"preferences/SystemPorts/Input/portNames", QStringList{"1;A, In<[Inp]>", "", "@B<[Inp]>"}},
        {"preferences/SystemPorts/Input/portIds", QStringList{uuid}},
        {"preferences/SystemPorts/Output/portNames", QStringList{}},
        {"preferences/bytes", allBytes},
        {"geometry/rect", QRect(-1, 2, 300, 40)},
        {"geometry/size", QSize(800, 600)},
        {"geometry/point", QPoint(-5, 7)},
        {"General/key", "in a group named General"},
        {"top", true},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    {
        const auto settings = openSettingsFile(path);
        for (const auto& [key, value] : values)
            settings->setValue(key, value);
        settings->sync();
        EXPECT_EQ(settings->status(), QSettings::NoError);
    }
    const QByteArray text = contents(path);
    const SettingsText::Read read = SettingsText::read(text);
    EXPECT_FALSE(read.damaged()) << text.constData();
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        const QVariant back = read.values.value(key);
        switch (value.userType()) {
        case QMetaType::QStringList:
            EXPECT_EQ(back.toStringList(), value.toStringList());
            break;
        case QMetaType::QByteArray:
        case QMetaType::QRect:
        case QMetaType::QSize:
        case QMetaType::QPoint:
            EXPECT_EQ(back, value);
            break;
        default: // numbers come back as their text, as from Qt's INI files
            EXPECT_EQ(back.toString(), value.toString());
        }
    }
    // ASCII only, and in the form an older build of the program reads.
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));
    EXPECT_TRUE(text.contains("[CH%201-16]\nPreferences\\LayerDefault=4294967295\n")) << text.constData();
    EXPECT_TRUE(text.contains("[%General]\nkey=in a group named General\n")) << text.constData();
}

// A file written by Qt's INI writer, as earlier versions of the program wrote it, reads the same.
TEST(ProgramSettingsTest, AFileOfQtsIniWriterReadsTheSame) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("qt.ini");
    const std::pair<const char*, QVariant> values[] = {
        {"preferences/enum5", 1},
        {"CH 1-16/Preferences/LayerDefault", qlonglong(5)},
        {"preferences/enum1025", "/home/x, y; \"z\" \xC3\xA4\xE2\x82\xAC"},
        {"preferences/SystemPorts/Input/portNames", QStringList{"1;A In<[Inp]>", "2;B, In<[Inp]>"}},
        {"preferences/SystemPorts/Output/portNames", QStringList{}},
        {"preferences/at", "@text"},
        {"bytes", QByteArray("\0\x01\xFF", 3)},
        {"rect", QRect(1, 2, 3, 4)},
    };
    {
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
    }
    const SettingsText::Read read = SettingsText::read(contents(path));
    EXPECT_FALSE(read.damaged());
    // A copy: Qt's reader of the written file, not what it remembers of the values it wrote.
    const QString copy = folder.filePath("copy.ini");
    ASSERT_TRUE(QFile::copy(path, copy));
    QSettings qt(copy, QSettings::IniFormat);
    EXPECT_EQ(read.values.keys(), qt.allKeys());
    for (const QString& key : qt.allKeys())
        EXPECT_EQ(read.values.value(key), qt.value(key)) << qPrintable(key);
}

} // namespace
