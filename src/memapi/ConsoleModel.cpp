/*
 * Holds the console model as a code word in the memory and translates it to the types 0, 1 and 2.
 * A change comes in two ways: setModelType writes the code and settles what depended on the old
 * model, while the notifier from modelNameObserver leads to modelNameChanged when the stored code
 * changes. reloadModel applies the preferred type and drops and rebuilds that notifier around it.
 * The channel link lives in the preferences, and swapHAParamsAndIOPatch converts stored and
 * current scenes under the memory lock.
 */
#include "ConsoleModel.h"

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
#include "PreferenceIds.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "UndoEdit.h"

#include <vector>

using namespace NS_MemAPIResult;

namespace {

constexpr quint32 kModelName32 = 0x2D333220;
constexpr quint32 kModelName48 = 0x2D343820;
constexpr quint32 kModelNameES = 0x2D455320;

} // namespace

// An unknown code counts as type 0, so sending it on through modelTypeToModelName gives
// kModelName32 and not the code it came from.
int ConsoleModel::modelNameToModelType(quint32 code) {
    if (code == kModelNameES)
        return 2;
    if (code == kModelName48)
        return 1;
    return 0;
}

quint32 ConsoleModel::modelTypeToModelName(int type) {
    if (type == 2)
        return kModelNameES;
    if (type == 1)
        return kModelName48;
    return kModelName32;
}

int ConsoleModel::modelType(int* code) {
    if (code)
        *code = kOk;
    const auto stored = static_cast<quint32>(mApi.MAPI_getIndParam(
        elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, false, nullptr));
    return modelNameToModelType(stored);
}

// True for types 1 and 2 alike: the stage-box variant counts as a 48 here, so use modelType to
// tell the two apart.
bool ConsoleModel::is48Model(int* code) {
    if (code)
        *code = kOk;
    const auto stored = static_cast<quint32>(mApi.MAPI_getIndParam(
        elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, false, nullptr));
    return stored == kModelName48 || stored == kModelNameES;
}

int32_t ConsoleModel::setModelType(int type) {
    ToralIMemAPIQObject* object = mApi.qobject();
    if (!object)
        return kFail;
    // Read before anything is written, because the end of the method depends on how the session
    // stood at the start.
    const bool newSession = object->newSession();
    const int before = mApi.MAPI_getModelType(nullptr);
    // A model change takes no step: it empties the history.
    const NoUndoStep notUndone;
    mApi.MAPI_setIndParam(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                          static_cast<int>(modelTypeToModelName(type)), ToralIMemAPI::kAllPlanes,
                          IMemAPI::eNoPostAction);
    // The selected channel gets its own value back; the write is there for the dirty mark on all
    // planes.
    const int selected = mApi.MAPI_getIndParam(elem::kBackupKeySelect,
                                               param::kBackupKeySelect::kKeySelectSelCh, 0, false, nullptr);
    mApi.MAPI_setIndParamAndDirty(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0,
                                  selected, ToralIMemAPI::kAllPlanes);
    const int now = mApi.MAPI_getModelType(nullptr);
    // Online both ways, the preference follows the console's model. Otherwise the preference is
    // left alone here, and the converters are cleared only when the type really differs, so
    // setting the same model again keeps them.
    if (IMemAPI::onlineBothWays(mApi.MAPI_online())) {
        if (IPrefsQuery* prefs = mApi.MAPI_prefs())
            prefs->setProperty(NS_Prefs::kModelType, now);
    } else if (now != before) {
        // External converter assignments do not survive a change of variant.
        const int converters = mApi.MAPI_getNumChannels(elem::kSetupWK370, nullptr);
        for (int ch = 0; ch < converters; ++ch)
            mApi.MAPI_setIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity,
                                  static_cast<short>(ch), 0, ToralIMemAPI::kAllPlanes,
                                  IMemAPI::eNoPostAction);
        const int types = mApi.MAPI_getNumChannels(elem::kSetupWK370Type, nullptr);
        for (int ch = 0; ch < types; ++ch)
            mApi.MAPI_setIndParam(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type,
                                  static_cast<short>(ch), 0, ToralIMemAPI::kAllPlanes,
                                  IMemAPI::eNoPostAction);
    }
    if (newSession) {
        // A new session starts from scene 0 of the new variant and stays clean.
        mApi.MAPI_recallLibrary(0, 0, 0, 0, IMemAPI::eNoPostAction);
        // Both flags are set after the recall, so that they hold whatever the recall did to them.
        object->DSL_setDocumentDirty(false);
        object->setNewSession(true);
    }
    return kOk;
}

// Builds the notifier on the first call and returns the same one until releaseModelNameObserver.
// Without a QObject to receive the signal nothing is built and the result is null, so a later call
// can still succeed.
QObject* ConsoleModel::modelNameObserver() {
    MemAPILockGuard lock(mApi);
    if (!mModelNameNotifier && mApi.qself()) {
        // Bound and read before it is connected: the binding's first refresh of a freshly built
        // memory is no change of model, and must not overwrite the preferred model with the
        // memory's default before that preference is applied.
        auto* notifier = CSimpleNotifier::Create(
            mApi, mApi.qself(), QStringLiteral("00kBackupModelName/kModelName2"), 0, nullptr);
        notifier->getValue();
        QObject::connect(notifier, SIGNAL(valueChanged(int)), mApi.qself(), SLOT(doModelNameChange(int)));
        mModelNameNotifier = notifier;
    }
    return mModelNameNotifier;
}

// Refreshes the selected channel, then carries the new model into the preferences. Without
// preferences only the channel is refreshed, and doUpdateModel does not run.
void ConsoleModel::modelNameChanged() {
    ToralIMemAPIQObject* object = mApi.qobject();
    if (!object || mApi.closingDown())
        return;
    const int selected = mApi.MAPI_getIndParam(elem::kBackupKeySelect,
                                               param::kBackupKeySelect::kKeySelectSelCh, 0, false, nullptr);
    mApi.MAPI_setIndParamAndDirty(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0,
                                  selected, ToralIMemAPI::kAllPlanes);
    if (IPrefsQuery* prefs = mApi.MAPI_prefs()) {
        prefs->setProperty(NS_Prefs::kModelType, mApi.MAPI_getModelType(nullptr));
        object->doUpdateModel();
    }
}

ConsoleModel::~ConsoleModel() {
    releaseModelNameObserver();
}

// The pointer is cleared so that modelNameObserver builds a new notifier and a second release
// deletes nothing.
void ConsoleModel::releaseModelNameObserver() {
    delete mModelNameNotifier;
    mModelNameNotifier = nullptr;
}

// The notifier goes first, so that applying the preferred model does not come back through
// modelNameChanged. The new one is built last and starts from the model just applied. Without
// preferences the stored model stays, but the notifier is still renewed.
void ConsoleModel::reloadModel() {
    {
        MemAPILockGuard lock(mApi);
        releaseModelNameObserver();
    }
    if (IPrefsQuery* prefs = mApi.MAPI_prefs())
        mApi.MAPI_setModelType(prefs->getProperty(NS_Prefs::kModelType).toInt());
    modelNameObserver();
}

int32_t ConsoleModel::postInitialize() {
    // The mark comes before reloadModel; setModelType reads the same mark to decide whether scene
    // 0 is recalled.
    if (ToralIMemAPIQObject* object = mApi.qobject())
        object->setNewSession(true);
    reloadModel();
    return kOk;
}

int32_t ConsoleModel::setSelChLink(bool on) {
    IPrefsQuery* prefs = mApi.MAPI_prefs();
    if (!prefs)
        return kFail;
    // Stored before the signal goes out, so that a listener asking isSelChLink already gets the
    // new setting.
    prefs->setProperty(NS_Prefs::kChannelSelectLink, on ? 1 : 0);
    if (ToralIMemAPIQObject* object = mApi.qobject())
        object->emit_selChLinkChanged();
    return kOk;
}

// False can mean that the link is off or that there are no preferences; only the code tells the
// two apart.
bool ConsoleModel::isSelChLink(int* code) {
    IPrefsQuery* prefs = mApi.MAPI_prefs();
    if (!prefs) {
        if (code)
            *code = kFail;
        return false;
    }
    if (code)
        *code = kOk;
    return prefs->getProperty(NS_Prefs::kChannelSelectLink).toInt() != 0;
}

void ConsoleModel::askConsoleVersions() {
    if (!mApi.mMemVersion)
        return;
    // Cleared before the request is sent, so that an answer to an earlier question does not pass
    // for this one and a quick reply is not wiped out.
    mApi.mMemVersion->setReceived(false);
    NS_LibCommands::sendMemVersionRequest(&mApi);
    mApi.mMemVersion->startTimeOutTimer();
    NS_LibCommands::sendSoftwareVersionRequest(&mApi);
}

int32_t ConsoleModel::swapHAParamsAndIOPatch(bool towardsStageBox) {
    // The conversion takes no step: it empties the history.
    const NoUndoStep notUndone;
    MemAPILockGuard lock(mApi);
    // Refused while online both ways, before any scene is touched.
    if (IMemAPI::onlineBothWays(mApi.MAPI_online()))
        return kFail;
    CLibraryBase* scenes = mApi.mMemory ? mApi.mMemory->GetLibrary(0) : nullptr;
    if (!scenes)
        return kFail;
    const uint32_t size = scenes->GetDataSize();
    // The counter is wider than the 16-bit entry number and the upper limit is included: if that
    // limit were 65535, a 16-bit counter would wrap to 0 and the loop would not end.
    for (uint32_t entry = scenes->GetLibNumMin(); entry <= scenes->GetLibNumMax(); ++entry) {
        const auto number = static_cast<uint16_t>(entry);
        uint8_t* image = nullptr;
        // Empty and read-only entries, and those without an image in memory, are passed over; the
        // rest are converted in place.
        if (!scenes->HasValidData(number, false) || scenes->IsReadOnly(number) ||
            scenes->GetIndLibAddress(number, &image) != 0 || !image)
            continue;
        // A converted entry gets its checksum again, so that it stays valid.
        if (mApi.swapSceneImage(image, size, towardsStageBox) == 0)
            scenes->SetCheckSum(number);
    }
    // The current scene is converted in a copy and written back only if both the read and the
    // conversion succeed, so a failure leaves it as it was.
    std::vector<uint8_t> current(size);
    if (size > 0 && scenes->GetCurrentData(0, 0, current.data(), size, false) == 0 &&
        mApi.swapSceneImage(current.data(), size, towardsStageBox) == 0)
        scenes->SetCurrentData(0, 0, ToralIMemAPI::kAllPlanes, current.data(), size, false, 0);
    // The head amps and patches trade places: a step taken before would write its old values into
    // ports and head amps that now mean others, as after a library recall.
    mApi.MAPI_flushUndoBuffers();
    if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
        task->alert();
    return kOk;
}
