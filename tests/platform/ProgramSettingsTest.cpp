// Settings that an older version kept in a store of its own move into the program's store once;
// a value in Qt's stream form that states more than it holds is kept as text before Qt reads it.
#include "ProgramSettings.h"
#include "StreamedHead.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramSettingsTest, AnOlderStoreIsTakenOverOnceWithoutOverwritingWhatTheProgramHolds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings old(folder.filePath("old.ini"), QSettings::IniFormat);
    QSettings program(folder.filePath("program.ini"), QSettings::IniFormat);
    old.setValue("CH 1-16/Preferences/LayerDefault", 5);
    old.setValue("MIX/Preferences/LayerDefault", 3);
    program.setValue("MIX/Preferences/LayerDefault", 7); // set since: it stays
    program.setValue("/preferences/enum1025", "folder");

    EXPECT_EQ(takeOverOldSettings(old, program), 1);
    EXPECT_EQ(program.value("CH 1-16/Preferences/LayerDefault").toInt(), 5);
    EXPECT_EQ(program.value("MIX/Preferences/LayerDefault").toInt(), 7);
    EXPECT_EQ(program.value("/preferences/enum1025").toString(), "folder");
    EXPECT_TRUE(old.allKeys().isEmpty());
    // Read once: a second start finds nothing left to take.
    EXPECT_EQ(takeOverOldSettings(old, program), 0);
    EXPECT_EQ(program.value("CH 1-16/Preferences/LayerDefault").toInt(), 5);
}

// A settings file holding `value` as key enum2 between two sound keys, `form` being the stream
// form's prefix: Qt's own escaping, as a byte string turned into that form.
void writeFile(const QString& path, const QByteArray& value, const QByteArray& form = "@Variant(") {
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("preferences/enum1", 5);
        settings.setValue("preferences/enum2", value);
        settings.setValue("preferences/enum3", "text");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("@ByteArray(", form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A value's head in a stream form with a stated length or count and a few bytes.
QByteArray streamed(int version, quint32 type, quint32 stated) {
    return streamedHead(version, type, stated, QByteArrayLiteral("ABCD"));
}

TEST(ProgramSettingsTest, AStreamValueStatingMoreThanItHoldsIsKeptAsTextBeforeQtReadsIt) {
    struct Case {
        const char* what;
        QByteArray value;
        QByteArray form;
    };
    const Case cases[] = {
        // Qt reserved the stated count of elements at once: the program ended on the first read.
        {"string list of 2^28 texts", streamed(QDataStream::Qt_4_0, QMetaType::QStringList, 0x10000000),
         "@Variant("},
        {"map of 2^31 entries", streamed(QDataStream::Qt_4_0, QMetaType::QVariantMap, 0x7FFFFFFF),
         "@Variant("},
        {"text of a megabyte", streamed(QDataStream::Qt_4_0, QMetaType::QString, 0x100000), "@Variant("},
        {"byte string beyond", streamed(QDataStream::Qt_4_0, QMetaType::QByteArray, 0x7FFFFFF0), "@Variant("},
        {"bit array of 2^32 bits", streamed(QDataStream::Qt_4_0, QMetaType::QBitArray, 0xFFFFFFFFu),
         "@Variant("},
        {"date form with a text beyond", streamed(QDataStream::Qt_5_6, QMetaType::QString, 0x100000),
         "@DateTime("},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("k9rx.conf");
        writeFile(path, c.value, c.form);
        EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/enum2"}) << c.what;
        QSettings settings(path, QSettings::IniFormat);
        EXPECT_EQ(settings.allKeys().size(), 3) << c.what;
        EXPECT_EQ(settings.value("preferences/enum1").toInt(), 5) << c.what;
        EXPECT_EQ(settings.value("preferences/enum2").userType(), QMetaType::QString) << c.what;
        EXPECT_EQ(settings.value("preferences/enum3").toString(), "text") << c.what;
        // Once kept as text, the file is sound.
        EXPECT_TRUE(setAsideDamagedValues(path).isEmpty()) << c.what;
    }
}

// Qt reads every line's value, also one whose key a later line of the section repeats: the damaged
// value of the earlier line ended the program although the key then held the later, plain text.
TEST(ProgramSettingsTest, ADamagedValueUnderAKeyThatALaterLineRepeatsIsSetAsideToo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("k9rx.conf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[preferences]\nenum2=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)\nenum2=plain\n");
    }
    EXPECT_EQ(setAsideDamagedValues(path), QStringList{"preferences/enum2"});
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value("preferences/enum2").toString(), "plain");
    EXPECT_TRUE(setAsideDamagedValues(path).isEmpty());
}

TEST(ProgramSettingsTest, SoundStreamValuesByteStringsAndTextsStayAsTheyAre) {
    QByteArray text;
    {
        QDataStream out(&text, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << QVariant(QStringLiteral("CH 1"));
    }
    QByteArray number;
    {
        QDataStream out(&number, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << QVariant(qint64(7));
    }
    const std::pair<QByteArray, QVariant> cases[] = {
        {text, QVariant(QStringLiteral("CH 1"))},
        {number, QVariant(qint64(7))},
    };
    for (const auto& [value, expected] : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("k9rx.conf");
        writeFile(path, value);
        EXPECT_TRUE(setAsideDamagedValues(path).isEmpty());
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("preferences/enum2"), expected);
    }
    // A byte string of the file, and a text that only reads like a stream form.
    QTemporaryDir folder;
    const QString path = folder.filePath("k9rx.conf");
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("a", QByteArray(streamed(QDataStream::Qt_4_0, QMetaType::QStringList, 0x10000000)));
        settings.setValue("b", "@Variant(\\0\\0\\0\\v\\x10)");
    }
    EXPECT_TRUE(setAsideDamagedValues(path).isEmpty());
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value("a").userType(), QMetaType::QByteArray);
    EXPECT_EQ(settings.value("b").userType(), QMetaType::QString);
}

TEST(ProgramSettingsTest, AnOlderStoreWithADamagedValueIsTakenOverWithoutEndingTheProgram) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath("old.ini"), streamed(QDataStream::Qt_4_0, QMetaType::QStringList, 0x10000000));
    QSettings old(folder.filePath("old.ini"), QSettings::IniFormat);
    QSettings program(folder.filePath("program.ini"), QSettings::IniFormat);
    EXPECT_EQ(takeOverOldSettings(old, program), 3);
    EXPECT_EQ(program.value("preferences/enum1").toInt(), 5);
    EXPECT_EQ(program.value("preferences/enum2").userType(), QMetaType::QString);
}

} // namespace
