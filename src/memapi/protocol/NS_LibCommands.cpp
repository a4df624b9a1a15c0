/*
 * Builds the library messages for the console and sends them through the API. Each public call
 * checks its arguments, since a number must fit two data bytes, then fills a buffer of exact size:
 * header, names, numbers and the closing F7. Store, clear, one attribute and the existence request
 * go through a response handler that waits for the reply; the others return once the message is
 * written. The scene, title and protect calls read an entry's values from the library and send
 * them one attribute at a time.
 */
#include "NS_LibCommands.h"

#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "SyncTables.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"

#include <cstring>

using namespace NS_SyncUtil;
using NS_MemAPIResult::kFail;

namespace NS_LibCommands {

namespace {

// The largest number write16() can carry in two seven-bit data bytes, 16383. Callers check against
// it before writing.
constexpr int kMaxNumber = 0x3FFF;
constexpr int kHighestLibKind = 10;

// One row ties a kind and variant to the console's source numbers from first to last, both
// included. Where first equals last the row has a single number and the channel plays no part.
struct SourceRange {
    int kind;
    int variant;
    int first;
    int last;
};

// In table order: a console number belongs to the first row of its kind whose range holds it.
constexpr SourceRange kSources[] = {
    {0, 0, 512, 512},   {5, 0, 0, 55},      {6, 0, 256, 271}, {6, 1, 512, 519},
    {6, 2, 1024, 1027}, {7, 0, 0, 55},      {7, 2, 256, 271}, {7, 3, 512, 519},
    {7, 4, 1024, 1027}, {7, 1, 1280, 1335}, {8, 0, 0, 7},     {9, 0, 0, 3},
    {3, 0, 0, 55},      {4, 0, 256, 271},   {4, 1, 512, 519}, {4, 2, 1024, 1027},
};

// Indexed by the edit code, so the order must follow that enumeration; sendLibEditCommand() checks
// the code before it looks here.
const char* const kEditNames[] = {"LibCpy__", "LibPst__", "LibClr__", "LibCut__",
                                  "LibIns__", "LibMov__", "LibEdtUd"};

// F0 7D (kind | device) 5A 27 00 and the name; returns the position after the name.
quint8* namedHeader(quint8* buffer, ToralIMemAPI* api, quint8 kind, const char* name) {
    quint8* p = build_stdhdr(buffer, static_cast<quint8>(kind | api->deviceNumber()));
    *p++ = kModel;
    *p++ = kFnNamed;
    // Copies exactly kNameSize bytes without a terminator, so a shorter name would be read past
    // its end. The same holds for putName().
    std::memcpy(p, name, kNameSize);
    return p + kNameSize;
}

quint8* putName(quint8* p, const char* name) {
    std::memcpy(p, name, kNameSize);
    return p + kNameSize;
}

// The library's current value of one attribute of an entry, read under the memory lock.
bool readAttribute(ToralIMemAPI* api, int kind, int entry, int element, int param, int channel,
                   int32_t* value) {
    // The lock covers the reading alone and is released before anything is sent, so waiting for a
    // reply does not hold up the memory. Without a memory or a library of this kind the result is
    // false and the caller sends nothing.
    api->MAPI_lock(true);
    bool done = false;
    CMixerMemory* memory = api->memory();
    CLibraryBase* library = memory ? memory->GetLibrary(static_cast<uint32_t>(kind)) : nullptr;
    if (library)
        done = library->ExtractIndParam(static_cast<uint16_t>(entry), static_cast<uint32_t>(element),
                                        static_cast<uint32_t>(param), static_cast<uint32_t>(channel),
                                        value) == 0;
    api->MAPI_lock(false);
    return done;
}

// The value is taken from the library at the moment of sending, not from the caller: entry only
// says which kind and entry to read.
int32_t sendAttribute(ToralIMemAPI* api, const TLibEntry* entry, int element, int param, int channel) {
    TLibAttribute record;
    record.kind = entry->kind;
    record.entry = entry->entry;
    record.element = static_cast<uint32_t>(element);
    record.param = static_cast<uint32_t>(param);
    record.channel = static_cast<uint32_t>(channel);
    if (!readAttribute(api, entry->kind, static_cast<int>(entry->entry), element, param, channel,
                       &record.value))
        return kFail;
    return sendLibAttributeCommand(api, &record);
}

// One attribute message per parameter in order, channel 0; stops at the first failure.
int32_t sendParams(ToralIMemAPI* api, const TLibEntry* entry, int element, int firstParam, int lastParam) {
    if (!api || !entry)
        return kFail;
    // Walks the parameter numbers with both ends included, so the constants a caller passes must
    // enclose just the parameters it means. Messages sent before a failure are not taken back.
    for (int param = firstParam; param <= lastParam; ++param) {
        const int32_t result = sendAttribute(api, entry, element, param, 0);
        if (result != 0)
            return result;
    }
    return 0;
}

} // namespace

// Kind 6, variant 1, channel 3 gives 512 + 3 = 515; kind 0, variant 0 gives 512 whatever the
// channel. A kind and variant without a row give the channel itself. The channel is not held to
// the row's last number, so callers check the result.
int sourceNumber(int kind, int variant, int channel) {
    for (const auto& row : kSources)
        if (row.kind == kind && row.variant == variant)
            return row.first == row.last ? row.first : row.first + channel;
    return channel;
}

// Kind 7 with source 1285 falls in 1280 to 1335 and gives variant 1, channel 5. A number outside
// the kind's rows comes back whole as the variant with channel 0: kind 5, source 60 gives 60 and
// 0.
void sourceToVariantChannel(int kind, int source, int* variant, int* channel) {
    for (const auto& row : kSources)
        if (row.kind == kind && source >= row.first && source <= row.last) {
            *variant = row.variant;
            *channel = source - row.first;
            return;
        }
    *variant = source;
    *channel = 0;
}

int32_t sendLibStoreRecallCommand(ToralIMemAPI* api, const TLibStoreRecall* record, const char* name,
                                  const std::function<void(std::int64_t leftMs)>& left) {
    if (!api || !record || !name || record->kind > kHighestLibKind)
        return kFail;
    const char* transfer = NS_SyncTables::transferName(record->kind);
    if (!transfer || record->entry > kMaxNumber || record->channel > kMaxNumber)
        return kFail;
    const int source = sourceNumber(record->kind, record->variant, static_cast<int>(record->channel));
    // Checked again after the mapping, which may add a row's first number: kind 7, variant 1,
    // channel 16000 passes the test above but becomes 17280.
    if (source > kMaxNumber)
        return kFail;
    // 14 bytes up to the end of the first name, 8 for the transfer name, two numbers of 2 bytes
    // and F7 make 27. A field added here must enlarge the array.
    quint8 message[27];
    quint8* p = namedHeader(message, api, kKindChange, name);
    p = putName(p, transfer);
    p = write16(static_cast<int>(record->entry), p);
    p = write16(source, p);
    *p = kEndOfSysEx;
    // Only a store waits for the console's reply, and only then is left passed on. Any other name
    // is written and the call returns with the result of the write.
    if (std::strncmp(name, "LibStr__", kNameSize) == 0) {
        TLibStoreRecallResponseHandler handler(api, transfer, static_cast<int>(record->entry), "RLibStr_");
        return handler.wait(message, sizeof message, kReplyTimeoutMs, left);
    }
    return api->MAPI_writeMIDI(message, sizeof message);
}

int32_t sendLibEditCommand(ToralIMemAPI* api, int code, int a, int b, int c, const char* transferName) {
    if (!api || !transferName || code < 0 || code > eEditUndo)
        return kFail;
    // The three numbers are checked alike, whatever the edit code, because each of them fills a
    // field of the message.
    for (int number : {a, b, c})
        if (number < 0 || number > kMaxNumber)
            return kFail;
    quint8 message[29];
    quint8* p = namedHeader(message, api, kKindChange, kEditNames[code]);
    p = putName(p, transferName);
    p = write16(a, p);
    p = write16(b, p);
    p = write16(c, p);
    *p = kEndOfSysEx;
    // A clear is the one edit that waits for a reply, which is matched with the transfer name and
    // the first number.
    if (code == eClear) {
        TLibEditResponseHandler handler(api, transferName, a, "RLibClr_");
        return handler.wait(message, sizeof message, kReplyTimeoutMs);
    }
    return api->MAPI_writeMIDI(message, sizeof message);
}

int32_t sendLibUndoCommand(ToralIMemAPI* api, int kind, int undoType) {
    // Type 1 undoes a store and type 2 a recall; anything else is refused, so the choice of name
    // below has just two cases.
    if (!api || kind < 0 || kind > kHighestLibKind || (undoType != 1 && undoType != 2))
        return kFail;
    const char* transfer = NS_SyncTables::transferName(kind);
    if (!transfer)
        return kFail;
    quint8 message[27];
    quint8* p = namedHeader(message, api, kKindChange, undoType == 1 ? "LibStrUd" : "LibRclUd");
    p = putName(p, transfer);
    // An undo names no entry or source, but the message has the same 27 bytes as a store or
    // recall, so both number fields are filled with zero.
    p = write16(0, p);
    p = write16(0, p);
    *p = kEndOfSysEx;
    return api->MAPI_writeMIDI(message, sizeof message);
}

int32_t sendLibAttributeCommand(ToralIMemAPI* api, const TLibAttribute* record) {
    if (!api || !record || record->kind > kHighestLibKind)
        return kFail;
    const char* transfer = NS_SyncTables::transferName(record->kind);
    if (!transfer || record->entry > kMaxNumber || record->element > kMaxNumber ||
        record->param > kMaxNumber || record->channel > kMaxNumber)
        return kFail;
    // 14 bytes up to the end of the first name, 8 for the transfer name, four numbers of 2 bytes,
    // 5 for the 32-bit value and F7 make 36.
    quint8 message[36];
    quint8* p = namedHeader(message, api, kKindChange, "LibAtrbt");
    p = putName(p, transfer);
    p = write16(static_cast<int>(record->entry), p);
    p = write16(static_cast<int>(record->element), p);
    p = write16(static_cast<int>(record->param), p);
    p = write16(static_cast<int>(record->channel), p);
    p = write32(record->value, p, true);
    *p = kEndOfSysEx;
    // Parameter 0 of this element waits for the console's reply, matched by entry and address;
    // other attributes return after the write.
    if (record->element == elem::kBackupLibraryAttribute && record->param == 0) {
        TLibAttrResponseHandler handler(api, transfer, static_cast<int>(record->entry), "RLibAtrb",
                                        static_cast<int>(record->element), static_cast<int>(record->param),
                                        static_cast<int>(record->channel));
        return handler.wait(message, sizeof message, kReplyTimeoutMs);
    }
    return api->MAPI_writeMIDI(message, sizeof message);
}

int32_t sendTitleCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kBackupLibraryTitle;
    return sendParams(api, entry, elem::kBackupLibraryTitle, kTitle1, kTitle4);
}

int32_t sendProtectCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kBackupLibraryAttribute;
    // First and last are the same parameter, so exactly one message goes out.
    return sendParams(api, entry, elem::kBackupLibraryAttribute, kAttribute, kAttribute);
}

int32_t sendLibCommentCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kSceneComment;
    return sendParams(api, entry, elem::kSceneComment, kComment1, kComment8);
}

int32_t sendLibInPatchLinkCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kSceneInPatchLink;
    return sendParams(api, entry, elem::kSceneInPatchLink, kLinkOn, kLinkNo);
}

int32_t sendLibOutPatchLinkCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kSceneOutPatchLink;
    return sendParams(api, entry, elem::kSceneOutPatchLink, kLinkOn, kLinkNo);
}

int32_t sendLibHaLinkCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kSceneHALink;
    return sendParams(api, entry, elem::kSceneHALink, kLinkOn, kLinkNo);
}

int32_t sendLibMIDILinkCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    if (!api || !entry)
        return kFail;
    // Here extra is the last channel, included: with 2, channels 0, 1 and 2 are sent. The transmit
    // switch follows them, and its result is the one returned.
    for (int channel = 0; channel <= entry->extra; ++channel)
        if (sendAttribute(api, entry, elem::kSceneMIDIMessage, param::kSceneMIDIMessage::kMIDIMessage,
                          channel) != 0)
            break;
    return sendAttribute(api, entry, elem::kSceneMIDITx, param::kSceneMIDITx::kMIDITxOn, 0);
}

int32_t sendLibTimeStampCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    if (!api || !entry)
        return kFail;
    constexpr int kDateTimeChannels = 6;
    // The date and time are spread over six channels of one parameter, so sendParams(), which
    // keeps to channel 0, cannot send them.
    for (int channel = 0; channel < kDateTimeChannels; ++channel) {
        const int32_t result =
            sendAttribute(api, entry, elem::kSceneDateTime, param::kSceneDateTime::kDateTime, channel);
        if (result != 0)
            return result;
    }
    return 0;
}

int32_t sendLibGPICommand(ToralIMemAPI* api, const TLibEntry* entry) {
    if (!api || !entry)
        return kFail;
    // For this command extra is the one channel to send, not the end of a range as in
    // sendLibMIDILinkCommand().
    return sendAttribute(api, entry, elem::kSceneGPIOut, param::kSceneGPIOut::kGPIOut, entry->extra);
}

int32_t sendLibRmtTransportCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kSceneRemoteTransport;
    return sendParams(api, entry, elem::kSceneRemoteTransport, kRemoteAssign, kRemoteTransport);
}

int32_t sendLibSelRecallCommand(ToralIMemAPI* api, const TLibEntry* entry) {
    using namespace param::kSceneFocusRecallMaster;
    return sendParams(api, entry, elem::kSceneFocusRecallMaster, kFocusRecallOn, kFocusRecallMode);
}

int32_t sendPairCommand(ToralIMemAPI* api, int first, int second, const char* operation) {
    // The operation must be exactly eight characters, as putName() copies that many bytes without
    // looking for an end.
    if (!api || !operation || std::strlen(operation) != kNameSize || first < 0 || second < 0 ||
        first > kMaxNumber || second > kMaxNumber)
        return kFail;
    quint8 message[27];
    quint8* p = namedHeader(message, api, kKindChange, "ChlPirCp");
    p = putName(p, operation);
    p = write16(first, p);
    p = write16(second, p);
    *p = kEndOfSysEx;
    return api->MAPI_writeMIDI(message, sizeof message);
}

int32_t sendSoftwareVersionRequest(ToralIMemAPI* api) {
    if (!api)
        return kFail;
    // One request per unit, 0 and then 1; if the first cannot be written the second is not tried.
    // The answers are not awaited here: ConsoleReader takes them as they come in.
    for (quint8 unit = 0; unit < 2; ++unit) {
        quint8 message[8];
        quint8* p = build_stdhdr(message, static_cast<quint8>(kKindRequest | api->deviceNumber()));
        *p++ = kModel;
        *p++ = kFnSoftwareVersion;
        *p++ = unit;
        *p = kEndOfSysEx;
        const int32_t result = api->MAPI_writeMIDI(message, sizeof message);
        if (result != 0)
            return result;
    }
    return 0;
}

// Returns once the request is written. Starting the time limit for the answer is left to the
// caller.
int32_t sendMemVersionRequest(ToralIMemAPI* api) {
    if (!api)
        return kFail;
    quint8 message[7];
    quint8* p = build_stdhdr(message, static_cast<quint8>(kKindRequest | api->deviceNumber()));
    *p++ = kModel;
    *p++ = kFnMemoryVersion;
    *p = kEndOfSysEx;
    return api->MAPI_writeMIDI(message, sizeof message);
}

int32_t sendLibExistRequest(ToralIMemAPI* api, int kind, int start, std::uint8_t* used, std::uint16_t* first,
                            std::uint16_t* last) {
    if (!api || kind < 0 || kind > kHighestLibKind || start < 0 || start > kMaxNumber)
        return kFail;
    const char* transfer = NS_SyncTables::transferName(kind);
    if (!transfer)
        return kFail;
    quint8 message[25];
    quint8* p = namedHeader(message, api, kKindRequest, "LibExist");
    p = putName(p, transfer);
    p = write16(start, p);
    *p = kEndOfSysEx;
    // The handler gets the caller's three pointers as they are, so they must stay valid until the
    // wait below returns.
    TLibExistsResponseHandler handler(api, transfer, used, first, last);
    return handler.wait(message, sizeof message, kReplyTimeoutMs);
}

} // namespace NS_LibCommands
