// The Output Port window and its strips over the real memory interface and a simulated console.
#include "CDWTabWidget.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CSpinBox.h"
#include "EditorsFixture.h"
#include "OutputPatchConfirmations.h"
#include "OutputPortAddOn.h"
#include "OutputPortIEditorExtensions.h"
#include "OutputPortStrip.h"
#include "PreferenceIds.h"
#include "TGP_Information.h"
#include "TNameObserver.h"

#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// Unit and sampling rate are ordinary memory parameters on channel 0. The tests write them there
// and let the strips follow, so the notification path is exercised as well as the conversion.
constexpr short kUnitElement = elem::kSetupDelayFunc;
constexpr short kUnitParam = param::kSetupDelayFunc::kDelayFuncUnit;
constexpr short kFsElement = elem::kBackupCurrentFs;
constexpr short kFsParam = param::kBackupCurrentFs::kCurrentFs;
constexpr short kOmniDelay = elem::kSetupOmniDelay;
// The stored delay counts hundredths of a millisecond whatever the sampling rate: 100 is 1.00 ms.
// A millisecond box step is 0.02 ms, so 100 stored is step 50.
constexpr short kDelayTime = param::kSetupOmniDelay::kDelayTime;
constexpr short kOmniSource = elem::kPatchOutOmniOutSrc;
// Codes of the delay unit, both as stored in memory and as passed to the step conversions. Code 1
// is feet and appears as a bare number below.
constexpr int kMetres = 0;
constexpr int kSamples = 2;
constexpr int kMsec = 3;

TEST(OutputPortAddOnTest, DescribesOneWindow) {
    OutputPortAddOn addOn;
    // Starts as neither success nor failure, so the 0 expected next proves that the call wrote its
    // result.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{F650789D-079E-4031-9187-61E142B700BD}")));
    EXPECT_EQ(*info->title, QStringLiteral("Output Port"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Output Port"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 1200);
    EXPECT_EQ(info->shortcut, nullptr);
    // The caller hands the information back to the add-on that supplied it, and the pointer is not
    // used after this.
    addOn.GP_releaseInformation(info);
    // Sub-ids count from 1, so with a single editor both 0 and 2 are out of range. Each must give
    // a null pointer together with a failure code.
    for (int subId : {0, 2}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
}

class OutputPortTest : public EditorsFixture {
protected:
    // Set in the constructor so that the flag is in place before the base SetUp runs.
    OutputPortTest() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        // Add-ons of earlier tests may have left titles under an address reused now.
        OutputPort::currentTabTitleMap().clear();
    }
    // Starts the session only on the first call. Later calls open the window in the running
    // session and ignore the model argument, so a test that needs another model must ask for it
    // first.
    OutputPortIEditorExtensions* openPort(int model = 1) {
        if (!api) {
            Options options;
            options.addOns = QStringList{QStringLiteral("OutputPortAddOn")};
            options.model = model;
            start(options);
        }
        return openEditor<OutputPortIEditorExtensions>(OutputPortAddOn::classId(), 1);
    }
    // Selects by title because the same tab has a different index on different models.
    void showTab(OutputPortIEditorExtensions* w, const char* title) {
        w->changeTab(QString::fromLatin1(title));
        QCoreApplication::processEvents();
    }
    // A bound proxy's element, parameter and channel.
    static QString bound(int element, int param, int channel) {
        return QStringLiteral("%1/%2/%3").arg(element).arg(param).arg(channel);
    }
    // A null proxy gives an empty string, so comparing it with a bound address fails cleanly
    // instead of crashing the test.
    static QString addressOf(const TMemProxy* proxy) {
        return proxy ? bound(proxy->element, proxy->param, proxy->channel) : QString();
    }
    // value() returns a null pointer for an index past the end, where operator[] would not be
    // defined.
    static OutputPortStrip* strip(OutputPortIEditorExtensions* w, int k) { return w->strips().value(k); }
    // Several rounds, because handling one event may post another: a memory write can lead to a
    // rebinding, which in turn may queue updates.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A name is stored as packed words in parameters 0 and 1, the second starting at character 4.
    // "Wedge" is thus split into "Wedg" and "e", and both must be written for the full name to
    // show.
    void name(short element, int channel, const QString& text) {
        set(element, 0, static_cast<short>(channel), TNameObserver::packWord(text, 0, false));
        set(element, 1, static_cast<short>(channel), TNameObserver::packWord(text, 4, false));
    }
};

class OutputPortModelTest : public OutputPortTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutputPortModelTest, TabsAndStripsByModel) {
    const int model = GetParam();
    auto* w = openPort(model);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(891, 461));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Output Port"));
    const QStringList titles = w->form().m_tabWidget->titleString().split(QLatin1Char(';'));
    // Model 2 has three ES tabs and one OMNI tab where the others have two OMNI tabs; the seven
    // slot and 2TR tabs are common to all, giving 11 against 9.
    EXPECT_EQ(titles.size(), model == 2 ? 11 : 9);
    EXPECT_EQ(titles.first(), QString::fromLatin1(model == 2 ? "ES 1-8" : "OMNI 1-8"));
    EXPECT_EQ(titles.last(), QStringLiteral("2TR OUT"));
    EXPECT_EQ(w->form().m_tabWidget->tabId(), 0);
    EXPECT_EQ(w->currentTabTitle(), titles.first());
    ASSERT_EQ(w->strips().size(), 8);
    // The strips stand side by side without gaps, 108 pixels each: the last starts at 756 and ends
    // at 864, inside the 891 wide window.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(strip(w, k)->geometry(), QRect(108 * k, 0, 108, 352));
        EXPECT_TRUE(strip(w, k)->isVisible());
        EXPECT_EQ(strip(w, k)->portType(), model == 2 ? NSOutputPort::kEsOutput : NSOutputPort::kOmniOutput);
        EXPECT_EQ(strip(w, k)->portIndex(), k);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, OutputPortModelTest, ::testing::Values(0, 1, 2));

TEST_F(OutputPortTest, TwoTrTabShowsTwoStrips) {
    auto* w = openPort(1);
    // Goes through another tab first so that the hidden strips hold a binding that differs from
    // the opening one. Strip 2 must then still report SLOT1 index 8 + 2 = 10, not the OMNI index 2
    // it opened with.
    showTab(w, "SLOT1 9-16");
    showTab(w, "2TR OUT");
    EXPECT_EQ(w->form().m_tabWidget->tabId(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(strip(w, k)->isVisible(), k < 2) << k;
        // Hidden strips keep their last binding.
        EXPECT_EQ(strip(w, k)->portType(), k < 2 ? NSOutputPort::k2trOutput : NSOutputPort::kSlot1Output)
            << k;
        EXPECT_EQ(strip(w, k)->portIndex(), k < 2 ? k : 8 + k) << k;
    }
    // The pair is named by side, not by number, so index 1 reads R.
    EXPECT_EQ(strip(w, 1)->form().m_portNameLabel->text(), QStringLiteral("2TROUT R"));
}

TEST_F(OutputPortTest, PortNamesAndBindingsOnTheStageBoxModel) {
    auto* w = openPort(2);
    EXPECT_EQ(strip(w, 0)->form().m_portNameLabel->text(), QStringLiteral("ES 1"));
    // ES and OMNI ports share one meter element on channel 0, so only the parameter tells ES 1
    // from OMNI 1.
    EXPECT_EQ(addressOf(strip(w, 0)->form().m_meter), bound(elem::kMeterOmniOut, 0, 0));
    showTab(w, "OMNI 1-8");
    EXPECT_EQ(strip(w, 0)->form().m_portNameLabel->text(), QStringLiteral("OMNI 1"));
    // Its own meter, not the ES 1 port's.
    EXPECT_EQ(strip(w, 0)->form().m_meter->namedAddress(), QStringLiteral("00kMeterOmniOut/kMeterOmni25"));
    // The patch channel continues after the 24 ES ports: 0x18 = 24.
    EXPECT_EQ(strip(w, 0)->form().m_patchPopup->namedAddress(),
              QStringLiteral("18kPatchOutOmniOutSrc/kOmniOut"));
    showTab(w, "SLOT2 1-8");
    EXPECT_EQ(strip(w, 2)->form().m_portNameLabel->text(), QStringLiteral("SLOT2-3"));
    showTab(w, "2TR OUT");
    EXPECT_EQ(strip(w, 0)->form().m_portNameLabel->text(), QStringLiteral("2TROUT L"));
    // 32 ES and OMNI ports, 48 slot ports and a gap of 16 put the first 2TR port at 96.
    EXPECT_EQ(strip(w, 0)->binding().confirmationPort, 96);
    ASSERT_NE(strip(w, 0)->confirmation(), nullptr);
}

TEST_F(OutputPortTest, PopupOffersOnlyTheModelsSources) {
    auto* w = openPort(0);
    showTab(w, "SLOT1 1-8");
    CPopup* popup = strip(w, 0)->form().m_patchPopup;
    // Rebuilds the choices by hand, since the test never opens the popup. It has to be repeated
    // after a tab change, because the strip is then bound to a port with other removed ranges.
    popup->createDynamicStringList();
    // No DIR CH33-48 nor INS CH33-48 on the 32-channel model.
    EXPECT_EQ(popup->choices().indexOfRaw(63), -1);
    EXPECT_EQ(popup->choices().indexOfRaw(78), -1);
    EXPECT_EQ(popup->choices().indexOfRaw(111), -1);
    // 62 is the last value before the first gap and 182 the last of all. Cutting the ranges moves
    // list positions but leaves raw values alone, so the checks look entries up by raw value.
    EXPECT_NE(popup->choices().indexOfRaw(62), -1);
    EXPECT_NE(popup->choices().indexOfRaw(182), -1);
    showTab(w, "2TR OUT");
    popup->createDynamicStringList();
    // A 2TR port offers only the first 31 sources, 0 to 30.
    EXPECT_NE(popup->choices().indexOfRaw(30), -1);
    EXPECT_EQ(popup->choices().indexOfRaw(31), -1);
    EXPECT_EQ(popup->choices().indexOfRaw(182), -1);
}

TEST_F(OutputPortTest, MonitorSourceMovesTheDelayAndHidesTheName) {
    auto* w = openPort(1);
    OutputPortStrip* s = strip(w, 0);
    // The name is written before the source is patched, so the editor has to read what is already
    // stored when it binds, not wait for a change.
    name(elem::kNameMixModule, 0, QStringLiteral("Wedge"));
    set(kOmniSource, 0, 0, 1);
    settle();
    EXPECT_TRUE(s->form().m_patchChNameEditor->isVisible());
    EXPECT_EQ(s->form().m_patchChNameEditor->text(), QStringLiteral("Wedge"));
    // With a mix as source, the strip edits the port's own delay.
    EXPECT_EQ(addressOf(s->delayNotifier()), bound(kOmniDelay, kDelayTime, 0));

    set(elem::kSetupMonitorDelay, kDelayTime, 0, 400);
    set(kUnitElement, kUnitParam, 0, kMsec);
    set(kOmniSource, 0, 0, 28);
    settle();
    EXPECT_FALSE(s->form().m_patchChNameEditor->isVisible());
    EXPECT_EQ(s->nameObserver(), nullptr);
    // Source 28 is the first monitor source, so both the time and the switch move to channel 0 of
    // the monitor delay. A strip that moved only one of them would change the delay of one place
    // and the switch of another.
    EXPECT_EQ(addressOf(s->delayNotifier()), bound(elem::kSetupMonitorDelay, kDelayTime, 0));
    EXPECT_EQ(addressOf(s->form().m_delayButton),
              bound(elem::kSetupMonitorDelay, param::kSetupMonitorDelay::kDelayOn, 0));
    // 400 stored is 4.00 ms, which is step 200 of 0.02 ms.
    EXPECT_EQ(s->form().m_delayTimeSpinBox1->value(), 200);

    set(kOmniSource, 0, 0, 1);
    settle();
    EXPECT_TRUE(s->form().m_patchChNameEditor->isVisible());
    EXPECT_EQ(addressOf(s->delayNotifier()), bound(kOmniDelay, kDelayTime, 0));
    // The port's own delay was never written while the monitor delay was in use, so it comes back
    // as 0.
    EXPECT_EQ(s->form().m_delayTimeSpinBox1->value(), 0);

    // A value outside the sources has no name to edit.
    s->patchChanged(200);
    EXPECT_FALSE(s->form().m_patchChNameEditor->isVisible());
    EXPECT_EQ(s->nameObserver(), nullptr);
}

TEST_F(OutputPortTest, DelayShownInSamplesFollowsTheRate) {
    auto* w = openPort(1);
    OutputPortStrip* s = strip(w, 0);
    set(kFsElement, kFsParam, 0, 1);
    set(kUnitElement, kUnitParam, 0, kSamples);
    set(kOmniDelay, kDelayTime, 0, 100);
    settle();
    // 1.00 ms at 48 kHz is 48 samples. The dial follows the second box, while the first box stays
    // in milliseconds.
    EXPECT_EQ(s->form().m_delayTimeSpinBox2->value(), 48);
    EXPECT_EQ(s->form().m_delayTimeDial->value(), 48);
    EXPECT_EQ(s->form().m_delayTimeSpinBox1->label()->text(), QStringLiteral("1.00"));
    EXPECT_EQ(s->form().m_unitLabel2->text(), QStringLiteral("sample"));
    set(kFsElement, kFsParam, 0, 0);
    settle();
    // At 44.1 kHz the same millisecond is 44.1 samples and shows as 44. Only the display follows
    // the rate: the stored 100 must not be rewritten from the rounded sample count, or each rate
    // change would shift the delay.
    EXPECT_EQ(s->form().m_delayTimeSpinBox2->value(), 44);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), 100);
}

TEST_F(OutputPortTest, StepsAndTypedTextStoreConvertedDelays) {
    auto* w = openPort(1);
    OutputPortStrip* s = strip(w, 0);
    set(kUnitElement, kUnitParam, 0, kMetres);
    settle();
    // One step of the millisecond box is 0.02 ms and stores 2, although the unit in use is metres.
    s->form().m_delayTimeSpinBox1->setValue(1);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), 2);
    s->form().m_delayTimeSpinBox1->setValue(0);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), 0);
    // One step of the second box is 0.1 m, which sound covers in about 0.29 ms; it is stored as
    // 30.
    s->form().m_delayTimeSpinBox2->setValue(1);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), 30);
    EXPECT_EQ(s->form().m_delayTimeSpinBox2->label()->text(), QStringLiteral("0.1"));

    // A typed value is first brought to the box's step: 12.34 m becomes step 123. What is stored
    // is the conversion of that step, so memory and display agree on 12.3.
    s->form().m_delayTimeSpinBox2->labelValueChanged(12.34);
    int stored = 0;
    api->MAPI_xtndInterface(nullptr)->MAPI_delayTimeConvertStepToParam(stored, 123, kMetres);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), stored);
    EXPECT_EQ(s->form().m_delayTimeSpinBox2->value(), 123);
    EXPECT_EQ(s->form().m_delayTimeSpinBox2->label()->text(), QStringLiteral("12.3"));
}

// The whole memory as the session file would hold it: a refused entry must change nothing in it.
QByteArray memoryImage(IMemAPI& api) {
    // Comparing the saved bytes catches a stray write to any saved parameter, which reading back
    // the delay alone would miss.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    api.MAPI_saveViaStream(stream);
    return bytes;
}

// A delay typed over either box (double click, type, Return) is read in the unit shown beside it,
// with a unit of that kind if one is typed; a delay the port cannot hold, or a text that is no
// delay in that unit, is refused with the reason and the memory stays as it was.
TEST_F(OutputPortTest, TypedDelaysTakeTheBoxsUnitAndRefuseWhatThePortCannotHold) {
    auto* w = openPort(1);
    OutputPortStrip* s = strip(w, 0);
    struct Case {
        int unit;    // of the second box
        bool second; // typed into the second box (else the millisecond box)
        const char* typed;
        const char* shown; // the box's text after the entry, when taken
        const char* said;  // the refusal, or empty
    };
    // The unit decides what a text means: "250ms" fits the millisecond box but is refused by the
    // box in metres. 600.00 ms is accepted as the inclusive upper limit, and 26460 samples is the
    // same 0.6 s at 44100 Hz. Exponent notation is refused as no number, before any range applies.
    // The upper limit in metres is left open, since the test looks for a part of the message.
    const Case cases[] = {
        {kMetres, false, "250", "250.00", ""},
        {kMetres, false, "250ms", "250.00", ""},
        {kMetres, false, "0.1s", "100.00", ""},
        {kMetres, false, "600", "600.00", ""},
        {kMetres, false, "2000", "", "The value typed lies outside 0.00 ms to 600.00 ms"},
        {kMetres, false, "-5", "", "The value typed lies outside 0.00 ms to 600.00 ms"},
        {kMetres, false, "250m", "250.00", ""}, // "m" over a time: milli, as "20m" over any time
        {kMetres, false, "abc", "", "\"abc\" is not a number"},
        {kMetres, false, "", "", "Nothing was typed"},
        {kMetres, true, "3m", "3.0", ""},
        {kMetres, true, "3", "3.0", ""},
        {kMetres, true, "250ms", "", "\"250ms\" is not a value in m"},
        {kMetres, true, "-1", "", "The value typed lies outside 0.0 m to "},
        {1, true, "10ft", "10.0", ""},
        {kSamples, true, "480samples", "480", ""},
        {kSamples, true, "1e9", "", "\"1e9\" is not a number"},
        {kSamples, true, "-3", "", "The value typed lies outside 0 samples to 26460 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second ? "second box " : "ms box ") + c.typed);
        set(kUnitElement, kUnitParam, 0, c.unit);
        set(kOmniDelay, kDelayTime, 0, 96); // 2.00 ms at 48 kHz
        settle();
        CSpinBox* spin = c.second ? s->form().m_delayTimeSpinBox2 : s->form().m_delayTimeSpinBox1;
        const QString before = spin->label()->text();
        // Taken after the unit and delay have settled, so that the typed entry is the only thing
        // that can make the later image differ.
        const QByteArray image = memoryImage(*api);
        // Drops the message of an earlier refused case; otherwise the count of one box would not
        // hold.
        ui.boxes.clear();
        // The double click creates the line edit as a child of the label, so the field can be
        // looked up only after it.
        QTest::mouseDClick(spin->label(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QLineEdit* field = spin->label()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        // The old text is cleared explicitly because the empty case types no key at all and would
        // otherwise confirm the old value.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        if (*c.said) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes.front().title, QStringLiteral("Error"));
            EXPECT_TRUE(ui.boxes.front().text.contains(QString::fromLatin1(c.said)))
                << ui.boxes.front().text.toStdString();
            EXPECT_EQ(spin->label()->text(), before);
            EXPECT_TRUE(memoryImage(*api) == image) << "a refused delay changes nothing";
        } else {
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_EQ(spin->label()->text(), QString::fromLatin1(c.shown));
            int stored = 0;
            // Converts the box's step the way the strip should have: the first box always in
            // milliseconds, the second in the unit of the case.
            api->MAPI_xtndInterface(nullptr)->MAPI_delayTimeConvertStepToParam(stored, spin->value(),
                                                                               c.second ? c.unit : kMsec);
            EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), stored);
        }
    }
}

TEST_F(OutputPortTest, RefusedUnitNeitherWritesNorMovesTheDelay) {
    auto* w = openPort(1);
    OutputPortStrip* s = strip(w, 0);
    set(kUnitElement, kUnitParam, 0, kMsec);
    set(kOmniDelay, kDelayTime, 0, 100);
    settle();
    // 100 stored is 1.00 ms, step 50. This is the position that the refused unit must leave alone.
    ASSERT_EQ(s->form().m_delayTimeSpinBox2->value(), 50);
    set(kUnitElement, kUnitParam, 0, 9);
    set(kOmniDelay, kDelayTime, 0, 300);
    settle();
    // With unit 9 there is no conversion, so the second box keeps its last step of 50. The
    // millisecond box does not depend on the unit and still follows the new delay: 300 is step
    // 150.
    EXPECT_EQ(s->form().m_delayTimeSpinBox2->value(), 50);
    EXPECT_EQ(s->form().m_delayTimeSpinBox1->value(), 150);
    EXPECT_FALSE(s->updateDelayTime(9, 7));
    // Moving the dial must not write either, because its step has no meaning in an unknown unit;
    // the stored 300 stays.
    s->form().m_delayTimeDial->setValue(70);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), 300);
}

TEST_F(OutputPortTest, ControlClickOnTheDialWritesTheDefault) {
    auto* w = openPort(1);
    OutputPortStrip* s = strip(w, 0);
    set(kUnitElement, kUnitParam, 0, kMsec);
    set(kOmniDelay, kDelayTime, 0, 500);
    settle();
    CDial* dial = s->form().m_delayTimeDial;
    ASSERT_EQ(dial->value(), 250);
    // The plain click lands on the same point as the Control click further down, so that the
    // modifier is the only difference between the two.
    QTest::mouseClick(dial, Qt::LeftButton, Qt::NoModifier, QPoint(15, 2));
    settle();
    EXPECT_NE(get(kOmniDelay, kDelayTime, 0), 0) << "a plain click leaves the delay";
    set(kOmniDelay, kDelayTime, 0, 500);
    settle();
    QTest::mouseClick(dial, Qt::LeftButton, Qt::ControlModifier, QPoint(15, 2));
    settle();
    // The default is asked of the memory interface and then converted, so the test holds whatever
    // the default may be.
    const int fallback = api->MAPI_getIndParamDefault(kOmniDelay, kDelayTime, 0, false, nullptr);
    EXPECT_EQ(get(kOmniDelay, kDelayTime, 0), fallback);
    int step = -1;
    api->MAPI_xtndInterface(nullptr)->MAPI_delayTimeConvertParamToStep(step, fallback, kMsec);
    EXPECT_EQ(dial->value(), step);
}

TEST_F(OutputPortTest, ConsoleAndStripSeeEachOthersPatchWrites) {
    start(Options{{QStringLiteral("OutputPortAddOn")}, true, true, {}, 1});
    goOnline();
    // Going online may reopen the windows while the memory is replaced: take the one open after.
    open(OutputPortAddOn::classId(), 1);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions pending. Flushing them here disposes of a replaced
    // window before the test takes its pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* w = openPort(1);
    ASSERT_NE(w, nullptr);
    CPopup* popup = strip(w, 2)->form().m_patchPopup;
    console->sendParamChange(kOmniSource, 0, 2, 5);
    // The change arrives through the connection, so the test polls while processing events instead
    // of counting a fixed number of rounds.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return popup->currentRawSelection() == 5;
    }));
    EXPECT_EQ(get(kOmniSource, 0, 2), 5);
    popup->createDynamicStringList();
    // The popup takes a list position, not a source number, hence the lookup of 17.
    popup->setSelectionConfirm(popup->choices().indexOfRaw(17));
    EXPECT_EQ(get(kOmniSource, 0, 2), 17);
    EXPECT_TRUE(consoleHolds(kOmniSource, 0, 2, 17));
}

TEST_F(OutputPortTest, RefusedConfirmationKeepsTheSource) {
    auto* w = openPort(1);
    // Without this preference the patch would be written unasked, and no box would appear to
    // answer.
    prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    showTab(w, "2TR OUT");
    CPopup* popup = strip(w, 1)->form().m_patchPopup;
    set(elem::kPatchOutD2trSrc, 0, 1, 2);
    settle();
    // The answer must be queued before the selection, because the box is raised and answered
    // within that call.
    ui.boxAnswers.push_back(QMessageBox::No);
    popup->createDynamicStringList();
    popup->setSelectionConfirm(popup->choices().indexOfRaw(3));
    EXPECT_EQ(get(elem::kPatchOutD2trSrc, 0, 1), 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The message names the port by the strip's own binding: strip 1 of the pair is 2TROUT R.
    EXPECT_TRUE(ui.boxes[0].text.contains(QStringLiteral("2TROUT R"))) << ui.boxes[0].text.toStdString();
    ui.boxAnswers.push_back(QMessageBox::Yes);
    // The same choice goes through once it is confirmed, which shows that the earlier refusal left
    // the popup usable.
    popup->setSelectionConfirm(popup->choices().indexOfRaw(3));
    EXPECT_EQ(get(elem::kPatchOutD2trSrc, 0, 1), 3);
}

TEST_F(OutputPortTest, SamplingRateLabel) {
    auto* w = openPort(1);
    QLabel* label = w->form().m_sampleLabel;
    // Code 7 reads 96kHz just as code 3 does. The closing 0 checks that the label also returns
    // from a higher rate.
    struct {
        int code;
        const char* text;
    } cases[] = {{0, " Fs=\n44.1kHz"}, {1, " Fs=\n48kHz"}, {2, " Fs=\n88.2kHz"},
                 {3, " Fs=\n96kHz"},   {7, " Fs=\n96kHz"}, {0, " Fs=\n44.1kHz"}};
    for (const auto& c : cases) {
        set(kFsElement, kFsParam, 0, c.code);
        settle();
        EXPECT_EQ(label->text(), QString::fromLatin1(c.text)) << c.code;
    }
}

TEST_F(OutputPortTest, TabRememberedInTheRunAndFromTheSavedTitle) {
    // The titles live in a static map that outlasts the window. Clearing it makes the opening tab
    // independent of what ran before.
    OutputPort::currentTabTitleMap().clear();
    auto* w = openPort(1);
    showTab(w, "SLOT2 9-16");
    QVariant saved;
    EXPECT_EQ(w->ppd_save(&saved), 0);
    EXPECT_EQ(saved.toString(), QStringLiteral("SLOT2 9-16"));
    w->close();
    // Lets the closed window be destroyed, so that the reopened one must take its tab from the
    // remembered title and not from surviving widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();

    w = openPort(1);
    ASSERT_NE(w, nullptr);
    // Two OMNI, two SLOT1 and one SLOT2 tab come first, so SLOT2 9-16 is index 5. Its strips start
    // at port index 8.
    EXPECT_EQ(w->form().m_tabWidget->tabId(), 5);
    EXPECT_EQ(strip(w, 0)->portType(), NSOutputPort::kSlot2Output);
    EXPECT_EQ(strip(w, 0)->portIndex(), 8);
    EXPECT_EQ(strip(w, 7)->portIndex(), 15);

    const QVariant slot3(QStringLiteral("SLOT3 1-8"));
    EXPECT_EQ(w->ppd_load(&slot3), 0);
    EXPECT_EQ(w->form().m_tabWidget->tabId(), 6);
    EXPECT_EQ(strip(w, 0)->portType(), NSOutputPort::kSlot3Output);
    // An empty or unknown title is no error: the load succeeds and falls back to the first tab.
    // This covers a title saved on a model with other tabs.
    for (const char* unknown : {"", "SLOT9 1-8"}) {
        const QVariant title(QString::fromLatin1(unknown));
        EXPECT_EQ(w->ppd_load(&title), 0);
        EXPECT_EQ(w->form().m_tabWidget->tabId(), 0) << unknown;
    }
    EXPECT_EQ(w->ppd_save(nullptr), kE_FAIL);
    EXPECT_EQ(w->ppd_load(nullptr), kE_FAIL);
    EXPECT_EQ(w->EX_execute(), kE_NOTIMPL);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(w->EX_module(&module), 0);
    // The window reports the add-on instance that the session loaded, not one of its own.
    EXPECT_EQ(module, addOn<OutputPortAddOn>(QStringLiteral("OutputPortAddOn")));
    EXPECT_EQ(w->EX_module(nullptr), kE_FAIL);
}

TEST_F(OutputPortTest, SecondPostInitializeWithTheSameInterfaceBindsOnce) {
    auto* w = openPort(1);
    EXPECT_EQ(w->EX_postInitialize(api), 0);
    EXPECT_EQ(w->strips().size(), 8);
    // Counts the real child widgets as well, because a second set of strips could sit in the
    // container without appearing in strips().
    EXPECT_EQ(w->form().m_stripContainer->findChildren<OutputPortStrip*>().size(), 8);
}

TEST_F(OutputPortTest, UnitButtonsWriteTheirUnit) {
    auto* w = openPort(1);
    // Ordered by unit code, so the position in the array is also the value expected in memory
    // after the click.
    const COnOffButton* buttons[] = {w->form().m_delayScaleMeterButton, w->form().m_delayScaleFeetButton,
                                     w->form().m_delayScaleSampleButton, w->form().m_delayScaleMsecButton};
    for (int unit = 3; unit >= 0; --unit) {
        QTest::mouseClick(const_cast<COnOffButton*>(buttons[unit]), Qt::LeftButton);
        settle();
        EXPECT_EQ(get(kUnitElement, kUnitParam, 0), unit);
        // The four buttons act as one choice: the clicked one is lit and the other three go dark,
        // driven by the stored unit.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(buttons[other]->isChecked(), other == unit) << unit << " " << other;
        // The typed format follows the unit's step: one decimal for metres and feet, none for
        // samples, two for milliseconds.
        EXPECT_EQ(strip(w, 0)->form().m_delayTimeSpinBox2->editFormat(),
                  QString::fromLatin1(unit < 2    ? "%.1f"
                                      : unit == 2 ? "%.0f"
                                                  : "%.2f"));
    }
}

} // namespace
