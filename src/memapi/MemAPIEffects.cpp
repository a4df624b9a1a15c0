/*
 * Serves effect requests from two sides: parameter reads and writes go to the display object,
 * while names, unit selection and recalls use the effect tables, the mixer memory and the
 * interface itself. Writing a parameter or asking whether one is hidden needs the display to be an
 * EffectEngineDisplay; a plain read goes to whichever display is set. A recall loads a library
 * entry under the lock, then tells the task about the change.
 */
#include "MemAPIEffects.h"

#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "EffectEngineDisplay.h"
#include "FxVocabulary.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MixerEffectStore.h"
#include "ToralIMemAPI.h"

#include <algorithm>
#include <cstring>

using namespace NS_MemAPIResult;

namespace {

constexpr int kEffectLibrary = 9;

// Clamps instead of refusing, so -1 becomes 0 and 7 becomes 3.
int limitUnit(int unit) {
    return std::min(std::max(unit, 0), 3);
}

} // namespace

bool MemAPIEffects::getFxParam(FX_PRMINFO& info, int element, int param, int channel, quint32 flags) {
    // Elements count from 1, parameters and channels from 0.
    if (element < 1 || param < 0 || channel < 0)
        return false;
    MemAPILockGuard lock(mApi);
    return mDisplay->getFxParam(info, element, param, channel, flags);
}

bool MemAPIEffects::setFxParam(int element, int param, int channel, int value, quint32 mask) {
    auto* engine = dynamic_cast<EffectEngineDisplay*>(mDisplay.get());
    if (!engine || element < 1 || param < 0 || channel < 0)
        return false;
    MemAPILockGuard lock(mApi);
    return engine->setFxParam(element, param, channel, value, mask);
}

bool MemAPIEffects::isHiddenFxParam(int unit, int position) {
    auto* engine = dynamic_cast<EffectEngineDisplay*>(mDisplay.get());
    // Without an engine every position counts as hidden.
    if (!engine)
        return true;
    MemAPILockGuard lock(mApi);
    return engine->isHiddenFxParam(unit, position);
}

// Works in two directions. A non-null name, even an empty one, is looked up and gives its type, or
// -1 when unknown; a null name turns the position in io into an offered index, which is returned
// and also stored in io. The code is 0 even for an unknown name.
int MemAPIEffects::typeName2Index(const QString& name, int* io, int* code) {
    if (code)
        *code = 0;
    if (!name.isNull()) {
        // The rows hold 16 characters, blank-padded and unterminated.
        char field[16];
        std::memset(field, ' ', sizeof field);
        const QByteArray bytes = name.toLatin1();
        std::memcpy(field, bytes.constData(), static_cast<size_t>(std::min<int>(bytes.size(), 16)));
        int type = -1, category = 0;
        fx::typeName2Index(field, &type, &category);
        // An unknown name leaves the caller's io untouched.
        if (io && type >= 0)
            *io = category;
        return type;
    }
    const int position = fx::offeredIndex(io ? *io : 0);
    if (io)
        *io = position;
    return position;
}

int32_t MemAPIEffects::unitTypeName(int unit, QString* name) {
    if (!name)
        return kOk;
    CMixerMemory* memory = mApi.memory();
    if (!memory) {
        name->clear();
        return kOk;
    }
    MixerEffectStore store(memory);
    char text[13] = {};
    if (fx::getTypeName2(store, limitUnit(unit), text) != 1) {
        name->clear();
        return kOk;
    }
    *name = QString::fromUtf8(text, 12);
    return kOk;
}

int32_t MemAPIEffects::typeName(QString* name, int type) {
    if (!name)
        return kOk;
    char text[17] = {};
    if (fx::getTypeName(type, text) != 1)
        name->clear();
    else
        *name = QString::fromLatin1(text, 16);
    return kOk;
}

int32_t MemAPIEffects::ioType(QString* name, int type) {
    if (!name)
        return kFail;
    CMixerMemory* memory = mApi.memory();
    // Zero-filled, so without a memory the name comes out empty and the call still succeeds.
    char text[9] = {};
    if (memory) {
        MixerEffectStore store(memory);
        MemAPILockGuard lock(mApi);
        fx::getIOType(store, type, text);
    }
    *name = QString::fromLatin1(text).simplified();
    return kOk;
}

int MemAPIEffects::selectedUnit(int* code) {
    if (code)
        *code = 0;
    return limitUnit(mApi.MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0,
                                           false, nullptr));
}

int32_t MemAPIEffects::setCurrentUnit(int unit) {
    return mApi.MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0,
                                 limitUnit(unit), 2047, IMemAPI::ePostToConsole);
}

int32_t MemAPIEffects::recall(int entry, int unit) {
    MemAPILockGuard lock(mApi);
    // A negative unit means the selected one. It is read under the same lock as the recall, which
    // works because the lock is recursive.
    if (unit < 0)
        unit = mApi.MAPI_selectedEffectUnit(nullptr);
    unit = limitUnit(unit);
    CMixerMemory* memory = mApi.memory();
    CLibraryBase* library = memory ? memory->GetLibrary(kEffectLibrary) : nullptr;
    // The range is checked before the cast to 16 bits; entry 70000 would otherwise wrap to 4464.
    if (!library || entry < 0 || entry > 0xFFFF)
        return kFail;
    const int16_t result =
        library->Recall(0, static_cast<uint16_t>(unit), static_cast<uint16_t>(entry), 2047, false, 0);
    if (result != 0)
        return kFail;
    // During shutdown the recall still counts as done, but nobody is notified.
    if (!mApi.closingDown()) {
        mApi.notifyTaskObject(elem::kEffect, false);
        if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
            task->alertProxy(elem::kEffect, param::kEffect::kEffectType, unit);
    }
    return kOk;
}
