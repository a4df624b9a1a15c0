/*
 * Decides, parameter by parameter, whether a global paste may write a copied value into the
 * target. The entry points for inputs, outputs, other modules, and patches and names each check
 * the selected channels or the ticked items, and the first two share a common item check. A true
 * result lets the copied value through; false holds it back. The filters are not pure tests: they
 * also write partner channels, links, sends and related patches, so the order of the checks
 * matters.
 */
#include "GlobalPasteFilters.h"

#include "CElement.h"
#include "CGlobalPaste.h"
#include "CMixerMemory.h"
#include "MemIds.h"

namespace {

// The first two elements hold the ticked items of the input and output side, and the next three
// hold the selected channels. All are read through parameter 0, with the item or channel number as
// the channel index.
constexpr uint32_t kIn = elem::kSetupGlobalPasteFilterIn;
constexpr uint32_t kOut = elem::kSetupGlobalPasteFilterOut;
constexpr uint32_t kSelIn = elem::kSetupGlobalPasteChSelIn;
constexpr uint32_t kSelOut = elem::kSetupGlobalPasteChSelOut;
constexpr uint32_t kSelOthers = elem::kSetupGlobalPasteChSelOthers;
constexpr uint32_t kMaskAll = 0x7ff;
constexpr uint32_t kFirstRackOutput = 105;
// The output selection is one row: mixes from 0, matrices from 16, stereo channels from 24. Matrix
// 3 is therefore index 19.
constexpr uint32_t kSelMatrix = 16;
constexpr uint32_t kSelStereo = 24;

// Reads and writes of the paste: the target is what the elements address while the paste delivers,
// the source the copied image.
class Paste {
public:
    explicit Paste(CElement** elements) : e(elements), copy(elements[0]->GetMemory()->GetGlobalPaste()) {}

    // An item number beyond the list counts as not ticked, so callers may compute one without a
    // range check.
    bool Item(uint32_t list, uint32_t item) const {
        return item < e[list]->GetNumChannels() && e[list]->GetIndParamCore(item, 0) != 0;
    }
    bool Sel(uint32_t selection, uint32_t index) const {
        return index < e[selection]->GetNumChannels() && e[selection]->GetIndParamCore(index, 0) != 0;
    }
    // Reads what the target holds at this moment, including values that earlier filter calls have
    // already changed. An index out of range reads as 0.
    int32_t Tgt(uint32_t element, uint32_t ch, uint32_t param) const {
        CElement* el = e[element];
        return ch < el->GetNumChannels() && param < el->GetNumParams() ? el->GetIndParamCore(ch, param) : 0;
    }
    // Without a copied image every source value reads as 0.
    int32_t Src(uint32_t element, uint32_t ch, uint32_t param) const {
        return copy ? copy->Source(element, param, ch) : 0;
    }
    // Writes outside the element's channels or parameters are dropped silently, which lets the
    // loops over all senders use fixed channel counts.
    void Set(uint32_t element, uint32_t ch, uint32_t param, int32_t value, uint32_t mask) const {
        CElement* el = e[element];
        if (ch < el->GetNumChannels() && param < el->GetNumParams())
            el->SetIndParam(ch, param, value, mask, 0);
    }
    void SetRelated(uint32_t element, uint32_t ch, uint32_t param, int32_t value) const {
        if (ch < e[element]->GetNumChannels())
            e[0]->SetRelatedParam(element, ch, param, value, 0);
    }
    // Parameter 5 is the level of bus 0, since a bus d has its level at 3 * d + 5. A parameter
    // with the same maximum is taken for a level too.
    bool IsLevel(uint32_t element, uint32_t param) const {
        return e[element]->GetIndParamMaxCore(param) == e[element]->GetIndParamMaxCore(5);
    }
    bool HasPanRange(uint32_t element, uint32_t param) const {
        // Parameter 1 is the reference here, and both ends of the range have to match it.
        return e[element]->GetIndParamMaxCore(param) == e[element]->GetIndParamMaxCore(1) &&
               e[element]->GetIndParamMinCore(param) == e[element]->GetIndParamMinCore(1);
    }
    bool MixPaired(uint32_t mix) const { return Tgt(elem::kMixPair, mix, param::kMixPair::kPair) != 0; }
    bool MatrixPaired(uint32_t matrix) const {
        return Tgt(elem::kMatrixPair, matrix, param::kMatrixPair::kPair) != 0;
    }
    int32_t MixBusType(uint32_t mix) const { return Tgt(elem::kMixBusType, mix, 0); }
    int32_t MatrixBusType(uint32_t matrix) const { return Tgt(elem::kMatrixBusType, matrix, 0); }
    CElement** E() const { return e; }

private:
    CElement** e;
    const CGlobalPaste* copy;
};

bool IsSendToMix(uint32_t element) {
    return element == elem::kInputToMix;
}
bool IsSendToMatrix(uint32_t element) {
    return element == elem::kInputToMatrix || element == elem::kMixToMatrix ||
           element == elem::kStereoToMatrix;
}
bool IsMatrixPan(uint32_t element) {
    return element == elem::kInputToMatrixPan || element == elem::kMixToMatrixPan ||
           element == elem::kStereoToMatrixPan;
}
// The send element whose follow-pan switch a pan element obeys.
uint32_t SendOfPan(uint32_t panElement) {
    // The default branch stands for the stereo channels' pan, so callers should pass nothing but
    // the four pan elements.
    switch (panElement) {
    case elem::kInputToMixPan:
        return elem::kInputToMix;
    case elem::kInputToMatrixPan:
        return elem::kInputToMatrix;
    case elem::kMixToMatrixPan:
        return elem::kMixToMatrix;
    default:
        return elem::kStereoToMatrix;
    }
}
bool FollowsPan(const Paste& p, uint32_t panElement, uint32_t ch) {
    // The switch is looked up by the kInputToMix index for all the send elements, so they need to
    // keep it at the same position.
    return p.Tgt(SendOfPan(panElement), ch, param::kInputToMix::kFollowPan) != 0;
}

// A send to bus d = (P - 3) / 3 of a paired bus: the odd bus takes the even one's value in the target,
// the even one's copied value goes to the odd one as well.
bool PairSendParamFilter(const Paste& p, uint32_t element, uint32_t param, uint32_t ch, bool matrix) {
    // Parameters come in threes from 3 on: 9, 10 and 11 belong to bus 2, and 12 to bus 3. Callers
    // must make sure that param is at least 3, or the unsigned subtraction wraps around.
    const uint32_t d = (param - 3) / 3;
    const bool paired = matrix ? p.MatrixPaired(d) : p.MixPaired(d);
    if (!paired)
        return true;
    // For bus 3, parameter 12 takes the target's value of parameter 9. The result is false because
    // the value has just been written and the copied one must not replace it.
    if (d & 1) {
        p.Set(element, ch, param, p.Tgt(element, ch, param - 3), kMaskAll);
        return false;
    }
    // The even bus writes its partner at once, then lets its own copied value through by returning
    // true.
    p.Set(element, ch, param + 3, p.Src(element, ch, param), kMaskAll);
    return true;
}

bool MixSendParamFilter(const Paste& p, uint32_t element, uint32_t param, uint32_t ch) {
    return PairSendParamFilter(p, element, param, ch, false);
}
bool MatrixSendParamFilter(const Paste& p, uint32_t element, uint32_t param, uint32_t ch) {
    return PairSendParamFilter(p, element, param, ch, true);
}

void ForceGroupPairEnableOnForSend(const Paste& p, uint32_t element, uint32_t param, bool in) {
    // Acts on the input side only while item 0 is off, and on the output side only while item 15
    // is on.
    if (!((in && !p.Item(kIn, 0)) || (!in && p.Item(kOut, 15))))
        return;
    const bool pan =
        (element == elem::kInputPan || element == elem::kInputToMixPan) && p.HasPanRange(element, param);
    const bool level =
        (element == elem::kInputToMix || element == elem::kMixToMatrix || element == elem::kStereoToMatrix) &&
        param >= 3 && p.IsLevel(element, param);
    // Group pairing is switched on through element 0 when the parameter is recognised as a pan or
    // a send level by its range, not by its number.
    if (pan || level)
        p.E()[0]->SetGroupPairEnable(true, false);
}

bool InItems(uint32_t element, std::initializer_list<uint32_t> elements) {
    for (uint32_t e : elements)
        if (e == element)
            return true;
    return false;
}

} // namespace

// The item check shared by the input and output filters. L is the item list, E the element, P the
// parameter and c the channel. Elements that are neither in the table nor handled as a send or
// send pan are refused.
bool mem_PasteFilterCommon(CElement** elements, uint32_t E, uint32_t P, uint32_t L, uint32_t c) {
    const Paste p(elements);
    // Pair and link settings are refused before item 0 is looked at, so ticking everything does
    // not let them through here. The callers decide on the channel pairs themselves.
    if (InItems(E, {elem::kMixPair, elem::kMatrixPair, elem::kInputPair, elem::kStereoPair,
                    elem::kInputEQLink, elem::kInputDyna2Link, elem::kMixDynaLink, elem::kMixEQLink,
                    elem::kMatrixDynaLink, elem::kMatrixEQLink, elem::kStereoDynaLink, elem::kStereoEQLink}))
        return false;
    const uint32_t d = P >= 3 ? (P - 3) / 3 : 0;
    const bool sendParam = P >= 3;
    // The first of a bus's three parameters is its on switch. For P = 11, d is 2 and the switch
    // would be 9, so 11 is not one.
    const bool onParam = sendParam && P == 3 * d + 3;
    // Sends into a bus of type 2 keep their position and level.
    if (sendParam && !onParam) {
        if (IsSendToMix(E) && p.MixBusType(d) == 2)
            return false;
        if (IsSendToMatrix(E) && p.MatrixBusType(d) == 2)
            return false;
    }
    // A pan parameter serves a pair of buses, P covering 2 * P and 2 * P + 1, so the type is read
    // from the even bus: P = 3 looks at bus 6.
    if (E == elem::kInputToMixPan && p.MixBusType(2 * P) == 2)
        return false;
    if (IsMatrixPan(E) && p.MatrixBusType(2 * P) == 2)
        return false;

    // Item 0 stands for everything. Input sends still pass through the pair filters, so that both
    // buses of a pair end up with the same value.
    if (p.Item(L, 0)) {
        if (L == kIn && sendParam && E == elem::kInputToMix)
            return MixSendParamFilter(p, E, P, c);
        if (L == kIn && sendParam && E == elem::kInputToMatrix)
            return MatrixSendParamFilter(p, E, P, c);
        return true;
    }
    // Item 15 covers the sends arriving at the output buses, so they need no further item of their
    // own.
    if (L == kOut && p.Item(L, 15) && sendParam) {
        if (E == elem::kInputToMix)
            return MixSendParamFilter(p, E, P, c);
        if (IsSendToMatrix(E))
            return MatrixSendParamFilter(p, E, P, c);
    }
    static const struct {
        uint32_t item;
        std::initializer_list<uint32_t> elements;
    } kItemElements[] = {
        {1, {elem::kInputAttenuator, elem::kMixAttenuator, elem::kMatrixAttenuator, elem::kStereoAttenuator}},
        {2, {elem::kInputHPF, elem::kInputEQ, elem::kMixEQ, elem::kMatrixEQ, elem::kStereoEQ}},
        {3, {elem::kInputDyna1Pair, elem::kInputDynamics1}},
        {4,
         {elem::kInputDyna2Pair, elem::kInputDynamics2, elem::kMixDynaPair, elem::kMixDynamics,
          elem::kMatrixDynaPair, elem::kMatrixDynamics, elem::kStereoDynaPair, elem::kStereoDynamics}},
        {6, {elem::kInputFader, elem::kMixFader, elem::kMatrixFader, elem::kStereoFader}},
        {7, {elem::kInputOn, elem::kMixOn, elem::kMatrixOn, elem::kStereoOn}},
        {8, {elem::kInputPan, elem::kMixBalance, elem::kMatrixBalance, elem::kStereoBalance}},
        {9, {elem::kInputInsert, elem::kMixInsert, elem::kMatrixInsert, elem::kStereoInsert}},
    };
    // Each element appears in one row at most, so the first match is final and nothing below it is
    // tried.
    for (const auto& row : kItemElements)
        if (InItems(E, row.elements))
            return p.Item(L, row.item);

    // A send needs two ticks, one for the kind of parameter and one for the bus. The level of mix
    // bus 2, P = 11, needs items 10 and 20; the switch of matrix bus 1, P = 6, needs items 13 and
    // 35.
    if (E == elem::kInputToMix || IsSendToMatrix(E)) {
        if (!sendParam)
            return false;
        const bool matrix = E != elem::kInputToMix;
        const uint32_t onItem = matrix ? 13 : 11, levelItem = matrix ? 12 : 10,
                       busItem = (matrix ? 34 : 18) + d;
        if (!(p.Item(L, onParam ? onItem : levelItem) && p.Item(L, busItem)))
            return false;
        const bool odd = d & 1;
        // In a pair, the odd bus's level is not pasted separately; its on switch still is.
        if (odd && p.IsLevel(E, P) && (matrix ? p.MatrixPaired(d - 1) : p.MixPaired(d - 1)))
            return false;
        return true;
    }
    // One ticked bus of the pair is enough: P = 1 passes with item 12 and either 36 or 37.
    if (IsMatrixPan(E))
        return p.Item(L, 12) && (p.Item(L, 34 + 2 * P) || p.Item(L, 35 + 2 * P));
    if (E == elem::kInputToMixPan) {
        // Item 8 is the channel pan. While it is off, a send that follows the channel's pan is
        // held back, since the pan it follows is not being pasted.
        if (!p.Item(L, 8)) {
            const int32_t busType = p.MixBusType(2 * P);
            if (p.Tgt(elem::kInputToMix, c, param::kInputToMix::kFollowPan) && busType != 2)
                return false;
            if (p.Tgt(elem::kInputToMix, c, param::kInputToMix::kFixedMixPan) && busType == 2)
                return false;
        }
        // As with the matrix pans, either bus of the pair will do: P = 2 needs item 10 and either
        // 22 or 23.
        return p.Item(L, 10) && (p.Item(L, 18 + 2 * P) || p.Item(L, 19 + 2 * P));
    }
    return false;
}

// Handles the input channels. Channel selection and pair rules come first, then the partner's
// values and links are adjusted if only one side is selected, and the common item check decides
// last.
bool mem_GlobalPasteFilterIn(CElement** elements, uint32_t E, uint32_t P, uint32_t c, uint32_t) {
    const Paste p(elements);
    // The range test depends on the order of the element ids: those of the input channels have to
    // stay between these two.
    if (E < elem::kInputPair || E > elem::kInputToMatrixPan)
        return false;
    if (!p.Sel(kSelIn, c))
        return false;
    if (E == elem::kInputFadeTime && P != 0)
        return false;
    // Flipping the lowest bit gives the other channel of the pair: 4 and 5 are each other's
    // partner.
    const uint32_t partner = c ^ 1;
    const bool partnerSelected = p.Sel(kSelIn, partner);
    // These settings concern both channels of a pair, so pasting them to one side alone would
    // leave the two in disagreement.
    const bool pairBound =
        InItems(E, {elem::kInputPair, elem::kInputMS, elem::kInputDyna1Pair, elem::kInputDyna2Pair}) ||
        (E == elem::kInputPan && P == param::kInputPan::kPanMode) ||
        (E == elem::kInputAttenuator && P == 0) ||
        (E == elem::kInputSurround &&
         (P == param::kInputSurround::kSurroundLink || P == param::kInputSurround::kSurroundPattLink));
    if (pairBound) {
        if (!partnerSelected)
            return false;
        // Has to be settled here, because the common check refuses the pair element whatever is
        // ticked.
        if (E == elem::kInputPair)
            return p.Item(kIn, 0);
    }
    if (!partnerSelected) {
        // Returns true when pan mode 3 is in use on one side of the paste only, either in the copy
        // or in the target. In that case the pan is not pasted. The out value tells that both use
        // it.
        const auto panModes3 = [&](bool* both) {
            const bool s = p.Src(elem::kInputPan, c, param::kInputPan::kPanMode) == 3;
            const bool t = p.Tgt(elem::kInputPan, c, param::kInputPan::kPanMode) == 3;
            *both = s && t;
            return s != t;
        };
        if (E == elem::kInputPan && P == param::kInputPan::kChannelPan) {
            bool both = false;
            if (panModes3(&both))
                return false;
            if (both && mem_PasteFilterCommon(elements, E, P, kIn, c)) {
                // With mode 3 on both sides the unselected partner receives the same pan, so the
                // two channels stay together. This happens only after the item check has agreed.
                p.Set(E, partner, P, p.Src(E, c, P), kMaskAll);
                return true;
            }
        }
        // It is enough that either channel of the pair follows the pan, as the partner's send pan
        // is written here too.
        if (E == elem::kInputToMixPan &&
            (p.Tgt(elem::kInputToMix, c, param::kInputToMix::kFollowPan) ||
             p.Tgt(elem::kInputToMix, partner, param::kInputToMix::kFollowPan))) {
            bool both = false;
            if (panModes3(&both))
                return false;
            if (both && mem_PasteFilterCommon(elements, E, P, kIn, c)) {
                // The partner's send pan is taken from the copied channel pan, since a following
                // send goes by that and not by its own value.
                p.Set(E, partner, P, p.Src(elem::kInputPan, c, param::kInputPan::kChannelPan), kMaskAll);
                return true;
            }
        }
        // Dynamics pasted to one channel of a pair would differ from the partner's, so the pair
        // link is released on both channels first. With item 0 and the dynamics item both off,
        // nothing is pasted and the link stays.
        if ((E == elem::kInputDynamics1 && (p.Item(kIn, 0) || p.Item(kIn, 3))) ||
            (E == elem::kInputDynamics2 && (p.Item(kIn, 0) || p.Item(kIn, 4)))) {
            const uint32_t pairElement =
                E == elem::kInputDynamics1 ? elem::kInputDyna1Pair : elem::kInputDyna2Pair;
            p.Set(pairElement, c, 0, 0, kMaskAll);
            p.Set(pairElement, partner, 0, 0, kMaskAll);
        }
    }
    ForceGroupPairEnableOnForSend(p, E, P, true);
    if (E == elem::kInputHA)
        return false; // head amps travel with the patch, after the delivery
    // Phase has an item of its own that the common table lacks, so it is answered before the
    // common check would refuse it.
    if (E == elem::kInputPhase)
        return p.Item(kIn, 0) || p.Item(kIn, 16);
    return mem_PasteFilterCommon(elements, E, P, kIn, c);
}

namespace {

// A mix, matrix or stereo element as the output filter sees it: its bus's selection index, pair
// element and partner.
struct Bus {
    // Both are positions in the output selection row, not channel numbers: matrix 2 has selection
    // 18 and partner selection 19.
    uint32_t selection = 0;
    uint32_t partnerSelection = 0;
    uint32_t pairElement = 0;
    // A busType of 0 means that this kind of bus has no type setting, and the code tests for it
    // before comparing.
    uint32_t attenuator = 0, busType = 0, dynamics = 0, dynaPair = 0, fadeTime = 0, balance = 0;
    uint32_t sendElement = 0; // the inputs' sends into this kind of bus
    // The partner fields are filled in even without a partner, so this has to be checked before
    // they are used.
    bool hasPartner = true;
};

// Sorts an element into mix, matrix or stereo by id ranges and fills in the matching neighbours.
// The mix and matrix ids lie in two ranges each, so a new element must fall inside one of them to
// be recognised. Returns false for other elements and leaves b untouched.
bool OutputBus(uint32_t E, uint32_t c, Bus* b) {
    const bool mix = (E >= elem::kMixPair && E <= elem::kMixFromInPanLink) ||
                     (E >= elem::kMixPostToStereo && E <= elem::kMixDCA);
    const bool matrix = (E >= elem::kMatrixPair && E <= elem::kMatrixFromInPanLink) ||
                        (E >= elem::kMatrixFadeTime && E <= elem::kMatrixDCA);
    // Stereo channels 0 and 1 are partners while channel 2 stands alone, which is why hasPartner
    // depends on c < 2 for this kind.
    const bool stereo = E >= elem::kStereoPair && E <= elem::kStereoDCA;
    if (mix) {
        *b = {c,
              c ^ 1,
              elem::kMixPair,
              elem::kMixAttenuator,
              elem::kMixBusType,
              elem::kMixDynamics,
              elem::kMixDynaPair,
              elem::kMixFadeTime,
              elem::kMixBalance,
              elem::kInputToMix,
              true};
    } else if (matrix) {
        *b = {kSelMatrix + c,
              kSelMatrix + (c ^ 1),
              elem::kMatrixPair,
              elem::kMatrixAttenuator,
              elem::kMatrixBusType,
              elem::kMatrixDynamics,
              elem::kMatrixDynaPair,
              elem::kMatrixFadeTime,
              elem::kMatrixBalance,
              elem::kInputToMatrix,
              true};
    } else if (stereo) {
        *b = {kSelStereo + c,
              kSelStereo + (c ^ 1),
              elem::kStereoPair,
              elem::kStereoAttenuator,
              0,
              elem::kStereoDynamics,
              elem::kStereoDynaPair,
              elem::kStereoFadeTime,
              elem::kStereoBalance,
              0,
              c < 2};
    } else {
        return false;
    }
    return true;
}

// Judges sends from the receiving bus's side. The result counts only if decided comes back true;
// otherwise the element is not a send, or it is a mix or stereo send that the sending channel's
// own selection still has to judge.
bool SendsArrivingAtSelectedBuses(const Paste& p, uint32_t E, uint32_t P, uint32_t c, bool* decided) {
    *decided = true;
    const bool item15 = p.Item(kOut, 15);
    const uint32_t d = P >= 3 ? (P - 3) / 3 : 0;
    if (E == elem::kInputToMix) {
        if (!item15 || P < 3)
            return false;
        // The partner's selection counts as well when the two are paired: with buses 4 and 5
        // paired and only 5 selected, the sends to 4 pass on to the item check.
        const bool target = p.Sel(kSelOut, d) || (p.MixPaired(d) && p.Sel(kSelOut, d ^ 1));
        return target && mem_PasteFilterCommon(p.E(), E, P, kOut, c);
    }
    // One pan serves two buses, so both have to be selected: P = 3 needs mixes 6 and 7. A pan that
    // follows the channel is refused.
    if (E == elem::kInputToMixPan)
        return !FollowsPan(p, E, c) && item15 && p.Sel(kSelOut, 2 * P) && p.Sel(kSelOut, 2 * P + 1);
    if (IsSendToMatrix(E)) {
        if (item15 && P < 3)
            return false;
        if (item15 &&
            (p.Sel(kSelOut, kSelMatrix + d) || (p.MatrixPaired(d) && p.Sel(kSelOut, kSelMatrix + (d ^ 1)))))
            return mem_PasteFilterCommon(p.E(), E, P, kOut, c);
        // An input is not an output channel, so its sends end here. Those of mixes and stereo
        // channels go on to OwnSendsToMatrices.
        if (E == elem::kInputToMatrix)
            return false;
    }
    if (IsMatrixPan(E) && !FollowsPan(p, E, c)) {
        // P = 2 needs matrices 4 and 5, at selection indexes 20 and 21.
        if (item15 && p.Sel(kSelOut, kSelMatrix + 2 * P) && p.Sel(kSelOut, kSelMatrix + 2 * P + 1))
            return true;
        if (E == elem::kInputToMatrixPan)
            return false;
    }
    *decided = false;
    return false;
}

// A mix's or stereo channel's own sends to the matrices.
bool OwnSendsToMatrices(const Paste& p, uint32_t E, uint32_t P, uint32_t c) {
    // Here the sending channel has to be selected, not the receiving matrix. The caller has
    // already dealt with the sends that item 15 lets in at a selected matrix.
    const bool stereo = E == elem::kStereoToMatrix || E == elem::kStereoToMatrixPan;
    const uint32_t sending = stereo ? kSelStereo + c : c;
    if (!p.Sel(kSelOut, sending))
        return false;
    const bool all = p.Item(kOut, 0);
    // Unlike in the common check, both matrices of the pair must be ticked: P = 1 needs items 12,
    // 36 and 37, unless everything is ticked.
    if (IsMatrixPan(E))
        return all || (p.Item(kOut, 12) && p.Item(kOut, 34 + 2 * P) && p.Item(kOut, 35 + 2 * P));
    // Parameters below 3 belong to no single matrix, so no matrix item can cover them and only
    // item 0 does.
    if (P < 3)
        return all;
    const uint32_t d = (P - 3) / 3;
    const bool onParam = P == 3 * d + 3;
    // The switch of matrix 2, P = 9, needs items 13 and 36; its level, P = 11, needs 12 and 36.
    if (!all && !(p.Item(kOut, onParam ? 13 : 12) && p.Item(kOut, 34 + d)))
        return false;
    if (p.Item(kOut, 15) || !p.Sel(kSelOut, kSelMatrix + d)) {
        const uint32_t pairElement = stereo ? elem::kStereoPair : elem::kMixPair;
        // When the sender is the even channel of a pair, its odd partner gets the same copied
        // value, except for levels, which each channel keeps for itself.
        if ((c & 1) == 0 && p.Tgt(pairElement, c, 0) && !p.IsLevel(E, P))
            p.Set(E, c + 1, P, p.Src(E, c, P), kMaskAll);
        return true;
    }
    if (!p.Src(elem::kMatrixPair, d, 0))
        return true;
    // With matrices paired in the copy, the odd matrix takes the value the target holds for the
    // even one, three parameters lower.
    if (d & 1)
        p.Set(E, c, P, p.Tgt(E, c, P - 3), kMaskAll);
    return false;
}

} // namespace

// Handles the output buses in stages: sends judged by the receiving bus, then a mix's or stereo
// channel's own sends, then the bus's own settings. The stages must keep this order, because a
// send left undecided by the first is settled by the second.
bool mem_GlobalPasteFilterOut(CElement** elements, uint32_t E, uint32_t P, uint32_t c, uint32_t) {
    const Paste p(elements);
    bool decided = false;
    const bool early = SendsArrivingAtSelectedBuses(p, E, P, c, &decided);
    if (decided)
        return early;
    if (E == elem::kMixToMatrix || E == elem::kStereoToMatrix ||
        ((E == elem::kMixToMatrixPan || E == elem::kStereoToMatrixPan) && !FollowsPan(p, E, c)))
        return OwnSendsToMatrices(p, E, P, c);
    if (E == elem::kSceneCenterBusControl)
        return p.Sel(kSelOut, kSelStereo + 2) && mem_PasteFilterCommon(elements, E, P, kOut, c);

    Bus b;
    // OutputBus looks only at the range an element falls in, so the replacement ids below serve
    // just to name the kind of bus.
    uint32_t busElement = E;
    // A matrix pan that follows the sending channel's pan belongs to that channel's bus.
    if (E == elem::kMixToMatrixPan)
        busElement = elem::kMixDCA;
    else if (E == elem::kStereoToMatrixPan)
        busElement = elem::kStereoDCA;
    if (!OutputBus(busElement, c, &b))
        return false;
    const bool selected = p.Sel(kSelOut, b.selection);
    const bool partnerSelected = b.hasPartner && p.Sel(kSelOut, b.partnerSelection);
    const bool pairSelected = selected && partnerSelected;
    const bool pairElement = E == elem::kMixPair || E == elem::kMatrixPair || E == elem::kStereoPair;
    const bool balance = E == elem::kMixBalance || E == elem::kMatrixBalance || E == elem::kStereoBalance;
    // An unselected bus goes on only for pairs and balances, where the partner's selection also
    // has a say further down.
    if (!selected && !(E == elem::kMixPair || E == elem::kMatrixPair || balance))
        return false;

    bool copyToPartner = false;
    const bool pairedInTarget = b.hasPartner && p.Tgt(b.pairElement, c, 0) != 0;
    if (selected) {
        if (E == b.fadeTime && P != 0)
            return false;
        // Reads the pair state of the target, not that of the copy.
        if (pairedInTarget) {
            if (E == b.attenuator && P == 0)
                return p.Src(E, c, P) == 1;
            // Only noted here. The partner is written after the item check has let the value
            // through, and parameter 4 of the dynamics is left out.
            copyToPartner = !(E == b.dynamics && P == 4);
        } else if (b.busType && E == b.busType && !partnerSelected) {
            return false;
        }
    }
    if ((E == elem::kMixPair || E == elem::kMatrixPair) && p.Src(E, c, 0)) {
        // A pair in the copy: the sends to the odd bus take the levels of those to the even bus.
        const uint32_t even = c & ~1u, odd = even | 1u;
        // For buses 4 and 5 the levels are parameters 17 and 20. With c at 4 or 5 the same two are
        // computed, so it does not matter which of the pair is being filtered.
        const uint32_t levelEven = 3 * even + 5, levelOdd = 3 * odd + 5;
        for (uint32_t ch = 0; ch < 56; ++ch)
            p.Set(b.sendElement, ch, levelOdd, p.Tgt(b.sendElement, ch, levelEven), 0);
        // Matrices are also fed by the mixes and stereo channels, so those sends are evened out in
        // the same way.
        if (E == elem::kMatrixPair) {
            for (uint32_t ch = 0; ch < 16; ++ch)
                p.Set(elem::kMixToMatrix, ch, levelOdd, p.Tgt(elem::kMixToMatrix, ch, levelEven), 0);
            for (uint32_t ch = 0; ch < 3; ++ch)
                p.Set(elem::kStereoToMatrix, ch, levelOdd, p.Tgt(elem::kStereoToMatrix, ch, levelEven), 0);
        }
    }
    if (pairElement || E == b.dynaPair) {
        // A pair or dynamics link is pasted only with both of its buses selected, as it binds the
        // two together.
        if (!pairSelected)
            return false;
        if (pairElement)
            return p.Item(kOut, 0);
    }
    if ((E == elem::kMixBalance || E == elem::kMatrixBalance) && !selected && !partnerSelected)
        return false;
    // With one side selected the two buses would no longer have equal dynamics, so their link is
    // released, as the input filter does for channels.
    if (E == b.dynamics && selected && !partnerSelected && (p.Item(kOut, 0) || p.Item(kOut, 4))) {
        p.Set(b.dynaPair, c, 0, 0, kMaskAll);
        if (b.hasPartner)
            p.Set(b.dynaPair, c ^ 1, 0, 0, kMaskAll);
    }
    ForceGroupPairEnableOnForSend(p, E, P, false);
    if (!mem_PasteFilterCommon(elements, E, P, kOut, c))
        return false;
    if (copyToPartner)
        p.Set(E, c ^ 1, P, p.Src(E, c, P), 0);
    // Once a bus turns to type 2 the common check holds back the position of sends into it, so the
    // inputs' values are set to 0 here instead of keeping old ones. For paired buses 2 and 3,
    // these are parameters 10 and 13.
    if (b.busType && E == b.busType && p.Src(E, c, 0) == 2 && pairSelected) {
        const uint32_t bus = pairedInTarget ? (c & ~1u) : c;
        for (uint32_t ch = 0; ch < 56; ++ch) {
            p.Set(b.sendElement, ch, 3 * bus + 4, 0, 0);
            if (pairedInTarget)
                p.Set(b.sendElement, ch, 3 * bus + 7, 0, 0);
        }
    }
    return true;
}

// Covers DCAs, racks and effects, which share one selection row: DCAs from 0, racks from 8 and
// effects from 12. What a rack holds is read from the target, so equalisers and effects are only
// pasted into racks where they are mounted at that moment.
bool mem_GlobalPasteFilterOthers(CElement** elements, uint32_t E, uint32_t P, uint32_t c, uint32_t) {
    const Paste p(elements);
    constexpr uint32_t kRacks = 8, kEffects = 12;
    switch (E) {
    case elem::kDCAMute:
    case elem::kDCAFadeTime:
    case elem::kDCAFader:
    case elem::kDCAAssignNum:
    case elem::kDCAName:
        return p.Sel(kSelOthers, c);
    case elem::kRackMount:
        return p.Sel(kSelOthers, kRacks + c);
    case elem::kGEQ: {
        if (P == param::kGEQ::kGEQType)
            return false;
        const uint32_t partner = c ^ 1;
        const bool selected = p.Sel(kSelOthers, kRacks + c),
                   partnerSelected = p.Sel(kSelOthers, kRacks + partner);
        if (P == param::kGEQ::kGEQLink)
            return selected && partnerSelected;
        // Mount types 1 and 2 are the ones that hold a graphic equaliser.
        const int32_t type = p.Tgt(elem::kRackMount, c, 0);
        if (!selected || (type != 1 && type != 2))
            return false;
        // The partner rack keeps its own settings, so the link is released on both before the
        // values of one of them change.
        if (!partnerSelected) {
            p.Set(E, c, param::kGEQ::kGEQLink, 0, kMaskAll);
            p.Set(E, partner, param::kGEQ::kGEQLink, 0, kMaskAll);
        }
        return true;
    }
    case elem::kPEQ:
        return p.Tgt(elem::kRackMount, c, 0) == 4 && p.Sel(kSelOthers, kRacks + c);
    case elem::kEffect:
        // Effect c sits in rack c + 4, and its selection index 12 + c is the same entry as that
        // rack's 8 + c + 4. Effect 1 is in rack 5, at index 13.
        return p.Tgt(elem::kRackMount, c + 4, 0) == 3 && p.Sel(kSelOthers, kEffects + c) &&
               P != param::kEffect::kEffectMode && P != param::kEffect::kEffectUtility &&
               P != param::kEffect::kEffectReserved;
    default:
        return false;
    }
}

namespace {

// Channel families whose insert outputs are patch sources: first and last source, the insert-in
// patch element and the insert element.
struct InsertLink {
    // Both ends of the range are included, and channel ch of a family has the source number first
    // + ch.
    uint32_t first, last, patchElement, insertElement;
};
// These are sources as seen by a rack input. The insert-in patches count differently, with rack
// outputs from 105 on, so 105 means an input channel's insert in one table and rack 0 in the
// other. The two numberings must not be mixed.
constexpr InsertLink kInsertLinks[] = {
    {79, 126, elem::kPatchInInsertInput, elem::kInputInsert},
    {127, 142, elem::kPatchInInsertMix, elem::kMixInsert},
    {143, 150, elem::kPatchInInsertMatrix, elem::kMatrixInsert},
    {151, 153, elem::kPatchInInsertStereo, elem::kStereoInsert},
};

bool RackHoldsGEQ(const Paste& p, uint32_t rack) {
    // Only racks 0 to 7 can qualify. A larger number is harmless in the read, which gives 0 when
    // out of range.
    const int32_t type = p.Tgt(elem::kRackMount, rack, 0);
    return rack < 8 && (type == 1 || type == 2);
}

bool mem_GlobalPasteFilterPatchName_Sub(const Paste& p, uint32_t list, uint32_t patchElement,
                                        uint32_t insertElement, uint32_t c) {
    // Pasting an insert-in patch also keeps the rack's own source and the insert switch in step
    // with it, since an equaliser used as an insert is patched in both directions.
    if (!p.Item(list, 17))
        return false;
    const InsertLink* link = nullptr;
    // The caller takes patchElement from this same table, so a link is always found and the use
    // below needs no null check.
    for (const InsertLink& l : kInsertLinks)
        if (l.patchElement == patchElement)
            link = &l;
    const int32_t source = p.Src(patchElement, c, 0);
    const int32_t target = p.Tgt(patchElement, c, 0);
    // Each rack has two outputs: source 110 gives (110 - 105) / 2 = 2, and the remainder 1 picks
    // the second side.
    const auto rackOf = [](int32_t v) { return static_cast<uint32_t>(v - kFirstRackOutput) / 2; };
    // The copy inserts an equaliser, so the insert is switched on and the rack side is fed from
    // this channel's insert output. For mix 3 that is source 127 + 3 = 130.
    if (source >= static_cast<int32_t>(kFirstRackOutput) && RackHoldsGEQ(p, rackOf(source))) {
        p.SetRelated(insertElement, c, param::kInputInsert::kInsertOn, 1);
        p.SetRelated(elem::kPatchOutRackSrc, rackOf(source), (source - kFirstRackOutput) % 2,
                     static_cast<int32_t>(link->first + c));
    } else if (source < static_cast<int32_t>(kFirstRackOutput) &&
               target >= static_cast<int32_t>(kFirstRackOutput) && RackHoldsGEQ(p, rackOf(target))) {
        // The target had an equaliser inserted and the copy does not, so the insert is switched
        // off and the rack side loses its source.
        p.SetRelated(insertElement, c, param::kInputInsert::kInsertOn, 0);
        p.SetRelated(elem::kPatchOutRackSrc, rackOf(target), (target - kFirstRackOutput) % 2, 0);
    }
    return true;
}

} // namespace

// Patches need item 17 and names and icons item 14, each on the input or output list. Patches that
// touch an inserted equaliser also update the opposite end of the connection.
bool mem_GlobalPasteFilterPatchName(CElement** elements, uint32_t E, uint32_t P, uint32_t c, uint32_t) {
    const Paste p(elements);
    switch (E) {
    case elem::kPatchInInput:
        return p.Item(kIn, 17);
    case elem::kNameInputChannel:
    case elem::kIconInputChannel:
        return p.Item(kIn, 14);
    case elem::kPatchOutOmniOutSrc:
    case elem::kPatchOutSlotOutSrc:
    case elem::kPatchOutD2trSrc:
        return p.Item(kOut, 17);
    case elem::kNameMixModule:
    case elem::kNameMatrixModule:
    case elem::kNameStereoOutModule:
    case elem::kIconMixChannel:
    case elem::kIconMatrixChannel:
    case elem::kIconStereoChannel:
        return p.Item(kOut, 14);
    case elem::kPatchOutRackSrc: {
        if (!p.Item(kOut, 17))
            return false;
        // Without an equaliser in the rack there is no insert to look after, so the source is
        // pasted on its own.
        if (!RackHoldsGEQ(p, c))
            return true;
        const int32_t source = p.Src(E, c, P);
        // The copy leaves this rack side unpatched. If the target still feeds it from a channel's
        // insert, that channel's return patch and insert switch are cleared as well; the ranges do
        // not overlap, so at most one family matches.
        if (source == 0) {
            const int32_t target = p.Tgt(E, c, P);
            for (const InsertLink& l : kInsertLinks) {
                if (target >= static_cast<int32_t>(l.first) && target <= static_cast<int32_t>(l.last)) {
                    const uint32_t ch = static_cast<uint32_t>(target) - l.first;
                    p.SetRelated(l.patchElement, ch, 0, 0);
                    p.SetRelated(l.insertElement, ch, param::kInputInsert::kInsertOn, 0);
                }
            }
            return true;
        }
        for (const InsertLink& l : kInsertLinks) {
            if (source >= static_cast<int32_t>(l.first) && source <= static_cast<int32_t>(l.last)) {
                const uint32_t ch = static_cast<uint32_t>(source) - l.first;
                // Patches the return path to match: rack 3, side 1 is source 105 + 6 + 1 = 112,
                // given to the channel whose insert output feeds the rack. Source 129, for
                // instance, is mix 2.
                p.SetRelated(l.patchElement, ch, 0, static_cast<int32_t>(kFirstRackOutput + 2 * c + P));
                p.SetRelated(l.insertElement, ch, param::kInputInsert::kInsertOn, 1);
            }
        }
        return true;
    }
    default:
        break;
    }
    // Insert-in patches are looked up in the table, so a new family needs only a new row there.
    // Elements found nowhere are refused.
    for (const InsertLink& l : kInsertLinks)
        if (E == l.patchElement)
            return mem_GlobalPasteFilterPatchName_Sub(p, kIn, l.patchElement, l.insertElement, c);
    return false;
}
