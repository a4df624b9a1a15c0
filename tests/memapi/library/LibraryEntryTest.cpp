// Library accessors and entry objects: store and recall targets from the console's selection,
// error texts, titles and comments in the console's character set, scene links and date stamps,
// per-entry undo and redo, the automatic patch store of a scene store, and the file side.
#include "CLibAccessFile.h"
#include "CLibAccessMapi.h"
#include "LibraryTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstring>

using namespace libtest;

namespace {

namespace ks = param::kBackupKeySelect;

// Adds a way to get a scene that holds data. Tests that write scene fields need one, because field
// writes into an empty entry are refused.
class LibraryEntryTest : public LibraryTest {
protected:
    // A valid scene entry: a copy of the initial scene.
    QObject* scene(int entry) {
        unsigned size = 0;
        api->MAPI_getLibDataSize(0, &size);
        QByteArray image(static_cast<int>(size), '\0');
        // The checks in this helper are EXPECT and not ASSERT, since ASSERT returns without a
        // value and cannot be used in a function that returns a pointer.
        EXPECT_EQ(api->MAPI_getLibData(false, 0, 0, 0, image.data(), image.size(), nullptr), 0);
        EXPECT_EQ(
            api->MAPI_setLibData(0, static_cast<short>(entry), 0, image.constData(), image.size(), false), 0);
        return entryObject(0, entry);
    }
};

// The last two rows stand for codes without a text of their own, one negative and one positive;
// both fall back to the same words.
TEST(LibAccessorText, EngineCodesHaveTheirTexts) {
    const struct {
        std::int16_t code;
        const char* text;
    } cases[] = {{0, ""},
                 {-3, "Not available."},
                 {-5, "Read only."},
                 {-7, "Different kinds of data."},
                 {-11, "Protected."},
                 {-12, "Effect is unavailable."},
                 {-15, "Insufficient memory capacity."},
                 {-18, "Read only  or  Protected."},
                 {-1, "Unknown Error"},
                 {5, "Unknown Error"}};
    // The three null pointers suffice because translating a code touches neither memory nor
    // library.
    CLibAccessFile accessor(nullptr, nullptr, nullptr, 3);
    for (const auto& c : cases) {
        // The code is handed back unchanged and its text is kept in the accessor, so the next line
        // reads the result of this call. The one accessor serves all rows, and each call must
        // replace the former text.
        EXPECT_EQ(accessor.checkForError(c.code), c.code);
        EXPECT_EQ(accessor.getRecallStoreError(), QString::fromLatin1(c.text)) << c.code;
    }
}

// The accessors get no explicit target: they read the console's key selection, so each block sets
// the keys first and then asks.
TEST_F(LibraryEntryTest, StoreAndRecallTargetsFollowTheSelection) {
    CLibAccessMapi dynamics(memory(), library(7), api.get(), 7);
    select(ks::kKeySelectSelCh, 60);
    select(ks::kKeySelectMix, 5);
    std::uint16_t variant = 0, index = 0;
    ASSERT_TRUE(dynamics.getStoreRecallParams(&variant, &index, 0));
    // Channel 60 decides the variant, 2, but the index is the selected mix, 5. Counting 60 from 56
    // would give 4, so the two selections differ on purpose to show which one is used.
    EXPECT_EQ(variant, 2);
    EXPECT_EQ(index, 5);
    select(ks::kKeySelectSelCh, 10);
    select(ks::kKeySelectIn, 10);
    // The last argument now is 1, and an input channel gives variant 1 with the selected input,
    // 10, as its index.
    ASSERT_TRUE(dynamics.getStoreRecallParams(&variant, &index, 1));
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(index, 10);
    CLibAccessMapi geq(memory(), library(8), api.get(), 8);
    select(ks::kKeySelectGEQ, 7);
    ASSERT_TRUE(geq.getStoreRecallParams(&variant, &index, 0));
    // The index is not the raw selection: 7 gives 3. Selection 0 means no equaliser, and the
    // request is then refused.
    EXPECT_EQ(index, 3);
    select(ks::kKeySelectGEQ, 0);
    EXPECT_FALSE(geq.getStoreRecallParams(&variant, &index, 0));
    CLibAccessMapi inputPatch(memory(), library(1), api.get(), 1);
    // The input patch library has no channel to store from or recall to, so it refuses whatever
    // the selection is.
    EXPECT_FALSE(inputPatch.getStoreRecallParams(&variant, &index, 0));
}

TEST_F(LibraryEntryTest, ARefusedRecallTellsWhyAndKeepsNoUndo) {
    // Selection 0 leaves kind 8 without a target, so the recall and the store below are both
    // refused before they change anything.
    select(ks::kKeySelectGEQ, 0);
    QObject* entry = entryObject(8, 1);
    entry->setProperty("lib_recall_lib", 0);
    // This wording differs in capitals and full stop from the text for code -7, so the two strings
    // cannot be merged without changing what is shown.
    EXPECT_EQ(entry->property("lib_recallstoreerr").toString(), QStringLiteral("Different Kinds of Data"));
    entry->setProperty("lib_store", 0);
    // The undo step must not be left behind by a store that failed, or an undo would offer to take
    // back something that did not happen.
    EXPECT_FALSE(entry->property("lib_has_undo").toBool());
    EXPECT_FALSE(entry->property("lib_recallstoreerr").toString().isEmpty());
    // Properties that act as commands read as 0 and false here; the outcome is found in the error
    // text and the undo flag.
    EXPECT_EQ(entry->property("lib_store").toInt(), 0);
    EXPECT_FALSE(entry->property("lib_clear").toBool());
}

TEST_F(LibraryEntryTest, TitlesAreSixteenLatin1Bytes) {
    QObject* entry = scene(6);
    // Twenty characters are cut to sixteen, an accented letter within Latin-1 survives as one
    // byte, and a letter outside it turns into a question mark.
    const struct {
        QString written, read;
    } cases[] = {{QStringLiteral("Sixteen chars ok"), QStringLiteral("Sixteen chars ok")},
                 {QStringLiteral("Twenty characters!!!"), QStringLiteral("Twenty character")},
                 {QStringLiteral("Café"), QStringLiteral("Café")},
                 {QStringLiteral("Ωmega"), QStringLiteral("?mega")}};
    // All rows are written to the same entry, one after another. The short name after a full one
    // shows that no rest of the longer title stays behind.
    for (const auto& c : cases) {
        entry->setProperty("lib_title", c.written);
        EXPECT_EQ(entry->property("lib_title").toString(), c.read);
    }
    entry->setProperty("lib_comment", QStringLiteral("Café au lait"));
    EXPECT_EQ(entry->property("lib_comment").toString(), QStringLiteral("Café au lait"));
    // Comments have twice the room of titles: 40 characters come back as 32.
    entry->setProperty("lib_comment", QString(40, QLatin1Char('c')));
    EXPECT_EQ(entry->property("lib_comment").toString(), QString(32, QLatin1Char('c')));
}

// Zero in storage is free to mean no link because entries are stored one higher, while the
// property speaks in plain entry numbers and uses -1 for none.
TEST_F(LibraryEntryTest, SceneLinksStoreTheNumberPlusOne) {
    QObject* entry = scene(7);
    EXPECT_EQ(entry->property("lib_in_patch_num").toInt(), -1);
    // The highest entry of the input patch library is the highest link there is.
    const int last = library(1)->GetLibNumMax();
    entry->setProperty("lib_in_patch_num", last);
    std::uint16_t number = 0;
    bool on = false;
    // Reads the scene library directly, past the property, to see the stored form: the number is
    // one above the entry and the on flag is set.
    ASSERT_EQ(library(0)->GetInPatch(7, &number, &on), 0);
    EXPECT_EQ(number, last + 1);
    EXPECT_TRUE(on);
    EXPECT_EQ(entry->property("lib_in_patch_num").toInt(), last);
    // Entry 0 is a real link and must stay distinct from none, which is what writing -1 afterwards
    // restores.
    entry->setProperty("lib_ha_patch_num", 0);
    EXPECT_EQ(entry->property("lib_ha_patch_num").toInt(), 0);
    entry->setProperty("lib_ha_patch_num", -1);
    EXPECT_EQ(entry->property("lib_ha_patch_num").toInt(), -1);
    // The patch libraries have no entry objects, so no linked title.
    EXPECT_EQ(entry->property("lib_in_patch_string").toString(), QString());
    // An empty scene cannot be read.
    EXPECT_EQ(entryObject(0, 90)->property("lib_out_patch_num").toInt(), -2);
}

TEST_F(LibraryEntryTest, CommentsKeepTheDateWhileGPIAndMIDIWritesStampIt) {
    QObject* entry = scene(8);
    // A date well in the past: a fresh stamp is taken from the clock, so it can be recognised as
    // later without knowing its exact value.
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    entry->setProperty("lib_data_time", old);
    // Confirms the starting point; without it the comparisons below would prove nothing about what
    // each write does to the date.
    ASSERT_EQ(entry->property("lib_data_time").toDateTime(), old);
    entry->setProperty("lib_comment", QStringLiteral("Act two"));
    EXPECT_EQ(entry->property("lib_data_time").toDateTime(), old);
    entry->setProperty("lib_gpi_3", 1);
    EXPECT_EQ(entry->property("lib_gpi_3").toInt(), 1);
    EXPECT_GT(entry->property("lib_data_time").toDateTime(), old);
    // Sets the old date again, so that the MIDI write is judged by itself and not by the stamp the
    // GPI write left.
    entry->setProperty("lib_data_time", old);
    QByteArray message(40, '\0');
    // One byte is made non-zero so that an untouched, zeroed message could not pass for the
    // written one.
    message[1] = 0x7F;
    entry->setProperty("lib_midi_msg", message);
    EXPECT_GT(entry->property("lib_data_time").toDateTime(), old);
    EXPECT_EQ(entry->property("lib_midi_msg").toByteArray(), message);
    entry->setProperty("lib_tx_on", true);
    EXPECT_TRUE(entry->property("lib_tx_on").toBool());
    // The transmit switch belongs to the same MIDI data, and turning it on must leave the message
    // bytes as they were.
    EXPECT_EQ(entry->property("lib_midi_msg").toByteArray(), message);
}

TEST_F(LibraryEntryTest, TransportTextIsEmptyWithoutARemote) {
    QObject* entry = scene(9);
    // A transport number is set while the remote stays 0, so the text depends on both fields:
    // without a remote the number alone produces nothing.
    entry->setProperty("lib_transport", 3);
    EXPECT_EQ(entry->property("lib_remote").toInt(), 0);
    EXPECT_EQ(entry->property("lib_transport_string").toString(), QString());
    EXPECT_EQ(entry->property("lib_remote_string").toString(), QString());
}

// Each entry keeps a single undo step. Writing the undo property a second time swaps back, which
// makes it the redo.
TEST_F(LibraryEntryTest, StoreUndoAndRedoPerEntry) {
    select(ks::kKeySelectSelCh, 2);
    select(ks::kKeySelectIn, 2);
    QObject* entry = entryObject(3, 40);
    QObject* other = entryObject(3, 41);
    // The neighbour is stored first and checked after the undo below, to show that the step
    // belongs to one entry and not to the library.
    other->setProperty("lib_store", 0);
    joinAll();
    // The entry must be empty before its store, since the first undo is expected to return it to
    // exactly that state.
    ASSERT_FALSE(entry->property("lib_valid").toBool());
    entry->setProperty("lib_store", 0);
    // Joined after each store and undo, so that the reads that follow see the finished result.
    joinAll();
    ASSERT_TRUE(entry->property("lib_valid").toBool());
    const QByteArray stored = entry->property("lib_buffer").toByteArray();
    ASSERT_FALSE(stored.isEmpty());
    // Undo to empty, redo to the stored image.
    entry->setProperty("lib_undo", true);
    joinAll();
    EXPECT_FALSE(entry->property("lib_valid").toBool());
    EXPECT_TRUE(other->property("lib_valid").toBool());
    entry->setProperty("lib_undo", true);
    joinAll();
    EXPECT_TRUE(entry->property("lib_valid").toBool());
    EXPECT_EQ(entry->property("lib_buffer").toByteArray(), stored);

    // Over former content: the undo brings the former image back.
    entry->setProperty("lib_clear_undo", true);
    EXPECT_FALSE(entry->property("lib_has_undo").toBool());
    entry->setProperty("lib_title", QStringLiteral("Former"));
    joinAll();
    const QByteArray former = entry->property("lib_buffer").toByteArray();
    // Drops the step that the title write created. The step kept from here on is the one of the
    // store below, whose former image is the titled one.
    entry->setProperty("lib_clear_undo", true);
    entry->setProperty("lib_store", 0);
    joinAll();
    // Makes sure that the store really replaced the content; otherwise the undo check after it
    // would pass without doing anything.
    EXPECT_NE(entry->property("lib_buffer").toByteArray(), former);
    entry->setProperty("lib_undo", true);
    joinAll();
    EXPECT_EQ(entry->property("lib_buffer").toByteArray(), former);
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Former"));
}

TEST_F(LibraryEntryTest, ASceneStoreFilesTheEditedInputPatchAndLinksIt) {
    CLibraryBase* patches = library(1);
    // Taken before the store, because the store is expected to fill this very entry and the lookup
    // would then give another.
    const int free = patches->GetLeastAvailableLibIndex();
    // An index above the highest entry would mean that no place is free, and the automatic store
    // could not be tested.
    ASSERT_LE(free, patches->GetLibNumMax());
    ASSERT_FALSE(patches->HasValidData(static_cast<std::uint16_t>(free), false));
    // Marks the input patch as edited. This has to come before the scene store, which files the
    // patch on account of that flag.
    api->MAPI_setIndParam(elem::kBackupLibrary, param::kBackupLibrary::kLibEditFlag, 1, 1, 2031,
                          IMemAPI::eNoPostAction);
    QObject* entry = entryObject(0, 12);
    entry->setProperty("lib_store", 0);
    joinAll();
    EXPECT_TRUE(patches->HasValidData(static_cast<std::uint16_t>(free), false));
    // The current scene data holds the link in its stored form, one higher than the entry, while
    // the entry object's property further down tells the plain number. If entry 4 were free, these
    // would be 5 and 4.
    EXPECT_EQ(
        api->MAPI_getIndParam(elem::kSceneInPatchLink, param::kSceneInPatchLink::kLinkNo, 0, false, nullptr),
        free + 1);
    EXPECT_EQ(
        api->MAPI_getIndParam(elem::kSceneInPatchLink, param::kSceneInPatchLink::kLinkOn, 0, false, nullptr),
        1);
    EXPECT_EQ(entry->property("lib_in_patch_num").toInt(), free);
    // Sixteen characters and one zero byte that stays in place, which the string comparison below
    // needs as its end.
    char title[17] = {};
    char sceneTitle[17] = {};
    ASSERT_EQ(patches->GetTitle(static_cast<std::uint16_t>(free), title), 0);
    ASSERT_EQ(library(0)->GetTitle(12, sceneTitle), 0);
    EXPECT_STREQ(title, sceneTitle);
}

// Protection here is worked out, not stored in the patch: it takes the preference, a protected
// scene that links the patch, and data in the patch itself. The test switches these one at a time.
TEST_F(LibraryEntryTest, APatchIsProtectedThroughAProtectedSceneLinkingIt) {
    CLibraryBase* patches = library(2);
    const int last = patches->GetLibNumMax();
    // Fills the last output patch entry, because a patch without data does not count as protected.
    ASSERT_EQ(patches->Store(0, 0, static_cast<std::uint16_t>(last), 2031, 0), 0);
    // An accessor is built by hand since the patch libraries offer no entry objects to ask.
    CLibAccessMapi accessor(memory(), patches, api.get(), 2);
    QObject* linking = scene(20);
    linking->setProperty("lib_out_patch_num", last);
    auto preference = [&](int on) {
        api->MAPI_setIndParam(elem::kSetupPreference, param::kSetupPreference::kPreference,
                              consolepref::kSceneProtectsLinks, on, 2031, IMemAPI::eNoPostAction);
    };
    auto protectedNow = [&] {
        // Starts as true, so an answer of false must have been written by the call and is not just
        // the initial value.
        bool on = true;
        EXPECT_EQ(accessor.GetProtect(static_cast<std::uint16_t>(last), &on), 0);
        return on;
    };
    preference(1);
    EXPECT_FALSE(protectedNow()); // the scene is not protected yet
    linking->setProperty("lib_protect", true);
    // The protect write has to be complete before the scene's flag and the patch's answer are
    // read.
    joinAll();
    ASSERT_TRUE(linking->property("lib_protect").toBool());
    EXPECT_TRUE(protectedNow());
    preference(0);
    EXPECT_FALSE(protectedNow());
    preference(1);
    // Clears through the library itself, which succeeds although the accessor has just been
    // calling the patch protected. The preference is on again and the scene still links it, so
    // missing data is the one reason left for the false that follows.
    ASSERT_EQ(patches->Clear(static_cast<std::uint16_t>(last), 2031, 0), 0);
    EXPECT_FALSE(protectedNow()); // no data
}

TEST_F(LibraryEntryTest, TheFileSideHoldsItsOwnImage) {
    QObject* file = entryObject(3, 5, true);
    // A second file accessor with an image of its own, still empty. Asking it for a title succeeds
    // and yields sixteen blanks.
    CLibAccessFile empty(memory(), library(3), api.get(), 3);
    char title[16];
    ASSERT_EQ(empty.GetTitle(1, title), 0);
    // Compared by length because the buffer has room for sixteen characters and no terminating
    // zero.
    EXPECT_EQ(QByteArray(title, 16), QByteArray(16, ' '));
    EXPECT_FALSE(file->property("lib_valid").toBool());
    QObject* console = entryObject(3, 0);
    // Handing over the console entry's whole image is what makes the file entry valid; it then
    // lives apart from its source.
    file->setProperty("lib_buffer", console->property("lib_buffer"));
    EXPECT_TRUE(file->property("lib_valid").toBool());
    file->setProperty("lib_title", QStringLiteral("On file"));
    EXPECT_EQ(file->property("lib_title").toString(), QStringLiteral("On file"));
    // Had the two sides shared one image, the title written to the file entry would show up here
    // too.
    EXPECT_NE(console->property("lib_title").toString(), QStringLiteral("On file"));
    port.clear();
    file->setProperty("lib_clear", true);
    EXPECT_FALSE(file->property("lib_valid").toBool());
    // Clearing on the file side concerns the image in memory, so the console gets no command for
    // it.
    EXPECT_TRUE(namedSent().isEmpty());
    EXPECT_FALSE(file->property("lib_read_only").toBool());
}

// A field written into an entry that holds no data is refused on either side: the entry stays
// empty (a file entry does not become a zeroed image that a recall would write into a channel),
// keeps no undo step, leaves the library file saved and sends nothing.
TEST_F(LibraryEntryTest, FieldWritesLeaveAnEmptyEntryEmpty) {
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // Titles, protection and dates are tried in several kinds, the rest in scenes, which have
    // those fields. Each value differs from its zero state, so a write that got through would
    // leave a trace.
    const struct {
        int kind;
        const char* property;
        QVariant value;
    } cases[] = {{3, "lib_title", QStringLiteral("Name")},
                 {8, "lib_title", QStringLiteral("Name")},
                 {7, "lib_protect", true},
                 {9, "lib_data_time", when},
                 {0, "lib_title", QStringLiteral("Act 1")},
                 {0, "lib_comment", QStringLiteral("Note")},
                 {0, "lib_protect", true},
                 {0, "lib_in_patch_num", 1},
                 {0, "lib_out_patch_num", 1},
                 {0, "lib_ha_patch_num", 1},
                 {0, "lib_midi_msg", QByteArray(40, '\x01')},
                 {0, "lib_tx_on", true},
                 {0, "lib_gpi_0", 1},
                 {0, "lib_remote", 1},
                 {0, "lib_transport", 1},
                 {0, "lib_focusrecall", 8},
                 {0, "lib_fadetime_level_on", true},
                 {0, "lib_fadetime_master", 25},
                 {0, "lib_data_time", when},
                 {0, "lib_recallsafeonoff", true}};
    // The flag that marks a library file as changed is reached through this extended interface, so
    // the test stops here if there is none.
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    ASSERT_NE(xtnd, nullptr);
    for (bool fileSide : {true, false}) {
        for (const auto& c : cases) {
            // The highest entry is taken as one nobody has filled, and the assertion below
            // verifies it. The scene rows all share this entry, so each refusal must leave it
            // empty for the next row.
            const int entry = library(c.kind)->GetLibNumMax();
            QObject* info = entryObject(c.kind, entry, fileSide);
            ASSERT_NE(info, nullptr);
            ASSERT_FALSE(info->property("lib_valid").toBool()) << c.kind << " " << entry;
            // Reset for every row: a flag left set by an earlier step would otherwise be blamed on
            // this write.
            xtnd->MAPI_setLibFileDirty(c.kind, false);
            // Cleared after the object was fetched, so what is recorded from here on comes from
            // the write.
            port.clear();
            info->setProperty(c.property, c.value);
            // Gives background work the chance to send or change something before the checks;
            // without it a late message could slip past them.
            joinAll();
            const QString where = QStringLiteral("%1 kind %2 %3")
                                      .arg(QLatin1String(c.property))
                                      .arg(c.kind)
                                      .arg(fileSide ? QStringLiteral("file") : QStringLiteral("console"));
            EXPECT_FALSE(info->property("lib_valid").toBool()) << qPrintable(where);
            EXPECT_TRUE(info->property("lib_buffer").toByteArray().isEmpty()) << qPrintable(where);
            EXPECT_FALSE(info->property("lib_has_undo").toBool()) << qPrintable(where);
            EXPECT_FALSE(xtnd->MAPI_libFileDirty(c.kind, nullptr)) << qPrintable(where);
            // The same words as for engine code -3: the caller is told why the write had no
            // effect.
            EXPECT_EQ(info->property("lib_recallstoreerr").toString(), QStringLiteral("Not available."))
                << qPrintable(where);
            // Looks at the complete traffic and not just the named messages, so a single parameter
            // change is enough to fail.
            EXPECT_TRUE(port.sent().isEmpty()) << qPrintable(where);
        }
    }
}

} // namespace
