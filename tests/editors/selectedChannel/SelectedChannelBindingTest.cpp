// The Selected Channel form bound through the real memory interface: which parameter each widget
// follows for a kind of channel, and the writes its buttons make on the simulated console.
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "NS_LookupUtility.h"
#include "SelectedChannelTestSupport.h"
#include "TNameObserver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using selchtest::SelectedChannelFixture;

constexpr int kFirstMix = 56;

class SelectedChannelBindingTest : public SelectedChannelFixture {};

TEST_F(SelectedChannelBindingTest, AMixBindsEveryFourEntryWidgetAndLeavesTheInputOnlyOnesUnbound) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView();
    ASSERT_NE(w, nullptr);
    // The addresses as the form sets them, before a binding replaces the texts by their entries.
    const selectedChannelIEditorExtensions unbound(false, nullptr, nullptr, nullptr, Qt::WA_DeleteOnClose);
    api->MAPI_assignServer(w, kFirstMix);

    int fourEntry = 0;
    for (QObject* o : unbound.findChildren<QObject*>()) {
        const QStringList entries = o->property("namedAddress").toString().split(QLatin1Char(';'));
        // The form's own widgets; the balance's first entry serves 48 channels, so its later ones
        // are offset by design (the logic gives it an address per bus).
        if (entries.size() != 4 || !entries[1].startsWith(QLatin1String("10FEk")) ||
            o->objectName().isEmpty() || entries[0] == QLatin1String("FE") ||
            unbound.mixSendGroup()->isAncestorOf(qobject_cast<QWidget*>(o)) ||
            unbound.matrixSendGroup()->isAncestorOf(qobject_cast<QWidget*>(o)) ||
            // The fader meters take the address of the console's meter point when the channel is shown.
            o == unbound.faderMeter || o == unbound.faderMeterSigma)
            continue;
        const QString mixEntry = entries[1].mid(4);
        const int slash = mixEntry.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        NS_LookupUtility::element_s expected{0, 0};
        NS_LookupUtility::AddRef();
        ASSERT_TRUE(NS_LookupUtility::lookup(expected, mixEntry.left(slash).toLatin1().constData(),
                                             mixEntry.mid(slash + 1).toLatin1().constData()));
        NS_LookupUtility::Release();
        TMemProxy* bound = proxy(w, o->objectName().toLatin1().constData());
        ASSERT_NE(bound, nullptr) << o->objectName().toStdString();
        EXPECT_TRUE(bound->mConnected) << o->objectName().toStdString();
        EXPECT_EQ(bound->element, expected.element) << o->objectName().toStdString();
        EXPECT_EQ(bound->param, expected.param) << o->objectName().toStdString();
        EXPECT_EQ(bound->channel, 0) << o->objectName().toStdString();
        ++fourEntry;
    }
    EXPECT_GT(fourEntry, 40);
    for (const char* name : {"phaseOnOff", "HPFDial", "onof48v", "HADial", "dca_1", "dca_8", "DirectOnOff",
                             "DirectDial", "DirectPointPopup", "HADial_ins", "compOn", "compThreshold"}) {
        TMemProxy* p = proxy(w, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_FALSE(p->mConnected) << name;
    }
    // The input entry of the balance names no element: an input channel gets no parameter.
    api->MAPI_assignServer(w, 3);
    TMemProxy* balance = proxy(w, "BalanceDial");
    EXPECT_EQ(balance->element, 0);
    EXPECT_EQ(balance->param, 0);
    EXPECT_EQ(proxy(w, "phaseOnOff")->element, elem::kInputPhase);
    EXPECT_EQ(proxy(w, "phaseOnOff")->channel, 3);
    // The second dynamics' input meter is 48 channels above the selected one.
    EXPECT_EQ(proxy(w, "compLevelInMeterL")->channel, 51);
    EXPECT_EQ(proxy(w, "compLevelInMeterR")->channel, 3);
}

TEST_F(SelectedChannelBindingTest, SendCellsFollowTheKindOfChannelAndNamesStayOnTheirDestinations) {
    startSelectedChannel();
    selectedChannelIEditorExtensions* w = openView();
    ASSERT_NE(w, nullptr);
    struct Case {
        int channel;
        bool connected;
        int element;
        int param;
        int boundChannel;
    };
    // Mix cell 1's knob: the input's send to mix 1, nothing for a mix, mix 1's send to the
    // selected matrix, nothing for stereo or mono.
    const Case mixKnob[] = {{5, true, elem::kInputToMix, param::kInputToMix::kMix1Level, 5},
                            {50, true, elem::kInputToMix, param::kInputToMix::kMix1Level, 50},
                            {kFirstMix + 2, true, 0, 0, 2},
                            {74, true, elem::kMixToMatrix, param::kMixToMatrix::kMatrix1Level + 3 * 2, 0},
                            {80, true, 0, 0, 0}};
    for (const Case& c : mixKnob) {
        api->MAPI_assignServer(w, c.channel);
        TMemProxy* knob = proxy(w->mixCells().at(0), "mixDial_1");
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(knob->mConnected, c.connected);
        EXPECT_EQ(knob->element, c.element);
        EXPECT_EQ(knob->param, c.param);
        if (c.element) {
            EXPECT_EQ(knob->channel, c.boundChannel);
        }
    }
    const Case matrixOn[] = {{0, true, elem::kInputToMatrix, param::kInputToMatrix::kMatrix3On, 0},
                             {60, true, elem::kMixToMatrix, param::kMixToMatrix::kMatrix3On, 4},
                             {81, true, elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix3On, 1}};
    for (const Case& c : matrixOn) {
        api->MAPI_assignServer(w, c.channel);
        TMemProxy* on = proxy(w->matrixCells().at(2), "onButton_3");
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(on->element, c.element);
        EXPECT_EQ(on->param, c.param);
        EXPECT_EQ(on->channel, c.boundChannel);
    }
    // Stereo/mono cell 3 (mono) sends to the selected matrix.
    api->MAPI_assignServer(w, 73);
    TMemProxy* pre = proxy(w->stMonoCells().at(2), "preButton_3");
    EXPECT_EQ(pre->element, elem::kStereoToMatrix);
    EXPECT_EQ(pre->param, param::kStereoToMatrix::kMatrix1Pos + 3);
    EXPECT_EQ(pre->channel, 2);

    for (int selected : {0, 60, 75}) {
        api->MAPI_assignServer(w, selected);
        for (int n = 1; n <= 16; ++n) {
            auto* name = w->mixCells().at(n - 1)->findChild<CNameEditor*>(QStringLiteral("chName_%1").arg(n));
            ASSERT_NE(name, nullptr);
            auto* observer = name->findChild<TNameObserver*>();
            ASSERT_NE(observer, nullptr);
            EXPECT_EQ(observer->element, elem::kNameMixModule) << n;
            EXPECT_EQ(observer->channel, n - 1) << n;
        }
    }
}

class SelectedChannelClipTest : public SelectedChannelFixture {
protected:
    void SetUp() override {
        SelectedChannelFixture::SetUp();
        startSelectedChannel();
        goOnline();
        // Going online may reopen the windows while the memory is replaced: take the one open after.
        open(selectedChannelAddOn::classId(), selectedChannelAddOn::kMainView);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = openView();
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
    }
    // Sets a parameter of input channel 0 and lets the form show it.
    void hold(int element, int param, int value) {
        set(static_cast<short>(element), static_cast<short>(param), 0, value);
        settle();
    }
    selectedChannelIEditorExtensions* w = nullptr;
};

TEST_F(SelectedChannelClipTest, ModeButtonsActAsRadioButtons) {
    hold(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR, 0);
    EXPECT_TRUE(w->ModeStMono->isChecked());
    EXPECT_FALSE(w->ModeLCR->isChecked());
    click(w->ModeLCR);
    EXPECT_TRUE(consoleHolds(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR, 0, 1));
    settle();
    EXPECT_TRUE(w->ModeLCR->isChecked());
    // A click on the lit one writes nothing.
    click(w->ModeLCR);
    settle();
    EXPECT_EQ(get(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR, 0), 1);
    click(w->ModeStMono);
    EXPECT_TRUE(consoleHolds(elem::kInputStMonoLCR, param::kInputStMonoLCR::kStMonoLCR, 0, 0));
}

TEST_F(SelectedChannelClipTest, BandTypeButtonsSwitchBetweenShelfFilterAndPeaking) {
    hold(elem::kInputEQ, param::kInputEQ::kEQ4Type, 1);
    EXPECT_TRUE(w->eqShelfHigh->isChecked());
    EXPECT_FALSE(w->eqLPF->isChecked());
    // The memory keeps the band type as one bit, so the filter value 2 the button writes is
    // stored as 1: what the button asks for is what its write carries.
    std::vector<int> written;
    QObject::connect(w->eqLPF, &COnOffButton::valueChanged, [&written](int v) { written.push_back(v); });
    click(w->eqLPF);
    settle();
    EXPECT_EQ(written, std::vector<int>{2});
    hold(elem::kInputEQ, param::kInputEQ::kEQ4Type, 1);
    click(w->eqShelfHigh);
    EXPECT_TRUE(consoleHolds(elem::kInputEQ, param::kInputEQ::kEQ4Type, 0, 0));

    hold(elem::kInputEQ, param::kInputEQ::kEQType, 0);
    EXPECT_TRUE(w->eqType1->isChecked());
    click(w->eqType1);
    settle();
    EXPECT_EQ(get(elem::kInputEQ, param::kInputEQ::kEQType, 0), 0);
    EXPECT_TRUE(w->eqType1->isChecked());
    click(w->eqType2);
    EXPECT_TRUE(consoleHolds(elem::kInputEQ, param::kInputEQ::kEQType, 0, 1));
}

TEST_F(SelectedChannelClipTest, FaderOnSwitchesOnAtThePressAndOffAtTheRelease) {
    hold(elem::kInputOn, param::kInputOn::kChannelOn, 0);
    editorstest::waitUntil([&] { return !w->faderOn->pressedLook(); });
    QTest::mousePress(w->faderOn, Qt::LeftButton);
    EXPECT_EQ(get(elem::kInputOn, param::kInputOn::kChannelOn, 0), 1);
    QTest::mouseRelease(w->faderOn, Qt::LeftButton);
    EXPECT_TRUE(consoleHolds(elem::kInputOn, param::kInputOn::kChannelOn, 0, 1));
    settle();
    editorstest::waitUntil([&] { return !w->faderOn->pressedLook(); });
    QTest::mousePress(w->faderOn, Qt::LeftButton);
    EXPECT_EQ(get(elem::kInputOn, param::kInputOn::kChannelOn, 0), 1);
    QTest::mouseRelease(w->faderOn, Qt::LeftButton);
    EXPECT_TRUE(consoleHolds(elem::kInputOn, param::kInputOn::kChannelOn, 0, 0));
}

} // namespace
