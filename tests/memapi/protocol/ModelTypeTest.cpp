// The console model kept in the memory, and the selected-channel link preference.
#include "CMarshallDispatcher.h"
#include "MemIds.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace prototest;

namespace {

class ModelTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        api = std::make_unique<ProtocolMemAPI>();
        api->MAPI_associate(&port, &prefs, 0, nullptr);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    void storeCode(quint32 code) {
        api->MAPI_setIndParam(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                              static_cast<int>(code), 2047, IMemAPI::eNoPostAction);
    }

    CMarshallDispatcher dispatcher;
    RecordingPort port;
    MapPrefs prefs;
    std::unique_ptr<ProtocolMemAPI> api;
};

TEST_F(ModelTypeTest, TheStoredCodeGivesTheModelType) {
    struct Case {
        quint32 code;
        int type;
        bool is48;
    };
    for (const Case& c : {Case{0x2D333220, 0, false}, Case{0x2D343820, 1, true}, Case{0x2D455320, 2, true},
                          Case{0x12345678, 0, false}}) {
        storeCode(c.code);
        int code = -1;
        EXPECT_EQ(api->MAPI_getModelType(&code), c.type) << std::hex << c.code;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(api->MAPI_is48Model(nullptr), c.is48) << std::hex << c.code;
    }
}

TEST_F(ModelTypeTest, Set48ModelSelectsTypeOneWhateverItsArgument) {
    EXPECT_EQ(api->MAPI_set48Model(false), 0);
    EXPECT_EQ(api->MAPI_getModelType(nullptr), 1);
    EXPECT_EQ(static_cast<quint32>(api->MAPI_getIndParam(
                  elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, false, nullptr)),
              ToralIMemAPI::modelTypeToModelName(1));
}

TEST_F(ModelTypeTest, OfflineAVariantChangeClearsTheExternalConverters) {
    api->MAPI_setModelType(1);
    const int channels = api->MAPI_getNumChannels(elem::kSetupWK370, nullptr);
    ASSERT_GT(channels, 0);
    const int max =
        api->MAPI_getIndParamMax(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, nullptr);
    ASSERT_GT(max, 0);
    api->MAPI_setIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, max, 2047,
                          IMemAPI::eNoPostAction);
    api->MAPI_setModelType(2);
    EXPECT_EQ(
        api->MAPI_getIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, false, nullptr),
        0);
    EXPECT_FALSE(prefs.getProperty(514).isValid());

    // Online only the preference follows.
    api->MAPI_setIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, max, 2047,
                          IMemAPI::eNoPostAction);
    api->MAPI_setOnline(3);
    api->MAPI_setModelType(0);
    EXPECT_EQ(prefs.getProperty(514).toInt(), 0);
    EXPECT_EQ(
        api->MAPI_getIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, false, nullptr),
        max);
}

TEST_F(ModelTypeTest, SelectedChannelLinkLivesInThePreferences) {
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    QSignalSpy changed(qself, &ToralIMemAPIQObject::selChLinkChanged);
    int code = -1;
    EXPECT_FALSE(api->MAPI_isSelChLink(&code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(api->MAPI_setSelChLink(true), 0);
    EXPECT_TRUE(api->MAPI_isSelChLink(nullptr));
    EXPECT_EQ(changed.size(), 1);

    ProtocolMemAPI bare;
    EXPECT_EQ(bare.MAPI_setSelChLink(true), NS_MemAPIResult::kFail);
    EXPECT_FALSE(bare.MAPI_isSelChLink(&code));
    EXPECT_EQ(code, NS_MemAPIResult::kFail);
}

} // namespace
