/*
 * Registers callbacks in a pooled list and calls those whose mask matches the given flags. A
 * callback may change the list while it is being walked, so removal then only blanks the record,
 * and the outermost CallCallbacks unlinks blanked nodes through Purge when it ends. The walk depth
 * and the count of blanked nodes tie these methods together.
 */
#include "CStackedCallback.h"

CStackedCallback::CStackedCallback(KUtility::list<MemAPICallbackRec>* pool) : mList(pool) {}

CStackedCallback::~CStackedCallback() {
    RemoveAllCallbacks();
}

bool CStackedCallback::SetCallback(uint32_t mask, MemAPICallbackProc proc) {
    if (mask == 0 || proc == nullptr)
        return false;
    return mList.push_back(MemAPICallbackRec{mask, proc}) != nullptr;
}

bool CStackedCallback::RemoveCallback(uint32_t, MemAPICallbackProc proc) {
    for (auto* n = mList.first(); n != mList.end(); n = n->next) {
        if (n->data.proc != proc)
            continue;
        if (mWalkDepth > 0) {
            // A walk may be standing on this node: retire it now, unlink it when the walk ends.
            n->data.proc = nullptr;
            n->data.mask = 0;
            ++mRemovedDuringWalk;
        } else {
            mList.erase(n);
        }
        return true;
    }
    return false;
}

void CStackedCallback::RemoveAllCallbacks() {
    if (mWalkDepth > 0) {
        for (auto* n = mList.first(); n != mList.end(); n = n->next) {
            if (n->data.proc) {
                n->data.proc = nullptr;
                n->data.mask = 0;
                ++mRemovedDuringWalk;
            }
        }
        return;
    }
    mList.clear();
}

void CStackedCallback::CallCallbacks(uint32_t flags, CallbackParams* params) {
    if (flags == 0 || params == nullptr)
        return;
    // Callbacks see the full set of flags, not just the bits that matched their mask.
    params->flags = flags;
    // Nodes appended during the walk lie behind the first `count` ones; retired nodes stay
    // linked until the outermost walk ends, so the walk never loses its place.
    const std::size_t count = mList.size();
    ++mWalkDepth;
    auto* n = mList.first();
    for (std::size_t i = 0; i < count && n != mList.end(); ++i, n = n->next) {
        // Works on a copy, because the callback may remove itself and so blank the node during the
        // call.
        const MemAPICallbackRec rec = n->data;
        if (rec.proc && (rec.mask & flags) != 0)
            rec.proc(params);
    }
    // A callback may start another walk on this stack, raising the depth to 2. Purging when that
    // inner walk ends would unlink nodes the outer one may stand on.
    if (--mWalkDepth == 0 && mRemovedDuringWalk > 0)
        Purge();
}

void CStackedCallback::Purge() {
    for (auto* n = mList.first(); n != mList.end();) {
        // Read before the erase, after which the node no longer belongs to this list.
        auto* next = n->next;
        if (n->data.proc == nullptr)
            mList.erase(n);
        n = next;
    }
    mRemovedDuringWalk = 0;
}

std::size_t CStackedCallback::GetNumCallbacks() const {
    // Blanked nodes are still linked: 5 nodes with 2 blanked count as 3.
    return mList.size() - mRemovedDuringWalk;
}

CStackedCallbackArray::CStackedCallbackArray(std::size_t count, KUtility::list<MemAPICallbackRec>* pool) {
    mStacks.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        mStacks.push_back(std::make_unique<CStackedCallback>(pool));
}

std::unique_ptr<CStackedCallbackArray> CreateCallbackInstanceArray(std::size_t count,
                                                                   KUtility::list<MemAPICallbackRec>* pool) {
    return std::make_unique<CStackedCallbackArray>(count, pool);
}
