#pragma once

#include <cstdint>
#include <functional>

class ToralIMemAPI;

// The library commands, version requests and entry usage request that the editor sends to the
// console. Each answers 0 or a failure code: kE_FAIL for bad arguments or a library kind
// without a transfer name, the send's code when the console cannot be reached, and for a command
// that waits for its answer the wait's code (1460 when none came, else the console's code).
namespace NS_LibCommands {

// Answers awaited for this long.
constexpr int kReplyTimeoutMs = 10000;

struct TLibStoreRecall {
    std::uint16_t kind = 0;
    std::uint32_t entry = 0;
    std::int16_t variant = 0;
    std::uint32_t channel = 0;
};

struct TLibAttribute {
    std::uint16_t kind = 0;
    std::uint32_t entry = 0;
    std::int32_t value = 0;
    std::uint32_t element = 0;
    std::uint32_t param = 0;
    std::uint32_t channel = 0;
};

struct TLibEntry {
    std::uint16_t kind = 0;
    std::uint32_t entry = 0;
    int extra = 0;
};

// Edit codes of sendLibEditCommand: copy, paste, clear, cut, insert, move, edit undo.
enum EFx_LibEdit { eCopy = 0, ePaste, eClear, eCut, eInsert, eMove, eEditUndo };

// Source numbers of store and recall: (variant, channel) of a library to the console's number.
int sourceNumber(int kind, int variant, int channel);
// The console's number back to (variant, channel).
void sourceToVariantChannel(int kind, int source, int* variant, int* channel);

// A store waits for the console's reply; left, when given, learns when its command left on the wire
// (on the protocol clock), before the reply, on the sending thread.
int32_t sendLibStoreRecallCommand(ToralIMemAPI* api, const TLibStoreRecall* record, const char* name,
                                  const std::function<void(std::int64_t leftMs)>& left = {});
int32_t sendLibEditCommand(ToralIMemAPI* api, int code, int a, int b, int c, const char* transferName);
int32_t sendLibUndoCommand(ToralIMemAPI* api, int kind, int undoType);
int32_t sendLibAttributeCommand(ToralIMemAPI* api, const TLibAttribute* record);
int32_t sendTitleCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendProtectCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibCommentCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibInPatchLinkCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibOutPatchLinkCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibHaLinkCommand(ToralIMemAPI* api, const TLibEntry* entry);
// extra: the last channel of the MIDI message element.
int32_t sendLibMIDILinkCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibTimeStampCommand(ToralIMemAPI* api, const TLibEntry* entry);
// extra: the channel.
int32_t sendLibGPICommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibRmtTransportCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendLibSelRecallCommand(ToralIMemAPI* api, const TLibEntry* entry);
int32_t sendPairCommand(ToralIMemAPI* api, int first, int second, const char* operation);
int32_t sendSoftwareVersionRequest(ToralIMemAPI* api);
int32_t sendMemVersionRequest(ToralIMemAPI* api);
// Asks which entries of a library from start on are used; waits for "LibExist".
int32_t sendLibExistRequest(ToralIMemAPI* api, int kind, int start, std::uint8_t* used, std::uint16_t* first,
                            std::uint16_t* last);

} // namespace NS_LibCommands
