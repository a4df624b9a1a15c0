// Every setting a window offers that lies outside the saved data images (the effect units' own
// switches, the settings that live in the editor alone) and a few that lie inside them: set, saved,
// a new session, opened again. The editor file keeps what its format can carry; what a file cannot
// keep comes back as a new session has it.
#include "CMarshallDispatcher.h"
#include "DocumentTestSupport.h"
#include "EditorFileSettings.h"
#include "EditorOnlySettings.h"
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace doctest;

namespace {

using Address = EditorFileSettings::Setting;

struct OfferedSetting {
    std::string name;
    Address address;
    bool inEditorFile;  // .TKD
    bool inConsoleFile; // .K9R
};

// What the settings record keeps, every address on every channel, as the record defines it; and
// beside it settings of the data images and one that no file keeps.
std::vector<OfferedSetting> offeredSettings() {
    std::vector<OfferedSetting> offered;
    for (const EditorFileSettings::Kept& k : EditorFileSettings::kept())
        for (int ch = 0; ch < k.channels; ++ch)
            offered.push_back(
                {(k.element == EditorFileSettings::kEditorOnly
                      ? "the editor's own setting " + std::to_string(k.param)
                      : "element " + std::to_string(k.element) + " param " + std::to_string(k.param)) +
                     " ch " + std::to_string(ch),
                 {k.element, k.param, std::uint16_t(ch), 0},
                 true,
                 false});
    auto memory = [](int element, int param, int channel) {
        return Address{std::uint16_t(element), std::uint16_t(param), std::uint16_t(channel), 0};
    };
    offered.push_back(
        {"CH 1 head amp gain", memory(elem::kBackupInputHA, param::kBackupInputHA::kHAGain, 0), true, true});
    offered.push_back(
        {"CH 2 +48V", memory(elem::kBackupInputHA, param::kBackupInputHA::kHAPhantom, 1), true, true});
    offered.push_back(
        {"CH 1 CUE", memory(elem::kSetupCueInput, param::kSetupCueInput::kCueOn, 0), false, false});
    return offered;
}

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
    int get(const OfferedSetting& s) { return EditorFileSettings::value(*api, s.address); }
    // A value the address takes other than the fresh one, one per channel where the range allows.
    int otherThan(const OfferedSetting& s, int fresh) {
        const Address& a = s.address;
        const int highest =
            a.element == EditorFileSettings::kEditorOnly
                ? EditorOnlySettings::maximum(a.param)
                : api->MAPI_getIndParamMax(short(a.element), short(a.param), short(a.channel), nullptr);
        const int up = std::min(fresh + 1 + a.channel, highest);
        return up != fresh ? up : fresh - 1;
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
    const std::vector<OfferedSetting> offered = offeredSettings();
    for (const bool editorFile : {true, false}) {
        SCOPED_TRACE(editorFile ? "editor file" : "console file");
        std::vector<int> fresh, set;
        for (const OfferedSetting& s : offered) {
            fresh.push_back(get(s));
            set.push_back(otherThan(s, fresh.back()));
            Address a = s.address;
            a.value = set.back();
            ASSERT_TRUE(EditorFileSettings::setValue(*api, a)) << s.name;
            ASSERT_EQ(get(s), set.back()) << s.name;
        }
        const QString path =
            folder.filePath(editorFile ? QStringLiteral("show.TKD") : QStringLiteral("desk.K9R"));
        const QString filter =
            editorFile ? QStringLiteral("Editor File( *.TKD)") : QStringLiteral("Console File( *.K9R)");
        ui.saveAnswers.push_back({path, filter});
        ASSERT_EQ(doc().DSL_saveAs(nullptr, 0), 0);
        doc().DSL_newSession();
        for (std::size_t i = 0; i < offered.size(); ++i)
            ASSERT_EQ(get(offered[i]), fresh[i]) << offered[i].name << ": not renewed";
        ui.openAnswers.push_back({path, filter});
        ASSERT_EQ(doc().DSL_load(nullptr, 0), 0);
        QCoreApplication::sendPostedEvents();
        for (std::size_t i = 0; i < offered.size(); ++i) {
            const OfferedSetting& s = offered[i];
            const bool kept = editorFile ? s.inEditorFile : s.inConsoleFile;
            EXPECT_EQ(get(s), kept ? set[i] : fresh[i]) << s.name;
        }
        doc().DSL_newSession();
    }
}

// An editor file of an earlier version ends with the window state: it opens, and what it does not
// hold comes back as a new session has it, also what the session set after it was saved.
TEST_F(SavedSettingsTest, AnEditorFileWithoutTheSettingsRecordOpens) {
    const Address clock{elem::kBackupEffect, param::kBackupEffect::kEffectMidiClkFlag, 2, 1};
    ASSERT_TRUE(EditorFileSettings::setValue(*api, clock));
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
    const Address vuAdjust{EditorFileSettings::kEditorOnly, EditorOnlySettings::kReelPairVUAdjust, 2, 1};
    ASSERT_TRUE(EditorFileSettings::setValue(*api, vuAdjust));
    ui.boxAnswers.push_back(QMessageBox::No);
    ui.openAnswers.push_back({path, filter});
    ASSERT_EQ(doc().DSL_load(nullptr, 0), 0);
    EXPECT_EQ(EditorFileSettings::value(*api, clock), 0);
    EXPECT_EQ(EditorFileSettings::value(*api, vuAdjust), 0);
    EXPECT_NE(api->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr), 321)
        << "the file was not opened";
}

} // namespace
