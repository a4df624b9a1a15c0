// A memory interface for the System Setup and Create User Key dialogs on their own: the fake's
// parameters, plus the model, link, level-meter, conversion and password operations recorded and
// answered as the test sets them.
#pragma once

#include "FakeMemAPI.h"
#include "IPrefsQuery.h"
#include "PreferenceIds.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace setuptest {

// Answers the dialogs' memory calls from plain members, so a test presets an answer before a call
// and reads the recorded arguments after it. Setters append their argument before they return the
// preset code, so a refused call still leaves its record. The link state is not held here: it is
// read from the associated preferences, so setting the link records the request but does not
// change what a later query reports.
class SetupTestMemAPI : public FakeMemAPI {
public:
    quint32 MAPI_online() override { return online; }
    int MAPI_getModelType(int*) override { return model; }
    int32_t MAPI_setModelType(int type) override {
        modelTypes.push_back(type);
        // The model follows the request only on an answer of 0. With model 1 and a refusing code,
        // a request for 0 is recorded, yet the next query still reports 1.
        if (modelCode == 0)
            model = type;
        return modelCode;
    }
    bool MAPI_isSelChLink(int*) override {
        IPrefsQuery* prefs = MAPI_prefs();
        return prefs && prefs->getProperty(NS_Prefs::kChannelSelectLink).toInt() != 0;
    }
    int32_t MAPI_setSelChLink(bool on) override {
        links.push_back(on);
        return linkCode;
    }
    int32_t MAPI_setLevelMeter(bool on) override {
        levelMeters.push_back(on);
        return levelMeterCode;
    }
    int32_t MAPI_swapHAParamsAndIOPatch(bool towardsStageBox) override {
        swaps.push_back(towardsStageBox);
        return swapCode;
    }
    int32_t MAPI_setUserKeyPassword(short element, const QString& password, int which) override {
        passwordStores.push_back({element, which});
        // A stored code of 0 counts as accepted, like a missing entry. Other codes return before
        // the map is written, so an earlier password stays as it was.
        const auto refusal = passwordCodes.find({element, which});
        if (refusal != passwordCodes.end() && refusal->second != 0)
            return refusal->second;
        passwords[{element, which}] = password;
        return 0;
    }
    QString MAPI_getUserKeyPassword(short element, int which, int*) override {
        const auto found = passwords.find({element, which});
        return found == passwords.end() ? QString() : found->second;
    }
    TObserverProxy* MAPI_findObserver(quint32 key, int* code) override {
        // With meterObserver false the key falls through to the base class's lookup. The meter
        // branch leaves code unwritten.
        if (key == kMeterObserverKey && meterObserver)
            return &meters;
        return FakeMemAPI::MAPI_findObserver(key, code);
    }
    int32_t MAPI_createUserKey(QWidget*) override {
        ++keysCreated;
        return 0;
    }

    bool meterObserver = true; // meter requests are running
    TObserverProxy meters;
    quint32 online = 0;
    int model = 1;
    int modelCode = 0;
    int linkCode = 0;
    int levelMeterCode = 0;
    int swapCode = 0;
    std::map<std::pair<int, int>, int> passwordCodes; // (element, kind) to the answer of a store
    std::map<std::pair<int, int>, QString> passwords;
    std::vector<int> modelTypes;
    std::vector<bool> links;
    std::vector<bool> levelMeters;
    std::vector<bool> swaps;
    std::vector<std::pair<int, int>> passwordStores;
    int keysCreated = 0;
};

} // namespace setuptest
