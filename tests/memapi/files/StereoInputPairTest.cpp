// The two sides of each stereo input are one pair: at start, after New Session, and after opening a
// file saved while they stood apart (the pair comes back, the values as the file holds them), so
// a change of either side reaches the other. The same for a scene stored apart and recalled.
#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "DocumentTestSupport.h"
#include "FaderTable.h"
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "TLibData.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace doctest;

namespace {

constexpr unsigned kPairPlanes = ToralIMemAPI::kAllPlanes;
constexpr int kFirstStereoInput = 48;

struct PairedParam {
    const char* name;
    int element, param;
    int leftValue, rightValue; // written on each side in turn; the apart file holds these
    bool fader;                // moves by its difference in dB rather than to the same value
};

const PairedParam kPairedParams[] = {
    {"fader", elem::kInputFader, param::kInputFader::kFader, 700, 600, true},
    {"HPF", elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 60, 40, false},
    {"recall safe", elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeOn, 1, 0, false},
};

int faderDb(int position) {
    return fad_p10dB[position] == int16_t(0x8000) ? -14400 : fad_p10dB[position];
}

class StereoInputPairTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        api = std::make_unique<prototest::ProtocolMemAPI>();
        prefs.setProperty(514, 0);
        api->MAPI_associate(&port, &prefs, 0, &services);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    ToralIMemAPIQObject& doc() { return *api->qobject(); }
    int get(int element, int param, int channel) {
        return api->MAPI_getIndParam(element, param, channel, false, nullptr);
    }
    void set(int element, int param, int channel, int value) {
        api->MAPI_setIndParam(element, param, channel, value, kPairPlanes, IMemAPI::eNoPostAction);
        QCoreApplication::sendPostedEvents();
    }
    // The pairs held apart, as an earlier factory memory held them, and the right sides set apart.
    void setApart() {
        CElement* groups = api->memory()->GetElement(elem::kGroupID_Input);
        ASSERT_NE(groups, nullptr);
        for (int ch = kFirstStereoInput; ch < kFirstStereoInput + 8; ++ch)
            groups->SetIndParamCoreComp(uint32_t(ch), 0, 0, kPairPlanes);
        for (int k = 0; k < 4; ++k)
            for (const PairedParam& p : kPairedParams)
                for (int side = 0; side < 2; ++side)
                    set(p.element, p.param, kFirstStereoInput + 2 * k + side,
                        side ? p.rightValue : p.leftValue);
    }
    void storeScene(int number) {
        IMemAPI::TLibData info;
        ASSERT_EQ(api->MAPI_getLibInfo(0, 1, nullptr, &info, false, 0), 0);
        std::vector<std::uint8_t> current(info.dataSize);
        ASSERT_EQ(api->MAPI_getLibData(false, 0, 512, 0, current.data(), int(current.size()), nullptr), 0);
        ASSERT_EQ(api->MAPI_setLibData(0, short(number), 0, current.data(), int(current.size()), true), 0);
    }
    // Each stereo input holds its pair group on both sides.
    void expectGroups() {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            for (int side = 0; side < 2; ++side)
                EXPECT_EQ(get(elem::kGroupID_Input, 0, kFirstStereoInput + 2 * k + side), 27 + k);
        }
    }
    // A write of each side reaches the other: the same value, or for the fader the same move in dB.
    void expectEachSideReachesTheOther() {
        for (int k = 0; k < 4; ++k) {
            for (const PairedParam& p : kPairedParams) {
                for (int side = 0; side < 2; ++side) {
                    SCOPED_TRACE(testing::Message()
                                 << "ST IN " << k + 1 << " " << p.name << (side ? " R" : " L"));
                    const int own = kFirstStereoInput + 2 * k + side;
                    const int other = own ^ 1;
                    const int ownBefore = get(p.element, p.param, own);
                    const int otherBefore = get(p.element, p.param, other);
                    const int value = ownBefore == p.leftValue ? p.rightValue : p.leftValue;
                    set(p.element, p.param, own, value);
                    ASSERT_EQ(get(p.element, p.param, own), value);
                    if (!p.fader) {
                        EXPECT_EQ(get(p.element, p.param, other), value);
                        continue;
                    }
                    // The offset between the sides stays, to within a step of the fader's table.
                    EXPECT_NEAR(faderDb(get(p.element, p.param, other)) - faderDb(value),
                                faderDb(otherBefore) - faderDb(ownBefore), 100);
                }
            }
        }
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

TEST_F(StereoInputPairTest, TheSidesArePairedAtStart) {
    expectGroups();
    expectEachSideReachesTheOther();
}

TEST_F(StereoInputPairTest, TheSidesArePairedAfterNewSession) {
    setApart();
    ui.boxAnswers.push_back(QMessageBox::No);
    doc().DSL_newSession();
    expectGroups();
    for (const PairedParam& p : kPairedParams)
        for (int ch = kFirstStereoInput; ch < kFirstStereoInput + 8; ++ch)
            EXPECT_EQ(get(p.element, p.param, ch), get(p.element, p.param, ch ^ 1)) << p.name << " " << ch;
    expectEachSideReachesTheOther();
}

// A file saved while the sides stood apart, editor file and console file alike: each pair shares
// its group again, every value as the file holds it; a scene stored apart comes back paired too.
TEST_F(StereoInputPairTest, AFileSavedApartOpensPairedWithItsValues) {
    for (const char* name : {"apart.TKD", "apart.K9R"}) {
        SCOPED_TRACE(name);
        setApart();
        storeScene(3);
        const QString path = folder.filePath(QString::fromLatin1(name));
        const QString filter = QString::fromLatin1(name).endsWith(QLatin1String("TKD"))
                                   ? QStringLiteral("Editor File( *.TKD)")
                                   : QStringLiteral("Console File( *.K9R)");
        ui.saveAnswers.push_back({path, filter});
        ASSERT_EQ(doc().DSL_saveAs(nullptr, 0), 0);
        ui.boxAnswers.push_back(QMessageBox::No);
        doc().DSL_newSession();
        ui.openAnswers.push_back({path, filter});
        ASSERT_EQ(doc().DSL_load(nullptr, 0), 0);
        QCoreApplication::sendPostedEvents();

        expectGroups();
        for (int ch = kFirstStereoInput; ch < kFirstStereoInput + 8; ++ch)
            for (const PairedParam& p : kPairedParams)
                EXPECT_EQ(get(p.element, p.param, ch), ch % 2 ? p.rightValue : p.leftValue)
                    << p.name << " " << ch;
        expectEachSideReachesTheOther();

        // The scene stored apart, recalled (no side recall safe, so that it reaches every side).
        for (int ch = kFirstStereoInput; ch < kFirstStereoInput + 8; ++ch)
            set(elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeOn, ch, 0);
        ASSERT_EQ(api->MAPI_recallLibrary(0, 3, 0, 0, IMemAPI::eNoPostAction), 0);
        QCoreApplication::sendPostedEvents();
        expectGroups();
        for (int ch = kFirstStereoInput; ch < kFirstStereoInput + 8; ++ch)
            for (const PairedParam& p : kPairedParams)
                if (p.element != elem::kSetupRecallSafeIn) {
                    EXPECT_EQ(get(p.element, p.param, ch), ch % 2 ? p.rightValue : p.leftValue)
                        << "recalled " << p.name << " " << ch;
                }
        expectEachSideReachesTheOther();
        ui.boxAnswers.push_back(QMessageBox::No);
        doc().DSL_newSession();
    }
}

} // namespace
