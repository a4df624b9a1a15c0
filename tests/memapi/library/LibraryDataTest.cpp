// The library side of the memory interface: entry images in and out, recalls and their targets,
// library numbers that name nothing, library-file state, entry-object identity, and the console
// commands each library event sends (or does not send).
#include "ComTypes.h"
#include "LibraryTestSupport.h"
#include "MemAPILibraries.h"
#include "MemAPILockGuard.h"
#include "MemCallback.h"
#include "MemChecksum.h"
#include "SyncTables.h"
#include "TLibData.h"
#include "ToralIMemAPIQObject.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace libtest;

namespace {

// Follows one store of scene 5 from the property write to the bytes on the port. The entry object
// is fetched before the port is cleared, so the recorded traffic begins with the store itself.
TEST_F(LibraryTest, StoringASceneSendsItsDateAndTimeThenTheStore) {
    QObject* scene = entryObject(0, 5);
    ASSERT_NE(scene, nullptr);
    port.clear();
    scene->setProperty("lib_store", 0);
    // Background work has to finish before the port is read, or messages it still has to send
    // would be missing from the record.
    joinAll();
    // Every date-and-time channel goes out before the store; the background task may send the
    // same changes again at any time.
    QSet<int> dateChannelsBefore;
    // Closes the window for date changes: once the store has been seen, later ones no longer
    // count, so a repeat sent afterwards cannot hide a channel that was missing before it.
    bool storeSeen = false;
    for (const QByteArray& m : port.sent()) {
        if (isParameterChange(m) && changeElement(m) == elem::kSceneDateTime && !storeSeen) {
            // The channel is read at byte 10. A set is used because the same channel may go out
            // twice before the store, and the order among the channels is left open.
            dateChannelsBefore.insert(number14(m, 10));
        } else if (m.mid(6, 8) == "LibStr__") {
            // The command name fills bytes 6 to 13, the library name 14 to 21, and the entry
            // number follows at 22, here 5.
            EXPECT_EQ(m.mid(14, 8), "SCENE___");
            EXPECT_EQ(number14(m, 22), 5);
            storeSeen = true;
        }
    }
    // Exact equality: a channel too few fails, and so does one beyond 5.
    EXPECT_EQ(dateChannelsBefore, (QSet<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(storeSeen);
    EXPECT_TRUE(library(0)->HasValidData(5, false));
}

// Counterpart of the scene store: an input channel entry goes out without date channels. The
// selection is set first because a store takes its source channel from the console's selection.
TEST_F(LibraryTest, StoringAnInputChannelEntrySendsOnlyTheStore) {
    select(param::kBackupKeySelect::kKeySelectSelCh, 3);
    select(param::kBackupKeySelect::kKeySelectIn, 3);
    QObject* entry = entryObject(3, 10);
    port.clear();
    entry->setProperty("lib_store", 0);
    joinAll();
    // The whole list is compared, so a second named message, or the same one sent twice, fails the
    // test.
    EXPECT_EQ(namedSent(), QList<QByteArray>{"LibStr__:INCHNNL_"});
    // Parameter changes do not appear in the named list above, so they are searched separately.
    // Others may occur; a scene date change may not.
    for (const QByteArray& m : port.sent()) {
        if (isParameterChange(m)) {
            EXPECT_NE(changeElement(m), elem::kSceneDateTime);
        }
    }
    // An empty error text is how the entry object reports a store that went through.
    EXPECT_EQ(entry->property("lib_recallstoreerr").toString(), QString());
}

TEST_F(LibraryTest, AStoreUnderANestedLockGetsItsAcknowledgement) {
    QObject* entry = entryObject(3, 11);
    {
        // The window's hold and the entry object's own: the callback gives up both while it waits.
        MemAPILockGuard outer(*api);
        // Makes the hold two deep. Giving up a single level would leave the lock taken, and the
        // thread that has to deliver the answer could not get in.
        MemAPILockGuard inner(*api);
        entry->setProperty("lib_store", 0);
    }
    // Runs after the block has ended and both guards are released, so this thread does not wait
    // for others while still holding the lock they may need.
    joinAll();
    // Its answer needed the lock on another thread: it came while the store still waited.
    EXPECT_EQ(clock->answeredWaits.load(), 1);
    EXPECT_EQ(clock->unansweredWaits.load(), 0);
}

// Two effects are told apart here: the port must stay silent while the Qt signal still fires. Real
// entry data is written first, then the title, and the title's signal is the one examined.
TEST_F(LibraryTest, AWriteFromTheConsoleSendsNothingButTellsTheWindows) {
    QSignalSpy changed(api->qobject(), &ToralIMemAPIQObject::libAttrChanged);
    port.clear();
    // The console's own writes carry every plane but the send plane.
    const std::uint16_t entry = library(3)->GetReadOnlyMax() + 1;
    QByteArray image(static_cast<int>(library(3)->GetDataSize()), '\0');
    // Entry 0 serves as a source of well-formed data, so the write below is not refused for its
    // content.
    ASSERT_EQ(library(3)->GetData(0, reinterpret_cast<std::uint8_t*>(image.data()),
                                  static_cast<std::uint32_t>(image.size()), true),
              0);
    // 2031 is 2047 with the bit worth 16 taken out; that missing bit is the send plane, which is
    // why nothing may reach the port.
    ASSERT_EQ(library(3)->SetData(entry, reinterpret_cast<const std::uint8_t*>(image.constData()),
                                  static_cast<std::uint32_t>(image.size()), 2031, true, 0),
              0);
    // Delivers what SetData left in the event queue, so that the clear below drops it. Without
    // this step a late signal from SetData could pass for the title's.
    QCoreApplication::sendPostedEvents();
    changed.clear();
    ASSERT_EQ(library(3)->SetTitle(entry, "From the console", 2031, 0), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(namedSent().isEmpty());
    // At least one signal is asked for, not exactly one. The assertion also guards the last()
    // calls, which need a non-empty list.
    ASSERT_GE(changed.count(), 1);
    // The signal's first argument is the library kind and its second the entry number.
    EXPECT_EQ(changed.last().at(0).toInt(), 3);
    EXPECT_EQ(changed.last().at(1).toInt(), entry);
}

// Raises the pair callbacks directly, with all plane bits set (2047, the send plane included), and
// reads the resulting messages.
TEST_F(LibraryTest, AMixPairSendsItsChannelsOffsetForMixes) {
    port.clear();
    memory()->RaiseCallback(kCallbackPairCopy, 2047, elem::kMixPair, 2, 3, 0);
    memory()->RaiseCallback(kCallbackPairBreak, 2047, elem::kInputPair, 4, 5, 0);
    // Same callback reason as the first call, but a fader element instead of a pair element. It
    // must send no pair message, which the count of two below confirms.
    memory()->RaiseCallback(kCallbackPairCopy, 2047, elem::kInputFader, 4, 5, 0);
    QList<QByteArray> pairs;
    for (const QByteArray& m : port.sent())
        if (m.mid(6, 8) == "ChlPirCp")
            pairs << m;
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].mid(14, 8), "PAIRONCP");
    // Mix numbers are sent 256 higher than the channels given: 2 becomes 258 and 3 becomes 259.
    // The input pair further down keeps its 4 unchanged.
    EXPECT_EQ(number14(pairs[0], 22), 258);
    EXPECT_EQ(number14(pairs[0], 24), 259);
    EXPECT_EQ(pairs[1].mid(14, 8), "PAIROFF_");
    EXPECT_EQ(number14(pairs[1], 22), 4);
}

// One row of the recall table: the arguments as passed, whether they are accepted, and the
// expected outputs. In refused rows variant and index are fillers that the test does not compare.
struct TargetCase {
    int kind, target, sub;
    bool ok;
    int variant, index;
};

// Needs no library fixture, because recallTarget is called without an object and works from its
// arguments alone.
class RecallTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RecallTargets, MapTheSelectedChannelToVariantAndIndex) {
    const auto& c = GetParam();
    // No row expects 99, so an accepted call that left either output unwritten would be noticed.
    std::uint16_t variant = 99, index = 99;
    ASSERT_EQ(MemAPILibraries::recallTarget(c.kind, c.target, c.sub, &variant, &index), c.ok)
        << c.kind << "/" << c.target;
    if (c.ok) {
        EXPECT_EQ(variant, c.variant);
        EXPECT_EQ(index, c.index);
    }
}

// Indexes restart with each range of targets: 56 up counts from 56 (60 gives 4), 72 up from 72 (75
// gives 3), 80 up from 80 (81 gives 1). The variant for a range depends on the kind: 56 is variant
// 0 in kind 4, while 60 is variant 2 in kind 7. Kind 0 ignores its target, so 77 gives 0 and 0.
// Several rows sit at a limit, such as 7 accepted and 8 refused for kind 8.
INSTANTIATE_TEST_SUITE_P(
    Table, RecallTargets,
    ::testing::Values(
        TargetCase{0, 77, 0, true, 0, 0}, TargetCase{3, 55, 0, true, 0, 55},
        TargetCase{5, 56, 0, false, 0, 0}, TargetCase{4, 56, 0, true, 0, 0}, TargetCase{6, 75, 0, true, 1, 3},
        TargetCase{4, 82, 0, true, 2, 2}, TargetCase{4, 55, 0, false, 0, 0}, TargetCase{7, 3, 1, true, 1, 3},
        TargetCase{7, 60, 0, true, 2, 4}, TargetCase{7, 72, 0, true, 3, 0}, TargetCase{7, 81, 0, true, 4, 1},
        TargetCase{7, 83, 0, false, 0, 0}, TargetCase{8, 7, 0, true, 0, 7}, TargetCase{8, 8, 0, false, 0, 0},
        TargetCase{9, 3, 0, true, 0, 3}, TargetCase{9, 4, 0, false, 0, 0}, TargetCase{1, 0, 0, false, 0, 0},
        TargetCase{10, 0, 0, false, 0, 0}, TargetCase{11, 0, 0, false, 0, 0}));

// Repeats some rows of the table through the public call, whose arguments run kind, entry, target,
// sub. A target that maps to nothing must come back as kE_FAIL, and so must the kinds 1 and -1.
TEST_F(LibraryTest, RecallsAnswerByTheirTarget) {
    EXPECT_EQ(api->MAPI_recallLibrary(7, 3, 60, 0, IMemAPI::eNoPostAction), 0);
    EXPECT_EQ(api->MAPI_recallLibrary(7, 3, 83, 0, IMemAPI::eNoPostAction), kE_FAIL);
    EXPECT_EQ(api->MAPI_recallLibrary(4, 1, 55, 0, IMemAPI::eNoPostAction), kE_FAIL);
    EXPECT_EQ(api->MAPI_recallLibrary(1, 1, 0, 0, IMemAPI::eNoPostAction), kE_FAIL);
    EXPECT_EQ(api->MAPI_recallLibrary(-1, 1, 0, 0, IMemAPI::eNoPostAction), kE_FAIL);
}

TEST_F(LibraryTest, DynamicsPresetsRecallTheirEntries) {
    QSignalSpy recalled(api->qobject(), &ToralIMemAPIQObject::libRecalled);
    // Each pair is a preset number and the entry of library 7 it recalls. The mapping follows no
    // simple offset, and presets 0 and 7 share entry 1.
    const int cases[][2] = {{3, 7}, {0, 1}, {7, 1}, {1, 2}, {6, 5}};
    for (const auto& c : cases) {
        // Emptied for each preset, so the count below belongs to one recall and at(0) is that
        // recall's signal.
        recalled.clear();
        ASSERT_EQ(api->MAPI_recallDynamicsPreset(c[0], 4, 0), 0) << c[0];
        // The signal may be waiting as a posted event; it has to be delivered before it is
        // counted.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(recalled.count(), 1) << c[0];
        EXPECT_EQ(recalled.at(0).at(0).toInt(), 7);
        EXPECT_EQ(recalled.at(0).at(1).toInt(), c[1]) << "preset " << c[0];
        EXPECT_EQ(recalled.at(0).at(2).toInt(), 4);
    }
    // With its post action the recall reaches the console.
    EXPECT_TRUE(namedSent().contains("LibRcl__:DYNA____"));
}

TEST_F(LibraryTest, EntryObjectsAreKeptPerKindEntryAndSide) {
    // A non-null marker that is never dereferenced: it shows that the call overwrites the pointer
    // with null and does not merely leave it alone.
    QObject* object = reinterpret_cast<QObject*>(1);
    IMemAPI::TLibData data;
    // Kind 1 is a library without entry objects. The call still succeeds and fills the data, so
    // callers must check the object pointer and not rely on the return code.
    EXPECT_EQ(api->MAPI_getLibInfo(1, 1, &object, &data, false, 0), 0);
    EXPECT_EQ(object, nullptr);
    EXPECT_GT(data.dataSize, 0u);
    QObject* a = entryObject(3, 10);
    // A second request yields the same object, so pointers to it can be compared and kept; the
    // file side of the same entry is a different object.
    EXPECT_EQ(entryObject(3, 10), a);
    QObject* file = entryObject(3, 10, true);
    EXPECT_NE(file, a);
    EXPECT_NE(file, nullptr);
    // Asks the class for the property and gets -1 where it declares none, so the check does not
    // depend on the value. Scenes have a comment, input channel entries do not.
    EXPECT_NE(qobject_cast<QObject*>(entryObject(0, 1))->metaObject()->indexOfProperty("lib_comment"), -1);
    EXPECT_EQ(a->metaObject()->indexOfProperty("lib_comment"), -1);
    // Neither output asked for.
    EXPECT_EQ(api->MAPI_getLibInfo(3, 10, nullptr, nullptr, false, 0), kE_FAIL);
    // A stored block fills its data only.
    EXPECT_EQ(api->MAPI_getLibInfo(-1, 0, &object, &data, false, 0), 0);
    EXPECT_EQ(object, nullptr);
    EXPECT_GT(data.dataSize, 0u);
}

// Numbers that name neither a library nor a stored block never reach the memory's tables.
TEST_F(LibraryTest, NumbersOutsideTheLibrariesAndBlocksAreRefused) {
    std::uint8_t buffer[64] = {};
    unsigned size = 0;
    int dataSize = 0;
    // Covers the first numbers past the libraries, far ones on both sides, and the limits of a
    // signed 16-bit number. -1 is left out because it names a stored block.
    for (int kind : {11, 12, 255, 1965, -37, -100, 32767, -32768}) {
        QObject* object = nullptr;
        IMemAPI::TLibData data;
        EXPECT_EQ(api->MAPI_getLibInfo(kind, 1, &object, &data, false, 0), kE_FAIL) << kind;
        EXPECT_EQ(api->MAPI_getLibData(true, kind, 1, 0, buffer, sizeof buffer, &dataSize), kE_FAIL) << kind;
        // A refused write answers -3, unlike the reads and recalls around it, which answer
        // kE_FAIL. Callers that compare codes depend on the difference.
        EXPECT_EQ(api->MAPI_setLibData(kind, 1, 0, buffer, sizeof buffer, false), -3) << kind;
        EXPECT_EQ(api->MAPI_getLibDataSize(kind, &size), kE_FAIL) << kind;
        EXPECT_EQ(api->MAPI_convertLibData(kind, buffer, sizeof buffer, buffer, sizeof buffer), kE_FAIL)
            << kind;
        EXPECT_EQ(api->MAPI_recallLibrary(kind, 1, 0, 0, IMemAPI::eNoPostAction), kE_FAIL) << kind;
        // Clearing undo for an unknown kind counts as success, since there is nothing to clear.
        EXPECT_EQ(api->MAPI_clearLibUndo(kind), 0);
    }
    // The validity query has no error code to give. For 1965 it must agree with library 0, while
    // the negative -37 gets a plain false.
    EXPECT_TRUE(api->libraries()->hasValidData(1965, 0) == library(0)->HasValidData(0, false));
    EXPECT_FALSE(api->libraries()->hasValidData(-37, 0));
}

TEST_F(LibraryTest, EntryImagesTravelInAndOut) {
    unsigned size = 0;
    ASSERT_EQ(api->MAPI_getLibDataSize(3, &size), 0);
    QByteArray image(static_cast<int>(size), '\0');
    int reported = 0;
    // Entry 0 is a preset: always valid.
    ASSERT_EQ(api->MAPI_getLibData(false, 3, 0, 0, image.data(), image.size(), &reported), 0);
    EXPECT_EQ(reported, static_cast<int>(size));
    // Entry 0's image is written into entry 20, which becomes valid without any store from a
    // channel.
    EXPECT_EQ(api->MAPI_setLibData(3, 20, 0, image.constData(), image.size(), false), 0);
    EXPECT_TRUE(library(3)->HasValidData(20, false));
    // Length 0 clears, and clearing what is empty is no failure.
    EXPECT_EQ(api->MAPI_setLibData(3, 20, 0, nullptr, 0, false), 0);
    EXPECT_FALSE(library(3)->HasValidData(20, false));
    EXPECT_EQ(
        api->MAPI_setLibData(5, static_cast<short>(library(5)->GetReadOnlyMax() + 1), 0, nullptr, 0, false),
        0);
    // Without a buffer only the size is told.
    EXPECT_EQ(api->MAPI_getLibData(false, 3, 0, 0, nullptr, 0, &reported), 0);
    // With a buffer present a negative length is an error, whereas a null buffer with length 0 is
    // a size query.
    EXPECT_EQ(api->MAPI_getLibData(false, 3, 0, 0, image.data(), -1, &reported), kE_FAIL);
}

// An image saved while a range was wider (the head-amp gain and the equaliser once took their whole
// storage kind) still loads: the engine's own check refuses it, and loading pulls each such value to
// the nearer end of today's range and keeps everything else.
TEST_F(LibraryTest, ValuesBeyondTodaysRangesLoadPulledToTheirEnds) {
    struct Case {
        int kind;
        std::uint32_t element;
        std::uint32_t param;
        std::int32_t saved;
        std::int32_t loaded;
    };
    // Each saved value lies outside the range on one side and must land on the end it passed: 200
    // becomes 127, -100 becomes 0, 134 becomes 72. The pair 32767 and -32768 takes the 16-bit
    // limits to 180 and -180.
    const Case cases[] = {
        {CLibraryBase::kLibInputEQ, elem::kInputEQ, param::kInputEQ::kEQ1F, 200, 127},
        {CLibraryBase::kLibInputEQ, elem::kInputEQ, param::kInputEQ::kEQ2Q, -100, 0},
        {CLibraryBase::kLibInputEQ, elem::kInputEQ, param::kInputEQ::kEQ3G, 32767, 180},
        {CLibraryBase::kLibInputEQ, elem::kInputEQ, param::kInputEQ::kEQ4G, -32768, -180},
        {CLibraryBase::kLibScene, elem::kInputHA, param::kInputHA::kHAGain, 134, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " element " << c.element << " param " << c.param);
        CLibraryBase* lib = library(c.kind);
        // The first entry after the presets: one a user stores into.
        const auto entry = static_cast<short>(lib->GetReadOnlyMax() + 1);
        unsigned size = 0;
        ASSERT_EQ(api->MAPI_getLibDataSize(c.kind, &size), 0);
        std::vector<std::uint8_t> image(size);
        int reported = 0;
        ASSERT_EQ(api->MAPI_getLibData(false, c.kind, 0, 0, image.data(), int(size), &reported), 0);
        // Cut to the length reported, because the checksum and the validity check below both work
        // over the whole vector.
        image.resize(std::size_t(reported));
        // Writes the value into the raw image without a range check; that is how an out-of-range
        // value gets in at all.
        ASSERT_EQ(lib->InsertIndParamToBuf(c.element, c.param, 0, c.saved, image.data()), 0);
        // The checksum is renewed after the change, so the refusal below is due to the value and
        // not to a stale sum.
        mem_StoreCheckSumLong(image.data(), std::uint32_t(image.size()));
        // The check gets a copy because it takes a writable pointer; the image itself must stay as
        // saved for the load.
        std::vector<std::uint8_t> copy = image;
        EXPECT_EQ(lib->CheckSetDataValidity(copy.data(), std::uint32_t(copy.size())), -1);

        ASSERT_EQ(api->MAPI_setLibData(c.kind, entry, 0, image.data(), int(image.size()), true), 0);
        std::vector<std::uint8_t> stored(size);
        ASSERT_EQ(api->MAPI_getLibData(false, c.kind, entry, 0, stored.data(), int(size), &reported), 0);
        std::int32_t value = 0;
        ASSERT_EQ(lib->ExtractIndParamCore(c.element, c.param, 0, &value, stored.data()), 0);
        EXPECT_EQ(value, c.loaded);
        // Nothing else moved: the stored entry is the saved one with that value at its end.
        ASSERT_EQ(lib->InsertIndParamToBuf(c.element, c.param, 0, c.loaded, image.data()), 0);
        // The sum covers the changed value too, so the expected image needs a new one before it
        // can match the stored entry byte for byte.
        mem_StoreCheckSumLong(image.data(), std::uint32_t(image.size()));
        // Vectors compare by length as well, so the full-size read buffer is cut to the image's
        // length first.
        stored.resize(image.size());
        EXPECT_EQ(stored, image);
    }
}

TEST_F(LibraryTest, CurrentDataIsFoundByItsRowBothWays) {
    // Output equaliser of matrix 1: entries 1024 and up, part 1 of the library's current data.
    unsigned size = 0;
    ASSERT_EQ(api->MAPI_getLibDataSize(6, &size), 0);
    QByteArray viaApi(static_cast<int>(size), '\0');
    QByteArray direct(static_cast<int>(size), '\0');
    int reported = 0;
    ASSERT_EQ(api->MAPI_getLibData(true, 6, 1025, 0, viaApi.data(), viaApi.size(), &reported), 0);
    // Entry 1025 is 1024 plus 1, which the library knows as part 1, index 1. Reading it directly
    // must give the same bytes as the row lookup.
    ASSERT_EQ(library(6)->GetCurrentData(1, 1, reinterpret_cast<std::uint8_t*>(direct.data()),
                                         static_cast<std::uint32_t>(direct.size()), true),
              0);
    EXPECT_EQ(viaApi, direct);
    EXPECT_EQ(api->MAPI_setLibData(6, 1025, 0, viaApi.constData(), viaApi.size(), false), 0);
    // No row holds entry 1300 of the output equaliser.
    EXPECT_EQ(api->MAPI_getLibData(true, 6, 1300, 0, viaApi.data(), viaApi.size(), &reported), kE_FAIL);
    EXPECT_EQ(api->MAPI_setLibData(6, 1300, 0, viaApi.constData(), viaApi.size(), false), -3);
}

TEST_F(LibraryTest, LibraryFileStateIsKeptForTheWindowKindsOnly) {
    int code = -1;
    // Before anything is set the state is not dirty, and the code changes from -1 to 0, which
    // shows that the output was written.
    EXPECT_FALSE(api->MAPI_libFileDirty(4, &code));
    EXPECT_EQ(code, 0);
    for (int kind : {0, 3, 4, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(api->MAPI_setLibFileDirty(kind, true), 0);
        EXPECT_TRUE(api->MAPI_libFileDirty(kind, &code));
        EXPECT_EQ(api->MAPI_setLibFileName(kind, QStringLiteral("/tmp/x.lib")), 0);
        EXPECT_EQ(api->MAPI_libFileName(kind, &code), QStringLiteral("/tmp/x.lib"));
    }
    // Kinds 1 and 2 are libraries, yet have no file state here. Setters refuse these kinds, and
    // the query answers false, just as it would for a saved file.
    for (int kind : {1, 2, 10, 11, -1}) {
        EXPECT_EQ(api->MAPI_setLibFileDirty(kind, true), kE_FAIL);
        EXPECT_FALSE(api->MAPI_libFileDirty(kind, &code));
        EXPECT_EQ(api->MAPI_setLibFileName(kind, QStringLiteral("x")), kE_FAIL);
    }
}

TEST_F(LibraryTest, ClearingLibraryUndoReachesBothSides) {
    // The console-side store needs a selected channel; without a target it would be refused and
    // leave no undo to clear.
    select(param::kBackupKeySelect::kKeySelectSelCh, 3);
    QObject* console = entryObject(3, 12);
    QObject* file = entryObject(3, 12, true);
    console->setProperty("lib_store", 0);
    file->setProperty("lib_store", 0);
    joinAll();
    EXPECT_TRUE(console->property("lib_has_undo").toBool());
    EXPECT_TRUE(file->property("lib_has_undo").toBool());
    // One call for the kind empties the undo of both sides. The two objects fetched earlier stay
    // in use and report the change.
    EXPECT_EQ(api->MAPI_clearLibUndo(3), 0);
    EXPECT_FALSE(console->property("lib_has_undo").toBool());
    EXPECT_FALSE(file->property("lib_has_undo").toBool());
}

} // namespace
