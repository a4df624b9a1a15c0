// Whole synchronisations against the simulated console: both directions with and without fast
// sync leave both memories holding the same entries, and the run ends with its final report.
#include "MemIds.h"
#include "SyncTestSupport.h"
#include "TRecallController.h"
#include "TTotalRecallTask.h"
#include "ToralIMemAPIQObject.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace synctest;

namespace {

// Runs a complete MAPI_totalRecall for each pairing of direction and fast sync and compares the
// two memories before and after it. fillMemories() makes the editor's memory (api) and the
// console's differ, and the recall must bring differences() down to an empty list. The handler
// collects the texts, aborts and progress reports of the run, while signal spies count its start
// and end. The results are checked as soon as the call returns, so the run has to be complete by
// then.
const QRegularExpression kSucceeded(QStringLiteral("^Operation succeeded \\[\\d+ secs\\]$"));

struct Direction {
    bool upload;
    bool fastSync;
};

class WholeSyncTest : public SyncTest, public ::testing::WithParamInterface<Direction> {
protected:
    // A few used entries on each side, some on both, some on one only.
    void fillMemories() {
        int stored = 0;
        for (int kind : libraryKinds()) {
            // With f as the first writable entry, the console gets f and f + 2 and the editor f +
            // 2 and f + 3: one entry on the console only, one on both sides, one in the editor
            // only.
            const int first = firstWritable(consoleMemory(), kind);
            stored += storeEntry(consoleMemory(), kind, first) ? 1 : 0;
            storeEntry(consoleMemory(), kind, first + 2);
            storeEntry(*api, kind, first + 2);
            storeEntry(*api, kind, first + 3);
        }
        ASSERT_GT(stored, 3);
    }
};

TEST_P(WholeSyncTest, BothMemoriesEndWithTheSameEntries) {
    const Direction d = GetParam();
    setFastSync(d.fastSync);
    fillMemories();
    // Read before the run, because a download removes this entry, which only the editor holds.
    const QByteArray kept = entryImage(*api, 0, firstWritable(*api, 0) + 3);
    // If the memories were equal already, the empty list after the run would prove nothing.
    ASSERT_FALSE(differences().isEmpty());

    // The spies must exist before the call, or they would miss signals sent during it.
    QSignalSpy starting(api->qobject(), &ToralIMemAPIQObject::startSynchronize);
    QSignalSpy ended(api->qobject(), &ToralIMemAPIQObject::synchronized);
    EXPECT_EQ(api->MAPI_totalRecall(nullptr, d.upload, 0, &handler, nullptr), 0);
    EXPECT_EQ(starting.count(), 1);
    EXPECT_EQ(ended.count(), 1);

    EXPECT_TRUE(kSucceeded.match(handler.lastText()).hasMatch())
        << handler.lastText().toStdString() << " after "
        << (handler.texts().size() > 2 ? handler.texts()[handler.texts().size() - 2].toStdString()
                                       : std::string());
    EXPECT_TRUE(handler.aborts().isEmpty());
    EXPECT_EQ(differences(), QStringList());
    // Upload keeps the editor's entries, download the console's.
    const int expectedEntry = firstWritable(*api, 0) + 3;
    // The console never had entry f + 3, so it is still empty there after a download and filled
    // after an upload.
    EXPECT_EQ(entryImage(consoleMemory(), 0, expectedEntry).isEmpty(), !d.upload);
    if (d.upload) {
        EXPECT_EQ(entryImage(consoleMemory(), 0, expectedEntry), kept);
    }
    const std::vector<Report> reports = handler.reports();
    ASSERT_FALSE(reports.empty());
    // Progress may stand still between two reports but must not fall, and the last report reaches
    // its maximum.
    EXPECT_EQ(reports.back().value, reports.back().maximum);
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].value, reports[i].value);
    // One report with this ending is enough to show fast sync; a plain run must have none.
    bool viaFastSync = false;
    for (const Report& r : reports)
        viaFastSync = viaFastSync || r.text.endsWith(QLatin1String(" via Fast Sync"));
    EXPECT_EQ(viaFastSync, d.fastSync);
    // Fast sync is off again afterwards on both sides.
    EXPECT_EQ(api->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, false, nullptr), 0);
    // The console has to finish its pending work first, or the next line could read a value about
    // to change.
    console().waitUntilIdle();
    EXPECT_EQ(console().value(elem::kCodec, param::kCodec::kCodecActive, 0), 0);
    EXPECT_FALSE(api->synchronisationRunning());
}

INSTANTIATE_TEST_SUITE_P(Directions, WholeSyncTest,
                         ::testing::Values(Direction{false, false}, Direction{false, true},
                                           Direction{true, false}, Direction{true, true}),
                         [](const ::testing::TestParamInfo<Direction>& info) {
                             // Gives test names such as UploadFastSync; GoogleTest needs them
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.upload ? "Upload" : "Download") +
                                    (info.param.fastSync ? "FastSync" : "Plain");
                         });

} // namespace
