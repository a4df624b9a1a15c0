// Making and breaking channel pairs.
#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"

#include <algorithm>

namespace {

// Pair number k of each pair element, 0 for any other element.
uint32_t PairNumber(uint32_t element) {
    switch (element) {
    case elem::kInputPair:
        return 1;
    case elem::kMixPair:
        return 2;
    case elem::kMatrixPair:
        return 3;
    case elem::kStereoPair:
        return 4;
    default:
        return 0;
    }
}

// All four pair elements keep their pair flag at this same parameter index.
constexpr uint32_t kPairParam = param::kInputPair::kPair;
constexpr uint32_t kBusTypeNoSend = 2;
constexpr int32_t kPanModeNoPan = 3;
// Matrix m is channel 24 + m in the global paste element PairCopy updates, so matrix 0 is channel
// 24 and matrix 3 is 27.
constexpr uint32_t kMatrixChannelsOfGlobalPaste = 24;

bool IsCueElement(uint32_t e) {
    return e >= elem::kSetupCueInput && e <= elem::kSetupCueStereo;
}
bool IsTrackingElement(uint32_t e) {
    return e >= elem::kSetupTrackingRecallIn && e <= elem::kSetupTrackingRecallStereo;
}

} // namespace

// Runs a full SetIndParam with the element's dirty state forced on. The state is switched off
// again only if it was off before, so an element that was already dirty stays so.
int16_t CElement::MarkedWrite(uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    const bool was = SetDirty(true);
    const int16_t r = SetIndParam(ch, param, value, mask, 0);
    if (!was)
        SetDirty(false);
    return r;
}

// Skips SetIndParam: the comparing store runs, and a dirty mark follows only if it returned
// kMemOk.
int16_t CElement::BareStore(uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    const int16_t r = SetIndParamCoreComp(ch, param, value, mask);
    if (r == kMemOk)
        SetIndParamDirtyCore(ch, param, mask);
    return r;
}

int16_t CElement::GetIndPairElement(uint32_t param, uint32_t* element) const {
    static constexpr uint32_t kPairElements[] = {elem::kInputPair, elem::kMixPair, elem::kMatrixPair,
                                                 elem::kStereoPair};
    const uint8_t kind = GetIndPairCopyParamKind(param);
    // Kinds 1 to 4 are pair numbers and index the table as kind - 1. The set-to-1 and forced kinds
    // PairCopy uses, 5 to 12, end in kMemNotAvailable.
    if (kind >= 1 && kind <= 4) {
        if (element)
            *element = kPairElements[kind - 1];
        return kMemOk;
    }
    if (element)
        *element = 0;
    return kMemNotAvailable;
}

uint8_t CElement::GetIndPairCopyParamKind(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? d->pairCopy : 0;
}

uint8_t CElement::GetIndPairResetParamKind(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? d->pairReset : 0;
}

// Makes matrix c receive what matrix a receives from the sources of one send element. Reset puts
// both levels and the shared pan at their defaults and stops there; otherwise a's level is copied
// to c, the pan is set to 0 and paired sources are evened out. The parameter offsets come from the
// mix elements but serve the stereo ones too, so both must share that layout.
int16_t CElement::PairCopyToMatrixSub(uint32_t sendElement, uint32_t panElement, uint32_t sourcePairElement,
                                      uint32_t a, uint32_t c, bool reset, uint32_t mask) {
    CElement* send = mMemory->GetElement(sendElement);
    CElement* pan = mMemory->GetElement(panElement);
    CElement* pairs = mMemory->GetElement(sourcePairElement);
    if (send == nullptr || pan == nullptr)
        return kMemOutOfRange;
    // One pan serves two matrices, and levels lie three parameters apart: for a = 2 and c = 3 the
    // pan offset is 3 / 2 = 1 and the level offsets are 6 and 9.
    const uint32_t panParam = param::kMixToMatrixPan::kToMatrixPan0102 + c / 2;
    const uint32_t levelA = param::kMixToMatrix::kMatrix1Level + 3 * a;
    const uint32_t levelC = param::kMixToMatrix::kMatrix1Level + 3 * c;
    const uint32_t sources = send->GetNumChannels();
    if (reset) {
        const int32_t levelDefault = send->GetIndParamDefault(param::kMixToMatrix::kMatrix1Level);
        const int32_t panDefault = pan->GetIndParamDefault(param::kMixToMatrixPan::kToMatrixPan0102);
        for (uint32_t s = 0; s < sources; ++s) {
            send->BareStore(s, levelA, levelDefault, mask);
            send->BareStore(s, levelC, levelDefault, mask);
            pan->BareStore(s, panParam, panDefault, mask);
        }
        return kMemOk;
    }
    for (uint32_t s = 0; s < sources; ++s) {
        send->BareStore(s, levelC, send->GetIndParamCore(s, levelA), mask);
        pan->BareStore(s, panParam, 0, mask);
    }
    if (pairs == nullptr)
        return kMemOk;
    // A paired source sends the louder of its two levels on both sides.
    for (uint32_t j = 0; j + 1 < sources; j += 2) {
        if (pairs->GetIndParamCore(j, kPairParam) == 0)
            continue;
        const int32_t l0 = send->GetIndParamCore(j, levelA);
        const int32_t l1 = send->GetIndParamCore(j + 1, levelA);
        if (l0 == l1)
            continue;
        // The loop above copied levelA to levelC, so comparing levelA is enough. With levels 40
        // and 70 the first source is the quieter and gets 70 for both matrices.
        const uint32_t quieter = l0 < l1 ? j : j + 1;
        const int32_t louder = l0 < l1 ? l1 : l0;
        send->BareStore(quieter, levelA, louder, mask);
        send->BareStore(quieter, levelC, louder, mask);
    }
    return kMemOk;
}

int16_t CElement::PairCopyToMatrix(uint32_t a, uint32_t c, bool reset, uint32_t mask) {
    PairCopyToMatrixSub(elem::kMixToMatrix, elem::kMixToMatrixPan, elem::kMixPair, a, c, reset, mask);
    PairCopyToMatrixSub(elem::kStereoToMatrix, elem::kStereoToMatrixPan, elem::kStereoPair, a, c, reset,
                        mask);
    return kMemOk;
}

// Copies or resets each input's On, Pos and Level values for mixes a and c, then derives the pan
// for the pair. The pan step runs for reset and copy alike, and is passed over when either pan
// element is absent.
int16_t CElement::PairCopyChMix(uint32_t a, uint32_t c, bool reset, uint32_t mask) {
    CElement* toMix = mMemory->GetElement(elem::kInputToMix);
    CElement* toMixPan = mMemory->GetElement(elem::kInputToMixPan);
    CElement* inputPan = mMemory->GetElement(elem::kInputPan);
    CElement* inputPair = mMemory->GetElement(elem::kInputPair);
    if (toMix == nullptr)
        return kMemOutOfRange;
    const uint32_t sendBase[3] = {param::kInputToMix::kMix1On, param::kInputToMix::kMix1Pos,
                                  param::kInputToMix::kMix1Level};
    // The pair index comes out the same in either order: 2 and 3 give 5 / 4 = 1, 6 and 7 give 13 /
    // 4 = 3.
    const uint32_t panParam = param::kInputToMixPan::kMix0102Pan + (a + c) / 4;
    for (uint32_t in = 0; in < toMix->GetNumChannels(); ++in) {
        for (uint32_t base : sendBase) {
            const uint32_t pa = base + 3 * a;
            const uint32_t pc = base + 3 * c;
            if (reset) {
                const int32_t def = toMix->GetIndParamDefault(base);
                toMix->BareStore(in, pa, def, mask);
                toMix->BareStore(in, pc, def, mask);
            } else {
                toMix->BareStore(in, pc, toMix->GetIndParamCore(in, pa), mask);
            }
        }
        if (toMixPan == nullptr || inputPan == nullptr)
            continue;
        const int32_t panMode = inputPan->GetIndParamCore(in, param::kInputPan::kPanMode);
        const bool follows = toMix->GetIndParamCore(in, param::kInputToMix::kFollowPan) == 1;
        const bool partnerFollows = toMix->GetIndParamCore(in ^ 1u, param::kInputToMix::kFollowPan) == 1;
        const bool paired = inputPair && inputPair->GetIndParamCore(in, kPairParam) == 1;
        int32_t value = 0;
        // An input that follows pan takes its own channel pan, as does a no-pan input whose
        // neighbour follows. Otherwise a no-pan or unpaired input gets 0, and a paired one goes to
        // an end: input 4 to the minimum, input 5 to the maximum.
        if (follows || (panMode == kPanModeNoPan && partnerFollows))
            value = inputPan->GetIndParamCore(in, param::kInputPan::kChannelPan);
        else if (panMode == kPanModeNoPan || !paired)
            value = 0;
        else if (in & 1u)
            value = toMixPan->GetIndParamMax(param::kInputToMixPan::kMix0102Pan, in);
        else
            value = toMixPan->GetIndParamMin(param::kInputToMixPan::kMix0102Pan, in);
        toMixPan->BareStore(in, panParam, value, mask);
    }
    return kMemOk;
}

// Makes a and c a pair, with a as the source. Sends tied to the bus type come first, then the
// parameters whose descriptors carry a kind for this pair number, then the pair flag and the
// callback. With reset, both channels get values chosen by pairReset instead of a copy. Equal
// channels return kMemOk with nothing done; otherwise they must be neighbours, in either order.
int16_t CElement::PairCopy(uint32_t pairElement, uint32_t a, uint32_t c, bool reset, uint32_t mask) {
    if (a == c)
        return kMemOk;
    const uint32_t k = PairNumber(pairElement);
    CElement* pairs = mMemory->GetElement(pairElement);
    if (k == 0 || pairs == nullptr || a >= pairs->GetNumChannels() || c >= pairs->GetNumChannels() ||
        (a > c ? a - c : c - a) != 1)
        return kMemOutOfRange;

    // Lowered first with mask 0, so that the closing write of 1 is a real change even when a was
    // already paired.
    if (pairs->GetIndParamCore(a, kPairParam) != 0)
        pairs->BareStore(a, kPairParam, 0, 0);

    if (pairElement == elem::kMatrixPair) {
        PairCopyToMatrix(a, c, reset, mask);
        if (CElement* sel = mMemory->GetElement(elem::kSetupGlobalPasteChSelOut)) {
            const uint32_t p = param::kSetupGlobalPasteChSelOut::kGlobalPasteChOn;
            const uint32_t sa = a + kMatrixChannelsOfGlobalPaste;
            const uint32_t sc = c + kMatrixChannelsOfGlobalPaste;
            if (reset) {
                sel->BareStore(sa, p, 0, mask);
                sel->BareStore(sc, p, 0, mask);
            } else {
                sel->BareStore(sc, p, sel->GetIndParamCore(sa, p), mask);
            }
        }
    } else if (pairElement == elem::kMixPair) {
        PairCopyChMix(a, c, reset, mask);
        CElement* matrixPairs = mMemory->GetElement(elem::kMatrixPair);
        CElement* toMatrix = mMemory->GetElement(elem::kMixToMatrix);
        // Where two matrices are already paired, mix c takes mix a's levels to both of them.
        if (!reset && matrixPairs && toMatrix) {
            for (uint32_t m = 0; m + 1 < matrixPairs->GetNumChannels(); m += 2) {
                if (matrixPairs->GetIndParamCore(m, kPairParam) != 1)
                    continue;
                for (uint32_t mm : {m, m + 1}) {
                    const uint32_t level = param::kMixToMatrix::kMatrix1Level + 3 * mm;
                    toMatrix->BareStore(c, level, toMatrix->GetIndParamCore(a, level), mask);
                }
            }
        }
    }

    const uint32_t numElements = mMemory->GetNumElements();
    if (!reset) {
        // For pair number k, kind k copies a to c, 2k + 3 sets both to 1 and 2k + 4 forces a fresh
        // 1. A mix pair has k = 2 and so uses 2, 7 and 8.
        const uint8_t setKind = static_cast<uint8_t>(2 * k + 3);
        const uint8_t forcedKind = static_cast<uint8_t>(2 * k + 4);
        const auto visit = [&](uint8_t kind, auto&& fn) {
            const uint32_t* range = mGlobal->pairRange[kind];
            for (uint32_t i = range[0]; i <= range[1] && i < numElements; ++i) {
                CElement* e = mMemory->GetElement(i);
                if (!e->GetHasPairParam())
                    continue;
                fn(e);
            }
        };
        // Forced parameters go to 0 here with mask 0 and to 1 after the copy pass with the
        // caller's mask, so the second write changes the value even where it was 1 before.
        visit(forcedKind, [&](CElement* e) {
            for (uint32_t p = 0; p < e->GetNumParams(); ++p)
                if (e->GetIndPairCopyParamKind(p) == forcedKind) {
                    e->MarkedWrite(a, p, 0, 0);
                    e->MarkedWrite(c, p, 0, 0);
                }
        });
        const bool cueLast = [&] {
            CElement* cue = mMemory->GetElement(elem::kSetupCue);
            return cue && cue->GetIndParamCore(0, param::kSetupCue::kCueLast) == 1;
        }();
        // Copy and set-to-1 parameters in one pass over the union of both kinds' ranges.
        const uint32_t first = std::min(mGlobal->pairRange[k][0], mGlobal->pairRange[setKind][0]);
        // The range only bounds the walk: 10 to 40 and 30 to 90 give 10 to 90, and each
        // parameter's kind still decides what is written.
        const uint32_t last = std::max(mGlobal->pairRange[k][1], mGlobal->pairRange[setKind][1]);
        for (uint32_t i = first; i <= last && i < numElements; ++i) {
            CElement* e = mMemory->GetElement(i);
            if (!e->GetHasPairParam())
                continue;
            for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
                const uint8_t kind = e->GetIndPairCopyParamKind(p);
                if (kind == k) {
                    const int32_t v = e->GetIndParamCore(a, p);
                    // With kCueLast at 1, a cue value of 1 is stored without SetIndParam, while
                    // any other value becomes 0 through the full write.
                    if (IsCueElement(i) && cueLast) {
                        if (v == 1)
                            e->BareStore(c, p, 1, mask);
                        else
                            e->MarkedWrite(c, p, 0, mask);
                    } else if (IsTrackingElement(i)) {
                        e->BareStore(c, p, v, mask);
                    } else {
                        e->MarkedWrite(c, p, v, mask);
                    }
                } else if (kind == setKind) {
                    e->MarkedWrite(a, p, 1, mask);
                    e->MarkedWrite(c, p, 1, mask);
                }
            }
        }
        visit(forcedKind, [&](CElement* e) {
            for (uint32_t p = 0; p < e->GetNumParams(); ++p)
                if (e->GetIndPairCopyParamKind(p) == forcedKind) {
                    e->MarkedWrite(a, p, 1, mask);
                    e->MarkedWrite(c, p, 1, mask);
                }
        });
    } else {
        // Each pair number owns six reset kinds. For k = 3, b is 12: kind 13 gives the minimum, 14
        // the maximum, 15 the default, 16 opposite ends, 17 gives 1, and 18 is dropped to 0 first
        // and raised to 1 last. This branch walks every element and does not use pairRange.
        const uint32_t b = 6 * (k - 1);
        for (uint32_t i = 0; i < numElements; ++i) {
            CElement* e = mMemory->GetElement(i);
            for (uint32_t p = 0; p < e->GetNumParams(); ++p)
                if (e->GetIndPairResetParamKind(p) == b + 6) {
                    e->MarkedWrite(a, p, 0, 0);
                    e->MarkedWrite(c, p, 0, 0);
                }
        }
        for (uint32_t i = 0; i < numElements; ++i) {
            CElement* e = mMemory->GetElement(i);
            for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
                const uint32_t kind = e->GetIndPairResetParamKind(p);
                if (kind <= b || kind >= b + 6)
                    continue;
                const int32_t lo = e->GetIndParamMin(p, 0);
                const int32_t hi = e->GetIndParamMax(p, 0);
                int32_t va = 0;
                int32_t vc = 0;
                switch (kind - b) {
                case 1:
                    va = vc = lo;
                    break;
                case 2:
                    va = vc = hi;
                    break;
                case 3:
                    va = vc = e->GetIndParamDefault(p);
                    break;
                case 4:
                    // The even channel gets the minimum and the odd one the maximum, whichever is
                    // a: with a = 3 and c = 2, channel 3 gets the maximum and channel 2 the
                    // minimum.
                    va = (a & 1u) ? hi : lo;
                    vc = (a & 1u) ? lo : hi;
                    break;
                default:
                    va = vc = 1;
                    break;
                }
                if (kind == b + 3 && IsTrackingElement(i)) {
                    e->BareStore(a, p, va, mask);
                    e->BareStore(c, p, vc, mask);
                } else {
                    e->MarkedWrite(a, p, va, mask);
                    e->MarkedWrite(c, p, vc, mask);
                }
            }
        }
        // Comes after the other kinds, so the 0 to 1 change happens once the rest of the reset
        // values have been written.
        for (uint32_t i = 0; i < numElements; ++i) {
            CElement* e = mMemory->GetElement(i);
            for (uint32_t p = 0; p < e->GetNumParams(); ++p)
                if (e->GetIndPairResetParamKind(p) == b + 6) {
                    e->MarkedWrite(a, p, 1, mask);
                    e->MarkedWrite(c, p, 1, mask);
                }
        }
        // Sends to a bus that takes no sends stay off.
        CElement* busType = mMemory->GetElement(elem::kMixBusType);
        CElement* toMix = mMemory->GetElement(elem::kInputToMix);
        if (busType && toMix) {
            const uint32_t p = param::kMixBusType::kBusType;
            // Has to follow the resets, which may have switched these sends on again. For a mix
            // pair, a's bus type decides for both buses.
            if (pairElement == elem::kMixPair && busType->GetIndParamCore(a, p) == kBusTypeNoSend) {
                for (uint32_t in = 0; in < toMix->GetNumChannels(); ++in) {
                    toMix->MarkedWrite(in, param::kInputToMix::kMix1On + 3 * a, 0, mask);
                    toMix->MarkedWrite(in, param::kInputToMix::kMix1On + 3 * c, 0, mask);
                }
            } else if (pairElement == elem::kInputPair) {
                // For an input pair the test is per bus: if bus 5 has this type, the send at
                // kMix1On + 15 goes to 0 for both inputs.
                for (uint32_t m = 0; m < busType->GetNumChannels(); ++m) {
                    if (busType->GetIndParamCore(m, p) != kBusTypeNoSend)
                        continue;
                    toMix->MarkedWrite(a, param::kInputToMix::kMix1On + 3 * m, 0, mask);
                    toMix->MarkedWrite(c, param::kInputToMix::kMix1On + 3 * m, 0, mask);
                }
            }
        }
    }

    // Raised last, after the parameter writes for both channels and before the callback reports
    // the pair.
    pairs->MarkedWrite(a, kPairParam, 1, mask);
    if (CanRaise())
        mMemory->RaiseCallback(kCallbackPairCopy, mask, pairElement, a, c, reset ? 1u : 0u);
    return kMemOk;
}

// Lowers both pair flags, then sets the set-to-1 and forced kinds to 0 on both channels. Values
// copied from a to c are not restored, so c keeps them after the break. The argument rules are
// those of PairCopy.
int16_t CElement::PairBreak(uint32_t pairElement, uint32_t a, uint32_t c, uint32_t mask) {
    if (a == c)
        return kMemOk;
    const uint32_t k = PairNumber(pairElement);
    CElement* pairs = mMemory->GetElement(pairElement);
    if (k == 0 || pairs == nullptr || a >= pairs->GetNumChannels() || c >= pairs->GetNumChannels() ||
        (a > c ? a - c : c - a) != 1)
        return kMemOutOfRange;
    pairs->BareStore(a, kPairParam, 0, mask);
    pairs->BareStore(c, kPairParam, 0, mask);
    const uint8_t setKind = static_cast<uint8_t>(2 * k + 3);
    const uint8_t forcedKind = static_cast<uint8_t>(2 * k + 4);
    // One pass covers both kinds, which are 11 and 12 for a stereo pair, where k is 4.
    const uint32_t first = std::min(mGlobal->pairRange[setKind][0], mGlobal->pairRange[forcedKind][0]);
    const uint32_t last = std::max(mGlobal->pairRange[setKind][1], mGlobal->pairRange[forcedKind][1]);
    for (uint32_t i = first; i <= last && i < mMemory->GetNumElements(); ++i) {
        CElement* e = mMemory->GetElement(i);
        if (!e->GetHasPairParam())
            continue;
        for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
            const uint8_t kind = e->GetIndPairCopyParamKind(p);
            if (kind == setKind || kind == forcedKind) {
                e->MarkedWrite(a, p, 0, mask);
                e->MarkedWrite(c, p, 0, mask);
            }
        }
    }
    if (CanRaise())
        mMemory->RaiseCallback(kCallbackPairBreak, mask, pairElement, a, c, 0);
    return kMemOk;
}
