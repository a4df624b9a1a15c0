#pragma once
// Channel link groups: up to 30 groups of input channels whose linked attributes move together, the
// fixed pair groups 27 to 30 of the return channels, and the console's channel copy, paste, move and
// clear (held by TChannelOperations). The group state lives in ordinary elements of the memory.

#include "GroupingTypes.h"
#include "ProcTypes.h"

#include <cstdint>
#include <memory>

class CMixerMemory;
class CElement;
class TChannelOperations;

// An extra step of a related procedure, run once per member that a group change reached.
struct TXtraRelatedProcInfo {
    void (*function)(CElement** elements, uint32_t a, uint32_t b, uint32_t memberChannel, uint32_t mask);
    uint32_t a;
    uint32_t b;
};

class TGrpMngr {
public:
    enum TGroupSelector : uint32_t { kSelInput = 0, kSelMix = 1, kSelMatrix = 2, kSelStereo = 3 };
    enum EClipboardClass : uint32_t {
        kClipboardUser = 0,            // the user's channel clipboard
        kClipboardMoved = 1,           // settings of the moved channel
        kClipboardMovedPartner = 2,    // settings of its pair partner
        kClipboardIdentity = 3,        // identity attributes of the moved channel
        kClipboardIdentityPartner = 4, // identity attributes of its pair partner
        kNumClipboards = 5,
    };
    enum : int32_t {
        kGrpNoRangeTable = -993,
        kGrpBadGroup = -994,
        kGrpBadSelector = -995,
        kGrpBadChannel = -997,
        kGrpNotInGroup = -998,
        kGrpAlreadyInGroup = -999,
        kGrpNoFreeGroup = -1000,
    };
    static constexpr uint32_t kNumGroups = 30;
    static constexpr uint32_t kFirstPairGroup = 27;
    static constexpr uint32_t kFirstReturn = 48;
    static constexpr uint32_t kNumInputs = 56;
    static constexpr uint32_t kMaxHeadAmpGain = 72;
    // A reference map that names the channel itself.
    static constexpr uint32_t kIdentityReferenceMap = 20021965;
    static constexpr uint32_t kOperationCopy = 0, kOperationPaste = 1, kOperationMove = 2,
                              kOperationClear = 3;

    explicit TGrpMngr(CMixerMemory* memory);
    TGrpMngr(const TGrpMngr&) = delete;
    TGrpMngr& operator=(const TGrpMngr&) = delete;
    virtual ~TGrpMngr();

    // Carries a write (not yet stored) to the other members of the channel's group. -1 refuses a
    // head-amp change that a connected member cannot follow; nothing is written then. A shrunk
    // head-amp step moves rec->value by the same amount.
    int32_t parameterChanged(uint32_t mask, ElemParamRec* rec, TGroupSelector selector, uint32_t attributes,
                             const uint32_t* sendFilter, int16_t referenceElement,
                             const TXtraRelatedProcInfo* extra, uint32_t referenceMap);
    // After a write of an input channel's group: pair group for return channels, references, and the
    // settings of the group's first channel copied onto the new member.
    int32_t channelAdded(uint32_t mask, ElemParamRec* rec, TGroupSelector selector);
    void updateReferencePositions(uint32_t mask, TGroupSelector selector, const uint32_t* attributes,
                                  uint32_t group, uint16_t channel);
    // The group the two channels of the return pair starting at `left` share, from the groups they
    // hold: the left one's, else the right one's, else the pair's own.
    static uint32_t returnPairGroup(uint32_t left, int32_t leftGroup, int32_t rightGroup);
    // Joins the two channels of every return pair that do not share a group (an image made while
    // the sides could stand apart): both take returnPairGroup, their values stay as stored and the
    // fader references are taken again, so linked faders keep their offset. Nothing else is
    // written. True when a group was written.
    bool restoreReturnPairs(uint32_t mask);
    // Copies what masks link from each group's lowest member onto the others, the copies marked in
    // the planes of mask (those of the write that asked for it).
    int32_t copyAllChannelAttributes(TGroupSelector selector, const uint32_t masks[2], uint32_t mask);
    int32_t copyChannel(const uint32_t masks[2], uint32_t destination, uint32_t source,
                        TGroupSelector selector, uint32_t mask);
    void copy_element(bool relative, uint32_t mask, uint32_t destination, uint32_t source, uint32_t element,
                      const TMemGroupingParamInfo* list);

    int32_t createGroup(TGroupSelector selector, uint16_t channel, uint32_t& group);
    int32_t addChannel(uint32_t group, TGroupSelector selector, uint16_t channel);
    int32_t removeChannel(TGroupSelector selector, uint16_t channel);
    int32_t group_used(uint32_t group, int16_t element, uint16_t count) const;
    int32_t relativeBehaviour(uint32_t group) const;
    int32_t setRelativeBehaviour(uint32_t group, bool relative);
    void getGroupSelectorMask(uint32_t out[2]) const;
    int32_t setResetGroupedChannelBitFieldValue(uint32_t mask, TGroupSelector selector, uint32_t element,
                                                uint32_t param, uint16_t channel, bool value);
    void triggerCallbackNotification(uint32_t first, uint32_t second, TGroupSelector selector,
                                     uint32_t operation);
    // The group element of a selector (anything outside 1 to 3 counts as inputs) and its channel count.
    static int16_t group_info(uint32_t selector, uint32_t* count);

    // The console's channel copy, paste, move and clear.
    int32_t channelCopy(TGroupSelector selector, uint16_t channel, EClipboardClass cls, bool noCallback);
    int32_t channelPaste(TGroupSelector selector, uint16_t channel, int32_t count, uint32_t mask,
                         EClipboardClass cls, bool noFilter, bool noCallback);
    int32_t channelMove(TGroupSelector selector, uint16_t from, uint16_t to, uint32_t mask, bool noCallback);
    int32_t channelClear(TGroupSelector selector, uint16_t channel, int32_t count, uint32_t mask,
                         bool noCallback);
    void channelResetClipboard(EClipboardClass cls);
    TChannelOperations& operations() { return *mOperations; }

    // Fader position whose dB is the largest not above `dB` (exact match first); 1023 above the top
    // entry, 0 below entry 0.
    static int32_t findIndexFrom_dbTable(const int16_t* table, int32_t dB);
    static int32_t dbOf(const int16_t* table, int32_t position);

    CMixerMemory* memory() const { return mMemory; }
    // What ties the parameter within a link group (null for a parameter no group ties), and the link
    // group of an input channel (0 for none).
    const TMemGroupingParamInfo* groupedParam(uint32_t element, uint32_t param) const {
        return FindGrouped(element, param);
    }
    uint32_t groupOf(uint32_t channel) const { return GroupOf(channel); }
    // Channels + 1 that a running channelAdded keeps out of propagation.
    const uint32_t* excludedChannels() const { return m_excludeFromPresentGroup; }
    // Keeps two channels + 1 (0 for none) out of propagation while an operation writes both itself.
    void setExcludedChannels(uint32_t first, uint32_t second) {
        m_excludeFromPresentGroup[0] = first;
        m_excludeFromPresentGroup[1] = second;
    }

protected:
    CElement* Element(uint32_t index) const;
    uint32_t GroupOf(uint32_t channel) const;
    bool Excluded(uint32_t channel) const;
    bool GroupIsRelative(uint32_t group) const;
    const TMemGroupingParamInfo* FindGrouped(uint32_t element, uint32_t param) const;
    int32_t WriteGroup(uint16_t channel, uint32_t group);

    CMixerMemory* mMemory;
    uint32_t m_excludeFromPresentGroup[2] = {0, 0};
    std::unique_ptr<TChannelOperations> mOperations;
};
