#pragma once
// One stack of registered callback functions, with its nodes taken from a shared pool.

#include "KUtility.h"
#include "MemCallback.h"

#include <cstddef>
#include <memory>
#include <vector>

using CallbackNodePool = KUtility::CListNodeRepository<MemAPICallbackRec>;

class CStackedCallback {
public:
    explicit CStackedCallback(KUtility::list<MemAPICallbackRec>* pool);
    CStackedCallback(const CStackedCallback&) = delete;
    CStackedCallback& operator=(const CStackedCallback&) = delete;
    virtual ~CStackedCallback();

    // False for a zero mask or when the pool has no node left.
    bool SetCallback(uint32_t mask, MemAPICallbackProc proc);
    // Removes the oldest registration of `proc` (the mask is not compared).
    bool RemoveCallback(uint32_t mask, MemAPICallbackProc proc);
    void RemoveAllCallbacks();
    // Calls, in registration order, every function whose mask shares a bit with `flags`.
    // Functions may register or remove callbacks on this stack meanwhile: registrations made
    // during a walk are first called by the next walk, removed ones are not called any more.
    void CallCallbacks(uint32_t flags, CallbackParams* params);

    std::size_t GetNumCallbacks() const;

private:
    using List = KUtility::list<MemAPICallbackRec>;
    void Purge();

    List mList;
    int mWalkDepth = 0;
    std::size_t mRemovedDuringWalk = 0;
};

// An array of `count` stacks over one pool; deleting it hands every node back.
class CStackedCallbackArray {
public:
    CStackedCallbackArray(std::size_t count, KUtility::list<MemAPICallbackRec>* pool);
    ~CStackedCallbackArray() = default;
    CStackedCallbackArray(const CStackedCallbackArray&) = delete;
    CStackedCallbackArray& operator=(const CStackedCallbackArray&) = delete;

    std::size_t size() const { return mStacks.size(); }
    CStackedCallback* operator[](std::size_t i) { return mStacks[i].get(); }

private:
    std::vector<std::unique_ptr<CStackedCallback>> mStacks;
};

std::unique_ptr<CStackedCallbackArray> CreateCallbackInstanceArray(std::size_t count,
                                                                   KUtility::list<MemAPICallbackRec>* pool);
