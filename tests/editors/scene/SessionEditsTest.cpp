// Edits of scene and library entries as the session sees them: every one that a save would keep
// makes the session ask before it is dropped, and a retitled scene in force is what the Master
// shows and what the next store writes.
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "MasterEditorForm.h"
#include "MasterIEditorExtensions.h"
#include "SceneTestSupport.h"
#include "ToralIMemAPIQObject.h"
#include "WholeMemoryImage.h"

#include <QDateTime>
#include <QTest>

#include <functional>

namespace scenetest {
namespace {

class SessionEditsTest : public SceneFixture {
protected:
    ToralIMemAPIQObject* document() const { return qobject_cast<ToralIMemAPIQObject*>(api->MAPI_qself()); }
    QObject* dynamics(int number) { return getLibInfo(*api, kLibDynamics, number, false); }
    // The session as just saved to a file: clean and named after it.
    void boundToFile() {
        QString path = showPath;
        document()->DSL_updateDocumentStatus(path);
        ASSERT_FALSE(document()->DSL_documentDirty());
    }
    const QString showPath = QStringLiteral("/tmp/k9-session-test/show2.TKD");
};

struct EntryEdit {
    const char* name;
    bool library; // a Dynamics library entry; else a scene
    std::function<void(QObject*)> edit;
};

void setTo(QObject* entry, const char* property, const QVariant& value) {
    entry->setProperty(property, value);
}

// Links the scene to the patch or head-amp entry after the one it links to now.
void nextLink(QObject* entry, const char* property) {
    setTo(entry, property, entry->property(property).toInt() + 1);
}

const EntryEdit kEdits[] = {
    {"SceneTitle", false, [](QObject* e) { setTo(e, "lib_title", QStringLiteral("Outro")); }},
    {"SceneComment", false, [](QObject* e) { setTo(e, "lib_comment", QStringLiteral("Band A")); }},
    {"SceneProtect", false, [](QObject* e) { setTo(e, "lib_protect", true); }},
    {"SceneClear", false, [](QObject* e) { setTo(e, "lib_clear", true); }},
    {"SceneInputPatchLink", false, [](QObject* e) { nextLink(e, "lib_in_patch_num"); }},
    {"SceneOutputPatchLink", false, [](QObject* e) { nextLink(e, "lib_out_patch_num"); }},
    {"SceneHeadAmpLink", false, [](QObject* e) { nextLink(e, "lib_ha_patch_num"); }},
    {"SceneMIDITransmit", false,
     [](QObject* e) { setTo(e, "lib_tx_on", !e->property("lib_tx_on").toBool()); }},
    {"SceneGPI", false, [](QObject* e) { setTo(e, "lib_gpi_0", 1); }},
    {"SceneRemote", false, [](QObject* e) { setTo(e, "lib_remote", 1); }},
    {"SceneFocus", false, [](QObject* e) { setTo(e, "lib_focusrecall", 2 | 32); }},
    {"SceneFadeOn", false, [](QObject* e) { setTo(e, "lib_fadetime_level_on", true); }},
    {"SceneFadeTime", false, [](QObject* e) { setTo(e, "lib_fadetime_master", 25); }},
    {"SceneTimeStamp", false,
     [](QObject* e) { setTo(e, "lib_data_time", QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7))); }},
    {"LibraryTitle", true, [](QObject* e) { setTo(e, "lib_title", QStringLiteral("Vocal Comp")); }},
    {"LibraryProtect", true, [](QObject* e) { setTo(e, "lib_protect", true); }},
    {"LibraryClear", true, [](QObject* e) { setTo(e, "lib_clear", true); }},
};

// Each edit of an opened session is asked about by New Session, naming the session's file; the
// memory shows the edit did something, so there is something to lose.
TEST_F(SessionEditsTest, EveryEntryEditIsAskedAboutBeforeANewSession) {
    ASSERT_NE(document(), nullptr);
    const QByteArray dynamicsData =
        dynamics(1) ? dynamics(1)->property("lib_buffer").toByteArray() : QByteArray();
    ASSERT_FALSE(dynamicsData.isEmpty());
    for (const EntryEdit& e : kEdits) {
        SCOPED_TRACE(e.name);
        QObject* entry = nullptr;
        if (e.library) {
            entry = dynamics(42);
            ASSERT_NE(entry, nullptr);
            entry->setProperty("lib_protect", false);
            entry->setProperty("lib_buffer", dynamicsData);
        } else {
            entry = scene(5);
            ASSERT_NE(entry, nullptr);
            entry->setProperty("lib_protect", false);
            fill(5);
        }
        settle();
        boundToFile();
        const QByteArray before = editorstest::wholeMemoryImage(api);
        e.edit(entry);
        settle();
        EXPECT_NE(editorstest::wholeMemoryImage(api), before) << "the edit changed nothing";
        EXPECT_TRUE(document()->DSL_documentDirty());

        ui.boxes.clear();
        ui.boxAnswers = {QMessageBox::Cancel};
        document()->DSL_newSession();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Save changes to ") + showPath + QStringLiteral("?"));
        EXPECT_TRUE(document()->DSL_documentDirty());
        entry->setProperty("lib_protect", false);
    }
}

// Reading an entry, or opening the scene page over it, is no change.
TEST_F(SessionEditsTest, ReadingEntriesLeavesTheSessionClean) {
    fill(5, false, QStringLiteral("Verse"));
    boundToFile();
    makePage();
    settle();
    for (const char* property : {"lib_title", "lib_comment", "lib_protect", "lib_valid", "lib_focusrecall",
                                 "lib_fadetime_master", "lib_buffer"})
        scene(5)->property(property);
    dynamics(1)->property("lib_title");
    settle();
    EXPECT_FALSE(document()->DSL_documentDirty());
}

// Recall 001 "Verse", store 004, retitle 004 "Outro": the Master shows "Outro", and a store to 005
// from the Master writes "Outro" as well.
TEST_F(SessionEditsTest, ARetitledSceneInForceIsWhatTheMasterShowsAndTheNextStoreWrites) {
    setPref(NS_Prefs::kConfirmStore, false);
    fill(1, false, QStringLiteral("Verse / Band A"));
    auto* master = openEditor<MasterIEditorExtensions>(QStringLiteral("MasterAddOn"));
    ASSERT_NE(master, nullptr);
    scene(1)->setProperty("lib_recall_lib", 0);
    scene(4)->setProperty("lib_store", 0);
    settle();
    ASSERT_EQ(scene(4)->property("lib_title").toString().trimmed(), QStringLiteral("Verse / Band A"));

    std::vector<QByteArray> entries;
    for (int n = 1; n <= 300; ++n)
        entries.push_back(image(n));
    scene(4)->setProperty("lib_title", QStringLiteral("Outro"));
    settle();
    // Only entry 4 changed, and only in its title and checksum.
    for (int n = 1; n <= 300; ++n) {
        const QByteArray now = image(n);
        if (n != 4) {
            EXPECT_EQ(now, entries[size_t(n - 1)]) << n;
            continue;
        }
        ASSERT_EQ(now.size(), entries[3].size());
        EXPECT_EQ(now.mid(16, now.size() - 20), entries[3].mid(16, now.size() - 20));
    }
    EXPECT_EQ(master->form().scene_name->text().trimmed(), QStringLiteral("Outro"));

    QTest::mouseClick(master->form().scene_next_btn, Qt::LeftButton);
    settle();
    QTest::mouseClick(master->form().scene_store_btn, Qt::LeftButton);
    settle();
    EXPECT_EQ(scene(5)->property("lib_title").toString().trimmed(), QStringLiteral("Outro"));
    EXPECT_EQ(master->form().scene_name->text().trimmed(), QStringLiteral("Outro"));
    // A scene not in force keeps the current title when it is retitled.
    scene(1)->setProperty("lib_title", QStringLiteral("Intro"));
    scene(6)->setProperty("lib_store", 0);
    EXPECT_EQ(scene(6)->property("lib_title").toString().trimmed(), QStringLiteral("Outro"));
}

} // namespace
} // namespace scenetest
