// The Mixer Setup form and dialog over a memory interface that records every read and write of the
// dialog's six parameters: the form's places, what a load reads, what OK writes and what the other
// ways out write, and the reload of a burst of changes.
#include "CSimpleNotifier.h"
#include "FakeMemAPI.h"
#include "MemIds.h"
#include "MixerSetupIEditorExtensions.h"
#include "NS_LookupUtility.h"
#include "QtTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace {

// One hour, 3,600,000 ms. Set as the reload timer's interval inside a modal run, it keeps the
// timer from firing there, so that a reload happens just where the test sends one.
constexpr int kHeldMs = 3600 * 1000;

using Address = std::tuple<int, int, int>; // element, parameter, channel

// The filter for recording, matched by element alone. The pan nominal parameter is observed by the
// dialog too but is left out, so reading it does not disturb the exact lists of addresses the
// tests compare.
const std::set<int> kDialogElements = {elem::kMixBusType,       elem::kMatrixBusType,
                                       elem::kMixPair,          elem::kMatrixPair,
                                       elem::kMixFromInPanLink, elem::kMatrixFromInPanLink};

// Records the dialog's reads and writes of its own parameters while recording is on.
class RecordingMemAPI : public FakeMemAPI {
public:
    // The three mix elements get 16 channels, two buses for each of the 8 rows. The matrix
    // elements keep what the base class gives them; the binding test expects 8 observed channels
    // there.
    RecordingMemAPI() {
        for (int mix : {elem::kMixBusType, elem::kMixPair, elem::kMixFromInPanLink})
            channels[mix] = 16;
    }
    // Reads are noted only on request, because binding a dialog reads as well and would mix its
    // addresses with those of the load under test.
    int MAPI_getIndParam(short e, short p, short c, bool raw, int* code) override {
        if (recording && kDialogElements.count(e))
            reads.emplace_back(e, p, c);
        return FakeMemAPI::MAPI_getIndParam(e, p, c, raw, code);
    }
    // Writes are noted whatever the recording flag says, so a test clears the list before the step
    // it measures. The action and flags are kept too, since OK must pass the right ones with each
    // value.
    int32_t MAPI_setIndParam(short e, short p, short c, int value, unsigned flags,
                             EPostAction post) override {
        if (kDialogElements.count(e))
            written.push_back({Address(e, p, c), value, flags, post});
        return FakeMemAPI::MAPI_setIndParam(e, p, c, value, flags, post);
    }
    // Counts the calls so that a test can tell whether a dialog resolved the address table itself
    // or found it already resolved.
    int32_t MAPI_translateSymbolicNames(TSymbolQuery* query) override {
        ++translations;
        return FakeMemAPI::MAPI_translateSymbolicNames(query);
    }
    // Stores straight into the value map and so leaves no entry in the written list. Tests use it
    // to prepare values; where a change has to be reported to the dialog they call
    // MAPI_setIndParam instead.
    void put(int e, int p, int c, int value) { values[Key(e, p, c)] = value; }
    // The qualified call goes past the override above, so a test can look at a value without
    // adding to the recorded reads.
    int get(int e, int p, int c) {
        return FakeMemAPI::MAPI_getIndParam(short(e), short(p), short(c), false, nullptr);
    }

    // One recorded write, in the order it arrived; the position in the list matters as much as the
    // content.
    struct Write {
        Address address;
        int value;
        unsigned flags;
        EPostAction post;
    };
    bool recording = false;
    std::vector<Address> reads;
    std::vector<Write> written;
    int translations = 0;
};

// Acts as a user's choice would. QComboBox emits activated only for user interaction, not for
// setCurrentIndex, so the signal is emitted by hand after the index is in place; a slot that reads
// the box then sees the new item.
void chooseItem(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Runs the reload the timer has scheduled now, without waiting for it; false when none is due.
bool fireReload(MixerSetup& dialog) {
    QTimer* timer = dialog.reloadTimer();
    if (!timer->isActive())
        return false;
    // The event carries the timer's own id, which QTimer compares before it acts. A single-shot
    // timer stops itself and then emits timeout, so the real slot runs inside this call and the
    // timer is inactive afterwards.
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    return true;
}

// The 36 addresses in the order OK writes them: mix bus types, mix signal types, matrix send
// points, matrix signal types, mix pan links, matrix pan links; always the first bus of a pair.
std::vector<Address> writeOrder() {
    // Each row adds channel 2 * i, so Mix 5/6 at i = 2 gives channel 4. The blocks start at 0, 8,
    // 16, 20, 24 and 32, which is how tests find a single write by its index. The load test
    // expects its reads in this same order.
    std::vector<Address> order;
    auto rows = [&order](int element, int pairs) {
        for (int i = 0; i < pairs; ++i)
            order.emplace_back(element, 0, 2 * i);
    };
    rows(elem::kMixBusType, 8);
    rows(elem::kMixPair, 8);
    rows(elem::kMatrixBusType, 4);
    rows(elem::kMatrixPair, 4);
    rows(elem::kMixFromInPanLink, 8);
    rows(elem::kMatrixFromInPanLink, 4);
    return order;
}

class MixerSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        NS_LookupUtility::AddRef(); // the names of the address table
    }
    void TearDown() override {
        // A dialog that has already deleted itself leaves the QPointer null, and deleting null
        // does nothing. Deletions still queued are carried out next, before the lookup reference
        // taken in SetUp is released.
        delete dialog;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NS_LookupUtility::Release();
    }
    // Creates and binds a dialog without running it. The pointer is simply replaced, so an earlier
    // dialog has to be gone by then. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    MixerSetupIEditorExtensions* bind() {
        dialog = new MixerSetupIEditorExtensions(nullptr, Qt::Dialog);
        EXPECT_EQ(dialog->EX_postInitialize(&api), 0);
        return dialog.data();
    }
    const Ui_MixerSetup& form() const { return dialog->form(); }

    RecordingMemAPI api;
    // A guarded pointer, because the dialog deletes itself after EX_execute. TearDown removes what
    // is left while the interface above is still alive.
    QPointer<MixerSetupIEditorExtensions> dialog;
};

TEST_F(MixerSetupDialogTest, TheFormPlacesItsRowsAndKeepsTheBoxesEmptyUntilLoaded) {
    // Created without being bound: places, captions and focus order come from the form alone, and
    // the combo boxes must still be empty at this stage.
    dialog = new MixerSetupIEditorExtensions(nullptr, Qt::Dialog);
    EXPECT_EQ(dialog->size(), QSize(405, 410));
    // Equal limits are what keeps the user from resizing the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Mixer Setup"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(dialog->isSizeGripEnabled());
    struct Place {
        const char* name;
        QRect rect; // in its group box
        // A null pointer means the text is not compared, while an empty string demands that the
        // caption is empty, as it is for the pan link boxes.
        const char* text;
    };
    // Samples from the first, middle and last rows. Rows are 20 pixels apart from y = 40, so Mix
    // 9/10, row 4, lies at 40 + 4 * 20 = 120 and Mix 15/16, row 7, at 180. The matrix rows start
    // again at 40 in their own box.
    const Place places[] = {
        {"lbl_mix_1_2", {20, 40, 54, 20}, "Mix 1/2"},
        {"cb_signal_mix_1_2", {80, 40, 90, 20}, nullptr},
        {"cb_bus_mix_1_2", {180, 40, 130, 20}, nullptr},
        {"pan_link_mix_1_2", {330, 40, 20, 21}, ""},
        {"lbl_mix_9_10", {20, 120, 54, 20}, "Mix 9/10"},
        {"pan_link_mix_15_16", {330, 180, 20, 21}, ""},
        {"lbl_mix_15_16", {20, 180, 54, 20}, "Mix 15/16"},
        {"lbl_matrix_1_2", {20, 40, 54, 20}, "Matrix 1/2"},
        {"cb_bus_matrix_5_6", {180, 80, 130, 20}, nullptr},
        {"cb_signal_matrix_7_8", {80, 100, 90, 20}, nullptr},
        {"pan_link_matrix_7_8", {330, 100, 20, 21}, ""},
        {"lbl_bustype_2", {180, 10, 120, 30}, "Send Point\n for Input Channels"},
        {"groupBox3_2", {0, 220, 380, 130}, "Matrix Bus Setup"},
        {"buttonOk", {100, 10, 87, 30}, "&OK"},
        {"buttonCancel", {195, 10, 87, 30}, "&Cancel"},
    };
    for (const Place& place : places) {
        auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(widget, nullptr) << place.name;
        EXPECT_EQ(widget->geometry(), place.rect) << place.name;
        QString text;
        // Each kind of widget keeps its caption elsewhere. QAbstractButton covers both the push
        // buttons and the check boxes.
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            text = box->title();
        if (place.text) {
            EXPECT_EQ(text, QString::fromUtf8(place.text)) << place.name;
        }
    }
    // Twelve rows, 8 mixes and 4 matrices, with two combo boxes and one check box each.
    EXPECT_EQ(dialog->findChildren<QComboBox*>().size(), 24);
    EXPECT_EQ(dialog->findChildren<QCheckBox*>().size(), 12);
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
    EXPECT_TRUE(form().buttonOk->isDefault());
    EXPECT_EQ(form().buttonCancel->shortcut(), QKeySequence(QStringLiteral("Alt+C")));

    // Focus: OK, Cancel, then each column of the mixes and each of the matrices.
    std::vector<QWidget*> expected{form().buttonOk, form().buttonCancel};
    // The two row arrays are told apart by address to get their length. The column loop is the
    // outer one, so the expected order runs down a whole column before it moves right: 2 buttons +
    // 3 * 8 + 3 * 4 = 38 widgets.
    for (const Ui_MixerSetup::Row* rows : {form().mixRows, form().matrixRows}) {
        const int count = rows == form().mixRows ? 8 : 4;
        for (int column = 0; column < 3; ++column)
            for (int i = 0; i < count; ++i)
                expected.push_back(column == 0   ? static_cast<QWidget*>(rows[i].signalType)
                                   : column == 1 ? static_cast<QWidget*>(rows[i].busType)
                                                 : static_cast<QWidget*>(rows[i].panLink));
    }
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        // The focus chain also holds widgets that take no focus, such as labels, so these are
        // skipped before comparing. The last widget has no successor in the list and is not
        // checked.
        QWidget* next = expected[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i + 1]) << expected[i]->objectName().toStdString();
    }
}

TEST_F(MixerSetupDialogTest, BindingObservesEveryChannelOnceAndResolvesTheTableOnce) {
    bind();
    const auto notifiers = dialog->findChildren<CSimpleNotifier*>();
    // 3 mix parameters * 16 channels + 3 matrix parameters * 8 channels + 1 for the pan nominal =
    // 73. With this count, the equality of the sets below also rules out an address observed
    // twice, since the set would then hold fewer than 73.
    ASSERT_EQ(notifiers.size(), MixerSetup::kObservedParameters);
    EXPECT_EQ(notifiers.size(), 73);
    std::set<Address> observed;
    for (const CSimpleNotifier* notifier : notifiers)
        observed.emplace(notifier->element, notifier->param, notifier->channel);
    std::set<Address> expected{{elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominal, 0}};
    for (int c = 0; c < 16; ++c)
        for (int e : {elem::kMixBusType, elem::kMixPair, elem::kMixFromInPanLink})
            expected.emplace(e, 0, c);
    for (int c = 0; c < 8; ++c)
        for (int e : {elem::kMatrixBusType, elem::kMatrixPair, elem::kMatrixFromInPanLink})
            expected.emplace(e, 0, c);
    EXPECT_EQ(observed, expected);

    // Each notifier reported its value once: a single reload is due, 100 ms on.
    EXPECT_EQ(dialog->pendingChanges(), 73);
    EXPECT_TRUE(dialog->reloadTimer()->isActive());
    EXPECT_TRUE(dialog->reloadTimer()->isSingleShot());
    EXPECT_EQ(dialog->reloadTimer()->interval(), 100);

    // Bound once: a second interface is ignored.
    RecordingMemAPI other;
    // The call still reports success, so the bound interface and the unchanged number of notifiers
    // are what show that the second one was ignored.
    EXPECT_EQ(dialog->EX_postInitialize(&other), 0);
    EXPECT_EQ(dialog->memAPI(), &api);
    EXPECT_EQ(dialog->findChildren<CSimpleNotifier*>().size(), 73);

    // The table ends with a row whose name is null, checked below at index kAddressRows; the loop
    // covers the rows before it and compares the numbers their names resolved to.
    const IMemAPI::TSymbolQuery* table = MixerSetup::addressTable();
    const int rows[][2] = {{elem::kMixBusType, param::kMixBusType::kBusType},
                           {elem::kMatrixBusType, param::kMatrixBusType::kBusType},
                           {elem::kMixPair, param::kMixPair::kPair},
                           {elem::kMatrixPair, param::kMatrixPair::kPair},
                           {elem::kMixFromInPanLink, param::kMixFromInPanLink::kVariPanLink},
                           {elem::kMatrixFromInPanLink, param::kMatrixFromInPanLink::kVariPanLink}};
    for (int i = 0; i < MixerSetup::kAddressRows; ++i) {
        EXPECT_EQ(table[i].element, rows[i][0]) << table[i].name;
        EXPECT_EQ(table[i].param, rows[i][1]) << table[i].name;
    }
    EXPECT_EQ(table[MixerSetup::kAddressRows].name, nullptr);
    // Resolved by the first dialog of the process, whichever test made it; later ones only observe.
    EXPECT_LE(api.translations, 1);
    // Declared after the interface it is bound to, so it is destroyed first.
    MixerSetupIEditorExtensions second(nullptr, Qt::Dialog);
    second.EX_postInitialize(&other);
    EXPECT_EQ(other.translations, 0);
    EXPECT_EQ(second.findChildren<CSimpleNotifier*>().size(), 73);
}

TEST_F(MixerSetupDialogTest, ALoadReadsOnlyTheFirstBusOfEachPairAndShowsIt) {
    // The first bus holds one value, the second another: the row shows the first.
    for (int i = 0; i < 8; ++i) {
        // Neighbouring buses always differ here: for i = 2 the first holds 2 and the second 0. A
        // load that took the wrong bus would therefore show a wrong item in each row.
        api.put(elem::kMixBusType, 0, 2 * i, i % 3);
        api.put(elem::kMixBusType, 0, 2 * i + 1, (i + 1) % 3);
        api.put(elem::kMixPair, 0, 2 * i, i % 2);
        api.put(elem::kMixPair, 0, 2 * i + 1, (i + 1) % 2);
        api.put(elem::kMixFromInPanLink, 0, 2 * i, i < 4 ? 1 : 0);
        api.put(elem::kMixFromInPanLink, 0, 2 * i + 1, i < 4 ? 0 : 1);
    }
    for (int i = 0; i < 4; ++i) {
        api.put(elem::kMatrixBusType, 0, 2 * i, i % 2);
        api.put(elem::kMatrixBusType, 0, 2 * i + 1, (i + 1) % 2);
        api.put(elem::kMatrixPair, 0, 2 * i, i / 2);
        api.put(elem::kMatrixFromInPanLink, 0, 2 * i, 7); // any value but 0 reads as checked
    }
    bind();
    // Switched on after the binding and off right after the load, so the list holds the reads of
    // this one call. The argument false makes the call load the boxes from memory; true would
    // write them out.
    api.recording = true;
    dialog->doRecalc_ui(false);
    api.recording = false;

    std::vector<Address> order = writeOrder();
    // Comparing the whole list also catches an extra read, a repeated one or a changed order.
    EXPECT_EQ(api.reads, order) << "36 reads, every one of the first bus";
    for (int i = 0; i < 8; ++i) {
        const Ui_MixerSetup::Row& row = form().mixRows[i];
        EXPECT_EQ(row.busType->count(), 3);
        EXPECT_EQ(row.busType->currentIndex(), i % 3) << i;
        EXPECT_EQ(row.signalType->currentIndex(), i % 2) << i;
        EXPECT_EQ(row.panLink->isChecked(), i < 4) << i;
        EXPECT_EQ(row.signalType->font().pointSize(), 11);
        // 11 points, or less where the platform's font would not fit "VARI(PRE FADER)".
        EXPECT_LE(row.busType->font().pointSize(), 11);
        EXPECT_GE(row.busType->font().pointSize(), MixerSetup::kSmallestPoints);
    }
    for (int i = 0; i < 4; ++i) {
        const Ui_MixerSetup::Row& row = form().matrixRows[i];
        EXPECT_EQ(row.busType->count(), 2);
        EXPECT_EQ(row.busType->currentIndex(), i % 2) << i;
        // i / 2 gives 0, 0, 1, 1, so the first two matrices show MONOx2 and the last two STEREO.
        EXPECT_EQ(row.signalType->currentIndex(), i / 2) << i;
        EXPECT_TRUE(row.panLink->isChecked()) << i;
    }
    const QStringList busItems{QStringLiteral("VARI(PRE EQ)"), QStringLiteral("VARI(PRE FADER)"),
                               QStringLiteral("FIXED")};
    const QStringList sendItems{QStringLiteral("PRE EQ"), QStringLiteral("PRE FADER")};
    const QStringList signalItems{QStringLiteral("MONOx2"), QStringLiteral("STEREO")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form().mixRows[0].busType->itemText(i), busItems[i]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(form().matrixRows[0].busType->itemText(i), sendItems[i]);
        EXPECT_EQ(form().mixRows[0].signalType->itemText(i), signalItems[i]);
        EXPECT_EQ(form().matrixRows[3].signalType->itemText(i), signalItems[i]);
    }
    // Loading twice keeps three and two items, not more.
    dialog->doRecalc_ui(false);
    EXPECT_EQ(form().mixRows[7].busType->count(), 3);
    EXPECT_EQ(form().matrixRows[3].signalType->count(), 2);
}

TEST_F(MixerSetupDialogTest, OkWritesAllThirtySixValuesAndTheOtherWaysOutWriteNothing) {
    struct Case {
        const char* way;
        std::function<void(MixerSetupIEditorExtensions*)> end;
        size_t writes;
    };
    const Case cases[] = {
        {"OK", [](MixerSetupIEditorExtensions* d) { QTest::mouseClick(d->form().buttonOk, Qt::LeftButton); },
         36},
        {"Cancel",
         [](MixerSetupIEditorExtensions* d) { QTest::mouseClick(d->form().buttonCancel, Qt::LeftButton); },
         0},
        {"Escape", [](MixerSetupIEditorExtensions* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0},
        {"closing", [](MixerSetupIEditorExtensions* d) { d->close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Each way out starts from the same values and an empty list, so nothing carries over from
        // the case before. Channel 4 is row 2, which starts as a STEREO pair with its pan link
        // checked.
        api.values.clear();
        api.written.clear();
        api.put(elem::kMixPair, 0, 4, 1);
        api.put(elem::kMixFromInPanLink, 0, 4, 1);
        QPointer<MixerSetupIEditorExtensions> d = bind();
        bool ran = false;
        // Queued before EX_execute because that call blocks in the dialog's own event loop; the
        // loop then delivers this lambda while the dialog is modal. Local variables can be
        // captured by reference, since the run ends before they go out of scope.
        QTimer::singleShot(0, [&] {
            // Stays false if the lambda ran while another widget, or none, was modal, so the check
            // after the run also proves that the dialog was really shown.
            ran = QApplication::activeModalWidget() == d.data();
            d->reloadTimer()->setInterval(kHeldMs); // driven here, never by the clock
            // An edit the user leaves: STEREO on Mix 1/2, FIXED on Mix 5/6 (its pan link stays
            // checked, though it can no longer be changed).
            chooseItem(d->form().mixRows[0].signalType, MixerSetup::kStereo);
            chooseItem(d->form().mixRows[2].busType, MixerSetup::kFixed);
            EXPECT_FALSE(d->form().mixRows[2].panLink->isEnabled());
            EXPECT_TRUE(d->form().mixRows[2].panLink->isChecked());
            EXPECT_TRUE(api.written.empty()) << "nothing is written before the run ends";
            // Ends the run, but the modal loop returns only after this lambda has finished. The
            // dialog is therefore still alive for the check that follows.
            c.end(d);
            // A reload falling due while the run unwinds finds nothing to do: what OK confirmed
            // is written as chosen.
            EXPECT_FALSE(fireReload(*d));
        });
        EXPECT_EQ(d->EX_execute(), 0);
        EXPECT_TRUE(ran);
        // Counted after EX_execute has returned, because the writing belongs to the end of the run
        // and not to the click.
        ASSERT_EQ(api.written.size(), c.writes);
        if (c.writes) {
            std::vector<Address> addresses;
            for (const RecordingMemAPI::Write& w : api.written) {
                addresses.push_back(w.address);
                EXPECT_EQ(w.flags, 2047u);
                EXPECT_EQ(w.post, IMemAPI::ePostToConsole);
            }
            EXPECT_EQ(addresses, writeOrder());
            // Index 8 is the first signal type, after the 8 mix bus types. Below, 24 is 8 + 8 + 4
            // + 4, the start of the mix pan links, and + 2 picks Mix 5/6.
            EXPECT_EQ(api.written[8].value, MixerSetup::kStereo) << "Mix 1/2 signal type";
            EXPECT_EQ(api.written[2].value, MixerSetup::kFixed) << "Mix 5/6 bus type";
            EXPECT_EQ(api.written[24 + 2].value, 1) << "the disabled pan link writes its check";
            EXPECT_EQ(api.get(elem::kMixPair, 0, 1), 0) << "the second bus is not written";
        }
        // The dialog goes once the posted deletion runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
    }
}

TEST_F(MixerSetupDialogTest, AnUnboundDialogIsDeletedWithoutBeingShown) {
    QPointer<MixerSetupIEditorExtensions> d = new MixerSetupIEditorExtensions(nullptr, Qt::Dialog);
    // Binding to no interface reports success as well. No call is queued to end a modal run here,
    // so EX_execute has to return by itself without starting one.
    EXPECT_EQ(d->EX_postInitialize(nullptr), 0);
    EXPECT_EQ(d->EX_execute(), 0);
    EXPECT_FALSE(d->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}

TEST_F(MixerSetupDialogTest, PanLinksAreEnabledExactlyForStereoPairsThatAreNotFixed) {
    bind();
    dialog->doRecalc_ui(false);
    struct Case {
        int signal;
        int bus;
        bool enabled;
    };
    // All six combinations of signal type and bus type. The link is free only for signal type 1,
    // STEREO, with a bus type other than 2, FIXED.
    const Case mixCases[] = {{0, 0, false}, {0, 1, false}, {0, 2, false},
                             {1, 0, true},  {1, 1, true},  {1, 2, false}};
    for (const Case& c : mixCases) {
        const Ui_MixerSetup::Row& row = form().mixRows[5];
        chooseItem(row.busType, c.bus);
        chooseItem(row.signalType, c.signal);
        EXPECT_EQ(row.panLink->isEnabled(), c.enabled)
            << "signal type chosen last " << c.signal << " " << c.bus;
        // Moves the bus type away and back, for example 2, 0, 2, so that the bus type is the last
        // box to decide. The check before it had the signal type last; both must lead to the same
        // state.
        chooseItem(row.busType, (c.bus + 1) % 3);
        chooseItem(row.busType, c.bus);
        EXPECT_EQ(row.panLink->isEnabled(), c.enabled) << "bus type chosen last " << c.signal << " " << c.bus;
    }
    // Matrices have no FIXED item, so the signal type alone decides and the send point must make
    // no difference.
    const Case matrixCases[] = {{0, 0, false}, {0, 1, false}, {1, 0, true}, {1, 1, true}};
    for (const Case& c : matrixCases) {
        const Ui_MixerSetup::Row& row = form().matrixRows[1];
        chooseItem(row.signalType, c.signal);
        chooseItem(row.busType, c.bus);
        EXPECT_EQ(row.panLink->isEnabled(), c.enabled) << c.signal << " " << c.bus;
    }
    // Loaded values enable in the same way.
    api.put(elem::kMixPair, 0, 14, 1);
    // Channel 14 is Mix 15/16, now STEREO but FIXED, so its link stays disabled. Matrix 7/8,
    // channel 6, becomes STEREO and is enabled, and Mix 1/2 shows the MONOx2 case.
    api.put(elem::kMixBusType, 0, 14, 2);
    api.put(elem::kMatrixPair, 0, 6, 1);
    dialog->doRecalc_ui(false);
    EXPECT_FALSE(form().mixRows[7].panLink->isEnabled());
    EXPECT_TRUE(form().matrixRows[3].panLink->isEnabled());
    EXPECT_FALSE(form().mixRows[0].panLink->isEnabled());
}

TEST_F(MixerSetupDialogTest, ABurstOfChangesReloadsOnceAndReplacesTheUnconfirmedEdits) {
    bind();
    dialog->doRecalc_ui(false);
    // Attached after the direct load, so that one is not counted. The direct load also leaves the
    // reports of the binding pending, which is why the first reload below is still due.
    QSignalSpy loads(dialog.data(), &MixerSetup::loaded);
    ASSERT_TRUE(fireReload(*dialog)) << "the reports of the binding";
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(dialog->pendingChanges(), 0);
    EXPECT_FALSE(fireReload(*dialog));

    chooseItem(form().mixRows[1].signalType, MixerSetup::kStereo); // not confirmed
    // Channels 0 to 9 are both buses of the first five pairs, so the second buses count as changes
    // too. Mix 9/10, row 4 with channel 8, is the last row to show the new value.
    for (int c = 0; c < 10; ++c)
        api.MAPI_setIndParam(elem::kMixBusType, 0, static_cast<short>(c), 1, 2047, IMemAPI::eNoPostAction);
    EXPECT_EQ(dialog->pendingChanges(), 10);
    EXPECT_EQ(loads.count(), 1) << "nothing reloads before the timer";
    ASSERT_TRUE(fireReload(*dialog));
    EXPECT_EQ(loads.count(), 2);
    EXPECT_FALSE(dialog->reloadTimer()->isActive());
    EXPECT_EQ(form().mixRows[1].signalType->currentIndex(), MixerSetup::kMono) << "the edit is replaced";
    EXPECT_EQ(form().mixRows[4].busType->currentIndex(), 1);
    // A reload with nothing pending does nothing.
    dialog->recalc_ui();
    EXPECT_EQ(loads.count(), 2);
}

TEST_F(MixerSetupDialogTest, AValueBeyondTheItemsShowsNoneAndOkLeavesItAlone) {
    // Mix bus types have items 0 to 2 and matrix send points 0 and 1. The value 2 is therefore
    // valid for a mix but already out of range for a matrix.
    api.put(elem::kMixBusType, 0, 0, 9);
    api.put(elem::kMatrixBusType, 0, 2, 2);
    bind();
    dialog->doRecalc_ui(false);
    EXPECT_EQ(form().mixRows[0].busType->currentIndex(), -1);
    EXPECT_EQ(form().matrixRows[1].busType->currentIndex(), -1);
    api.written.clear();
    // The writing half, called directly without a modal run. A box without a current item is
    // skipped, which leaves 36 - 2 = 34 writes and keeps the two odd values in memory; writing the
    // index would have stored -1.
    dialog->doRecalc_ui(true);
    EXPECT_EQ(api.written.size(), 34u);
    EXPECT_EQ(api.get(elem::kMixBusType, 0, 0), 9);
    EXPECT_EQ(api.get(elem::kMatrixBusType, 0, 2), 2);
}

} // namespace
