// The program's settings files are read by its own reader: a damaged file starts the program with
// every sound setting it holds, and no byte of it reaches a decoder that trusts a stated length.
#include "ProgramSettings.h"
#include "SettingsText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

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

// The warnings given while it lives.
class WarningLog {
public:
    WarningLog() {
        current = this;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && current)
                current->lines << text;
        });
    }
    ~WarningLog() {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    QStringList lines;

private:
    static inline WarningLog* current = nullptr;
    QtMessageHandler previous = nullptr;
};

// Only the port identities come over, once; the older version's file stays byte for byte as it
// was, damage and other keys included, and the program's store remembers the take-over.
TEST(ProgramSettingsTest, AnOlderStoreGivesItsPortIdentitiesOnceAndStaysAsItWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("org")));
    const QString oldFile = folder.filePath("org/app.ini");
    const QByteArray older = "[CH%201-16]\nPreferences\\LayerDefault=5\n"
                             "[preferences]\nSystemPorts\\Input\\portIds=a\nSystemPorts\\Output\\portIds=b\n"
                             "enum7=1\nenum9=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)\n";
    put(oldFile, older);
    const auto old = openOlderIniSettings("org", "app");
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);
    EXPECT_EQ(settingsFileName(*old), oldFile);
    const auto program = openSettingsFile(folder.filePath("program.conf"));
    program->setValue("preferences/SystemPorts/Output/portIds", "mine"); // set since: it stays

    EXPECT_EQ(takeOverOldSettings(*old, *program, "preferences/SystemPorts"), 1);
    EXPECT_EQ(program->value("preferences/SystemPorts/Input/portIds").toString(), "a");
    EXPECT_EQ(program->value("preferences/SystemPorts/Output/portIds").toString(), "mine");
    EXPECT_FALSE(program->contains("preferences/enum7"));
    EXPECT_FALSE(program->contains("CH 1-16/Preferences/LayerDefault"));
    EXPECT_EQ(contents(oldFile), older);
    EXPECT_EQ(contents(oldFile + ".damaged"), QByteArray()) << "never repaired";

    // Remembered in the program's file: a later start takes nothing, though the key went since.
    const auto later = openSettingsFile(folder.filePath("program.conf"));
    later->remove("preferences/SystemPorts/Input/portIds");
    EXPECT_EQ(takeOverOldSettings(*old, *later, "preferences/SystemPorts"), 0);
    EXPECT_FALSE(later->contains("preferences/SystemPorts/Input/portIds"));
    EXPECT_EQ(contents(oldFile), older);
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

// What the warning says is what happens: a read-only file is never written, not even by a user
// whom the system lets write it (as root).
TEST(ProgramSettingsTest, AReadOnlyDamagedFileIsReadSafelyAndNeverWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    const QByteArray original = "[preferences]\nenum1=5\nx=\\100Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n";
    put(path, original);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    WarningLog log;
    EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/x"});
    const auto settings = openSettingsFile(path);
    EXPECT_EQ(settings->allKeys(), QStringList{"preferences/enum1"});
    EXPECT_EQ(settings->value("preferences/enum1").toInt(), 5);
    ASSERT_EQ(log.lines.size(), 1) << "said once, however many stores open the file";
    EXPECT_TRUE(log.lines[0].endsWith("The file is read-only and stays as it is; they are not used."));

    settings->setValue("preferences/enum2", 2);
    EXPECT_EQ(settingsWriteFailure(*settings),
              "The settings file " + QDir::toNativeSeparators(path) + " could not be written.");
    EXPECT_EQ(contents(path), original);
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
        EXPECT_EQ(settingsWriteFailure(*settings), QString());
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

// The edges of a settings path: what a store reads from it, whether the store can then be
// written, and what becomes of the file. Nothing here waits for a FIFO's writer.
struct EdgeCase {
    const char* name;
    std::function<void(const QString& path)> make;
    QStringList keys;
    bool writable;
    std::function<void(const QString& path)> after;
};

QByteArray oversized() {
    QByteArray bytes = "[preferences]\nenum1=5\n;";
    bytes += QByteArray(int(kSettingsFileLimit), 'x');
    return bytes + '\n';
}

const QByteArray kJunkKey = "[preferences]\nenum1=5\n%C3%28=1\n%UD83D=2\n";

const EdgeCase kEdgeCases[] = {
    {"a FIFO",
     [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
     {},
     false,
     [](const QString& path) {
         EXPECT_TRUE(QFileInfo::exists(path));
         EXPECT_FALSE(QFileInfo(path).isFile());
     }},
    {"a folder",
     [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
     {},
     false,
     [](const QString& path) { EXPECT_TRUE(QFileInfo(path).isDir()); }},
    {"a file above the size bound",
     [](const QString& path) { put(path, oversized()); },
     {},
     true,
     [](const QString& path) {
         // Moved aside whole, not read: the store starts afresh beside it.
         EXPECT_EQ(QFileInfo(path + ".damaged").size(), oversized().size());
         EXPECT_EQ(contents(path), "[preferences]\nenum9=9\n");
     }},
    {"a read-only file above the size bound",
     [](const QString& path) {
         put(path, oversized());
         QFile::setPermissions(path, QFileDevice::ReadOwner);
     },
     {},
     false,
     [](const QString& path) {
         EXPECT_EQ(QFileInfo(path).size(), oversized().size());
         EXPECT_FALSE(QFile::exists(path + ".damaged"));
     }},
    {"escaped invalid UTF-8 and half a surrogate pair as keys",
     [](const QString& path) { put(path, kJunkKey); },
     {"preferences/enum1"},
     true,
     [](const QString& path) {
         EXPECT_EQ(contents(path), "[preferences]\nenum1=5\nenum9=9\n") << "dropped, not written back";
         EXPECT_EQ(contents(path + ".damaged"), kJunkKey);
     }},
};

TEST(ProgramSettingsTest, TheEdgesOfASettingsPathNeitherHangNorLoseTheFile) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("k9rx.conf");
        c.make(path);
        WarningLog log;
        {
            const auto settings = openSettingsFile(path);
            EXPECT_EQ(settings->allKeys(), c.keys);
            settings->setValue("preferences/enum9", 9);
            const QString failure = settingsWriteFailure(*settings);
            EXPECT_EQ(failure.isEmpty(), c.writable) << qPrintable(failure);
            if (!c.writable) {
                EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(path) + " could not"))
                    << qPrintable(failure);
            }
        }
        openSettingsFile(path);
        EXPECT_EQ(log.lines.size(), 1) << qPrintable(log.lines.join('\n'));
        if (!log.lines.isEmpty()) {
            EXPECT_TRUE(log.lines[0].contains(QDir::toNativeSeparators(path)));
        }
        c.after(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Keys outside the BMP, half surrogate pairs and other characters the reader refuses are never
// written, so that the file the writer makes is never found damaged; values outside the BMP come
// back whole.
TEST(ProgramSettingsTest, TheWriterKeepsOnlyTheKeysTheReaderTakes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString refused[] = {"preferences/" + smile, "preferences/" + QString(QChar(0xD83D)),
                               QString::fromUtf8("preferences/\xC3\xA4"), "preferences/tab\tkey"};
    WarningLog log;
    {
        const auto settings = openSettingsFile(path);
        settings->setValue("preferences/enum1", smile);
        for (const QString& key : refused)
            settings->setValue(key, 1);
        EXPECT_EQ(settingsWriteFailure(*settings), QString());
    }
    const SettingsText::Read read = SettingsText::read(contents(path));
    EXPECT_FALSE(read.damaged()) << contents(path).constData();
    EXPECT_EQ(read.values.keys(), QStringList{"preferences/enum1"});
    EXPECT_EQ(read.values.value("preferences/enum1").toString(), smile);
    EXPECT_TRUE(setAsideDamagedValues(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path + ".damaged"));
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_TRUE(log.lines[0].startsWith("Settings the file cannot hold are not kept: "));

    // Qt's writer escapes such a key; the reader drops that line, and the writer agrees.
    QStringList leftOut;
    SettingsText::write({{"preferences/" + smile, 1}}, &leftOut);
    EXPECT_EQ(leftOut, QStringList{"preferences/" + smile});
    const SettingsText::Read qt = SettingsText::read("[preferences]\n%UD83D%UDE00=1\n");
    EXPECT_TRUE(qt.values.isEmpty());
    EXPECT_EQ(qt.unreadableLines, 1);
}

// Copies of damaged files are bounded: a settings file keeps kDamagedCopies of them, the newest
// damage replacing the oldest copy, and the same damage is kept once.
TEST(ProgramSettingsTest, DamagedCopiesAreBoundedAndTheNewestReplacesTheOldest) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    const auto copy = [&](int n) {
        return n == 1 ? path + ".damaged" : path + QStringLiteral(".damaged-%1").arg(n);
    };
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    const int oldest = 4;
    for (int n = 1; n <= kDamagedCopies; ++n) {
        put(copy(n), "copy " + QByteArray::number(n));
        QFile file(copy(n));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(n == oldest ? start : start.addSecs(60 * n), QFileDevice::FileModificationTime));
    }
    const QByteArray damage = "[preferences]\nx=@Variant(new)\n";
    for (int time = 0; time < 2; ++time) {
        put(path, damage);
        EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/x"});
        for (int n = 1; n <= kDamagedCopies; ++n)
            EXPECT_EQ(contents(copy(n)), n == oldest ? damage : "copy " + QByteArray::number(n)) << n;
        EXPECT_FALSE(QFile::exists(copy(kDamagedCopies + 1)));
    }
}

// The rewrite of a damaged file holds the lock file QSettings holds while it writes: while another
// holds it the file stays as it is.
TEST(ProgramSettingsTest, TheRewriteOfADamagedFileTakesTheSettingsLock) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    const QByteArray damaged = "[preferences]\nenum1=5\nx=@Variant(1)\n";
    put(path, damaged);
    setSettingsLockWait(0);
    {
        QLockFile other(path + ".lock");
        ASSERT_TRUE(other.tryLock(0));
        WarningLog log;
        EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/x"});
        EXPECT_EQ(contents(path), damaged);
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].endsWith("the file stays as it is (it is locked by another program)."))
            << qPrintable(log.lines[0]);
    }
    setSettingsLockWait(10000);
    EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/x"});
    EXPECT_EQ(contents(path), "[preferences]\nenum1=5\n");
    EXPECT_EQ(contents(path + ".damaged"), damaged);
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

// The store an earlier version kept with Qt's INI writer is read where that writer put it, by the
// program's reader, and taken over once.
TEST(ProgramSettingsTest, TheOlderIniStoreIsReadWhereQtsIniWriterPutIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    const QStringList names{"1;Console Port1<[Inp]>", "2;Synth, Out<[Inp]>"};
    const QStringList ids{QUuid::createUuid().toString(), QUuid::createUuid().toString()};
    {
        QSettings qt(QSettings::IniFormat, QSettings::UserScope, "k9rx.org", "Tesmer Dewarden");
        qt.setValue("/preferences/SystemPorts/Input/portNames", names);
        qt.setValue("/preferences/SystemPorts/Input/portIds", ids);
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
        EXPECT_EQ(qt.fileName(), folder.filePath("k9rx.org/Tesmer Dewarden.ini"));
    }
    {
        const auto old = openOlderIniSettings("k9rx.org", "Tesmer Dewarden");
        EXPECT_EQ(settingsFileName(*old), folder.filePath("k9rx.org/Tesmer Dewarden.ini"));
        const auto program = openSettingsFile(folder.filePath("program.conf"));
        EXPECT_EQ(takeOverOldSettings(*old, *program, "preferences/SystemPorts"), 2);
        EXPECT_EQ(program->value("preferences/SystemPorts/Input/portNames").toStringList(), names);
        EXPECT_EQ(program->value("preferences/SystemPorts/Input/portIds").toStringList(), ids);
    }
    EXPECT_EQ(openOlderIniSettings("k9rx.org", "Tesmer Dewarden")->allKeys().size(), 2) << "left as it was";
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);
}

} // namespace

namespace {

// A write the program said was not kept stays out of the file: not written when the store goes,
// nor by the next store of the same file once the file can be written again. Read-only file, and
// a lock another holder keeps (the program waits no longer than its bound).
struct Refusal {
    const char* name;
    std::function<void(const QString& path)> refuse;
    std::function<void(const QString& path)> allow;
    const char* says;
};

TEST(ProgramSettingsTest, ARefusedWriteIsDroppedAndNeverWrittenLater) {
    std::unique_ptr<QLockFile> holder;
    const Refusal refusals[] = {
        {"read-only file", [](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path), 0444), 0); },
         [](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path), 0644), 0); },
         "could not be written."},
        {"held lock",
         [&holder](const QString& path) {
             holder = std::make_unique<QLockFile>(path + ".lock");
             ASSERT_TRUE(holder->tryLock(0));
         },
         [&holder](const QString&) { holder.reset(); },
         "could not be written: it is locked by another program."},
    };
    setSettingsLockWait(20);
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("k9rx.conf");
        put(path, "[preferences]\nenum7=1\n");
        {
            const auto refused = openSettingsFile(path);
            refused->setValue("preferences/enum7", 0);
            refused->setValue("preferences/enum8", 3);
            refusal.refuse(path);
            const QString failure = settingsWriteFailure(*refused);
            EXPECT_TRUE(failure.endsWith(refusal.says)) << qPrintable(failure);
            EXPECT_EQ(refused->value("preferences/enum7").toInt(), 1) << "the store holds the file's value";
            EXPECT_FALSE(refused->contains("preferences/enum8"));
            refusal.allow(path);
            const auto later = openSettingsFile(path);
            later->setValue("preferences/enum1025", "/folder");
            EXPECT_EQ(settingsWriteFailure(*later), QString());
        }
        EXPECT_EQ(contents(path), "[preferences]\nenum1025=/folder\nenum7=1\n");
        const auto next = openSettingsFile(path);
        EXPECT_EQ(next->value("preferences/enum7").toInt(), 1);
    }
    setSettingsLockWait(10000);
}

} // namespace
