// Settings that an older version kept in a store of its own move into the program's store once.
#include "ProgramSettings.h"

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

} // namespace
