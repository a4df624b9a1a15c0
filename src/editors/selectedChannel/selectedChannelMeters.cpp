// The meters of the selected channel: the fader meter at its meter point, the level meters of the
// dynamics sections metered singly or as a pair, and their gain-reduction meters.
#include "selectedChannel.h"

#include "CMeter.h"
#include "CValueRangeProxy.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "StateDisplayWidget.h"

namespace {

constexpr int kMeterPoints = 3;
// One row for each meter point, indexed by the point given to changeMeterAddr. Each row lists the
// input, mix, matrix and stereo addresses in one string, so the row can be chosen without looking
// at the channel's kind.
const char* const kMeterAddrs[kMeterPoints] = {
    "FEkMeterInput/kMeterInPreHpf;10FEkMeterMix/kMeterOutPreAtt;08FEkMeterMatrix/kMeterOutPreAtt;"
    "03FEkMeterStereo/kMeterOutPreAtt;",
    "FEkMeterInput/kMeterInPreFader;10FEkMeterMix/kMeterOutPreFader;08FEkMeterMatrix/kMeterOutPreFader;"
    "03FEkMeterStereo/kMeterOutPreFader;",
    "FEkMeterInput/kMeterInPostOn;10FEkMeterMix/kMeterOutPostOn;08FEkMeterMatrix/kMeterOutPostOn;"
    "03FEkMeterStereo/kMeterOutPostOn;"};
// Rows must stay in the same order as kMeterAddrs, because changeMeterAddr uses one index for both
// tables.
const char* const kSigmaAddrs[kMeterPoints] = {
    "FEkMeterInputSigma/kMeterInPreHpf;10FEkMeterMixSigma/kMeterOutPreAtt;08FEkMeterMatrixSigma/"
    "kMeterOutPreAtt;"
    "03FEkMeterStereoSigma/kMeterOutPreAtt;",
    "FEkMeterInputSigma/kMeterInPreFader;10FEkMeterMixSigma/kMeterOutPreFader;"
    "08FEkMeterMatrixSigma/kMeterOutPreFader;03FEkMeterStereoSigma/kMeterOutPreFader;",
    "FEkMeterInputSigma/kMeterInPostOn;10FEkMeterMixSigma/kMeterOutPostOn;08FEkMeterMatrixSigma/"
    "kMeterOutPostOn;"
    "03FEkMeterStereoSigma/kMeterOutPostOn;"};
// Indexed by meterKindIndex. These carry no channel number: handleGateMeterOnOff puts the two hex
// digits of each pair member in front.
const char* const kDyna1GRMeterAddrs[4] = {"kMeterInput/kMeterInDYN1GR", "kMeterMix/kMeterOutDYNGR",
                                           "kMeterMatrix/kMeterOutDYNGR", "kMeterStereo/kMeterOutDYNGR"};
// Used whole for a single meter. Unlike the table above, it covers the four kinds in one string
// and gets no channel digits from getStereoChString.
const char* const kDyna1GRSingle = "FEkMeterInput/kMeterInDYN1GR;10FEkMeterMix/kMeterOutDYNGR;"
                                   "08FEkMeterMatrix/kMeterOutDYNGR;03FEkMeterStereo/kMeterOutDYNGR";
const char* const kGateInSingle = "FEkMeterInput/kMeterInPostEQ;10FEkMeterMix/kMeterOutPostEQ;"
                                  "08FEkMeterMatrix/kMeterOutPostEQ;03FEkMeterStereo/kMeterOutPostEQ";
const char* const kGateOutSingle = "FEkMeterInput/kMeterInPostDYN1;10FEkMeterMix/kMeterOutPostDYN;"
                                   "08FEkMeterMatrix/kMeterOutPostDYN;03FEkMeterStereo/kMeterOutPostDYN";
const short kMeterDynamicsElement[4] = {elem::kInputDynamics1, elem::kMixDynamics, elem::kMatrixDynamics,
                                        elem::kStereoDynamics};

// Gives the index shared by the four-entry tables: input kinds 0, mix 1, matrix 2, everything else
// 3. A mask of 0 also lands on 3, so callers rule it out before indexing.
int meterKindIndex(unsigned short mask) {
    if ((mask & selectedChannel::kInputKinds) != 0)
        return 0;
    if (mask == selectedChannel::kMix)
        return 1;
    return mask == selectedChannel::kMatrix ? 2 : 3;
}

} // namespace

int selectedChannel::meteredChannel() const {
    return mChannelNotifier ? mChannelNotifier->getValue() : -1;
}

// The pair flag is read at the channel's index within its own kind, not at its console-wide
// number. Without a memory interface the answer is false, which makes a mix or matrix count as
// single.
bool selectedChannel::isPairMixMatrix() {
    IMemAPI* api = memapi();
    const int channel = meteredChannel();
    const unsigned short mask = setMask(channel);
    if (!api || (mask != kMix && mask != kMatrix))
        return false;
    const short element = mask == kMix ? elem::kMixPair : elem::kMatrixPair;
    return api->MAPI_getIndParam(element, 0, static_cast<short>(eachModeCh(channel)), false, nullptr) != 0;
}

// Input and mono channels are single, and a mix or matrix is single unless paired. Other masks
// give false, including stereo inputs and stereo outputs, and also a mask that matches no kind, so
// false alone does not prove that there is a pair to meter.
bool selectedChannel::getIsSingeMeterMode() {
    const unsigned short mask = setMask(meteredChannel());
    if (mask == kInputChannel || mask == kMono)
        return true;
    if (mask == kMix || mask == kMatrix)
        return !isPairMixMatrix();
    return false;
}

void selectedChannel::getStereoChString(int channel, QString& left, QString& right) {
    const int within = eachModeCh(channel);
    // Clearing the lowest bit finds the first member of the pair from either side: index 11 gives
    // 10, hence "0A" and "0B", and index 10 gives the same. A negative index falls back to "00"
    // and "01".
    const int even = within < 0 ? 0 : within & ~1;
    left = QString::asprintf("%02X", even);
    right = QString::asprintf("%02X", even + 1);
}

void selectedChannel::changeMeterAddr(int point) {
    // A point outside the tables leaves both fader meters on their present addresses.
    if (point < 0 || point >= kMeterPoints)
        return;
    setConnection(faderMeter, QLatin1String(kMeterAddrs[point]));
    setConnection(faderMeterSigma, QLatin1String(kSigmaAddrs[point]));
}

void selectedChannel::inputMeterModeChange(int point) {
    if ((setMask(meteredChannel()) & kInputKinds) != 0)
        changeMeterAddr(point);
}

// The mask is tested for 0 as well, since a mask without any kind would otherwise pass as "not an
// input" and move the meters.
void selectedChannel::outputMeterModeChange(int point) {
    const unsigned short mask = setMask(meteredChannel());
    if (mask != 0 && (mask & kInputKinds) == 0)
        changeMeterAddr(point);
}

// The list must hold input left, input right, output left, output right and the legend, in that
// order; a shorter list is ignored. A single channel uses only the middle two places, 1 for the
// input level and 2 for the output level, and the outer two are hidden. A pair uses all four.
void selectedChannel::change_InputOutputMeter(QList<QWidget*>& widgetList, QString& leftAdress,
                                              QString& rightAdress) {
    if (widgetList.size() < 5)
        return;
    QString addresses[4];
    const bool single = getIsSingeMeterMode();
    if (single) {
        addresses[1] = leftAdress;
        addresses[2] = rightAdress;
    } else {
        QString l, r;
        getStereoChString(meteredChannel(), l, r);
        // The addresses must come without channel digits in this mode. For a paired mix at index
        // 5, "kMeterMix/kMeterOutPostEQ" becomes "04kMeterMix/kMeterOutPostEQ" on the left and
        // "05kMeterMix/kMeterOutPostEQ" on the right.
        addresses[0] = l + leftAdress;
        addresses[1] = r + leftAdress;
        addresses[2] = l + rightAdress;
        addresses[3] = r + rightAdress;
    }
    if (auto* legend = qobject_cast<StateDisplayWidget*>(widgetList.at(4)))
        legend->setValue(single ? 0 : 1);
    widgetList.at(0)->setVisible(!single);
    widgetList.at(3)->setVisible(!single);
    // The empty entries belong to the meters hidden in single mode, which keep their earlier
    // connection. The cast is needed because the list holds plain widgets, while a connection is
    // made on the TMemProxy side of a meter.
    for (int i = 0; i < 4; ++i)
        if (!addresses[i].isEmpty())
            if (auto* meter = dynamic_cast<TMemProxy*>(widgetList.at(i)))
                setConnection(meter, addresses[i]);
}

// The address form must match the mode that change_InputOutputMeter works out again for itself:
// complete strings for a single channel, bare ones for a pair. Since the single case is taken
// first, the mix and matrix branches are reached only when the channel is paired.
void selectedChannel::change_Dyna1InOutMeter() {
    const unsigned short mask = setMask(meteredChannel());
    QString in, out;
    if (getIsSingeMeterMode()) {
        in = QLatin1String(kGateInSingle);
        out = QLatin1String(kGateOutSingle);
    } else if (mask == kStereoInput) {
        in = QStringLiteral("kMeterInput/kMeterInPostEQ");
        out = QStringLiteral("kMeterInput/kMeterInPostDYN1");
    } else if (mask == kStereo) {
        in = QStringLiteral("kMeterStereo/kMeterOutPostEQ");
        out = QStringLiteral("kMeterStereo/kMeterOutPostDYN");
    } else if (mask == kMix) {
        in = QStringLiteral("kMeterMix/kMeterOutPostEQ");
        out = QStringLiteral("kMeterMix/kMeterOutPostDYN");
    } else if (mask == kMatrix) {
        in = QStringLiteral("kMeterMatrix/kMeterOutPostEQ");
        out = QStringLiteral("kMeterMatrix/kMeterOutPostDYN");
    } else {
        // A channel of no known kind leaves the meters as they were.
        return;
    }
    QList<QWidget*> list{gateLevelInMeterL, gateLevelInMeterR, gateLevelOutMeterL, gateLevelOutMeterR,
                         gateLRLabel};
    change_InputOutputMeter(list, in, out);
}

// Only input channels and stereo inputs get addresses here; for other kinds the meters are not
// touched. The input channel needs the complete form because it is metered singly, and the stereo
// input the bare form because channel digits are added to it.
void selectedChannel::change_Dyna2InOutMeter() {
    const unsigned short mask = setMask(meteredChannel());
    QString in, out;
    if (mask == kStereoInput) {
        in = QStringLiteral("kMeterInput/kMeterInPostDYN1");
        out = QStringLiteral("kMeterInput/kMeterInPostDYN2");
    } else if (mask == kInputChannel) {
        in = QStringLiteral("FEkMeterInput/kMeterInPostDYN1");
        out = QStringLiteral("FEkMeterInput/kMeterInPostDYN2");
    } else {
        return;
    }
    QList<QWidget*> list{compLevelInMeterL, compLevelInMeterR, compLevelOutMeterL, compLevelOutMeterR,
                         compLRLabel};
    change_InputOutputMeter(list, in, out);
}

void selectedChannel::handleGateMeterOnOff(int on) {
    const int channel = meteredChannel();
    const unsigned short mask = setMask(channel);
    // The picture is chosen before the meters are connected. The dynamics type is read from the
    // input element even for an output, which does no harm to the choice because changeMeterKind
    // decides outputs by kind alone. The lower bound of 0 keeps a negative index out of the read.
    if (IMemAPI* api = memapi())
        changeMeterKind(api->MAPI_getIndParam(elem::kInputDynamics1, param::kInputDynamics1::kDynaType,
                                              static_cast<short>(qMax(0, eachModeCh(channel))), false,
                                              nullptr),
                        on);
    if (getIsSingeMeterMode()) {
        setConnection(gateCompGRMeterR, QLatin1String(kDyna1GRSingle));
        gateCompGRMeterL->hide();
    } else if (mask != 0) {
        QString l, r;
        getStereoChString(channel, l, r);
        const QString base = QLatin1String(kDyna1GRMeterAddrs[meterKindIndex(mask)]);
        setConnection(gateCompGRMeterL, l + base);
        setConnection(gateCompGRMeterR, r + base);
    }
    // Final visibility for both modes: the right meter follows the on state, while the left one
    // also needs a pair, so a single channel shows the right meter alone.
    gateCompGRMeterL->setVisible(on != 0 && mask != 0 && !getIsSingeMeterMode());
    gateCompGRMeterR->setVisible(on != 0);
}

// A stereo input drives both meters from its two members, and an input channel drives only the
// right one. Any other kind hides both, whatever the on state.
void selectedChannel::handleCompMeterOnOff(int on) {
    const int channel = meteredChannel();
    const unsigned short mask = setMask(channel);
    if (mask == kStereoInput) {
        QString l, r;
        getStereoChString(channel, l, r);
        setConnection(compGRMeterL, l + QStringLiteral("kMeterInput/kMeterInDYN2GR"));
        setConnection(compGRMeterR, r + QStringLiteral("kMeterInput/kMeterInDYN2GR"));
        compGRMeterL->setVisible(on != 0);
        compGRMeterR->setVisible(on != 0);
    } else if (mask == kInputChannel) {
        setConnection(compGRMeterR, QStringLiteral("FEkMeterInput/kMeterInDYN2GR"));
        compGRMeterR->setVisible(on != 0);
        compGRMeterL->hide();
    } else {
        compGRMeterL->hide();
        compGRMeterR->hide();
    }
}

void selectedChannel::dyanmicsGRMeterState(int channel) {
    IMemAPI* api = memapi();
    const unsigned short mask = setMask(channel);
    if (!api || mask == 0)
        return;
    const short within = static_cast<short>(eachModeCh(meteredChannel()));
    // Parameter 0 of the kind's dynamics element serves as the on state; handleGateMeterOnOff then
    // connects and shows the meters.
    handleGateMeterOnOff(
        api->MAPI_getIndParam(kMeterDynamicsElement[meterKindIndex(mask)], 0, within, false, nullptr));
    if ((mask & kInputKinds) != 0)
        handleCompMeterOnOff(api->MAPI_getIndParam(elem::kInputDynamics2, 0, within, false, nullptr));
}

// Outputs get the compressor picture whatever the type. For inputs, type 0 gives the gate picture
// and 1 to 3 the compressor one; any other type leaves the present picture in place.
void selectedChannel::changeMeterKind(int type, int) {
    const unsigned short mask = setMask(meteredChannel());
    QString image;
    if (mask != 0 && (mask & kInputKinds) == 0)
        image = QStringLiteral(":/img/k9rx_slch_lmt_dyna_gr_on_comp.png");
    else if (type == 0)
        image = QStringLiteral(":/img/k9rx_slch_lmt_dyna_gr_on_gate.png");
    else if (type >= 1 && type <= 3)
        image = QStringLiteral(":/img/k9rx_slch_lmt_dyna_gr_on_comp.png");
    if (image.isEmpty())
        return;
    for (CMeter* meter : {gateCompGRMeterL, gateCompGRMeterR}) {
        meter->setChangeMeterImage(formImage(image));
        meter->update();
    }
}
