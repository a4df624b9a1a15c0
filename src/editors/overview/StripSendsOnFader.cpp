/*
 * Works out which bus the faders serve while sends are on the faders, and what that means for a
 * strip's look and a window's title. readTarget turns the key selection in memory into a Target,
 * which inputLook translates into images and addresses and caption into text. The follow functions
 * create the notifiers that tell a window when to ask again. Results are computed from memory at
 * each call and no state is held here. Bus indices count from 0, while names and addresses count
 * from 1.
 */
#include "StripSendsOnFader.h"

#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MemIds.h"

namespace NSStripSends {

namespace {

// Parameters of one send: on, position, level.
constexpr int kSendStride = 3;

// Key selections are single values, hence the fixed channel 0.
int keySelect(IMemAPI& memAPI, int parameter) {
    return memAPI.MAPI_getIndParam(elem::kBackupKeySelect, short(parameter), 0, false, nullptr);
}

QString mixName(int number, bool spaced) {
    return (spaced ? QStringLiteral("MIX %1") : QStringLiteral("MIX%1")).arg(number);
}

QString matrixName(int number) {
    return QStringLiteral("MATRIX%1").arg(number);
}

} // namespace

// Reads the flip switch first, then whether a matrix or a mix is meant, then the selection
// belonging to that kind. A selection outside its range leaves the target inactive with index -1,
// so callers need to test active only.
Target readTarget(IMemAPI& memAPI) {
    Target target;
    if (keySelect(memAPI, param::kBackupKeySelect::kKeySelectFaderFlip) == 0)
        return target;
    target.matrix = keySelect(memAPI, param::kBackupKeySelect::kKeySelectFaderFlipSel) != 0;
    target.index = keySelect(memAPI, target.matrix ? param::kBackupKeySelect::kKeySelectEncMatrix
                                                   : param::kBackupKeySelect::kKeySelectEncMix);
    target.active = target.index >= 0 && target.index < (target.matrix ? kMatrices : kMixes);
    if (!target.active)
        target.index = -1;
    return target;
}

// Neighbouring buses share a colour, kBusesPerColour at a time. An index beyond the fourth group
// gives an empty string, which would end up inside the image names inputLook builds.
QString colourOf(int index) {
    static const char* const colours[] = {"reddish", "blue", "sky", "purple"};
    const int group = index / kBusesPerColour;
    return group >= 0 && group < 4 ? QString::fromLatin1(colours[group]) : QString();
}

// Without an active target the strip gets its ordinary channel ON and fader addresses; with one,
// both move to the on and level of the chosen send. The cap is coloured only if the channel is on
// and, with a target, the send is on too.
Look inputLook(IMemAPI& memAPI, const Target& target, int channel, bool channelOn) {
    const QString grey = QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png");
    Look look;
    if (!target.active) {
        look.thumb = channelOn ? QStringLiteral(":/img/k9rx_over_fdr_knob.png") : grey;
        look.button = QStringLiteral(":/img/k9rx_over_btn_on.png");
        look.buttonAddress = QStringLiteral("FEkInputOn/kChannelOn");
        look.faderAddress = QStringLiteral("FEkInputFader/kFader");
        return look;
    }
    const QString colour = colourOf(target.index);
    look.button = QStringLiteral(":/img/k9rx_sends_btn_%1.png").arg(colour);
    look.thumb = QStringLiteral(":/img/k9rx_sends_fdr_knob_%1.png").arg(colour);
    const int number = target.index + 1;
    // Sends lie kSendStride parameters apart, so index 2 reads the first send's on parameter plus
    // 6, the on switch of the third send.
    const int sendOn =
        target.matrix
            ? memAPI.MAPI_getIndParam(elem::kInputToMatrix,
                                      short(param::kInputToMatrix::kMatrix1On + kSendStride * target.index),
                                      short(channel), false, nullptr)
            : memAPI.MAPI_getIndParam(elem::kInputToMix,
                                      short(param::kInputToMix::kMix1On + kSendStride * target.index),
                                      short(channel), false, nullptr);
    if (!channelOn || sendOn == 0)
        look.thumb = grey;
    if (target.matrix) {
        look.buttonAddress = QStringLiteral("FEkInputToMatrix/kMatrix%1On").arg(number);
        look.faderAddress = QStringLiteral("FEkInputToMatrix/kMatrix%1Level").arg(number);
    } else {
        look.buttonAddress = QStringLiteral("FEkInputToMix/kMix%1On").arg(number);
        look.faderAddress = QStringLiteral("FEkInputToMix/kMix%1Level").arg(number);
    }
    return look;
}

// Returns the base title as it stands unless the faders serve a bus. With index 9 paired, the
// title ST IN becomes "SENDS ON FADER ST IN to MIX 9/MIX 10".
QString caption(IMemAPI& memAPI, const QString& baseTitle) {
    const Target target = readTarget(memAPI);
    if (!target.active)
        return baseTitle;
    const int x = target.index;
    QString bus;
    if (!target.matrix) {
        // The space stays up to MIX 10: the chosen mix decides it for both halves of a pair.
        const bool spaced = x < 10;
        // Both halves of a pair are named, lower number first. An odd index is the second half,
        // and its partner's number equals the index itself: index 11 gives MIX11/MIX12, and so
        // does index 10, whose partner is x + 2.
        bus = mixName(x + 1, spaced);
        if (memAPI.MAPI_getIndParam(elem::kMixPair, param::kMixPair::kPair, short(x), false, nullptr) != 0)
            bus = (x % 2) ? mixName(x, spaced) + QLatin1Char('/') + bus
                          : bus + QLatin1Char('/') + mixName(x + 2, spaced);
    } else {
        bus = matrixName(x + 1);
        if (memAPI.MAPI_getIndParam(elem::kMatrixPair, param::kMatrixPair::kPair, short(x), false, nullptr) !=
            0)
            bus =
                (x % 2) ? matrixName(x) + QLatin1Char('/') + bus : bus + QLatin1Char('/') + matrixName(x + 2);
    }
    return QStringLiteral("SENDS ON FADER ") + baseTitle + QStringLiteral(" to ") + bus;
}

// Follows the values caption reads, so the receiver must have an updateCaption() slot. With
// mixSends false the mix selection and mix pairs are left out, which suits a window whose sends go
// to matrices.
void followCaption(IMemAPI& memAPI, QObject* receiver, bool mixSends) {
    const char* const update = SLOT(updateCaption());
    for (const char* key :
         {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMix", "kKeySelectEncMatrix"})
        if (mixSends || qstrcmp(key, "kKeySelectEncMix") != 0)
            CSimpleNotifier::Create(memAPI, receiver,
                                    QStringLiteral("00kBackupKeySelect/") + QLatin1String(key), 0, update);
    if (mixSends)
        for (int mix = 0; mix < kMixes; ++mix)
            CSimpleNotifier::Create(memAPI, receiver, QString::asprintf("%02xkMixPair/kPair", mix), 0,
                                    update);
    for (int matrix = 0; matrix < kMatrices; ++matrix)
        CSimpleNotifier::Create(memAPI, receiver, QString::asprintf("%02xkMatrixPair/kPair", matrix), 0,
                                update);
}

// The slot is a SLOT() string, so its spelling is not checked at compile time; one slot serves the
// bus types of all mixes.
void followMixBusTypes(IMemAPI& memAPI, QObject* receiver, const char* slot) {
    for (int mix = 0; mix < kMixes; ++mix)
        CSimpleNotifier::Create(memAPI, receiver, QString::asprintf("%02XkMixBusType/kBusType", mix), 0,
                                slot);
}

std::uint16_t fixedBusTypeSends(IMemAPI& memAPI) {
    constexpr int kFixedBusType = 2;
    std::uint16_t fixed = 0;
    // Only the first mix of each pair is read, and its bus type decides for both: a fixed type at
    // index 4 sets bits 4 and 5, that is 0x30 for mixes 5 and 6.
    for (int mix = 0; mix + 1 < kMixes; mix += 2)
        if (memAPI.MAPI_getIndParam(elem::kMixBusType, param::kMixBusType::kBusType, short(mix), false,
                                    nullptr) == kFixedBusType)
            fixed |= std::uint16_t(3u << mix);
    return fixed;
}

} // namespace NSStripSends
