#include "MemAPICrossingJudge.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "FxVocabulary.h"
#include "GroupingTypes.h"
#include "MemAPITask.h"
#include "MemIds.h"
#include "MemResult.h"
#include "ProtocolClock.h"
#include "TCrossingGuard.h"
#include "TGrpMngr.h"
#include "TLinkMap.h"
#include "TRecallController.h"
#include "TSendOrder.h"
#include "TStepWatch.h"
#include "TStoreSpread.h"
#include "ToralIMemAPI.h"

#include <algorithm>
#include <utility>

using namespace NS_MemAPIResult;

void MemAPICrossingJudge::doubtCopiedShadows(TAddress::Key linkSwitch, const TLinkMap& map,
                                             std::int64_t nowMs) {
    int switchElement = 0, switchParam = 0, switchChannel = 0;
    TAddress::split(linkSwitch, &switchElement, &switchParam, &switchChannel);
    const CElement* switches = mApi.elementObject(switchElement);
    if (!switches || switches->GetIndParamCore(static_cast<uint32_t>(switchChannel),
                                               static_cast<uint32_t>(switchParam)) == 0)
        return;
    // The desk made a link whose switch copies its channel's fader over the partner's, and the
    // user's fader on that channel crossed it. Taken before the switch, the fader's rule wrote only
    // its own backup word; taken after, the partner's too. The partner's fader reads the same either
    // way: only the words the desk's switch moved, which come before any answer, tell the order.
    // The user's fader on the partner's channel: the switch's copy over it leaves the backup word
    // the user's fader rule wrote, and the user's later send of the copied value (an Undo) does
    // nothing there: which came last no answer tells.
    for (TAddress::Key fader : mApi.crossings().allInFlight(nowMs, true)) {
        int element = 0, param = 0, channel = 0;
        TAddress::split(fader, &element, &param, &channel);
        if ((channel | 1) != (switchChannel | 1) || !TLinkMap::isFaderShadow(TLinkMap::shadowOf(fader)) ||
            !map.switchesOf(fader).contains(linkSwitch))
            continue;
        if (channel != switchChannel) {
            // (The partner's switch word the desk sends after it is no switch of its own.)
            if ((switchChannel & 1) == 0)
                doubtUnknowable(fader);
            continue;
        }
        const CElement* e = mApi.elementObject(element);
        if (!e || static_cast<uint32_t>(channel ^ 1) >= e->GetNumChannels())
            continue;
        const TAddress::Key partner = TAddress::key(element, param, channel ^ 1);
        ShadowDoubt doubt;
        doubt.userValue = e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
        doubt.asked = mApi.crossings().asking(partner) ? 1 : 0;
        doubt.shadow = TLinkMap::shadowOf(partner);
        doubt.shadowWas = wordNow(doubt.shadow);
        mClosuresInQuestion[partner].shadowDoubts.push_back(doubt);
    }
}

void MemAPICrossingJudge::copiedOverDisputed(TAddress::Key changed, const QVector<TAddress::Key>& moved) {
    const auto disputed = [](const Closure& closure) { return closure.disputedAt.has_value(); };
    if (std::none_of(mClosuresInQuestion.cbegin(), mClosuresInQuestion.cend(), disputed))
        return;
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    // A recall since: the console stored its fader there as the image holds it.
    const quint64 recalls = mApi.crossings().recalls();
    for (auto it = mClosuresInQuestion.begin(); it != mClosuresInQuestion.end();)
        if (it->disputedAt && *it->disputedAt != recalls) {
            doubtUnknowable(it.key());
            it->disputedAt.reset();
            it = nextAfter(it, nowMs);
        } else {
            ++it;
        }
    if (!mApi.crossings().asking(changed))
        takeField(changed, &Closure::disputedAt);
    if (!TLinkMap::isSwitch(changed))
        return;
    // A pair switched on copies over its second channel there even where the copy here moved
    // nothing (the editor's word is the copy's already): the answer then reads the copy.
    const bool on = wordNow(changed) != 0;
    const TLinkMap map(mApi.memory());
    for (auto it = mClosuresInQuestion.begin(); it != mClosuresInQuestion.end();) {
        if (it->disputedAt && (moved.contains(it.key()) || (on && map.copiesOnto(changed, it.key())))) {
            doubtUnknowable(it.key());
            it->disputedAt.reset();
            it = nextAfter(it, nowMs);
        } else {
            ++it;
        }
    }
}

void MemAPICrossingJudge::userCopiedOverDisputed(TAddress::Key written, const QVector<TAddress::Key>& moved) {
    if (!TLinkMap::isSwitch(written))
        return;
    for (TAddress::Key key : moved)
        if (key != written && takeField(key, &Closure::disputedAt))
            doubtUnknowable(key);
}

void MemAPICrossingJudge::userLinkedOverAsked(TAddress::Key written) {
    if (!TLinkMap::isSwitch(written))
        return;
    // The console's copy takes its own word where the editor's took one still asked about: what the
    // link ties to such a word is asked for once the switch has gone.
    const TLinkMap map(mApi.memory());
    QVector<TAddress::Key> keys;
    for (TAddress::Key q : mApi.crossings().openKeys())
        if (!TLinkMap::isSwitch(q) && !TLinkMap::isShadow(q) && map.switchesOf(q).contains(written))
            for (TAddress::Key k : map.partnersOf(q))
                if (k != q && !TLinkMap::isShadow(k) && !TLinkMap::isSwitch(k) && !keys.contains(k))
                    keys.append(k);
    // A switch whose rule rewrites words whatever they hold, sent while one of them (or a mount that
    // resets one) is asked about: the console ran it from words only the answers tell. All it
    // rewrites is asked for.
    const QVector<TAddress::Key> rewritten = map.rewrittenBy(written);
    const QVector<TAddress::Key> open = mApi.crossings().openKeys();
    const bool reconciling = std::any_of(rewritten.cbegin(), rewritten.cend(), [&](TAddress::Key k) {
        if (open.contains(k))
            return true;
        const QVector<TAddress::Key> mounts = TLinkMap::mountsOf(k);
        return std::any_of(mounts.cbegin(), mounts.cend(), [&](TAddress::Key m) { return open.contains(m); });
    });
    if (reconciling)
        for (TAddress::Key k : rewritten)
            if (!keys.contains(k))
                keys.append(k);
    // A channel joining a group while another input's group word is asked about: the console may hold
    // that one in the group, and copied its words onto the joining channel there. What the two hold
    // apart here is asked for on both.
    int element = 0, param = 0, channel = 0;
    TAddress::split(written, &element, &param, &channel);
    const QVector<TAddress::Key> pairedWith =
        element == elem::kGroupID_Input ? map.partnersOf(written) : QVector<TAddress::Key>();
    if (element == elem::kGroupID_Input && wordNow(written) != 0)
        for (int other = 0; other < TLinkMap::groupChannels(); ++other)
            if (other != channel && !pairedWith.contains(TAddress::key(element, param, other)) &&
                mApi.crossings().asking(TAddress::key(element, param, other)))
                for (TAddress::Key k : groupedWordsApart(channel, other, {}))
                    if (!keys.contains(k))
                        keys.append(k);
    mApi.crossings().askOnceSent({written}, keys);
}

QVector<TAddress::Key> MemAPICrossingJudge::groupedWordsApart(int channel, int other,
                                                              const QVector<TAddress::Key>& moved) {
    QVector<TAddress::Key> keys;
    CMixerMemory* memory = mApi.memory();
    const TGrpMngr* groups = memory ? memory->GetGrpMngr() : nullptr;
    if (!groups)
        return keys;
    for (uint32_t e = 1; e < memory->GetNumElements(); ++e) {
        const CElement* words = memory->GetElement(e);
        if (!words || !words->HasStorage() ||
            words->GetNumChannels() <= static_cast<uint32_t>(std::max(channel, other)) ||
            e == static_cast<uint32_t>(elem::kGroupID_Input))
            continue;
        for (uint32_t p = 0; p < words->GetNumParams(); ++p) {
            if (!groups->groupedParam(e, p))
                continue;
            const TAddress::Key mine = TAddress::key(static_cast<int>(e), static_cast<int>(p), channel);
            const TAddress::Key theirs = TAddress::key(static_cast<int>(e), static_cast<int>(p), other);
            if (TLinkMap::isShadow(mine) ||
                (wordNow(mine) == wordNow(theirs) && !moved.contains(mine) && !moved.contains(theirs)))
                continue;
            keys << mine << theirs;
        }
    }
    return keys;
}

void MemAPICrossingJudge::doubtUnknowable(TAddress::Key fader) {
    mClosuresInQuestion[fader].unknowable = true;
}

void MemAPICrossingJudge::reset() {
    mTold = {};
    mWordsOverType.clear();
    mClosuresInQuestion.clear();
}

void MemAPICrossingJudge::closureCrossed(TAddress::Key changed, bool answered, bool taken,
                                         const QVector<TAddress::Key>& movedHere) {
    const bool moved = movedHere.contains(changed);
    TCrossingGuard& crossings = mApi.crossings();
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    if (TLinkMap::isSwitch(changed)) {
        // The answer about a word it ties came before its own: the switch's answer was lost, and
        // what comes as it may be the desk's switch, whose rule ran over the word at the console
        // after that answer was read, and here not at all: it equals the editor's word.
        if (answered) {
            const TLinkMap map(mApi.memory());
            QVector<TAddress::Key> early;
            for (auto it = mClosuresInQuestion.cbegin(); it != mClosuresInQuestion.cend(); ++it)
                if ((it->copy & AnsweredBeforeSwitch) && map.switchesOf(it.key()).contains(changed))
                    early.append(it.key());
            for (TAddress::Key k : early)
                if (takeCopy(k, AnsweredBeforeSwitch) && !moved && stateOf(k) == ClosureState::Quiet)
                    setState(k, ClosureState::Crossed);
        }
        if (taken)
            return;
        // Its question is what asks for it: until the answer, the console's link stands otherwise
        // than the editor's.
        if (moved)
            setState(changed, ClosureState::AskedWhole);
        const TLinkMap map(mApi.memory());
        QVector<TAddress::Key> reached = crossings.allInFlight(nowMs, true) + movedHere;
        for (const TSendOrder::Address& a : mApi.sendOrder().waiting())
            reached.append(TAddress::key(a.element, a.param, a.channel));
        // (One whose words are all asked about already is being asked for whole; its switches
        // tying it are asked about by the crossings that move them.)
        const auto asked = [&](TAddress::Key word, TAddress::Key k) {
            return (word != k && TLinkMap::isSwitch(word)) || crossings.asking(word);
        };
        // (A switch another ties, as a pair's switch ties the mask of the sends, among them.)
        for (TAddress::Key k : reached)
            if (!TLinkMap::isShadow(k) && stateOf(k) == ClosureState::Quiet &&
                map.switchesOf(k).contains(changed)) {
                const QVector<TAddress::Key> closure = closureOf(k);
                if (!std::all_of(closure.cbegin(), closure.cend(),
                                 [&](TAddress::Key word) { return asked(word, k); }))
                    setState(k, ClosureState::Crossed);
            }
        return;
    }
    const int unit = TLinkMap::effectUnitOf(changed);
    if (unit < 0) {
        // A desk's word a link switch ties, come while that switch is asked about: the console ran
        // the switch's rule when the switch came there (the desk's, before the word); here the
        // answer runs it after the word, over it. Taken or not, the word's closure is asked for
        // whole once the answer is in. Its own answer before the switch's: see that answer.
        if (TLinkMap::isShadow(changed))
            return;
        const TLinkMap map(mApi.memory());
        const QVector<TAddress::Key> switches = map.switchesOf(changed);
        // One not taken (answer or not) may be the desk's change, whose rule there moved its
        // partners on a pair or pan link that is on its way or asked about, and off here: each such
        // partner is asked for once its questions are settled, and its answer may read that rule's
        // copy, which writes no backup word.
        if (!taken)
            partnersOffHereInQuestion(changed, map, switches, nowMs);
        if (answered) {
            // (An answer not taken leaves its question open: the next answer reads the console after
            // the switch's rule.)
            if (taken && std::any_of(switches.cbegin(), switches.cend(), [&](TAddress::Key s) {
                    return crossings.asking(s) && stateOf(s) == ClosureState::AskedWhole;
                }))
                markCopy(changed, AnsweredBeforeSwitch);
            // Asked for whole as a link switch crossed it, the answer moved the backup fader word
            // beside it here: there the value may be the switch's copy, which writes none.
            if (taken && stateOf(changed) == ClosureState::AskedWhole &&
                std::any_of(movedHere.cbegin(), movedHere.cend(), &TLinkMap::isFaderShadow))
                doubtUnknowable(changed);
            return;
        }
        if (stateOf(changed) != ClosureState::Quiet)
            return;
        if (std::any_of(switches.cbegin(), switches.cend(),
                        [&](TAddress::Key s) { return crossings.asking(s); }))
            setState(changed, ClosureState::Crossed);
        return;
    }
    const TAddress::Key root = TAddress::key(elem::kEffect, param::kEffect::kEffectType, unit);
    int element = 0, param = 0, channel = 0;
    TAddress::split(changed, &element, &param, &channel);
    // A desk's equaliser word not taken (refused under the module the mount here holds): the console
    // may hold it under another one, mounted there before it. The unit's closure asked for whole
    // leaves it out where it holds its default here: it is a closure of its own, with its mount.
    if ((element == elem::kGEQ || element == elem::kPEQ) && !taken && !answered)
        setState(changed, ClosureState::Crossed);
    // A remount not taken, answer or not: the console reset the closure from a mount the editor
    // does not hold, after whatever of it was read already.
    if (element == elem::kRackMount && answered && !taken) {
        setState(root, ClosureState::OrderUnknown);
        return;
    }
    // (The desk's type not taken: the console stores the unit's words under a type the editor may
    // never hold.)
    if (changed == root && !answered && !taken)
        mClosuresInQuestion[root].deskSwitchMs = nowMs;
    if (stateOf(root) != ClosureState::Quiet && stateOf(root) != ClosureState::Crossed)
        return;
    // An effect word stored here while the unit's type is still asked about (its answer, or the
    // desk's own word over a desk's type not taken here, which may come as one, taken or not): the
    // engine here stored it, if at all, under the editor's type, and wrote the tempo base words by
    // that type's rule; the console's under its own.
    const auto typeRecord = mClosuresInQuestion.constFind(root);
    const bool deskTypeNotTaken =
        typeRecord != mClosuresInQuestion.constEnd() && typeRecord->deskSwitchMs.has_value();
    if ((taken || deskTypeNotTaken) && element == elem::kEffect && param >= param::kEffect::kEffectParam1 &&
        param <= param::kEffect::kEffectParam32 && crossings.asking(root))
        setState(root, ClosureState::OrderUnknown);
    if (answered)
        return;
    const auto moving = [&](TAddress::Key key) { return inMotion(key, nowMs); };
    // The desk's remount resets the whole closure: taken back, or come while anything of it is on its
    // way, waiting or asked about, each side ran it in its own order with the rest, which the answers
    // about the words tell, but not about the tempo base words the engines wrote by the types between.
    if (element == elem::kRackMount) {
        const QVector<TAddress::Key> closure = TLinkMap::effectClosure(unit);
        if (!taken || std::any_of(closure.cbegin(), closure.cend(), moving))
            setState(root, ClosureState::OrderUnknown);
        return;
    }
    if (taken || stateOf(root) != ClosureState::Quiet)
        return;
    bool resetCrossed = element == elem::kEffect && param == param::kEffect::kEffectType;
    bool mountCrossed = false;
    for (TAddress::Key reset : TLinkMap::resetsOf(changed)) {
        const bool crossed = moving(reset);
        resetCrossed = resetCrossed || crossed;
        // (An effect word stored under another type than there writes the tempo base words by it.)
        mountCrossed =
            mountCrossed || (crossed && element == elem::kEffect && TLinkMap::effectUnitOf(reset) == unit &&
                             TLinkMap::mountsOf(changed).contains(reset));
    }
    if (resetCrossed)
        setState(root, mountCrossed ? ClosureState::OrderUnknown : ClosureState::Crossed);
}

void MemAPICrossingJudge::closureLost(TAddress::Key key) {
    const int unit = TLinkMap::effectUnitOf(key);
    const TAddress::Key root =
        unit >= 0 ? TAddress::key(elem::kEffect, param::kEffect::kEffectType, unit) : 0;
    // (A word of the closure asked whole, lost in turn, is asked again alone.)
    if (root != 0 && stateOf(root) != ClosureState::AskedWhole)
        setState(root, ClosureState::OrderUnknown);
}

bool MemAPICrossingJudge::equaliserPairInQuestion(int unit) const {
    for (int rack : {unit & ~1, unit | 1}) {
        const TAddress::Key mount = TAddress::key(elem::kRackMount, param::kRackMount::kRackMountType, rack);
        const int effectUnit = TLinkMap::effectUnitOf(mount);
        if (mApi.crossings().asking(mount) ||
            (effectUnit >= 0 && stateOf(TAddress::key(elem::kEffect, param::kEffect::kEffectType,
                                                      effectUnit)) != ClosureState::Quiet))
            return true;
    }
    return false;
}

void MemAPICrossingJudge::heardNotTaken(TAddress::Key key, int32_t value) {
    Closure& closure = mClosuresInQuestion[key];
    closure.movedWhileNotTaken =
        closure.movedWhileNotTaken || (closure.heardNotTaken && *closure.heardNotTaken != value);
    closure.heardNotTaken = value;
}

bool MemAPICrossingJudge::movedSinceNotTaken(TAddress::Key key, int32_t value) {
    const auto it = mClosuresInQuestion.find(key);
    const bool moved = it != mClosuresInQuestion.end() && std::exchange(it->movedWhileNotTaken, false);
    const std::optional<int32_t> heard = takeField(key, &Closure::heardNotTaken);
    const bool movedThere = heard && (moved || *heard != value);
    // An effect unit's type: its engine there wrote the tempo base words by a type the editor never
    // ran, and no question reads them.
    if (movedThere &&
        key == TAddress::key(elem::kEffect, param::kEffect::kEffectType, TAddress::of(key).channel) &&
        tempoBaseMayDiffer(TAddress::of(key).channel))
        doubtUnknowable(key);
    return movedThere;
}

bool MemAPICrossingJudge::lastNotTakenCameWith(TAddress::Key key, int32_t value) const {
    const auto it = mClosuresInQuestion.constFind(key);
    return it != mClosuresInQuestion.constEnd() && it->heardNotTaken == value;
}

MemAPICrossingJudge::ClosureState MemAPICrossingJudge::stateOf(TAddress::Key root) const {
    const auto it = mClosuresInQuestion.constFind(root);
    return it == mClosuresInQuestion.constEnd() ? ClosureState::Quiet : it->state;
}

quint8 MemAPICrossingJudge::takeCopy(TAddress::Key key, quint8 copy) {
    const auto it = mClosuresInQuestion.find(key);
    if (it == mClosuresInQuestion.end())
        return 0;
    const quint8 held = it->copy & copy;
    it->copy &= static_cast<quint8>(~copy);
    if (holdsNothing(*it, mApi.protocolClock().nowMs()))
        mClosuresInQuestion.erase(it);
    return held;
}

bool MemAPICrossingJudge::holdsNothing(const Closure& closure, std::int64_t nowMs) {
    return closure.state == ClosureState::Quiet && closure.copy == 0 &&
           (!closure.deskSwitchMs || nowMs - *closure.deskSwitchMs > TCrossingGuard::kRoundTripMs) &&
           !closure.disputedAt && !closure.answerTellsShadowAt && !closure.shadowMustMatch &&
           !closure.deskMoveNotTaken && !closure.heardNotTaken && !closure.ranOnTheLinkWith &&
           !closure.unknowable && closure.shadowDoubts.empty() && !closure.tempoTypeHeld;
}

MemAPICrossingJudge::Closures::iterator MemAPICrossingJudge::nextAfter(Closures::iterator it,
                                                                       std::int64_t nowMs) {
    return holdsNothing(*it, nowMs) ? mClosuresInQuestion.erase(it) : std::next(it);
}

template <typename T>
std::optional<T> MemAPICrossingJudge::takeField(TAddress::Key key, std::optional<T> Closure::*field) {
    const auto it = mClosuresInQuestion.find(key);
    if (it == mClosuresInQuestion.end())
        return std::nullopt;
    const std::optional<T> held = std::exchange((*it).*field, std::nullopt);
    nextAfter(it, mApi.protocolClock().nowMs());
    return held;
}

void MemAPICrossingJudge::copyCrossedStore(TAddress::Key changed, TStoreSpread& spread,
                                           unsigned displayPlanes) {
    const quint8 copy = takeCopy(changed, ReadsCopy | AskedBeforeLink | CopiedAtLink);
    // (A pan's too: a link's copy or an input's pan to a pan-linked pair moves the channel pan
    // there without the rule that writes the backup word beside it.)
    if (copy & ReadsCopy)
        for (TAddress::Key key : spread.moved())
            if (TLinkMap::isShadow(key)) {
                doubtUnknowable(changed);
                break;
            }
    if ((copy & (AskedBeforeLink | CopiedAtLink)) == 0)
        return;
    // Asked before the desk made the link it is on: the console's rule ran without the link, and
    // the copy left the partners' backup words. (Asked as its partner: the copy left the backup
    // word beside it, and the fader the switch crossed keeps what the desk's fader rule wrote
    // beside it there.)
    const bool copiedAtLink = (copy & CopiedAtLink) != 0;
    bool putBack = false;
    for (TAddress::Key key : spread.moved())
        if (TLinkMap::isFaderShadow(key) && copiedAtLink == (key == TLinkMap::shadowOf(changed)))
            putBack = spread.putBack(key, displayPlanes) || putBack;
    // Yet a desk's change made there on the link since comes the same way, before the answer:
    // which of the two this is, and so which rule wrote the backup words, no message tells.
    if (putBack)
        doubtUnknowable(changed);
}

void MemAPICrossingJudge::partnersOffHereInQuestion(TAddress::Key changed, const TLinkMap& map,
                                                    const QVector<TAddress::Key>& switches,
                                                    std::int64_t nowMs) {
    const auto moving = [&](TAddress::Key s) { return TLinkMap::isPairSwitch(s) && inMotion(s, nowMs); };
    QVector<TAddress::Key> inMotion;
    std::copy_if(switches.cbegin(), switches.cend(), std::back_inserter(inMotion), moving);
    if (inMotion.isEmpty())
        return;
    const QVector<TAddress::Key> tiedHere = map.pairPartnersOn(changed);
    for (TAddress::Key partner : map.partnersOf(changed)) {
        if (TLinkMap::isShadow(partner) || tiedHere.contains(partner))
            continue;
        const QVector<TAddress::Key> theirs = map.switchesOf(partner);
        if (std::none_of(inMotion.cbegin(), inMotion.cend(),
                         [&](TAddress::Key s) { return theirs.contains(s); }))
            continue;
        if (stateOf(partner) == ClosureState::Quiet)
            setState(partner, ClosureState::Crossed);
        if (TLinkMap::shadowOf(partner) != 0)
            markCopy(partner, ReadsCopy);
    }
}

QVector<TAddress::Key> MemAPICrossingJudge::closureOf(TAddress::Key root) {
    // (An equaliser word's own: its mounts, asked for first, itself, and the words a link ties to
    // it, which the console's rule moved with it on the link as it stood there.)
    int element = 0, param = 0, channel = 0;
    TAddress::split(root, &element, &param, &channel);
    if (element == elem::kGEQ || element == elem::kPEQ) {
        QVector<TAddress::Key> words = TLinkMap::mountsOf(root) + QVector<TAddress::Key>{root};
        for (TAddress::Key k : tiedTo(root))
            if (!words.contains(k))
                words.append(k);
        return words;
    }
    if (const int unit = TLinkMap::effectUnitOf(root); unit >= 0)
        return TLinkMap::effectClosure(unit);
    const TLinkMap map(mApi.memory());
    QVector<TAddress::Key> words{root};
    for (TAddress::Key k : map.partnersOf(root) + map.switchesOf(root))
        if (!words.contains(k) && !TLinkMap::isShadow(k))
            words.append(k);
    return words;
}

QVector<TAddress::Key> MemAPICrossingJudge::tiedTo(TAddress::Key root) {
    // (A graphic equaliser word's: its linked unit's, and the other side's of a flex unit.)
    return TAddress::of(root).element == elem::kGEQ ? TLinkMap(mApi.memory()).partnersOf(root)
                                                    : QVector<TAddress::Key>();
}

void MemAPICrossingJudge::askQuietClosures() {
    TCrossingGuard& crossings = mApi.crossings();
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    // The words this pass asks for: a closure all of whose words are among them (a link group's
    // members share one) is asked for whole by the same questions.
    QSet<TAddress::Key> askedNow;
    for (auto it = mClosuresInQuestion.begin(); it != mClosuresInQuestion.end();) {
        const TAddress::Key root = it.key();
        if (it->state == ClosureState::Quiet) {
            ++it;
            continue;
        }
        const QVector<TAddress::Key> closure = closureOf(root);
        // (Not yet for one still asked about, unless by this pass.)
        const bool toAsk = it->state != ClosureState::AskedWhole;
        if (std::any_of(closure.cbegin(), closure.cend(), [&](TAddress::Key k) {
                return crossings.asking(k) && !(toAsk && askedNow.contains(k));
            })) {
            ++it;
            continue;
        }
        // (An effect parameter the unit's type shows nowhere is stored nowhere. An equaliser word
        // that holds its default here is left out: a remount on either side leaves that there, and
        // asking for every one would outlast the questions' due times; one the desk moved there
        // since is a closure of its own, and asked for as such. A link switch of another
        // word's closure is asked about by the crossing that put the closure in question; an
        // equaliser's link word a remount resets is one of the rack's words.)
        QVector<TAddress::Key> words;
        // (Nor one the user sent within its round trip: the remount there may have come first.)
        const QVector<TAddress::Key> sentLately = crossings.allInFlight(nowMs, true);
        const QVector<TAddress::Key> tied = tiedTo(root);
        for (TAddress::Key k : closure) {
            int e = 0, p = 0, c = 0;
            TAddress::split(k, &e, &p, &c);
            if (TLinkMap::isSwitch(k) && k != root && TLinkMap::mountsOf(k).isEmpty())
                continue;
            CElement* equaliser = e == elem::kGEQ || e == elem::kPEQ ? mApi.elementObject(e) : nullptr;
            if (equaliser && k != root && !sentLately.contains(k) && !tied.contains(k) &&
                wordNow(k) ==
                    equaliser->GetIndParamDefault(static_cast<uint32_t>(c), static_cast<uint32_t>(p)))
                continue;
            const int32_t type = wordNow(TAddress::key(elem::kEffect, param::kEffect::kEffectType, c));
            if (!fx::storedNowhere(type, e, p))
                words.append(k);
        }
        const ClosureState state = it->state;
        if (state == ClosureState::AskedWhole) {
            it->state = ClosureState::Quiet;
            if (holdsNothing(*it, nowMs))
                it = mClosuresInQuestion.erase(it);
            else
                ++it;
            continue;
        }
        it->state = ClosureState::AskedWhole;
        ++it;
        // The tempo base words the engines wrote beside them no question reads.
        if (const int unit = TLinkMap::effectUnitOf(root);
            state == ClosureState::OrderUnknown && unit >= 0 && tempoBaseMayDiffer(unit))
            doubtUnknowable(root);
        words.erase(
            std::remove_if(words.begin(), words.end(), [&](TAddress::Key k) { return askedNow.contains(k); }),
            words.end());
        if (words.isEmpty())
            continue;
        for (TAddress::Key k : words)
            askedNow.insert(k);
        QVector<TAddress::Key> waitFor;
        for (TAddress::Key k : words)
            if (markedToSend(k))
                waitFor.append(k);
        if (!waitFor.isEmpty()) {
            crossings.askOnceSent(waitFor, words);
            continue;
        }
        mApi.askAll(words, false);
    }
}

void MemAPICrossingJudge::typeHeld(int unit, int32_t before, int32_t after) {
    if (fx::hasTempo(before) || fx::hasTempo(after))
        mClosuresInQuestion[TAddress::key(elem::kEffect, param::kEffect::kEffectType, unit)].tempoTypeHeld =
            true;
}

void MemAPICrossingJudge::heardOfDoubted(TAddress::Key key, int32_t value) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    if (element == elem::kEffect && param == param::kEffect::kEffectType)
        typeHeld(channel, wordNow(key), value);
    const auto it = mClosuresInQuestion.find(key);
    if (it != mClosuresInQuestion.end())
        for (ShadowDoubt& doubt : it->shadowDoubts)
            if (doubt.seen++ == 0)
                doubt.first = value;
}

void MemAPICrossingJudge::askedAbout(TAddress::Key key) {
    // (Never a new record: a question may leave while the records are walked.)
    const auto it = mClosuresInQuestion.find(key);
    if (it != mClosuresInQuestion.end())
        for (ShadowDoubt& doubt : it->shadowDoubts)
            ++doubt.asked;
}

void MemAPICrossingJudge::settleShadowDoubts() {
    // Once every question is answered: the words the switch moved have all come by then.
    if (mApi.crossings().openQuestions() > 0 || mApi.crossings().waitingQuestions() > 0)
        return;
    // (What the copies left and what the answers were to tell of the backup words go with the
    // crossings settled; the closures still to be asked stay.)
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    // A word the switch moved to the user's value, then the answer: the switch came after the
    // user's fader at the console, as here. (Only a change beyond the answers is such a word, and
    // it comes before them: the console sends it behind the switch.)
    const auto told = [this](const ShadowDoubt& doubt) {
        return !(doubt.seen >= 2 && doubt.seen > doubt.asked && doubt.first == doubt.userValue) ||
               // Come after the user's fader there, the copy left the partner's backup word as it
               // was; the answers' rules here moved it since (a lost answer let the switch's word
               // of the partner copy the other way first).
               (doubt.shadow != 0 && wordNow(doubt.shadow) != doubt.shadowWas);
    };
    bool anyTold = false;
    std::vector<TAddress::Key> toldRoots; // the closures told about, to name them
    for (auto it = mClosuresInQuestion.begin(); it != mClosuresInQuestion.end();) {
        it->copy = 0;
        it->disputedAt.reset();
        it->answerTellsShadowAt.reset();
        it->shadowMustMatch = false;
        it->deskMoveNotTaken.reset();
        it->heardNotTaken.reset();
        it->movedWhileNotTaken = false;
        it->ranOnTheLinkWith.reset();
        if (it->unknowable || std::any_of(it->shadowDoubts.cbegin(), it->shadowDoubts.cend(), told)) {
            anyTold = true;
            toldRoots.push_back(it.key());
        }
        it->unknowable = false;
        it->shadowDoubts.clear();
        it = nextAfter(it, nowMs);
    }
    // Said once for the crossings settled now.
    const bool toldAlready = std::exchange(mTold.unsettled, false);
    if (anyTold && !toldAlready) {
        // (In the order of the addresses: the hash's order says nothing.)
        std::sort(toldRoots.begin(), toldRoots.end());
        mApi.stepWatch().answerLost(toldRoots);
        if (!mApi.closingDown())
            mApi.recallController().offerResynchronize();
    }
}

void MemAPICrossingJudge::partnersRanAlone(int element, int param, int channel, TStoreSpread& spread,
                                           const std::function<bool(TAddress::Key)>& pending,
                                           unsigned displayPlanes) {
    // A link switch tying the change still waits to be sent: the console ran the change without the
    // link, and the switch's rule then copies it over the partner, leaving the partner's backup
    // fader word (which no question can read) as it was. The partner's own words are asked for
    // once the switch has gone.
    const TAddress::Key changed = TAddress::key(element, param, channel);
    const TLinkMap map(mApi.memory());
    // (A switch removing the link: the console ran the change on it.)
    bool switchWaits = false;
    for (TAddress::Key s : map.switchesOf(changed))
        switchWaits = switchWaits || (!spread.seen(s) && pending(s) && wordNow(s) != 0);
    if (!switchWaits)
        return;
    MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr);
    for (TAddress::Key key : spread.moved()) {
        if (!TLinkMap::isShadow(key) || key == TLinkMap::shadowOf(changed) ||
            !spread.putBack(key, displayPlanes))
            continue;
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        mApi.notifyTaskObject(e, false);
        if (task)
            task->alertProxy(e, p, c);
    }
}

QVector<TAddress::Key> MemAPICrossingJudge::heldFadersTiedBy(TAddress::Key linkSwitch) {
    return fadersTiedBy(
        linkSwitch, [this](TAddress::Key fader) { return markedToSend(fader); }, false);
}

QVector<TAddress::Key> MemAPICrossingJudge::fadersTiedBy(TAddress::Key linkSwitch,
                                                         const std::function<bool(TAddress::Key)>& held,
                                                         bool inputs) {
    const TLinkMap map(mApi.memory());
    int switchElement = 0, switchParam = 0, switchChannel = 0;
    TAddress::split(linkSwitch, &switchElement, &switchParam, &switchChannel);
    QVector<TAddress::Key> faders;
    for (int element : {elem::kInputFader, elem::kMixFader, elem::kMatrixFader, elem::kStereoFader})
        for (int channel : {switchChannel & ~1, switchChannel | 1}) {
            const TAddress::Key fader = TAddress::key(element, 0, channel);
            if ((inputs || element != elem::kInputFader) && ToralIMemAPI::validAddress(element, 0, channel) &&
                held(fader) && map.switchesOf(fader).contains(linkSwitch))
                faders.append(fader);
        }
    return faders;
}

void MemAPICrossingJudge::heldFadersRunOnTheLink(const QVector<TAddress::Key>& faders,
                                                 TAddress::Key linkSwitch, bool linkedHere,
                                                 unsigned displayPlanes) {
    // A user's fader still to be sent when the desk's switch made a link reaches the console after
    // the switch, whose link its rule runs on there: the backup word beside the fader and the
    // partner's take the fader's value.
    const TLinkMap map(mApi.memory());
    int switchElement = 0, switchParam = 0, switchChannel = 0;
    TAddress::split(linkSwitch, &switchElement, &switchParam, &switchChannel);
    for (TAddress::Key fader : faders) {
        int element = 0, param = 0, channel = 0;
        TAddress::split(fader, &element, &param, &channel);
        CElement* e = mApi.elementObject(element);
        if (!e)
            continue;
        const TAddress::Key shadow = TLinkMap::shadowOf(fader);
        const int32_t value =
            e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
        // On the channel the switch copied over, with the value the copy wrote there: the console
        // takes the send as no change and runs no rule, and its backup word keeps whatever its
        // last fader rule wrote, which no question reads. (The copy took the console's word, not
        // one of the user's still to be sent.)
        std::int32_t copied =
            e->GetIndParamCore(static_cast<uint32_t>(switchChannel), static_cast<uint32_t>(param));
        mApi.sendOrder().consoleWord(element, param, switchChannel, &copied);
        if (channel != switchChannel && value == copied) {
            doubtUnknowable(fader);
            continue;
        }
        QVector<TAddress::Key> shadows{shadow};
        for (TAddress::Key partner : map.partnersOf(fader)) {
            int pe = 0, pp = 0, pc = 0;
            TAddress::split(partner, &pe, &pp, &pc);
            if (pe == element && pp == param && pc == (channel ^ 1) &&
                (!linkedHere ||
                 e->GetIndParamCore(static_cast<uint32_t>(pc), static_cast<uint32_t>(pp)) == value))
                shadows.append(TLinkMap::shadowOf(partner));
        }
        for (TAddress::Key key : shadows) {
            int se = 0, sp = 0, sc = 0;
            TAddress::split(key, &se, &sp, &sc);
            CElement* backup = mApi.elementObject(se);
            if (!backup ||
                backup->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp)) == value)
                continue;
            // (What the console holds there until the fader goes: a desk's switch removing the link
            // before then leaves it.)
            if (key != shadow)
                mClosuresInQuestion[TLinkMap::faderOf(key)].ranOnTheLinkWith = value;
            if (key != shadow)
                mApi.sendOrder().shadowBeside(
                    element, param, channel, key,
                    backup->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp)));
            writeBackup(backup, se, sp, sc, value, displayPlanes);
        }
    }
}

void MemAPICrossingJudge::heldFadersRunOffTheLink(const QVector<TAddress::Key>& faders,
                                                  unsigned displayPlanes) {
    // A user's fader still to be sent when the desk's switch removed a link reaches the console after
    // it: its rule runs there without the link, and the partners' backup words keep what the console
    // held when the fader was first marked (a partner's own fader still to be sent writes its own).
    const TLinkMap map(mApi.memory());
    for (TAddress::Key fader : faders) {
        int element = 0, param = 0, channel = 0;
        TAddress::split(fader, &element, &param, &channel);
        // The partner's fader took the held value from the editor's copy when the link was made;
        // the console's copy took the console's. Asked for, its answer read without the link.
        QVector<TAddress::Key> ask;
        for (TAddress::Key partner : map.partnersOf(fader)) {
            int pe = 0, pp = 0, pc = 0;
            TAddress::split(partner, &pe, &pp, &pc);
            // (Its backup word no longer follows: it is put back below.)
            takeField(partner, &Closure::ranOnTheLinkWith);
            if (pe != element || pp != param || markedToSend(partner) || mApi.crossings().asking(partner))
                continue;
            markCopy(partner, CopiedAtLink);
            ask.append(partner);
        }
        mApi.askAll(ask, false);
        TSendOrder::Words shadows;
        if (!mApi.sendOrder().consoleShadows(element, param, channel, &shadows))
            continue;
        for (const auto& shadow : qAsConst(shadows)) {
            int se = 0, sp = 0, sc = 0;
            TAddress::split(shadow.first, &se, &sp, &sc);
            CElement* backup = mApi.elementObject(se);
            if (shadow.first == TLinkMap::shadowOf(fader) || !backup ||
                static_cast<uint32_t>(sc) >= backup->GetNumChannels())
                continue;
            // (A partner's own fader still to be sent goes out without the link too: its rule
            // writes the word with its own value.)
            const int32_t word = markedToSend(TLinkMap::faderOf(shadow.first))
                                     ? wordNow(TLinkMap::faderOf(shadow.first))
                                     : shadow.second;
            if (backup->GetIndParamCore(static_cast<uint32_t>(sc), static_cast<uint32_t>(sp)) != word)
                writeBackup(backup, se, sp, sc, word, displayPlanes);
        }
    }
}

void MemAPICrossingJudge::sentFadersRanOnTheLink(TAddress::Key linkSwitch) {
    if (!TLinkMap::isSwitch(linkSwitch) || wordNow(linkSwitch) == 0)
        return;
    // The partner's answer tells which came first there: the user's value says the fader did, on
    // the link, and its rule wrote the backup word beside the partner as here; another says the
    // switch did, and that word keeps what the console held, which no answer tells.
    const TLinkMap map(mApi.memory());
    for (TAddress::Key fader : mApi.crossings().allInFlight(mApi.protocolClock().nowMs(), true)) {
        int element = 0, param = 0, channel = 0;
        TAddress::split(fader, &element, &param, &channel);
        if (!TLinkMap::isFaderShadow(TLinkMap::shadowOf(fader)) ||
            !map.switchesOf(fader).contains(linkSwitch))
            continue;
        const TAddress::Key partner = TAddress::key(element, param, channel ^ 1);
        if (!map.partnersOf(fader).contains(partner) || wordNow(partner) != wordNow(fader))
            continue;
        mClosuresInQuestion[partner].ranOnTheLinkWith = wordNow(fader);
    }
}

void MemAPICrossingJudge::answerAboutLinkedPartner(TAddress::Key changed, int32_t value) {
    const std::optional<int32_t> ran = takeField(changed, &Closure::ranOnTheLinkWith);
    if (ran && *ran != value)
        doubtUnknowable(changed);
}

void MemAPICrossingJudge::answerDecidesShadow(TAddress::Key changed, int32_t value,
                                              const QVector<TAddress::Key>& moved, unsigned displayPlanes) {
    // (Not once a link rule or a recall copied over it since: the answer no longer tells.)
    const TAddress::Key shadow = TLinkMap::shadowOf(changed);
    const auto it = mClosuresInQuestion.find(changed);
    if (it == mClosuresInQuestion.end())
        return;
    // A desk's fader move not taken, whose rule wrote the backup word there: an answer of another
    // value says a rule moved the fader since, a desk's fader (which wrote the word) or a link's
    // copy (which did not). (Unless the user's own write of it went since: its rule came last.)
    bool userSince = false;
    for (TAddress::Key k : QVector<TAddress::Key>{changed} + TLinkMap(mApi.memory()).partnersOf(changed))
        userSince = userSince || mApi.crossings().sentSinceAsked(changed, k, true);
    if (const auto notTaken = std::exchange(it->deskMoveNotTaken, std::nullopt);
        notTaken && !userSince && notTaken->first != value && notTaken->second == mApi.crossings().recalls())
        doubtUnknowable(changed);
    if (std::exchange(it->shadowMustMatch, false)) {
        nextAfter(it, mApi.protocolClock().nowMs());
        if (shadow != 0 && wordNow(shadow) != value)
            doubtUnknowable(changed);
        return;
    }
    if (!it->answerTellsShadowAt || !it->disputedAt ||
        *it->answerTellsShadowAt != mApi.crossings().recalls() || shadow == 0 || moved.contains(shadow) ||
        wordNow(changed) != value)
        return;
    deskRuleWroteShadow(changed, value, displayPlanes);
}

void MemAPICrossingJudge::deskRuleWroteShadow(TAddress::Key fader, int32_t value, unsigned displayPlanes) {
    const TAddress::Key shadow = TLinkMap::shadowOf(fader);
    if (shadow == 0 || wordNow(shadow) == value)
        return;
    int se = 0, sp = 0, sc = 0;
    TAddress::split(shadow, &se, &sp, &sc);
    CElement* backup = mApi.elementObject(se);
    if (backup && static_cast<uint32_t>(sc) < backup->GetNumChannels())
        writeBackup(backup, se, sp, sc, value, displayPlanes);
}

void MemAPICrossingJudge::writeBackup(CElement* backup, int element, int param, int channel, int32_t value,
                                      unsigned displayPlanes) {
    backup->SetIndParamCoreComp(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), value,
                                displayPlanes);
    backup->SetIndParamDirtyCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param), displayPlanes);
    mApi.notifyTaskObject(element, false);
    if (MemAPITask* task = mApi.MAPI_memApiTaskObject(nullptr))
        task->alertProxy(element, param, channel);
}

bool MemAPICrossingJudge::nearDeskSwitch(TAddress::Key changed, const TLinkMap& map,
                                         std::int64_t nowMs) const {
    for (TAddress::Key s : map.switchesOf(changed)) {
        const auto at = mClosuresInQuestion.constFind(s);
        if (at != mClosuresInQuestion.constEnd() && at->deskSwitchMs &&
            nowMs - *at->deskSwitchMs <= TCrossingGuard::kRoundTripMs)
            return true;
    }
    return false;
}

int32_t MemAPICrossingJudge::wordNow(TAddress::Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    const CElement* e =
        ToralIMemAPI::validAddress(element, param, channel) ? mApi.elementObject(element) : nullptr;
    return e && static_cast<uint32_t>(channel) < e->GetNumChannels() &&
                   static_cast<uint32_t>(param) < e->GetNumParams()
               ? e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param))
               : 0;
}

bool MemAPICrossingJudge::switchedOn(TAddress::Key key) {
    const TLinkMap map(mApi.memory());
    for (TAddress::Key s : map.switchesOf(key))
        if (wordNow(s) != 0)
            return true;
    return false;
}

bool MemAPICrossingJudge::userSentInFlight(const QVector<TAddress::Key>& keys, std::int64_t nowMs) {
    for (TAddress::Key key : mApi.crossings().allInFlight(nowMs, true))
        if (keys.contains(key))
            return true;
    return false;
}

bool MemAPICrossingJudge::typeCrossesItsWords(TAddress::Key changed, const QVector<TAddress::Key>& spread,
                                              const std::function<bool(TAddress::Key)>& pending,
                                              std::int64_t nowMs) {
    int element = 0, param = 0, unit = 0;
    TAddress::split(changed, &element, &param, &unit);
    const bool type = element == elem::kEffect && param == param::kEffect::kEffectType;
    if (!type && !TLinkMap::typeResets(element, param))
        return false;
    const TAddress::Key typeKey = TAddress::key(elem::kEffect, param::kEffect::kEffectType, unit);
    // The other side's words of the unit (or its type) still to be sent or on their way.
    const auto waiting = [&](TAddress::Key key) {
        return (pending && spread.contains(key) && pending(key)) || markedToSend(key);
    };
    bool crossed = false;
    if (type) {
        for (TAddress::Key key : mApi.crossings().allInFlight(nowMs, true) + spread) {
            int e = 0, p = 0, c = 0;
            TAddress::split(key, &e, &p, &c);
            if (c == unit && TLinkMap::typeResets(e, p) &&
                (waiting(key) || mApi.crossings().inFlight(key, nowMs))) {
                crossed = true;
                break;
            }
        }
    } else {
        crossed = markedToSend(typeKey) || mApi.crossings().inFlight(typeKey, nowMs);
    }
    return crossed && tempoBaseMayDiffer(unit);
}

bool MemAPICrossingJudge::tempoBaseMayDiffer(int unit) {
    // Each side's effect engine stores a word of the unit under the type it holds then, and writes
    // the tempo base words beside it by that type's tempo rule. Only a tempo type writes them (a
    // base tempo here says one did).
    const auto base = TAddress::key(elem::kBackupEffect, param::kBackupEffect::kEffectTempoBaseBPM, unit);
    const auto typeRecord =
        mClosuresInQuestion.constFind(TAddress::key(elem::kEffect, param::kEffect::kEffectType, unit));
    return (typeRecord != mClosuresInQuestion.constEnd() && typeRecord->tempoTypeHeld) ||
           fx::hasTempo(wordNow(TAddress::key(elem::kEffect, param::kEffect::kEffectType, unit))) ||
           wordNow(base) != 0;
}

bool MemAPICrossingJudge::inMotion(TAddress::Key key, std::int64_t nowMs) {
    return markedToSend(key) || mApi.crossings().inFlight(key, nowMs) || mApi.crossings().asking(key);
}

bool MemAPICrossingJudge::markedToSend(TAddress::Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    CElement* e = ToralIMemAPI::validAddress(element, param, channel) ? mApi.elementObject(element) : nullptr;
    return e && static_cast<uint32_t>(channel) < e->GetNumChannels() &&
           static_cast<uint32_t>(param) < e->GetNumParams() &&
           e->GetIndParamDirty(static_cast<uint32_t>(channel), static_cast<uint32_t>(param),
                               ToralIMemAPI::kSendPlane, false);
}

bool MemAPICrossingJudge::crossesOwnWrite(int element, int param, int channel, std::int32_t value,
                                          std::int32_t before, const QVector<TAddress::Key>& spread,
                                          const std::function<bool(TAddress::Key)>& pending, bool* askedOut) {
    TCrossingGuard& crossings = mApi.crossings();
    // A user's value still to be sent (here or where this change's rules reach) goes out after the
    // console's change and is the later one: the console's rules carry it to the rest, and the
    // desk's own value is never sent back.
    QVector<TAddress::Key> ask;
    TLinkMap map(mApi.memory());
    // Input channels whose link group word is on its way: the console may group them otherwise.
    QVector<int> groupsInMotion;
    const std::int64_t nowMs = mApi.protocolClock().nowMs();
    for (int c = 0; c < TLinkMap::groupChannels(); ++c) {
        const TAddress::Key word = TAddress::key(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, c);
        if (crossings.inFlight(word, nowMs) || (pending && pending(word)))
            groupsInMotion.append(c);
    }
    map.setGroupsInMotion(groupsInMotion);
    TCrossingGuard::Links links;
    links.isSwitch = &TLinkMap::isSwitch;
    links.switchesOf = [&map](TAddress::Key key) { return map.switchesOf(key); };
    links.partnersOf = [&map](TAddress::Key key) { return map.partnersOf(key); };
    links.isShadow = &TLinkMap::isShadow;
    links.shadowOf = &TLinkMap::shadowOf;
    bool linkUnknown = false;
    const TAddress::Key changed = TAddress::key(element, param, channel);
    const bool answer = crossings.asking(changed);
    // Come while a question is open but with every request answered: the desk's own move.
    const bool deskMoveWhileAsked = answer && crossings.answersNoRequest(changed);
    // A rack's word asked for before the user's remount of that rack (or change of its effect's
    // type) left: the reset comes at the console after the answer was read.
    const QVector<TAddress::Key> mounts = TLinkMap::resetsOf(changed);
    const bool rackWord = !mounts.isEmpty();
    bool remountSinceAsked = false;
    if (answer)
        for (TAddress::Key mount : mounts)
            remountSinceAsked = remountSinceAsked || crossings.sentSinceAsked(changed, mount);
    // An answer that moves the backup word beside its fader: the console's fader rule wrote it only
    // where a fader move brought the value, not a pair switch's copy; a switch of the user's over
    // the fader since it was first asked leaves that unknown.
    // (Or one still within its round trip: the answer may read its copy.)
    bool switchedSinceAsked = false;
    if (answer && TLinkMap::isFaderShadow(TLinkMap::shadowOf(changed))) {
        const QVector<TAddress::Key> sent = crossings.allInFlight(nowMs, true);
        for (TAddress::Key s : map.switchesOf(changed))
            switchedSinceAsked =
                switchedSinceAsked || sent.contains(s) || crossings.sentSinceAsked(changed, s, true);
    }
    // The user's faders a link switch asked about ties, sent since it was first asked: they reached
    // the console after the desk's switch.
    const QVector<TAddress::Key> fadersSentSinceAsked =
        answer && TLinkMap::isSwitch(changed)
            ? fadersTiedBy(
                  changed,
                  [&](TAddress::Key fader) { return crossings.sentSinceAsked(changed, fader, true); }, true)
            : QVector<TAddress::Key>();
    // An answer the editor's rules rewrote as they stored it, on a link switch still asked about
    // (a pair's bits of the mask of the sends follow each other while it is on here).
    bool rewritten = false;
    if (answer && wordNow(changed) != value)
        for (TAddress::Key s : map.switchesOf(changed))
            rewritten = rewritten || crossings.asking(s);
    const TCrossingGuard::Verdict verdict =
        crossings.judge(changed, spread, pending, nowMs, &ask, links, &linkUnknown, rewritten);
    // A switch not taken as it came whose rule rewrites words whatever they hold (a bus type): the
    // two sides ran it from different old words, and every word it writes is asked for.
    // So is a bus pair's switch from the desk, or an answer that found it otherwise: where either
    // side switched it off, the pans to it were cleared there.
    // And so does an answer taken that moved it here: its rule ran here from the editor's old word,
    // there from whatever the desk's changes not taken had left.
    QVector<TAddress::Key> rewrites;
    if (verdict != TCrossingGuard::Verdict::Store || (answer && before != value)) {
        rewrites = map.rewrittenBy(changed);
        if (!answer || value != wordNow(changed))
            rewrites += map.pansClearedBy(changed);
    }
    for (TAddress::Key key : qAsConst(rewrites))
        if (!ask.contains(key) && !crossings.asking(key))
            ask.append(key);
    // So is every word such a switch of the user's on its way rewrites, where the desk's change
    // reaches one of them (or remounts its rack): there the rule ran on the desk's words, here not.
    for (TAddress::Key sent : answer ? QVector<TAddress::Key>() : crossings.allInFlight(nowMs, true)) {
        const QVector<TAddress::Key> rewrites = map.rewrittenBy(sent);
        const bool reached = std::any_of(rewrites.cbegin(), rewrites.cend(), [&](TAddress::Key k) {
            return spread.contains(k) || k == changed || TLinkMap::mountsOf(k).contains(changed);
        });
        if (reached)
            for (TAddress::Key key : rewrites)
                if (!ask.contains(key) && !crossings.asking(key))
                    ask.append(key);
    }
    // A change whose rule writes a backup fader word, taken while a link switch tying it is asked
    // about after the desk's word of it was not taken: the console ran it on a link state only
    // that switch's answer tells, and what its rule wrote beside the partner there no question
    // reads. So does an answer taken then that moved a backup fader word here: it may read what
    // that switch's copy put there, which writes none, and here the fader's rule wrote it.
    const bool answerMovedShadow =
        answer && std::any_of(spread.cbegin(), spread.cend(), &TLinkMap::isFaderShadow);
    if (verdict == TCrossingGuard::Verdict::Store && (!answer || answerMovedShadow) &&
        TLinkMap::isFaderShadow(TLinkMap::shadowOf(changed)))
        for (TAddress::Key s : map.switchesOf(changed))
            if (crossings.asking(s) && stateOf(s) != ClosureState::Quiet) {
                doubtUnknowable(changed);
                break;
            }
    // (Kept for the answer that settles it, once asked again.)
    if (switchedSinceAsked && verdict != TCrossingGuard::Verdict::Store)
        markCopy(changed, ReadsCopy);
    if (verdict == TCrossingGuard::Verdict::Store && switchedSinceAsked)
        for (TAddress::Key key : spread)
            if (TLinkMap::isFaderShadow(key)) {
                doubtUnknowable(changed);
                break;
            }
    // A desk's change of a word a link ties, within a round trip of a desk's change of that link's
    // switch that the editor did not take as it came: which link state the console ran it on (and
    // so what it moved beside it there) no message tells; its partners are asked for.
    // A desk's link switch that made a link, taken as it came, while faders it ties are asked about:
    // their answers read values the console's fader rule ran with before the link (its copy moved
    // the partners, not the backup words beside them). A desk change there since ran on the link.
    if (!answer && TLinkMap::isSwitch(changed) && verdict == TCrossingGuard::Verdict::Store &&
        wordNow(changed) != 0) {
        for (TAddress::Key q : crossings.openKeys())
            if (!TLinkMap::isSwitch(q) && map.switchesOf(q).contains(changed)) {
                markCopy(q, AskedBeforeLink);
                // (The console's copy took its own word there, which the editor's took from one
                // still in question.)
                for (TAddress::Key k : map.partnersOf(q))
                    if (k != q && !TLinkMap::isShadow(k) && !TLinkMap::isSwitch(k) && !ask.contains(k) &&
                        !crossings.asking(k)) {
                        ask.append(k);
                        markCopy(k, CopiedAtLink);
                    }
            }
    } else if (!answer && TLinkMap::isSwitch(changed) && verdict == TCrossingGuard::Verdict::Store) {
        // One that removed a link: the answers are stored here without it, where the console's rule
        // may have carried the word to the partners before. They are asked for too.
        for (TAddress::Key q : crossings.openKeys())
            if (!TLinkMap::isSwitch(q) && map.switchesOf(q).contains(changed))
                for (TAddress::Key k : map.partnersOf(q))
                    if (k != q && !TLinkMap::isShadow(k) && !TLinkMap::isSwitch(k) && !ask.contains(k) &&
                        !crossings.asking(k))
                        ask.append(k);
    } else if (!answer && !TLinkMap::isSwitch(changed)) {
        for (TAddress::Key k : QVector<TAddress::Key>{changed} + map.partnersOf(changed))
            takeCopy(k, AskedBeforeLink | CopiedAtLink);
    }
    if (!answer) {
        if (TLinkMap::isSwitch(changed)) {
            if (verdict != TCrossingGuard::Verdict::Store)
                mClosuresInQuestion[changed].deskSwitchMs = nowMs;
        } else {
            if (nearDeskSwitch(changed, map, nowMs))
                for (TAddress::Key k : map.partnersOf(changed))
                    if (k != changed && !TLinkMap::isShadow(k) && !ask.contains(k) && !crossings.asking(k))
                        ask.append(k);
        }
    }
    // (A switch word the editor already holds, such as the partner's that the switch's rule moved,
    // made no link here; unless the user's own same switch is on its way, which the desk's beat.)
    // Taken as it came too (as the answer about the desk's earlier switch): the user's faders in
    // flight met its copy at the console in an order no message tells. So did one from before the
    // question about it (Wait).
    if ((verdict == TCrossingGuard::Verdict::Ask || verdict == TCrossingGuard::Verdict::Store ||
         verdict == TCrossingGuard::Verdict::Wait) &&
        TLinkMap::isSwitch(changed) &&
        (spread.contains(changed) || crossings.allInFlight(nowMs, true).contains(changed)))
        doubtCopiedShadows(changed, map, nowMs);
    // A desk's link switch taken back here: what its rule copied or cleared is asked for too, as the
    // console's rule moved it there whatever the switch's answer says now (the desk may have
    // switched it back since, which copies nothing back).
    // What it copies from a word still in question (or on its way) is asked for as well: the copy
    // here used the editor's word, the console's its own.
    // (Or put back for the user's values still to go, which its one-way rule does not carry back;
    // where none is a fader the pair ties, whose rule there settles the backup words.)
    const auto heldFaderTied = [&] { return pending && !fadersTiedBy(changed, pending, true).isEmpty(); };
    // (The switch's own other channel goes with it; a switch of another kind its rule moved, such as
    // a pan link a pair clears, is a word like any other.)
    const auto sameSwitch = [&](TAddress::Key key) {
        return TLinkMap::isSwitch(key) && TAddress::of(key).element == element;
    };
    // (The desk's own switch, not an answer: one is asked about once.)
    if ((verdict == TCrossingGuard::Verdict::Ask ||
         (verdict == TCrossingGuard::Verdict::Keep && !answer && !heldFaderTied())) &&
        TLinkMap::isSwitch(changed) && spread.contains(changed)) {
        QVector<TAddress::Key> copied = spread;
        for (TAddress::Key key : crossings.openKeys() + crossings.allInFlight(nowMs))
            if (!TLinkMap::isSwitch(key) && map.switchesOf(key).contains(changed))
                copied += map.partnersOf(key);
        for (TAddress::Key key : copied)
            if (key != changed && !TLinkMap::isShadow(key) && !sameSwitch(key)) {
                if (!ask.contains(key))
                    ask.append(key);
                markCopy(key, ReadsCopy);
            }
    }
    // An answer that makes a link (a pair switched on, an input joining a link group) ran the
    // link's copy here on the words as the editor holds them now; the console ran it when the
    // switch came, on what it held then (a write on the link since went to both partners there,
    // a member that joined since copied from this one). What the copy moved here is asked for; its
    // answer may read the copy there, which writes no backup fader word.
    // So does one that removes a link: what its rule cleared here the console cleared when the
    // switch came, before whatever came there since (a pan link switched on again).
    if (answer && verdict == TCrossingGuard::Verdict::Store && TLinkMap::isSwitch(changed) &&
        wordNow(changed) == 0)
        for (TAddress::Key key : spread)
            if (key != changed && !TLinkMap::isShadow(key) && !sameSwitch(key) && !ask.contains(key) &&
                !crossings.asking(key))
                ask.append(key);
    if (answer && verdict == TCrossingGuard::Verdict::Store && TLinkMap::isSwitch(changed) &&
        wordNow(changed) != 0) {
        for (TAddress::Key key : spread)
            if (key != changed && !TLinkMap::isShadow(key) && !sameSwitch(key)) {
                markCopy(key, ReadsCopy);
                if (!ask.contains(key) && !crossings.asking(key))
                    ask.append(key);
            }
        // A fader of the user's sent since asking, which here ran without the link: there it met the
        // link on or off, as the switch stood when it came. The answer reads the switch at another
        // moment (a late one may even be the desk's switch after a lost answer), and the pair's copy
        // writes no backup word: what the fader's rule left beside the partner there no question reads.
        for (TAddress::Key fader : fadersSentSinceAsked) {
            int e = 0, p = 0, c = 0;
            TAddress::split(fader, &e, &p, &c);
            const TAddress::Key partner = TAddress::key(e, p, c ^ 1);
            const TAddress::Key shadow = TLinkMap::shadowOf(partner);
            if (shadow != 0 && map.partnersOf(fader).contains(partner) &&
                wordNow(partner) == wordNow(fader) && wordNow(shadow) != wordNow(fader))
                doubtUnknowable(partner);
        }
    }
    // An answer that removes a link the editor held while the user's faders it ties went since
    // first asking: the console ran them without it, the editor's rule here wrote the backup word
    // beside the partner too, which no question reads.
    if (answer && verdict == TCrossingGuard::Verdict::Store && TLinkMap::isSwitch(changed) &&
        wordNow(changed) == 0 && spread.contains(changed))
        for (TAddress::Key fader : fadersSentSinceAsked) {
            int e = 0, p = 0, c = 0;
            TAddress::split(fader, &e, &p, &c);
            const TAddress::Key partner = TAddress::key(e, p, c ^ 1);
            if (TLinkMap::isFaderShadow(TLinkMap::shadowOf(partner)) &&
                wordNow(TLinkMap::shadowOf(partner)) == wordNow(fader))
                doubtUnknowable(partner);
        }
    // A desk's input joining a link group copies the group's words from a member as the console
    // held them: those still in question (or on their way) may differ from the editor's copy, and
    // the joining channel's own are asked for. (An answer that joins it here copies them here as
    // the console did, unless what the groups link was in motion meanwhile: below.)
    const bool joinedByAnswer =
        answer && verdict == TCrossingGuard::Verdict::Store && spread.contains(changed);
    if ((!answer || joinedByAnswer) && element == elem::kGroupID_Input && wordNow(changed) != 0) {
        QVector<int> others;
        if (!answer) {
            const CElement* groups = mApi.elementObject(elem::kGroupID_Input);
            const uint32_t inputs = groups ? groups->GetNumChannels() : 0;
            for (TAddress::Key key : crossings.openKeys() + crossings.allInFlight(nowMs)) {
                int e = 0, p = 0, c = 0;
                TAddress::split(key, &e, &p, &c);
                const CElement* words = mApi.elementObject(e);
                if (c == channel || e == elem::kGroupID_Input || TLinkMap::isShadow(key) || !words ||
                    words->GetNumChannels() != inputs || static_cast<uint32_t>(c) >= inputs)
                    continue;
                const TAddress::Key copy = TAddress::key(e, p, channel);
                if (!ask.contains(copy) && !crossings.asking(copy))
                    ask.append(copy);
            }
            // Another input's group word on its way, or asked about: the console may have held it in
            // the group or out of it when the desk's joined, and copied from it, or to it when it
            // joined after. The words the two channels hold apart, or the editor's copy moved, are
            // asked for on both.
            others = groupsInMotion;
            for (int c = 0; c < TLinkMap::groupChannels(); ++c)
                if (!others.contains(c) &&
                    crossings.asking(TAddress::key(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, c)))
                    others.append(c);
        }
        // What the groups link on its way from the editor, still to go or asked about: the
        // console copied the group's words onto the joining channel under the links as it held
        // them then (an answer may be the desk's join come after a lost one). The words it holds
        // apart from the group's members are asked for too.
        bool linksInMotion = false;
        for (int mask :
             {param::kGroupSelectorMask::kSelectorMask, param::kGroupSelectorMask::kMixMatrixSelectorMask}) {
            const TAddress::Key links = TAddress::key(elem::kGroupSelectorMask, mask, 0);
            linksInMotion = linksInMotion || crossings.inFlight(links, nowMs) || crossings.asking(links) ||
                            (pending && pending(links));
        }
        for (int c = 0; linksInMotion && c < TLinkMap::groupChannels(); ++c)
            if (!others.contains(c) &&
                wordNow(TAddress::key(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, c)) ==
                    wordNow(changed))
                others.append(c);
        for (int other : others)
            if (other != channel)
                for (TAddress::Key key : groupedWordsApart(channel, other, spread))
                    if (!ask.contains(key) && !crossings.asking(key))
                        ask.append(key);
    }
    // A remount crossing the other side's: the console reset the rack's words from the module it
    // held then, which the answer about the mount does not tell.
    // (An effect rack's words are asked for whole once the crossing is settled.)
    if (verdict == TCrossingGuard::Verdict::Ask && element == elem::kRackMount &&
        TLinkMap::effectUnitOf(changed) < 0)
        doubtUnknowable(changed);
    const TAddress::Key typeKey = TAddress::key(elem::kEffect, param::kEffect::kEffectType, channel);
    if ((!answer || (verdict == TCrossingGuard::Verdict::Store && !mWordsOverType.contains(changed))) &&
        typeCrossesItsWords(changed, spread, pending, nowMs)) {
        // The desk's word over the user's type on its way: the answer about it tells which came
        // last there. The desk's own value (not the new type's default) says after the type, under
        // which both engines store it while the editor still holds it.
        CElement* words = mApi.elementObject(elem::kEffect);
        if (changed != typeKey && !markedToSend(typeKey) && words &&
            wordNow(changed) !=
                words->GetIndParamDefault(static_cast<uint32_t>(channel), static_cast<uint32_t>(param)))
            mWordsOverType.insert(changed, {wordNow(changed), wordNow(typeKey)});
        else
            doubtUnknowable(typeKey);
    } else if (answer && verdict == TCrossingGuard::Verdict::Store) {
        // (The answer stored: one taken back waits for the next. Stored here under another type
        // than the console's: told too.)
        const auto over = mWordsOverType.constFind(changed);
        if (over != mWordsOverType.constEnd()) {
            if (over->word != wordNow(changed) || over->type != wordNow(typeKey))
                doubtUnknowable(typeKey);
            mWordsOverType.erase(over);
        }
    }
    // An input's link group word (or what the groups link) and an input fader crossed, the one
    // on its way from the editor as the desk's came (or asked about): the group's rule keeps each
    // member's fader reference word from the faders as it met them, in an order no message tells,
    // and no question reads them. So does what the groups link crossing itself where the fader's
    // link differs between the two: the console linked the fader (taking the references) on other
    // values than here. (Only where the group word ties the fader: that channel's group, or one it
    // joins or leaves. The fader's link coming on takes the first input's reference in any group
    // or none: what the groups link meets every input fader.)
    const auto elementOf = [](TAddress::Key key) {
        int e = 0, p = 0, c = 0;
        TAddress::split(key, &e, &p, &c);
        return e;
    };
    const auto groupSwitch = [&](TAddress::Key key) {
        return elementOf(key) == elem::kGroupID_Input || elementOf(key) == elem::kGroupSelectorMask;
    };
    const bool crossedHere = verdict == TCrossingGuard::Verdict::Ask || !answer;
    const TAddress::Key linkedAttributes =
        TAddress::key(elem::kGroupSelectorMask, param::kGroupSelectorMask::kSelectorMask, 0);
    if (crossedHere && element == elem::kInputFader) {
        QVector<TAddress::Key> groupWords{linkedAttributes};
        for (TAddress::Key s : map.switchesOf(changed))
            if (groupSwitch(s) && s != linkedAttributes)
                groupWords.append(s);
        linkUnknown = linkUnknown || userSentInFlight(groupWords, nowMs);
    } else if (crossedHere && groupSwitch(changed)) {
        QVector<TAddress::Key> faders;
        for (TAddress::Key key : crossings.allInFlight(nowMs, true))
            if (elementOf(key) == elem::kInputFader &&
                (changed == linkedAttributes || map.switchesOf(key).contains(changed)))
                faders.append(key);
        linkUnknown = linkUnknown || !faders.isEmpty() ||
                      (verdict == TCrossingGuard::Verdict::Ask && changed == linkedAttributes &&
                       ((static_cast<uint32_t>(before) ^ static_cast<uint32_t>(wordNow(changed))) &
                        kGroupFaderAttribute) != 0);
    }
    // Which link state the console ran the change on no question tells: the user is told.
    if (linkUnknown && !mTold.linkState) {
        mTold.linkState = mTold.unsettled = true;
        mApi.stepWatch().answerLost({changed});
        if (!mApi.closingDown())
            mApi.recallController().offerResynchronize();
    }
    // Which of the two the console took last only the console can say.
    bool asked = false;
    // The desk's own fader (or pan) crossed the user's: which came last decides the backup word
    // beside it, which the answer tells only while no link rule or recall has copied over it since.
    if (verdict == TCrossingGuard::Verdict::Ask && TLinkMap::isShadow(TLinkMap::shadowOf(changed))) {
        mClosuresInQuestion[changed].disputedAt = crossings.recalls();
        bool rawRecall = false, rulesRecall = false;
        crossings.recallsInFlight(nowMs, &rawRecall, &rulesRecall);
        // (A recall through the rules, taken there before or after the desk's fader, wrote the
        // backup word from the fader it left, which the answer reads: it tells too.)
        // A recall of either side storing its image as it stands, since the user's write there
        // left, may have left the desk's value at the console before the desk's fader came, which
        // then ran no rule there: the answer no longer tells (unless the editor's recall through
        // the rules, later at the console, wrote the word from the fader).
        bool rawCrossed = false;
        for (TAddress::Key k : QVector<TAddress::Key>{changed} + map.partnersOf(changed))
            rawCrossed = rawCrossed || crossings.rawRecalledSinceSent(k, nowMs);
        rawCrossed = rawCrossed && !rulesRecall;
        if (!rawRecall && !rawCrossed)
            mClosuresInQuestion[changed].answerTellsShadowAt = crossings.recalls();
        // The desk's value is the editor's already (the recall's): there too it may have been no
        // change, which wrote no backup word.
        if (rawCrossed && !spread.contains(changed))
            mClosuresInQuestion[changed].shadowMustMatch = true;
    }
    // A backup fader word beside the change is asked for through its fader.
    asked = mApi.askAll(ask, true, changed);
    if (crossings.openQuestions() == 0)
        mTold.linkState = false;
    // The desk made or removed a link that the user's values still to be sent reach: the console
    // runs them on its link, here they ran on the editor's. What they reach there is asked for
    // once they have gone.
    if ((verdict == TCrossingGuard::Verdict::Store || verdict == TCrossingGuard::Verdict::Keep) &&
        TLinkMap::isSwitch(changed)) {
        QVector<TAddress::Key> waitFor, keys;
        for (const TSendOrder::Address& a : mApi.sendOrder().waiting()) {
            const TAddress::Key k = TAddress::key(a.element, a.param, a.channel);
            if (k == changed || TLinkMap::isSwitch(k) || !map.switchesOf(k).contains(changed))
                continue;
            waitFor.append(k);
            for (TAddress::Key tied : QVector<TAddress::Key>{k} + map.partnersOf(k))
                if (!keys.contains(tied))
                    keys.append(tied);
        }
        crossings.askOnceSent(waitFor, keys);
    }
    // A desk's own fader, in flight as the user's switch copied over it, ran its rule there before
    // the copy, writing the backup word beside it; a word the desk's switch copied there wrote
    // none. No message tells the two apart: where the word beside it differs from the fader's
    // (moved by a store taken back, or untouched by a store of the value held), it is unknowable.
    const TAddress::Key shadow = TLinkMap::shadowOf(changed);
    // (So does a change taken for the answer to a question the desk's earlier switch raised.)
    if (TLinkMap::isFaderShadow(shadow) &&
        ((!answer &&
          (verdict == TCrossingGuard::Verdict::Follow || verdict == TCrossingGuard::Verdict::Ask) &&
          spread.contains(shadow)) ||
         (!spread.contains(changed) && wordNow(shadow) != wordNow(changed)))) {
        const QVector<TAddress::Key> sent = crossings.allInFlight(nowMs, true);
        for (TAddress::Key s : map.switchesOf(changed))
            if (sent.contains(s)) {
                doubtUnknowable(changed);
                break;
            }
    }
    if (verdict == TCrossingGuard::Verdict::Store && remountSinceAsked &&
        mApi.askCrossed(static_cast<short>(element), static_cast<short>(param),
                        static_cast<short>(channel)) == kOk) {
        *askedOut = true;
        return true;
    }
    if (verdict == TCrossingGuard::Verdict::Store && rackWord) {
        // A remount (or type change) of the user's still to be sent resets it at the console after
        // this: the editor's word stays, and the console's is asked for once the reset has gone.
        QVector<TAddress::Key> remounts;
        for (TAddress::Key mount : mounts)
            if (markedToSend(mount))
                remounts.append(mount);
        if (!remounts.isEmpty()) {
            crossings.askOnceSent(remounts, {changed});
            *askedOut = false;
            return true;
        }
    }
    if (verdict == TCrossingGuard::Verdict::Store && rackWord && !answer) {
        // A remount (or type change) of the user's on its way resets a rack's effect words at the console
        // after whatever the desk moved there: the desk's word is asked for, not stored (its answer is),
        // and so is what its rule moved with it there (a link's partner), put back here with it.
        if (userSentInFlight(mounts, nowMs) &&
            mApi.askCrossed(static_cast<short>(element), static_cast<short>(param),
                            static_cast<short>(channel)) == kOk) {
            QVector<TAddress::Key> moved;
            for (TAddress::Key key : spread)
                if (key != changed && !TLinkMap::isShadow(key) && !crossings.asking(key))
                    moved.append(key);
            mApi.askAll(moved);
            *askedOut = true;
            return true;
        }
    }
    // (Stored too where the desk's switch met one of the user's still to go or on its way: its
    // copy's words come as the desk's own moves would.)
    if (verdict == TCrossingGuard::Verdict::Store && !answer && TLinkMap::isFaderShadow(shadow) &&
        spread.contains(shadow) && nearDeskSwitch(changed, map, nowMs)) {
        bool usersSwitch = false;
        for (TAddress::Key s : map.switchesOf(changed))
            usersSwitch = usersSwitch || markedToSend(s) || crossings.inFlight(s, nowMs);
        if (usersSwitch)
            doubtUnknowable(changed);
    }
    // An answer about a mount or an effect's type that reset words here: the console reset them
    // when its own change came, before or after the words since. They are asked for after it.
    // (The words of the unit stored meanwhile went through another type's rules here than there.)
    QVector<TAddress::Key> reset;
    if (verdict == TCrossingGuard::Verdict::Store && answer)
        for (TAddress::Key key : spread)
            if (key != changed && !TLinkMap::isShadow(key) && !crossings.asking(key) &&
                TLinkMap::resetsOf(key).contains(changed))
                reset.append(key);
    mApi.askAll(reset);
    const bool resetHere = !reset.isEmpty();
    if (resetHere && element == elem::kEffect && param == param::kEffect::kEffectType &&
        tempoBaseMayDiffer(channel))
        doubtUnknowable(changed);
    if (verdict == TCrossingGuard::Verdict::Store)
        return false;
    // A word a switch's rule may have moved tells nothing of the fader rule's word beside it: the
    // desk's own fader move wrote it there, a switch's copy did not, and the two look the same
    // within the round trip of the desk's switch.
    if (verdict == TCrossingGuard::Verdict::Follow) {
        const bool nearSwitch = nearDeskSwitch(changed, map, nowMs);
        if (!answer && nearSwitch && TLinkMap::isFaderShadow(shadow) && spread.contains(shadow))
            doubtUnknowable(changed);
        // The desk's move while the switch is asked about: its rule there wrote the backup words
        // beside it and beside the partners of the link the console held, which no answer tells.
        if (deskMoveWhileAsked && TLinkMap::isFaderShadow(shadow))
            doubtUnknowable(changed);
        // A pan the change's link rule moved there (an input's pan to a pan-linked pair moves its
        // channel pan) went without the rule that writes the backup word beside it.
        for (TAddress::Key key : ask) {
            const TAddress::Key beside = TLinkMap::shadowOf(key);
            if (key != changed && TLinkMap::isShadow(beside) && !TLinkMap::isFaderShadow(beside))
                markCopy(key, ReadsCopy);
        }
        // Later, it is the desk's own move: its rule wrote the word beside it there, which the
        // answer behind the switch may read a copy over.
        *askedOut = !answer && !nearSwitch;
        return true;
    }
    // An answer or a desk change, which no one can tell yet: nothing says the console ran the
    // fader rule, and every word goes back.
    // Within the round trip of a recall that stores its image as it stands, it is the desk's value
    // either way (its change before the recall, or after it as the answer tells): the backup words
    // beside it go as for a change asked.
    if (verdict == TCrossingGuard::Verdict::Wait) {
        bool rawRecall = false, rulesRecall = false;
        crossings.recallsInFlight(nowMs, &rawRecall, &rulesRecall);
        // Within the round trip of a recall that stores its image as it stands, a fader's value
        // that the backup word beside it holds already may be the answer as well as the desk's
        // move from before the recall: taken for the desk's, the next is the answer; taken for the
        // answer, the next is a desk's move whose rule wrote that word there.
        if (rawRecall && !rulesRecall && TLinkMap::isShadow(shadow) && spread.contains(changed) &&
            !spread.contains(shadow) && wordNow(shadow) == wordNow(changed))
            mClosuresInQuestion[changed].shadowMustMatch = true;
        // Taken for the desk's own move, it wrote the word beside the fader there; the answer after
        // it may read what a link switch of the user's copied over the fader, which left that word.
        if (TLinkMap::isFaderShadow(shadow) && spread.contains(shadow)) {
            // (Not where a recall or the user's write of the fader, or of a partner its rule
            // reaches, is on its way or still to go: its rule there may come after the desk's.)
            bool userAfter = rawRecall || rulesRecall;
            for (TAddress::Key k : QVector<TAddress::Key>{changed} + map.partnersOf(changed))
                userAfter = userAfter || crossings.inFlight(k, nowMs) || (pending && pending(k));
            if (!userAfter)
                mClosuresInQuestion[changed].deskMoveNotTaken = std::make_pair(value, crossings.recalls());
            const QVector<TAddress::Key> sent = crossings.allInFlight(nowMs, true);
            for (TAddress::Key s : map.switchesOf(changed))
                if ((pending && pending(s)) || sent.contains(s)) {
                    doubtUnknowable(changed);
                    break;
                }
        }
        *askedOut = rawRecall && !rulesRecall;
        return true;
    }
    *askedOut = verdict == TCrossingGuard::Verdict::Ask && asked;
    // Nothing could be asked: the change is all there is to go by.
    return verdict == TCrossingGuard::Verdict::Keep || asked;
}
