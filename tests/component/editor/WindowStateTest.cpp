// The window state: records written into a stream, read back as outside input, and the windows
// reopened at their rectangles with their private state, or the default editors.
#include "ComTypes.h"
#include "IMemAPI.h"
#include "TGP_Information.h"
#include "WindowFixture.h"
#include "WindowStateRecords.h"

#include <QBuffer>
#include <QDataStream>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace componenttest;

namespace {

// Two separate class ids let a test tell a window reopened from the saved list, under kEditors,
// from one opened as a default editor, under kDefaults.
const QUuid kEditors("{0A000000-0000-0000-0000-000000000001}");
const QUuid kDefaults("{0B000000-0000-0000-0000-000000000002}");

// Built with the writer itself at the stream's default version, so the tests can compare whole
// byte arrays with what save() returns without knowing the layout of a record.
QByteArray closingRecordOnly() {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    WindowStateRecords::writeEnd(stream);
    return bytes;
}

// Makes a complete list without opening a window, so a test can feed in records that no open
// window would give, such as one for a dialog or with a huge rectangle.
QByteArray recordsOf(const QVector<TWindowStateRecord>& records) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const TWindowStateRecord& record : records)
        WindowStateRecords::write(stream, record);
    WindowStateRecords::writeEnd(stream);
    return bytes;
}

// The tests share one cycle: open windows, save() to bytes, closeAll(), load() the bytes, then
// UI_triggerSavedUILoading to open them. Loading alone opens nothing, so a test that leaves out
// the trigger finds no windows.
class WindowStateTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Sub-ids count from 1 in list order, so 1 to 3 are plain editors and the 0x09 entry is
        // sub-id 4, which the tests see run as a dialog.
        editors = new TestAddOn(kEditors, {EditorSpec{}, EditorSpec{}, EditorSpec{}, EditorSpec{0x09}});
        // An entry can state its own sub-id: the second one answers to 7, while the third is still
        // 3. The two 0x41 entries are those expected when default editors open; sub-id 1 lacks
        // that value and stays closed.
        defaults = new TestAddOn(kDefaults, {EditorSpec{}, EditorSpec{0x41, 7}, EditorSpec{0x41}});
        start({editors, defaults});
    }
    QByteArray save() {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and would not compile
        // in a function that returns bytes.
        EXPECT_EQ(server->CS_saveViaStream(stream), 0);
        return bytes;
    }
    // Expects the list to be accepted. A test that feeds in a damaged list has to call
    // CS_loadViaStream itself, as the status checked here would fail.
    void load(const QByteArray& bytes) {
        QDataStream stream(bytes);
        EXPECT_EQ(server->CS_loadViaStream(stream), 0);
    }
    // Returns null both when no window is found, as the pointer starts out null, and when the
    // window found is not a TestEditor. The result of the server's call is not looked at, only the
    // pointer.
    TestEditor* opened(const QUuid& clsid, int subId) {
        QWidget* window = nullptr;
        server->CS_isEditorOpened(clsid, subId, &window);
        return dynamic_cast<TestEditor*>(window);
    }
    void closeAll() {
        server->CS_closeEditor(nullptr);
        // processEvents() does not deliver deferred deletes when called outside an event loop, so
        // they are sent here by name. Window pointers taken before closeAll() must not be used
        // after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Kept as pointers so the tests can read the counters and events of an add-on, or hook
    // onCreate, after start() has been given both.
    TestAddOn* editors = nullptr;
    TestAddOn* defaults = nullptr;
};

} // namespace

TEST_F(WindowStateTest, ThreeEditorsReopenAtTheirRectanglesWithTheirPrivateState) {
    const QRect rects[] = {QRect(20, 30, 240, 150), QRect(300, 40, 200, 120), QRect(60, 260, 260, 180)};
    for (int subId = 1; subId <= 3; ++subId) {
        QWidget* window = open(kEditors, subId);
        ASSERT_NE(window, nullptr);
        // The place belongs to the sub window and the size to the editor inside it, so a rectangle
        // is set on two widgets. The check after reopening puts it together from the same two.
        window->parentWidget()->move(rects[subId - 1].topLeft());
        window->resize(rects[subId - 1].size());
        CUserInterfaceServer::resizeSubWindow(window);
        // The text differs per sub-id, so state handed to the wrong window would show.
        dynamic_cast<TestEditor*>(window)->privateState = QStringLiteral("state %1").arg(subId);
    }
    const QByteArray bytes = save();
    closeAll();
    // Without this, windows that had never closed would satisfy the checks after loading.
    ASSERT_EQ(opened(kEditors, 1), nullptr);

    load(bytes);
    EXPECT_TRUE(server->UI_triggerSavedUILoading(false));
    for (int subId = 1; subId <= 3; ++subId) {
        TestEditor* editor = opened(kEditors, subId);
        ASSERT_NE(editor, nullptr) << subId;
        EXPECT_EQ(editor->privateState, QStringLiteral("state %1").arg(subId));
        EXPECT_EQ(QRect(editor->parentWidget()->pos(), editor->size()), rects[subId - 1]) << subId;
    }
    EXPECT_EQ(opened(kDefaults, 7), nullptr) << "a saved list opens no default editors";
    // One event for the whole reopening, not one per window: three windows came back and the list
    // holds a single 2. The add-on gets it although none of its own windows opened.
    EXPECT_EQ(defaults->uiEvents, std::vector<std::uint32_t>({2}));
}

TEST_F(WindowStateTest, AnEmptyStateHoldsOnlyTheClosingRecordAndOpensTheDefaultEditors) {
    EXPECT_EQ(save(), closingRecordOnly());
    load(closingRecordOnly());
    // False means that no saved window was there to reopen; the tests with a usable list expect
    // true from the same call.
    EXPECT_FALSE(server->UI_triggerSavedUILoading(true));
    EXPECT_NE(opened(kDefaults, 7), nullptr);
    EXPECT_NE(opened(kDefaults, 3), nullptr);
    EXPECT_EQ(opened(kDefaults, 1), nullptr);
    EXPECT_FALSE(component->reloadPending());
}

TEST_F(WindowStateTest, DialogsHiddenWindowsAndForeignWindowsAreNotWritten) {
    // The counter is reached through a static function and outlives a single test, so it is set
    // back before it is used.
    TestDialog::executions() = 0;
    open(kEditors, 4); // a dialog: runs and goes
    QWidget* hidden = open(kEditors, 2);
    hidden->hide();
    // Put into the workspace directly and not through open(), so the server has no part in it,
    // even though it has the editor type and add-on of a known window.
    auto* foreign = new TestEditor(editors, 1);
    area->addSubWindow(foreign)->show();
    EXPECT_EQ(save(), closingRecordOnly());
    // Shows that the dialog did run; otherwise its absence from the bytes would prove nothing.
    EXPECT_EQ(TestDialog::executions(), 1);
}

// A window minimised when the state was saved reopens minimised, at its size; the others normal.
// A minimised window reopens minimised, and restored it stands where it stood before it was
// minimised; its Windows menu entry brings it forward restored, at that place.
TEST_F(WindowStateTest, AMinimisedWindowReopensMinimised) {
    // This window stays normal, to show that the minimised state is applied per record and not to
    // the whole list.
    QWidget* one = open(kEditors, 1);
    QWidget* two = open(kEditors, 2);
    ASSERT_TRUE(one && two);
    two->resize(230, 140);
    CUserInterfaceServer::resizeSubWindow(two);
    const QPoint place(70, 40);
    // Place and size are set before minimising, since afterwards pos() gives the place of the bar
    // and no longer that of the window.
    two->parentWidget()->move(place);
    qobject_cast<QMdiSubWindow*>(two->parentWidget())->showMinimized();
    ASSERT_TRUE(two->parentWidget()->isMinimized());
    const QByteArray bytes = save();
    closeAll();
    ASSERT_EQ(opened(kEditors, 2), nullptr);

    load(bytes);
    server->UI_triggerSavedUILoading(false);
    TestEditor* first = opened(kEditors, 1);
    TestEditor* second = opened(kEditors, 2);
    ASSERT_TRUE(first && second) << "a minimised window is saved with the others";
    EXPECT_FALSE(first->parentWidget()->isMinimized());
    auto* sub = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMinimized());
    // Only restoring reveals whether the normal place and size survived, as a minimised window
    // shows just its bar.
    sub->showNormal();
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(second->size(), QSize(230, 140));
    EXPECT_EQ(sub->pos(), place);

    sub->showMinimized();
    ASSERT_TRUE(sub->isMinimized());
    // Opening an editor that is already open hands back the same window, here restored, rather
    // than creating a second one.
    EXPECT_EQ(open(kEditors, 2), second);
    EXPECT_FALSE(sub->isMinimized()) << "the menu entry brings the window back";
    EXPECT_EQ(sub->pos(), place);
    EXPECT_EQ(second->size(), QSize(230, 140));
    EXPECT_EQ(area->activeSubWindow(), sub);
}

// A session opened and saved again writes the windows part it was opened from: the windows come back
// in their stacking order, the minimised ones in the order of their bars along the workspace's
// foot, and the window that was active is active again.
TEST_F(WindowStateTest, ReopenedWindowsKeepTheirOrderBarsAndActiveWindow) {
    struct Case {
        const char* name;
        std::vector<int> minimiseOrder; // sub-ids, minimised in this order
        int active;                     // sub-id made active last; 0 for none
    };
    const Case cases[] = {
        {"two bars, the one left normal active", {3, 1}, 2},
        {"bars in creation order, a bar's window active", {1, 2}, 3},
        {"all three minimised", {2, 3, 1}, 0},
        {"none minimised, the bottom one raised", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, QMdiSubWindow*> subs;
        for (int subId = 1; subId <= 3; ++subId) {
            QWidget* window = open(kEditors, subId);
            ASSERT_NE(window, nullptr);
            // Staggered places, (30,20), (60,40) and (90,60), so that windows swapped on reopening
            // would change the bytes compared below.
            window->parentWidget()->move(30 * subId, 20 * subId);
            subs[subId] = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        }
        // The order of these calls sets the order of the bars: with {3, 1}, window 3 gets its bar
        // before window 1, against the order of creation.
        for (int subId : c.minimiseOrder)
            subs[subId]->showMinimized();
        if (c.active)
            area->setActiveSubWindow(subs[c.active]);
        // Pending layout and activation events must run before the bar places are noted and the
        // state is saved, or both could catch a passing arrangement.
        QCoreApplication::processEvents();
        std::map<int, QPoint> bars;
        for (int subId : c.minimiseOrder)
            bars[subId] = subs[subId]->pos();
        const QByteArray first = save();
        closeAll();

        load(first);
        server->UI_triggerSavedUILoading(false);
        QCoreApplication::processEvents();
        // Comparing the bytes checks order, rectangles, private state and window states at once.
        // The loops below then check on the widgets what equal bytes alone would not prove.
        EXPECT_EQ(save(), first);
        for (const auto& [subId, bar] : bars) {
            TestEditor* editor = opened(kEditors, subId);
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->parentWidget()->isMinimized()) << subId;
            EXPECT_EQ(editor->parentWidget()->pos(), bar) << subId;
        }
        if (c.active) {
            TestEditor* editor = opened(kEditors, c.active);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(area->activeSubWindow(), editor->parentWidget());
        }
        // The next case starts from an empty workspace; windows left over would be found by open()
        // and keep their old stacking and state.
        closeAll();
    }
}

// A window saved minimised at a place that reaches past the workspace comes back, when restored
// with its own button, whole inside the workspace.
TEST_F(WindowStateTest, AMinimisedWindowRestoredStandsWholeInsideTheWorkspace) {
    area->setScreenArea(window->geometry()); // the main window cannot grow
    const QSize room = area->viewport()->size();
    // Starts 60 pixels from the right edge and 40 from the bottom with a size of 220 by 140, so it
    // reaches 160 pixels past the right and 100 past the bottom. The last value, 1, is the
    // minimised state.
    TWindowStateRecord past{WindowStateRecords::key(2, kEditors),
                            QRect(QPoint(room.width() - 60, room.height() - 40), QSize(220, 140)),
                            {},
                            1};
    load(recordsOf({past}));
    server->UI_triggerSavedUILoading(false);
    TestEditor* two = opened(kEditors, 2);
    ASSERT_NE(two, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(two->parentWidget());
    ASSERT_TRUE(sub && sub->isMinimized());
    sub->showNormal();
    // Events queued by the restoring are delivered first, so the check sees the settled place.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(sub->isMinimized());
    // The viewport is measured again rather than taken from room, and geometry() includes the
    // frame, so title bar and borders must fit as well.
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(sub->geometry()))
        << sub->geometry().x() << "," << sub->geometry().y() << " in " << area->viewport()->width() << "x"
        << area->viewport()->height();
}

TEST_F(WindowStateTest, SavedRectanglesAreCheckedAndOnlyMinimisingIsApplied) {
    // QRect corners are inclusive: 40 to 239 is a width of 200, and 50 to 50 a height of 1, which
    // reading turns into 100. The state 2 is Qt's value for maximised and must have no effect.
    TWindowStateRecord flat{
        WindowStateRecords::key(1, kEditors), QRect(QPoint(40, 50), QPoint(239, 50)), {}, 2};
    TWindowStateRecord huge{WindowStateRecords::key(2, kEditors), QRect(-90000, 30, 400000, 200), {}, 1};
    load(recordsOf({flat, huge}));
    server->UI_triggerSavedUILoading(false);
    TestEditor* one = opened(kEditors, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->height(), 100) << "top equal to bottom: a height of 100";
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(one->parentWidget())->windowState() & Qt::WindowMaximized, 0);
    TestEditor* two = opened(kEditors, 2);
    ASSERT_NE(two, nullptr);
    // Limits are checked, not exact values, because this window reopens minimised and its x() is
    // that of its bar.
    EXPECT_GE(two->parentWidget()->x(), -WindowStateRecords::kMaxPosition);
    EXPECT_LE(two->width(), WindowStateRecords::kMaxExtent);
    // Its record says minimised (1): the one state that is applied.
    EXPECT_TRUE(two->parentWidget()->isMinimized());
}

TEST_F(WindowStateTest, AFileNeverReopensADialog) {
    TestDialog::executions() = 0;
    // Sub-id 4 is the dialog entry of the fixture. The record is well formed, so the dialog is
    // refused for what it is and not for damage.
    TWindowStateRecord dialog{WindowStateRecords::key(4, kEditors), QRect(10, 10, 100, 100), {}, 0};
    load(recordsOf({dialog}));
    server->UI_triggerSavedUILoading(false);
    EXPECT_EQ(TestDialog::executions(), 0);
    EXPECT_EQ(editors->created, 0);
}

TEST_F(WindowStateTest, WritingAndReadingWhileReopeningChangeNothing) {
    QByteArray during;
    int reads = 0;
    // Runs in the middle of a reopening, when the first window is created. The counter lets the
    // second creation pass, so saving, loading and taking the snapshot are tried once, with one
    // window still to come.
    editors->onCreate = [&](int) {
        if (reads++ > 0)
            return;
        during = save();
        // A valid record for a window that is not in the running list: had this load been taken
        // up, sub-id 3 would open.
        TWindowStateRecord extra{WindowStateRecords::key(3, kEditors), QRect(10, 10, 100, 100), {}, 0};
        load(recordsOf({extra}));
        server->UI_saveUIState();
    };
    TWindowStateRecord first{WindowStateRecords::key(1, kEditors), QRect(10, 10, 200, 100), {}, 0};
    TWindowStateRecord second{WindowStateRecords::key(2, kEditors), QRect(220, 10, 200, 100), {}, 0};
    load(recordsOf({first, second}));
    server->UI_triggerSavedUILoading(false);
    EXPECT_EQ(during, closingRecordOnly()) << "a write while reopening holds only the closing record";
    EXPECT_NE(opened(kEditors, 1), nullptr);
    EXPECT_NE(opened(kEditors, 2), nullptr);
    EXPECT_EQ(opened(kEditors, 3), nullptr) << "a read while reopening leaves the list alone";
    // Exactly the two listed windows: the nested calls neither cut the list short nor made it
    // start again.
    EXPECT_EQ(editors->created, 2);
}

// A list that ends in damage or before its closing record is reported, not taken as a good one;
// the windows read before the damage still reopen and nothing else is opened.
TEST_F(WindowStateTest, ADamagedListIsReportedAndKeepsTheWindowsReadBeforeIt) {
    const TWindowStateRecord good{WindowStateRecords::key(1, kEditors), QRect(20, 30, 240, 150), {}, 0};
    const TWindowStateRecord next{WindowStateRecords::key(2, kEditors), QRect(300, 40, 200, 120), {}, 0};
    // Unlike recordsOf(), leaves out the closing record, so the bytes can end there or go on with
    // damaged data.
    auto recordsOnly = [](const QVector<TWindowStateRecord>& records) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        for (const TWindowStateRecord& record : records)
            WindowStateRecords::write(stream, record);
        return bytes;
    };
    // Writes loose values in the order of a record, key, rectangle, private state and window
    // state, to form a record whose private state is a list.
    auto values = [](const QVariantList& list) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        for (const QVariant& value : list)
            stream << value;
        return bytes;
    };
    // A text value by hand: a big-endian type id whose last byte is QString, a zero byte saying
    // the value is not null, a length of 0x7ffffffe, and then just two bytes of text.
    QByteArray textBeyond(4, '\0');
    textBeyond[3] = char(QMetaType::QString);
    textBeyond += QByteArray(1, '\0') + QByteArray("\x7f\xff\xff\xfe", 4) + "ab";
    struct Case {
        const char* what;
        QByteArray bytes;
        // True where a whole record comes before the damage. It is also the result expected of the
        // trigger, and tells whether window 1 opens.
        bool goodFirst;
    };
    const Case cases[] = {
        {"nothing at all", QByteArray(), false},
        {"no closing record", recordsOnly({good}), true},
        {"cut inside the next record", recordsOnly({good, next}).chopped(6), true},
        {"cut inside the closing record", recordsOf({good}).chopped(3), true},
        {"a key stating a length beyond the data", recordsOnly({good}) + textBeyond, true},
        {"a list as private state",
         recordsOnly({good}) +
             values({WindowStateRecords::key(2, kEditors), QRect(1, 1, 90, 90), QVariantList{1, 2}, 0}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read directly and not through load(), which expects success.
        QDataStream stream(c.bytes);
        EXPECT_EQ(server->CS_loadViaStream(stream), kE_FAIL);
        EXPECT_EQ(server->UI_triggerSavedUILoading(false), c.goodFirst);
        TestEditor* first = opened(kEditors, 1);
        EXPECT_EQ(first != nullptr, c.goodFirst);
        if (first) {
            EXPECT_EQ(QRect(first->parentWidget()->pos(), first->size()), good.rect);
        }
        EXPECT_EQ(opened(kEditors, 2), nullptr);
        closeAll();
    }
    // Follows the failed loads on the same server, so anything they left behind would show here.
    load(recordsOf({next}));
    EXPECT_TRUE(server->UI_triggerSavedUILoading(false));
    EXPECT_NE(opened(kEditors, 2), nullptr) << "a good list after a damaged one reads whole";
}

TEST_F(WindowStateTest, TheSnapshotReopensTheWindowsItHeld) {
    open(kEditors, 2)->parentWidget()->move(70, 80);
    server->UI_saveUIState();
    closeAll();
    // With a snapshot taken, this call brings back its windows. Sub-id 2 of kEditors is not a
    // default editor, so it can only come from the snapshot.
    EXPECT_EQ(server->CS_reopenDefaultEditors(true), 0);
    ASSERT_NE(opened(kEditors, 2), nullptr);
    EXPECT_EQ(opened(kEditors, 2)->parentWidget()->pos(), QPoint(70, 80));
}

TEST_F(WindowStateTest, RequestsFromTwoWorkerThreadsPostOneReopening) {
    component->setReloadPending(true);
    for (int i = 0; i < 2; ++i) {
        // Joined inside the loop, so the requests come one after the other while this thread is
        // blocked. A request that waited for this thread would hang here; it has to be posted and
        // return.
        std::thread worker([&] { server->UI_triggerSavedUILoading(true); });
        worker.join();
    }
    QCoreApplication::processEvents();
    // The second round gives a second reopening, had one been posted, the chance to run and add
    // another 2 to the events.
    QCoreApplication::processEvents();
    EXPECT_EQ(defaults->uiEvents, std::vector<std::uint32_t>({2}));
    EXPECT_NE(opened(kDefaults, 7), nullptr);
}

TEST(WindowStateRecordsTest, ReadingIsBoundedAndRectanglesAreClamped) {
    QVector<TWindowStateRecord> many;
    for (int i = 0; i < 300; ++i)
        many.append({WindowStateRecords::key(i + 1, kEditors), QRect(i, i, 50, 50), QVariant(i), 0});
    QByteArray bytes = recordsOf(many);
    QDataStream stream(bytes);
    const QVector<TWindowStateRecord> read = WindowStateRecords::read(stream);
    ASSERT_EQ(read.size(), WindowStateRecords::kMaxRecords);
    // The private state is the index of the record, so 255 as the last one means that the first
    // 256 of the 300 were kept, in order.
    EXPECT_EQ(read.last().state.toInt(), 255);

    struct Case {
        QRect in;
        QRect out;
    };
    // In order: a good rectangle is unchanged; 5 to 74 gives a width of 70 while equal top and
    // bottom give a height of 100; corners four thousand million apart overflow an int when
    // subtracted, yet must end at the limits; reversed corners shrink to 1 by 1.
    const Case cases[] = {
        {QRect(5, 6, 70, 80), QRect(5, 6, 70, 80)},
        {QRect(QPoint(5, 6), QPoint(74, 6)), QRect(5, 6, 70, 100)},
        {QRect(QPoint(-2000000000, -2000000000), QPoint(2000000000, 2000000000)),
         QRect(-10000, -10000, 10000, 10000)},
        {QRect(QPoint(50, 50), QPoint(10, 10)), QRect(50, 50, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowStateRecords::sanitized(c.in), c.out) << c.in.x() << "," << c.in.y();

    // A container claiming four thousand million elements is refused before Qt reserves them.
    QByteArray hostile;
    {
        QDataStream out(&hostile, QIODevice::WriteOnly);
        // Writer and reader must agree on the version, as type ids and the layout of values depend
        // on it.
        out.setVersion(6);
        WindowStateRecords::write(out, many.first());
        // Key and rectangle are valid, so the reader gets as far as the private state before it
        // meets the list.
        out << QVariant(QStringLiteral("1;{x}")) << QVariant(QRect(1, 1, 5, 5));
        out << quint32(2) << quint32(0xFFFFFFFF); // a list of the older numbering
    }
    QDataStream hostileStream(hostile);
    hostileStream.setVersion(6);
    EXPECT_EQ(WindowStateRecords::read(hostileStream).size(), 1);
    EXPECT_NE(hostileStream.status(), QDataStream::Ok);

    QByteArray cut = recordsOf({many.first()});
    cut.chop(10);
    QDataStream shortStream(cut);
    EXPECT_EQ(WindowStateRecords::read(shortStream).size(), 1) << "a stream cut short ends the list";
}

TEST(WindowStateRecordsTest, AStatedLengthBeyondTheDataIsRefusedAsDamage) {
    // Big-endian, the default byte order of QDataStream, so hand-made values can follow written
    // ones: 100 becomes 00 00 00 64.
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    const int current = QDataStream::Qt_DefaultCompiledVersion;
    struct Case {
        const char* what;
        int version;
        QByteArray value; // the key of the record after a good one
        QDataStream::Status status;
    };
    // The older form is a type id, a length and the data; the current one has a null flag byte
    // before the length. Stating 100 bytes with 99 there, or 5 with 4, tests the smallest overrun,
    // and 4 with 4 the largest length still allowed.
    const Case cases[] = {
        {"text claiming 2 GB", 6, be32(3) + be32(0x7FFFFFFE) + QByteArray(2, 'a'),
         QDataStream::ReadCorruptData},
        {"byte string one short", 6, be32(29) + be32(100) + QByteArray(99, 'a'),
         QDataStream::ReadCorruptData},
        {"older byte string", 6, be32(20) + be32(0xFFFFFFF0) + QByteArray(4, 'a'),
         QDataStream::ReadCorruptData},
        {"invalid value's text", 6, be32(0) + be32(0x10000000), QDataStream::ReadCorruptData},
        {"text of the current form", current, be32(10) + QByteArray(1, '\0') + be32(0x7FFFFFFE) + "ab",
         QDataStream::ReadCorruptData},
        {"byte string of the current form", current, be32(12) + QByteArray(1, '\0') + be32(5) + "abcd",
         QDataStream::ReadCorruptData},
        // A text that just fits is read; the list then ends short, as Qt reports it.
        {"text filling the rest", 6, be32(3) + be32(4) + QByteArray("\0a\0b", 4), QDataStream::ReadPastEnd},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(c.version);
            WindowStateRecords::write(
                out, {WindowStateRecords::key(1, kEditors), QRect(1, 2, 30, 40), QVariant(7), 0});
        }
        // The good record is written without a closing one, so this is the offset where the key of
        // the next record begins.
        const int damagedAt = bytes.size();
        bytes += c.value;
        // A buffer of the test's own lets it ask afterwards how far the reader went.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream.setVersion(c.version);
        const QVector<TWindowStateRecord> read = WindowStateRecords::read(stream);
        ASSERT_EQ(read.size(), 1) << c.what;
        EXPECT_EQ(read.first().rect, QRect(1, 2, 30, 40)) << c.what;
        EXPECT_EQ(stream.status(), c.status) << c.what;
        if (c.status == QDataStream::ReadCorruptData) {
            // The length has to be judged by looking ahead, as the position still stands at the
            // start of the key. The text that fits is consumed, so this holds only for the corrupt
            // cases.
            EXPECT_EQ(buffer.pos(), damagedAt) << c.what << ": refused before it is read";
        }
    }
}
