/*
 * Works out which part of the mixer's current data a store or recall touches, moves an image to or
 * from it, and keeps the text of the last error. Both goSetCurrentData and collectCurrentData
 * first ask getStoreRecallParams to turn the console's selection into a variant and an index.
 * selectionRefusal asks the same question without moving data, so its answer agrees with what a
 * store or recall would do. The scene, phantom and type accessors check the library kind and then
 * pass an element and parameter pair to the shared entry calls.
 */
#include "ILibAccessor.h"

#include "CLibraryBase.h"
#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "MemAPITask.h"
#include "MemIds.h"

using namespace NS_MemAPIResult;

namespace {

// Selected-channel numbers of the console's selection.
constexpr int kLastInput = 55;  // 0..47 inputs, 48..55 stereo inputs
// Each limit is inclusive and the next group starts one above it, so the range tests below need
// only these upper ends. A changed limit moves the start of the following group too.
constexpr int kLastMix = 71;    // 56..71
constexpr int kLastMatrix = 79; // 72..79
constexpr int kLastStereo = 82; // 80..82 stereo left, right, mono
constexpr int kLastGEQSelect = 16;
// The display table that names a selected-channel number.
constexpr int kSelectedChannelTable = 23;

} // namespace

// memAPI may be null: the methods here that call it test it first and then refuse, skip the step
// or use a default.
ILibAccessor::ILibAccessor(CMixerMemory* memory, CLibraryBase* library, IMemAPI* memAPI, int kind)
    : mMemory(memory), mLibrary(library), mMemAPI(memAPI), mKind(kind) {}

ILibAccessor::~ILibAccessor() = default;

QString ILibAccessor::errorText(std::int16_t code) {
    switch (code) {
    // Success has an empty text, which is how a later successful call wipes an earlier error.
    case 0:
        return QString();
    case -3:
        return QStringLiteral("Not available.");
    case -5:
        return QStringLiteral("Read only.");
    case -7:
        return QStringLiteral("Different kinds of data.");
    case -11:
        return QStringLiteral("Protected.");
    case -12:
        return QStringLiteral("Effect is unavailable.");
    case -15:
        return QStringLiteral("Insufficient memory capacity.");
    case -18:
        return QStringLiteral("Read only  or  Protected.");
    default:
        return QStringLiteral("Unknown Error");
    }
}

// Used when the selection does not fit the library, where no result code exists. The wording is
// not the same as the text for -7, so do not compare the two.
QString ILibAccessor::differentKindsText() {
    return QStringLiteral("Different Kinds of Data");
}

// Hands the code back unchanged, so a library call can be wrapped in it and tested in one
// expression.
std::int16_t ILibAccessor::checkForError(std::int16_t code) {
    mError = errorText(code);
    return code;
}

// Variant and index are written only when the answer is true; on false the caller's values stay as
// they were.
bool ILibAccessor::getStoreRecallParams(std::uint16_t* variant, std::uint16_t* index, int secondDynamics) {
    if (!mMemAPI || !variant || !index)
        return false;
    namespace ks = param::kBackupKeySelect;
    auto key = [this](int p) {
        return mMemAPI->MAPI_getIndParam(elem::kBackupKeySelect, static_cast<short>(p), 0, false, nullptr);
    };
    const int selected = key(ks::kKeySelectSelCh);
    // Outputs: which of mix, matrix and stereo the selection is, and that group's selection key.
    auto output = [&](int base) {
        // The base shifts the variant: output channel and output EQ libraries pass 0 and get 0 to
        // 2, dynamics passes 2 and gets 2 to 4. Selected channel 74 is a matrix, so it gives
        // variant 1 for the first two and 3 for dynamics.
        if (selected > kLastInput && selected <= kLastMix) {
            *variant = static_cast<std::uint16_t>(base);
            *index = static_cast<std::uint16_t>(key(ks::kKeySelectMix));
        } else if (selected > kLastMix && selected <= kLastMatrix) {
            *variant = static_cast<std::uint16_t>(base + 1);
            *index = static_cast<std::uint16_t>(key(ks::kKeySelectMatrix));
        } else if (selected > kLastMatrix && selected <= kLastStereo) {
            *variant = static_cast<std::uint16_t>(base + 2);
            *index = static_cast<std::uint16_t>(key(ks::kKeySelectStereo));
        } else {
            // Reached for input channels and for numbers outside the known ranges.
            return false;
        }
        return true;
    };
    switch (mKind) {
    // A scene does not depend on the selected channel, so this case cannot be refused for the
    // selection.
    case CLibraryBase::kLibScene:
        *variant = 0;
        *index = 0;
        return true;
    case CLibraryBase::kLibInputChannel:
    case CLibraryBase::kLibInputEQ:
        if (selected < 0 || selected > kLastInput)
            return false;
        *variant = 0;
        *index = static_cast<std::uint16_t>(key(ks::kKeySelectIn));
        return true;
    case CLibraryBase::kLibOutputChannel:
    case CLibraryBase::kLibOutputEQ:
        return output(0);
    case CLibraryBase::kLibDynamics:
        // Inputs have two dynamics, told apart as variants 0 and 1. Outputs continue from 2, and
        // secondDynamics has no effect on them.
        if (selected >= 0 && selected <= kLastInput) {
            *variant = secondDynamics ? 1 : 0;
            *index = static_cast<std::uint16_t>(key(ks::kKeySelectIn));
            return true;
        }
        return output(2);
    case CLibraryBase::kLibGEQ: {
        // Goes by the GEQ selection and not by the selected channel. Selections count from 1 and
        // two share an index: 1 and 2 give 0, 3 and 4 give 1, 15 and 16 give 7. The range test
        // comes first, so that 0 is refused and does not become index 0.
        const int g = key(ks::kKeySelectGEQ);
        if (g < 1 || g > kLastGEQSelect)
            return false;
        *variant = 0;
        *index = static_cast<std::uint16_t>((g - 1) / 2);
        return true;
    }
    case CLibraryBase::kLibEffect:
        *variant = 0;
        *index = static_cast<std::uint16_t>(key(ks::kKeySelectEff));
        return true;
    default:
        // The patch and head-amp libraries are stored only along with a scene.
        return false;
    }
}

QString ILibAccessor::selectionRefusal() {
    std::uint16_t variant = 0, index = 0;
    // Passing 0 for the second dynamics is enough, since that choice changes the variant but not
    // whether the selection is accepted.
    if (getStoreRecallParams(&variant, &index, 0))
        return QString();
    // The selection itself is classed as Input, Output or None; Any appears only in the table,
    // where it matches all of them.
    enum class Side { Input, Output, None, Any };
    struct Cause {
        int kind;
        Side side;
        const char* text; // %1: the selected channel
    };
    // The first matching row wins and kind -1 matches every library, so the rows for one kind must
    // stay above the general ones. With no channel and no equaliser selected, the GEQ Library gets
    // its own message and not the one about a channel.
    static const Cause causes[] = {
        {CLibraryBase::kLibInputChannel, Side::Output,
         "%1 is an output channel; the Input CH Library holds input and ST IN channels."},
        {CLibraryBase::kLibOutputChannel, Side::Input,
         "%1 is an input channel; the Output CH Library holds mix, matrix and stereo channels."},
        {CLibraryBase::kLibInputEQ, Side::Output,
         "%1 is an output channel, which has no input equaliser; its equaliser belongs in the Output EQ "
         "Library."},
        {CLibraryBase::kLibOutputEQ, Side::Input,
         "%1 is an input channel, which has no output equaliser; its equaliser belongs in the Input EQ "
         "Library."},
        {CLibraryBase::kLibGEQ, Side::Any, "No graphic equaliser is selected."},
        {-1, Side::None, "No channel is selected."},
        {-1, Side::Any, "This library is stored and recalled only along with a scene."},
    };
    const int selected =
        mMemAPI ? mMemAPI->MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh,
                                            0, false, nullptr)
                : -1;
    // Uses the same limits as getStoreRecallParams. If the two differed, the text could blame the
    // wrong kind of channel.
    const Side side = selected >= 0 && selected <= kLastInput            ? Side::Input
                      : selected > kLastInput && selected <= kLastStereo ? Side::Output
                                                                         : Side::None;
    // The channel as the console's display names it ("CH 1", "MIX 1").
    QString channel;
    if (mMemAPI && side != Side::None)
        mMemAPI->MAPI_getDisplayStringForValue(0, kSelectedChannelTable, &channel, nullptr, selected, 0, 0,
                                               0);
    // A blank name, or one that starts with a dash, would leave the sentence without a subject, so
    // a general phrase takes its place.
    channel = channel.trimmed();
    if (channel.isEmpty() || channel.startsWith(QLatin1Char('-')))
        channel = QStringLiteral("The selected channel");
    for (const Cause& c : causes)
        if ((c.kind == mKind || c.kind < 0) && (c.side == side || c.side == Side::Any))
            return differentKindsText() + QLatin1Char('\n') + QString::fromLatin1(c.text).arg(channel);
    return differentKindsText();
}

std::int32_t ILibAccessor::goSetCurrentData(const std::uint8_t* image, std::uint32_t length,
                                            int secondDynamics, bool filter) {
    // Missing input fails before the selection is read, and leaves the error text as it was.
    if (!image || length == 0 || !mLibrary)
        return kFail;
    std::uint16_t variant = 0, index = 0;
    // The selection is read at the time of the call, so the image goes to whatever is selected
    // now, not to what was selected when the entry was stored.
    if (!getStoreRecallParams(&variant, &index, secondDynamics)) {
        mError = differentKindsText();
        return kFail;
    }
    if (checkForError(mLibrary->SetCurrentData(variant, index, kAllPlanes, image, length, filter, 0)) != 0)
        return kFail;
    // The task is alerted only once the library has accepted the data.
    wakeTask();
    return kOk;
}

// The caller must pass an array and have a library, since both are used without a test.
std::int32_t ILibAccessor::collectCurrentData(QByteArray* image, int secondDynamics) {
    std::uint16_t variant = 0, index = 0;
    if (!getStoreRecallParams(&variant, &index, secondDynamics)) {
        mError = differentKindsText();
        return kFail;
    }
    const std::uint32_t size = mLibrary->GetDataSize();
    // The array grows but never shrinks: one of 200 bytes stays at 200 for a library of 150, and
    // the full 200 is passed on as the length.
    if (static_cast<std::uint32_t>(image->size()) < size)
        image->resize(static_cast<int>(size));
    if (checkForError(mLibrary->GetCurrentData(variant, index, reinterpret_cast<std::uint8_t*>(image->data()),
                                               static_cast<std::uint32_t>(image->size()), true)) != 0)
        return kFail;
    refreshWindows();
    return kOk;
}

void ILibAccessor::wakeTask() {
    // No memory interface or no task simply means there is nobody to wake.
    if (MemAPITask* task = mMemAPI ? mMemAPI->MAPI_memApiTaskObject(nullptr) : nullptr)
        task->alert();
}

void ILibAccessor::refreshWindows() {
    if (mMemAPI)
        mMemAPI->MAPI_forceRecursiveUpdate(nullptr);
}

// This and the mute master call below report failure for every entry and set no error text.
std::int32_t ILibAccessor::RecallDCAParams(std::uint16_t) {
    return kFail;
}
std::int32_t ILibAccessor::RecallMuteMasterParam(std::uint16_t) {
    return kFail;
}

std::int32_t ILibAccessor::SetFocusRecallModeMaster(std::uint16_t entry, std::int32_t value,
                                                    std::uint32_t flags) {
    // The element belongs to scenes, so other kinds are turned away before an entry is touched.
    // The fade time calls below keep the same rule.
    if (mKind != CLibraryBase::kLibScene)
        return kFail;
    return setEntryParam(entry, elem::kSceneFocusRecallMaster,
                         param::kSceneFocusRecallMaster::kFocusRecallMode, value, flags);
}
// For another kind of library the value is not written, so the caller should give it a start
// value.
std::int32_t ILibAccessor::GetFocusRecallModeMaster(std::uint16_t entry, std::int32_t* value) {
    if (mKind != CLibraryBase::kLibScene)
        return kFail;
    return getEntryParam(entry, elem::kSceneFocusRecallMaster,
                         param::kSceneFocusRecallMaster::kFocusRecallMode, value);
}
std::int32_t ILibAccessor::SetFadeTimeLevelOn(std::uint16_t entry, std::int32_t value, std::uint32_t flags) {
    if (mKind != CLibraryBase::kLibScene)
        return kFail;
    return setEntryParam(entry, elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeLevelOn, value,
                         flags);
}
std::int32_t ILibAccessor::GetFadeTimeLevelOn(std::uint16_t entry, std::int32_t* value) {
    if (mKind != CLibraryBase::kLibScene)
        return kFail;
    return getEntryParam(entry, elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeLevelOn, value);
}
std::int32_t ILibAccessor::SetFadeTimeMaster(std::uint16_t entry, std::int32_t value, std::uint32_t flags) {
    if (mKind != CLibraryBase::kLibScene)
        return kFail;
    // The fade time and its level switch are two parameters of one scene element; only the
    // parameter id tells these calls apart.
    return setEntryParam(entry, elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster,
                         value, flags);
}
std::int32_t ILibAccessor::GetFadeTimeMaster(std::uint16_t entry, std::int32_t* value) {
    if (mKind != CLibraryBase::kLibScene)
        return kFail;
    return getEntryParam(entry, elem::kSceneFadeTimeEnable, param::kSceneFadeTimeEnable::kFadeTimeMaster,
                         value);
}
std::int32_t ILibAccessor::GetHAPhantom(std::uint16_t entry, std::int32_t* value) {
    if (mKind != CLibraryBase::kLibInputChannel)
        return kFail;
    return getEntryParam(entry, elem::kInputHA, param::kInputHA::kHAPhantom, value);
}

// Finds where a kind of library keeps its type. The argument named param does not hide the
// namespace, because a name before :: is looked up without regard to variables.
std::int32_t ILibAccessor::specificTypeParam(std::uint32_t* element, std::uint32_t* param) const {
    switch (mKind) {
    case CLibraryBase::kLibInputChannel:
    case CLibraryBase::kLibOutputChannel:
        *element = elem::kBackupLibraryExtra;
        *param = param::kBackupLibraryExtra::kVariant;
        return kOk;
    // One place serves the whole dynamics library, whether an entry came from an input's first or
    // second dynamics or from an output.
    case CLibraryBase::kLibDynamics:
        *element = elem::kInputDynamics1;
        *param = param::kInputDynamics1::kDynaType;
        return kOk;
    case CLibraryBase::kLibGEQ:
        *element = elem::kGEQ;
        *param = param::kGEQ::kGEQType;
        return kOk;
    case CLibraryBase::kLibEffect:
        *element = elem::kEffect;
        *param = param::kEffect::kEffectType;
        return kOk;
    // Scene, EQ, patch and head-amp libraries have no type of this sort, so the outputs stay
    // unset.
    default:
        return kFail;
    }
}

std::int32_t ILibAccessor::GetSpecificLibType(std::uint16_t entry, std::int32_t* type) {
    // Set to 0 before the kind is checked, so a library without a type still leaves a defined
    // value along with the failure.
    if (type)
        *type = 0;
    std::uint32_t element = 0, param = 0;
    if (!type || specificTypeParam(&element, &param) != kOk)
        return kFail;
    return getEntryParam(entry, element, param, type);
}
