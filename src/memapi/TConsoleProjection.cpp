/*
 * Replays the sends of one step on a second mixer memory and reports where it ends up differing
 * from the editor's. begin() copies the editor's words across and starts following, sent() stores
 * each word there, and the write journal gathers the addresses those stores touch. end() stops
 * following and compares just the gathered addresses. sent() and unfollowed() ignore threads other
 * than the one that called begin().
 */
#include "TConsoleProjection.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "TLinkMap.h"
#include "ToralIMemAPI.h"

#include <algorithm>
#include <cstring>

TConsoleProjection::TConsoleProjection() = default;
TConsoleProjection::~TConsoleProjection() = default;

namespace {

// The elements whose words the console keeps and the editor sends, but not the effect words: the
// effect engine stores those beside its own words, which this memory does not run.
bool followed(const CElement& editor, int element) {
    return element != elem::kEffect && element != elem::kBackupEffect && editor.HasStorage() &&
           (editor.GetPlaneMask() & ToralIMemAPI::kSendPlane) != 0;
}

} // namespace

bool TConsoleProjection::begin(const CMixerMemory& editor) {
    if (!mConsole) {
        // (Built once and kept: a memory is megabytes.)
        mConsole = std::make_unique<FactoryMemory>();
        // The memory reports its stores to this object, which is how words written by the rules,
        // and not only the sent ones, reach mStored.
        mConsole->memory().SetWriteJournal(this);
    }
    CMixerMemory& console = mConsole->memory();
    if (console.GetNumElements() != editor.GetNumElements())
        return false;
    for (std::uint32_t e = 0; e < editor.GetNumElements(); ++e) {
        const CElement* from = editor.GetElement(e);
        CElement* to = console.GetElement(e);
        if (!from || !to || !from->HasStorage() || !to->HasStorage())
            continue;
        // The two are built from the same tables: each parameter's bytes are laid out alike.
        for (std::uint32_t p = 0; p < from->GetNumParams() && p < to->GetNumParams(); ++p) {
            const std::uint32_t size = from->GetIndDataSize(p);
            std::uint8_t* target = to->GetCurrentParamPtr(p);
            const std::uint8_t* source = from->GetCurrentParamPtr(p);
            // The bytes are copied straight into place, so no rule runs and nothing is journaled:
            // the copy starts out equal to the editor's words.
            if (source && target && size > 0 && size == to->GetIndDataSize(p))
                std::memcpy(target, source, size);
        }
    }
    mThread = std::this_thread::get_id();
    mBlind = false;
    mStored.clear();
    // Set last, so that a thread which sees the flag also sees the thread id, the cleared set and
    // mBlind already in place.
    mFollowing.store(true);
    return true;
}

void TConsoleProjection::sent(int element, int param, int channel, std::int32_t value) {
    if (!mFollowing.load() || std::this_thread::get_id() != mThread || !mConsole || element < 0 ||
        param < 0 || channel < 0)
        return;
    // (Stored there or refused by its rules: the editor's word of it may not be the console's.)
    mStored.insert(TAddress::key(element, param, channel));
    // An address outside the memory stays in the set but is not stored; end() checks the bounds
    // again before reading it.
    CElement* e = mConsole->memory().GetElement(static_cast<std::uint32_t>(element));
    if (e && static_cast<std::uint32_t>(param) < e->GetNumParams() &&
        static_cast<std::uint32_t>(channel) < e->GetNumChannels())
        e->SetIndParamAndDirty(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(param), value,
                               0, 0);
}

// The old value is not needed, since end() compares final values; a word stored several times is
// held once in the set.
void TConsoleProjection::afterParamStore(std::uint32_t element, std::uint32_t channel, std::uint32_t param,
                                         std::int32_t) {
    if (mFollowing.load())
        mStored.insert(
            TAddress::key(static_cast<int>(element), static_cast<int>(param), static_cast<int>(channel)));
}

void TConsoleProjection::unfollowed() {
    // Stays set until the next begin(), so one such message empties the result of the whole step.
    if (mFollowing.load() && std::this_thread::get_id() == mThread)
        mBlind = true;
}

QVector<QPair<TAddress::Key, std::int32_t>> TConsoleProjection::end(const CMixerMemory& editor,
                                                                    const QVector<TAddress::Key>& putBack) {
    QVector<QPair<TAddress::Key, std::int32_t>> apart;
    // The exchange stops following before anything is compared, and makes a second end() without a
    // new begin() return an empty list.
    if (!mFollowing.exchange(false) || !mConsole || mBlind)
        return apart;
    for (TAddress::Key key : putBack)
        if (TLinkMap::isShadow(key))
            mStored.insert(key);
    QVector<TAddress::Key> stored(mStored.cbegin(), mStored.cend());
    // A QSet has no defined order; sorting the keys gives the result in order of element, then
    // parameter, then channel.
    std::sort(stored.begin(), stored.end());
    for (TAddress::Key key : qAsConst(stored)) {
        const TAddress at = TAddress::of(key);
        const CElement* mine = editor.GetElement(static_cast<std::uint32_t>(at.element));
        const CElement* theirs = mConsole->memory().GetElement(static_cast<std::uint32_t>(at.element));
        const auto c = static_cast<std::uint32_t>(at.channel);
        const auto p = static_cast<std::uint32_t>(at.param);
        // Storage and bounds are tested before either value is read. If the editor holds 0 and the
        // console's memory 5, the key is returned with 5.
        if (mine && theirs && followed(*mine, at.element) && p < mine->GetNumParams() &&
            c < mine->GetNumChannels() && mine->GetIndParamCore(c, p) != theirs->GetIndParamCore(c, p))
            apart.append({key, theirs->GetIndParamCore(c, p)});
    }
    return apart;
}
