// Every setting a window offers that lies outside the saved data images (the effect units' own
// switches and the like): set, saved, a new session, opened again. The editor file keeps what its
// format can carry; what a file cannot keep comes back as a new session has it.
#include "CMarshallDispatcher.h"
#include "DocumentTestSupport.h"
#include "EditorFileSettings.h"
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace doctest;

namespace {

struct OfferedSetting {
    const char* name;
    int element, param, channel, value;
    bool inEditorFile;  // .TKD
    bool inConsoleFile; // .K9R
};

namespace be = param::kBackupEffect;
const OfferedSetting kOfferedSettings[] = {
    {"rack 7 MIDI CLK", elem::kBackupEffect, be::kEffectMidiClkFlag, 2, 1, true, false},
    {"rack 5 MIDI CLK", elem::kBackupEffect, be::kEffectMidiClkFlag, 0, 1, true, false},
    {"rack 8 MIDI CLK", elem::kBackupEffect, be::kEffectMidiClkFlag, 3, 1, true, false},
    {"rack 5 VU meter type", elem::kBackupEffect, be::kEffectVUType, 0, 1, true, false},
    {"rack 6 VU meter adjust", elem::kBackupEffect, be::kEffectVUAdjust, 1, 7, true, false},
    {"CH 1 head amp gain", elem::kBackupInputHA, param::kBackupInputHA::kHAGain, 0, 30, true, true},
    {"CH 2 +48V", elem::kBackupInputHA, param::kBackupInputHA::kHAPhantom, 1, 1, true, true},
    {"CH 1 CUE", elem::kSetupCueInput, param::kSetupCueInput::kCueOn, 0, 1, false, false},
};

class SavedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        api = std::make_unique<prototest::ProtocolMemAPI>();
        prefs.setProperty(514, 1);
        api->MAPI_associate(&port, &prefs, 0, &services);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    ToralIMemAPIQObject& doc() { return *api->qobject(); }
    int get(const OfferedSetting& s) {
        return api->MAPI_getIndParam(s.element, s.param, s.channel, false, nullptr);
    }

    QTemporaryDir folder;
    FakePlatformUi ui;
    ScopedPlatformUi scope{&ui};
    CMarshallDispatcher dispatcher;
    prototest::RecordingPort port;
    RecordPrefs prefs;
    RecordingServices services;
    std::unique_ptr<prototest::ProtocolMemAPI> api;
};

TEST_F(SavedSettingsTest, WhatAFileKeepsComesBackAndTheRestAsANewSessionHasIt) {
    for (const bool editorFile : {true, false}) {
        SCOPED_TRACE(editorFile ? "editor file" : "console file");
        std::vector<int> fresh;
        for (const OfferedSetting& s : kOfferedSettings) {
            fresh.push_back(get(s));
            ASSERT_NE(fresh.back(), s.value) << s.name;
            api->MAPI_setIndParam(s.element, s.param, s.channel, s.value, ToralIMemAPI::kAllPlanes,
                                  IMemAPI::eNoPostAction);
            ASSERT_EQ(get(s), s.value) << s.name;
        }
        const QString path =
            folder.filePath(editorFile ? QStringLiteral("show.TKD") : QStringLiteral("desk.K9R"));
        const QString filter =
            editorFile ? QStringLiteral("Editor File( *.TKD)") : QStringLiteral("Console File( *.K9R)");
        ui.saveAnswers.push_back({path, filter});
        ASSERT_EQ(doc().DSL_saveAs(nullptr, 0), 0);
        doc().DSL_newSession();
        for (std::size_t i = 0; i < std::size(kOfferedSettings); ++i)
            ASSERT_EQ(get(kOfferedSettings[i]), fresh[i]) << kOfferedSettings[i].name << ": not renewed";
        ui.openAnswers.push_back({path, filter});
        ASSERT_EQ(doc().DSL_load(nullptr, 0), 0);
        QCoreApplication::sendPostedEvents();
        for (std::size_t i = 0; i < std::size(kOfferedSettings); ++i) {
            const OfferedSetting& s = kOfferedSettings[i];
            const bool kept = editorFile ? s.inEditorFile : s.inConsoleFile;
            EXPECT_EQ(get(s), kept ? s.value : fresh[i]) << s.name;
        }
        doc().DSL_newSession();
    }
}

// An editor file of an earlier version ends with the window state: it opens, and what it does not
// hold comes back as a new session has it.
TEST_F(SavedSettingsTest, AnEditorFileWithoutTheSettingsRecordOpens) {
    const OfferedSetting& clock = kOfferedSettings[0];
    api->MAPI_setIndParam(clock.element, clock.param, clock.channel, clock.value, ToralIMemAPI::kAllPlanes,
                          IMemAPI::eNoPostAction);
    const QString path = folder.filePath(QStringLiteral("earlier.TKD"));
    const QString filter = QStringLiteral("Editor File( *.TKD)");
    ui.saveAnswers.push_back({path, filter});
    ASSERT_EQ(doc().DSL_saveAs(nullptr, 0), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - EditorFileSettings::recordLength()));
    file.close();
    doc().DSL_newSession();
    api->MAPI_setIndParam(elem::kInputFader, 0, 3, 321, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
    ui.boxAnswers.push_back(QMessageBox::No);
    ui.openAnswers.push_back({path, filter});
    ASSERT_EQ(doc().DSL_load(nullptr, 0), 0);
    EXPECT_EQ(get(clock), 0);
    EXPECT_NE(api->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr), 321)
        << "the file was not opened";
}

} // namespace
