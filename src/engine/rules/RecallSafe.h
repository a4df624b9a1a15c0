#pragma once
// Recall safe, SEL-key safe and focus recall: which scene parameters a recall keeps. The decision
// is written into the deliver-mask plane of the scene elements (1 keeps the current value); the
// scene library's deliver filter reads it while it delivers.

#include "RecallTables.h"

#include <cstdint>
#include <memory>

class CElement;

// One run of parameters (first or last -1: the element's first or last parameter) and a group of runs,
// as the generated suit table holds them.
using PrmRange = TRecallPrmRange;
using PrmGroup = TRecallPrmGroup;

// Per-channel values, held inside the owner for up to 56 channels (every element a scene recall
// reads) and on the heap only beyond.
template <typename T> class TChannelArray {
public:
    explicit TChannelArray(uint32_t n) : mCount(n) {
        if (n > kInline) {
            mHeap.reset(new T[n]());
            mData = mHeap.get();
        }
    }
    TChannelArray(const TChannelArray&) = delete;
    TChannelArray& operator=(const TChannelArray&) = delete;
    T& operator[](uint32_t i) { return mData[i]; }
    const T& operator[](uint32_t i) const { return mData[i]; }
    uint32_t size() const { return mCount; }
    bool OnHeap() const { return mHeap != nullptr; }

    static constexpr uint32_t kInline = 56;

private:
    T mInline[kInline] = {};
    std::unique_ptr<T[]> mHeap;
    T* mData = mInline;
    uint32_t mCount;
};

class TPrmSelector {
public:
    TPrmSelector(const PrmGroup* groups, uint32_t count) : mGroups(groups), mNumGroups(count) {}
    virtual ~TPrmSelector() = default;
    virtual bool IsSelected(uint32_t channel, uint32_t group) const = 0;
    virtual uint32_t GetNumGroups() const { return mNumGroups; }
    virtual const PrmGroup* GetGroup(uint32_t index) const {
        return index < mNumGroups ? &mGroups[index] : nullptr;
    }

protected:
    const PrmGroup* mGroups;
    uint32_t mNumGroups;
};

class TThroughPrmSelector : public TPrmSelector {
public:
    using TPrmSelector::TPrmSelector;
    bool IsSelected(uint32_t, uint32_t) const override { return true; }
};

// A mode word per channel: bit j selects group j; a bit shared with the all-mask selects every group.
template <typename Word> class TBitPrmSelector : public TPrmSelector {
public:
    TBitPrmSelector(const PrmGroup* groups, uint32_t count, CElement* element, uint32_t param, Word allMask);
    bool IsSelected(uint32_t channel, uint32_t group) const override;

protected:
    TChannelArray<Word> mWords;
    Word mAllMask;
};

// A held SEL key selects every group of its channel.
class TSafePrmSelectorStrip : public TBitPrmSelector<uint32_t> {
public:
    TSafePrmSelectorStrip(const PrmGroup* groups, uint32_t count, CElement* element, uint32_t param,
                          CElement* selKey, uint32_t selParam);
    bool IsSelected(uint32_t channel, uint32_t group) const override;

private:
    TChannelArray<uint8_t> mSel;
};

// One flag per group, whatever the channel: the sends to a bus.
class TSendPrmSelector : public TPrmSelector {
public:
    TSendPrmSelector(const PrmGroup* groups, uint32_t count, CElement* element);
    bool IsSelected(uint32_t, uint32_t group) const override {
        return group < 32 && ((mFlags >> group) & 1u);
    }

private:
    uint32_t mFlags = 0;
};

class TChSelector {
public:
    virtual ~TChSelector() = default;
    virtual bool IsSelected(uint32_t channel) const = 0;
    virtual uint32_t GetNumChannels() const = 0;
};

// Channel i is decided by bit i + offset of one bit parameter.
class TLinearChSelector : public TChSelector {
public:
    TLinearChSelector(CElement* element, uint32_t param, uint32_t offset);
    bool IsSelected(uint32_t i) const override;
    uint32_t GetNumChannels() const override { return mNumChannels > mOffset ? mNumChannels - mOffset : 0; }

protected:
    TChannelArray<uint8_t> mBits;
    uint32_t mOffset;
    uint32_t mNumChannels;
};

class TSafeChSelectorStrip : public TLinearChSelector {
public:
    TSafeChSelectorStrip(CElement* element, uint32_t param, CElement* selKey, uint32_t selParam,
                         uint32_t offset);
    bool IsSelected(uint32_t i) const override;

private:
    TChannelArray<uint8_t> mSel;
};

struct TDeliverMaskJob {
    const TChSelector* channels; // may be null
    const TPrmSelector* params;
    CElement** elements;
};

struct TRecallSafeSuit;
using RecallSafeSuitProc = void (*)(CElement** elements, const TRecallSafeSuit& row, bool focus);

struct TRecallSafeSuit {
    const PrmGroup* groups;
    uint32_t numGroups;
    uint16_t safeElement;   // 0: none
    uint16_t focusElement;  // 0: none
    uint16_t selKeyElement; // 0: none
    uint16_t selKeyParam;
    uint32_t offset;
    RecallSafeSuitProc proc; // null in one row
};

constexpr uint32_t kRecallSafeSuitRows = kRecallSuitRows;
// The suit table, built once.
const TRecallSafeSuit* RecallSafeSuitTable();

void DoDeliverMaskJob(const TDeliverMaskJob& job, bool deliver);
void SetDeliverMaskAll(CElement** elements);
// Every parameter the suit table lists gets the deliver bit `keep`.
void FillSuitDeliverMask(CElement** elements, bool keep);

void SetDeliverMaskInOutWithSelKeySafe(CElement** elements, const TRecallSafeSuit& row, bool focus);
void SetDeliverMaskSendWithSafe(CElement** elements, const TRecallSafeSuit& row, bool focus);
void SetDeliverMaskGlobalWithSafe(CElement** elements, const TRecallSafeSuit& row, bool focus);
void SetDeliverMaskGlobalWithSelKeySafe(CElement** elements, const TRecallSafeSuit& row, bool focus);
void SetDeliverMaskWholeWithSafe(CElement** elements, const TRecallSafeSuit& row, bool focus);

// The filters of the channel libraries, installed for the length of one recall.
bool InOutChDeliverFilter(CElement** elements, uint32_t element, uint32_t param, uint32_t channel, uint32_t);
bool InChToMixMatrixDeliverFilter(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                                  uint32_t);
bool InChDeliverFilterForOthers(CElement** elements, uint32_t element, uint32_t param, uint32_t channel,
                                uint32_t);
bool SceneDeliverFilter(CElement** elements, uint32_t element, uint32_t param, uint32_t channel, uint32_t);
