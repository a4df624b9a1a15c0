// The console model, the selected-channel link and the version questions asked when going online.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "CSimpleNotifier.h"
#include "ConsoleVersionInfo.h"
#include "IPrefsQuery.h"
#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MemResult.h"
#include "NS_LibCommands.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <vector>

using namespace NS_MemAPIResult;

namespace {

constexpr int kPrefSelChLink = 26;
constexpr int kPrefModelType = 514;
// Used as a mask and compared for equality, so both low bits must be set: a state of 1 or 2 counts
// as not online here, 3 or 7 as online.
constexpr quint32 kOnlineBoth = 3;

constexpr quint32 kModelName32 = 0x2D333220;
constexpr quint32 kModelName48 = 0x2D343820;
constexpr quint32 kModelNameES = 0x2D455320;

} // namespace

// Anything but the two codes tested gives type 0, a stored 0 included. The two conversions are
// therefore a round trip only for types 0 to 2: type 7 is written as kModelName32 and reads back
// as 0.
int ToralIMemAPI::modelNameToModelType(quint32 code) {
    if (code == kModelNameES)
        return 2;
    if (code == kModelName48)
        return 1;
    return 0;
}

quint32 ToralIMemAPI::modelTypeToModelName(int type) {
    if (type == 2)
        return kModelNameES;
    if (type == 1)
        return kModelName48;
    return kModelName32;
}

int ToralIMemAPI::MAPI_getModelType(int* code) {
    if (code)
        *code = kOk;
    const auto stored = static_cast<quint32>(
        MAPI_getIndParam(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, false, nullptr));
    return modelNameToModelType(stored);
}

// True for types 1 and 2 alike, so this is not the same test as comparing MAPI_getModelType with
// 1.
bool ToralIMemAPI::MAPI_is48Model(int* code) {
    if (code)
        *code = kOk;
    const auto stored = static_cast<quint32>(
        MAPI_getIndParam(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, false, nullptr));
    return stored == kModelName48 || stored == kModelNameES;
}

int32_t ToralIMemAPI::MAPI_set48Model(bool) {
    return MAPI_setModelType(1);
}

int32_t ToralIMemAPI::MAPI_setModelType(int type) {
    ToralIMemAPIQObject* object = qobject();
    if (!object)
        return kFail;
    // Read before any write, so that the branch at the end acts on the state the caller left.
    // MAPI_postInitialize relies on this.
    const bool newSession = object->newSession();
    const int before = MAPI_getModelType(nullptr);
    MAPI_setIndParam(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                     static_cast<int>(modelTypeToModelName(type)), kAllPlanes, eNoPostAction);
    const int selected =
        MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, false, nullptr);
    MAPI_setIndParamAndDirty(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, selected,
                             kAllPlanes);
    // Before and after are compared as types, not as codes: if an unknown stored name is replaced
    // by kModelName32, both are 0 and the converter assignments stay.
    const int now = MAPI_getModelType(nullptr);
    // Online, the preference follows the model and the assignments are left alone. Offline, the
    // preference keeps its old value, and a change, say from type 0 to 1, clears the assignments
    // below.
    if ((MAPI_online() & kOnlineBoth) == kOnlineBoth) {
        if (IPrefsQuery* prefs = MAPI_prefs())
            prefs->setProperty(kPrefModelType, now);
    } else if (now != before) {
        // External converter assignments do not survive a change of variant.
        const int converters = MAPI_getNumChannels(elem::kSetupWK370, nullptr);
        for (int ch = 0; ch < converters; ++ch)
            MAPI_setIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity,
                             static_cast<short>(ch), 0, kAllPlanes, eNoPostAction);
        const int types = MAPI_getNumChannels(elem::kSetupWK370Type, nullptr);
        for (int ch = 0; ch < types; ++ch)
            MAPI_setIndParam(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type,
                             static_cast<short>(ch), 0, kAllPlanes, eNoPostAction);
    }
    if (newSession) {
        // A new session starts from scene 0 of the new variant and stays clean.
        MAPI_recallLibrary(0, 0, 0, 0, eNoPostAction);
        // This has to follow the recall and the parameter writes, since clearing the mark earlier
        // could not cover changes they make.
        object->DSL_setDocumentDirty(false);
        object->setNewSession(true);
    }
    return kOk;
}

QObject* ToralIMemAPI::modelNameObserver() {
    MemAPILockGuard lock(*this);
    if (!mModelNameNotifier && qself()) {
        auto* notifier =
            CSimpleNotifier::Create(*this, qself(), QStringLiteral("00kBackupModelName/kModelName2"), 0,
                                    SLOT(doModelNameChange(int)));
        notifier->getValue();
        mModelNameNotifier = notifier;
    }
    return mModelNameNotifier;
}

// Unlike MAPI_setModelType, this stores the preference whatever the online state. The model update
// runs after the preference is written, and not at all without preferences.
void ToralIMemAPI::doModelNameChange() {
    ToralIMemAPIQObject* object = qobject();
    if (!object || closingDown())
        return;
    const int selected =
        MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, false, nullptr);
    MAPI_setIndParamAndDirty(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, selected,
                             kAllPlanes);
    if (IPrefsQuery* prefs = MAPI_prefs()) {
        prefs->setProperty(kPrefModelType, MAPI_getModelType(nullptr));
        object->doUpdateModel();
    }
}

void ToralIMemAPI::reloadModel() {
    {
        MemAPILockGuard lock(*this);
        // The old observer goes before the model is written, so that it cannot answer that write
        // through doModelNameChange. The new one is made once the value is in place. Deleting a
        // null pointer does nothing.
        delete mModelNameNotifier;
        mModelNameNotifier = nullptr;
    }
    if (IPrefsQuery* prefs = MAPI_prefs())
        MAPI_setModelType(prefs->getProperty(kPrefModelType).toInt());
    modelNameObserver();
}

int32_t ToralIMemAPI::MAPI_postInitialize() {
    // The flag has to be set before reloadModel, because MAPI_setModelType reads it to decide on
    // the recall of scene 0.
    if (ToralIMemAPIQObject* object = qobject())
        object->setNewSession(true);
    reloadModel();
    return kOk;
}

int32_t ToralIMemAPI::MAPI_setSelChLink(bool on) {
    IPrefsQuery* prefs = MAPI_prefs();
    if (!prefs)
        return kFail;
    prefs->setProperty(kPrefSelChLink, on ? 1 : 0);
    // The signal follows the store, so a listener that calls MAPI_isSelChLink reads the new
    // preference. It is sent even if the state was already the same.
    if (ToralIMemAPIQObject* object = qobject())
        object->emit_selChLinkChanged();
    return kOk;
}

bool ToralIMemAPI::MAPI_isSelChLink(int* code) {
    IPrefsQuery* prefs = MAPI_prefs();
    if (!prefs) {
        if (code)
            *code = kFail;
        return false;
    }
    if (code)
        *code = kOk;
    return prefs->getProperty(kPrefSelChLink).toInt() != 0;
}

void ToralIMemAPI::initialSync() {
    askConsoleVersions();
}

void ToralIMemAPI::askConsoleVersions() {
    if (!mMemVersion)
        return;
    // Cleared before the request goes out, because clearing it later could wipe out an answer that
    // had already come.
    mMemVersion->setReceived(false);
    NS_LibCommands::sendMemVersionRequest(this);
    mMemVersion->startTimeOutTimer();
    NS_LibCommands::sendSoftwareVersionRequest(this);
}

int16_t ToralIMemAPI::swapSceneImage(uint8_t*, uint32_t, bool) {
    return kMemNotAvailable;
}

int32_t ToralIMemAPI::MAPI_swapHAParamsAndIOPatch(bool towardsStageBox) {
    MemAPILockGuard lock(*this);
    if ((MAPI_online() & kOnlineBoth) == kOnlineBoth)
        return kFail;
    CLibraryBase* scenes = mMemory ? mMemory->GetLibrary(0) : nullptr;
    if (!scenes)
        return kFail;
    const uint32_t size = scenes->GetDataSize();
    // The counter is wider than the 16-bit entry number: if the last number were 65535, a 16-bit
    // counter would wrap to 0 and the inclusive test would never end the loop.
    for (uint32_t entry = scenes->GetLibNumMin(); entry <= scenes->GetLibNumMax(); ++entry) {
        const auto number = static_cast<uint16_t>(entry);
        uint8_t* image = nullptr;
        if (!scenes->HasValidData(number, false) || scenes->IsReadOnly(number) ||
            scenes->GetIndLibAddress(number, &image) != 0 || !image)
            continue;
        // A converted entry gets its checksum again, so that it stays valid.
        if (swapSceneImage(image, size, towardsStageBox) == 0)
            scenes->SetCheckSum(number);
    }
    // The current data is converted in a copy and written back only if both the read and the
    // conversion returned 0, so a failure in either leaves the memory as it was.
    std::vector<uint8_t> current(size);
    if (size > 0 && scenes->GetCurrentData(0, 0, current.data(), size, false) == 0 &&
        swapSceneImage(current.data(), size, towardsStageBox) == 0)
        scenes->SetCurrentData(0, 0, kAllPlanes, current.data(), size, false, 0);
    if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
        task->alert();
    return kOk;
}
