// The send sections: a paired send pair's first cell becomes its pan (or balance) dial, FIXED mix
// buses hide their PRE buttons and read-outs for inputs, and the PRE menu's commands switch many
// send points in one undo step.
#include "selectedChannel.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "Pair.h"
#include "PreButtonEventFilter.h"
#include "UndoEdit.h"

#include <QApplication>
#include <QLabel>

#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kMixPairs = 8;
constexpr int kMatrixPairs = 4;
constexpr int kSendPosFirst = 4;
constexpr int kSendPosStep = 3;
constexpr int kMixSendCount = 16;
constexpr int kMatrixSendCount = 8;
constexpr int kInputSendChannels = 56;
constexpr int kMixSendChannels = 16;
constexpr int kStereoSendChannels = 3;
constexpr int kFixedBus = 2;
constexpr int kLevelTable = 3;
constexpr int kPanTable = 2;

// Row i serves the sends 2i+1 and 2i+2; for a selected matrix the mix rows name the mix-to-matrix
// send of mix 2i+1.
QString mixSendAddress(int i) {
    return QStringLiteral("FEkInputToMix/kMix%1Level;10FE;08%2kMixToMatrix/@kMatrix1Level;03FE;")
        .arg(2 * i + 1)
        .arg(QString::asprintf("%02X", 2 * i));
}

QString mixPanAddress(int i) {
    return QStringLiteral("FEkInputToMixPan/kMix%1%2Pan;10FE;08%3kMixToMatrix/@kMatrix1Level;03FE;")
        .arg(QString::asprintf("%02d", 2 * i + 1), QString::asprintf("%02d", 2 * i + 2),
             QString::asprintf("%02X", 2 * i));
}

QString matrixSendAddress(int i) {
    const int n = 2 * i + 1;
    return QStringLiteral(
               "FEkInputToMatrix/kMatrix%1Level;10FEkMixToMatrix/kMatrix%1Level;08FE;03FEkStereoToMatrix/"
               "kMatrix%1Level")
        .arg(n);
}

QString matrixPanAddress(int i) {
    const QString digits = QString::asprintf("%02d%02d", 2 * i + 1, 2 * i + 2);
    return QStringLiteral("FEkInputToMatrixPan/kMatrix%1Pan;10FEkMixToMatrixPan/kToMatrixPan%1;08FE;"
                          "03FEkStereoToMatrixPan/kToMatrixPan%1")
        .arg(digits);
}

struct SendAddress {
    short element;
    short channel;
    short param;
};

// Every send point one PRE-menu command touches, in the order it records and writes them.
std::vector<SendAddress> preMenuAddresses(int id, const COnOffButton& button) {
    std::vector<SendAddress> out;
    const bool mix = button.element == elem::kInputToMix;
    const bool matrix = button.element == elem::kInputToMatrix || button.element == elem::kMixToMatrix ||
                        button.element == elem::kStereoToMatrix;
    if (!mix && !matrix)
        return out;
    const int sends = mix ? kMixSendCount : kMatrixSendCount;
    const auto allParams = [&](short element, short channel) {
        for (int k = 0; k < sends; ++k)
            out.push_back({element, channel, static_cast<short>(kSendPosFirst + kSendPosStep * k)});
    };
    struct Scope {
        short element;
        int channels;
    };
    // The mix sends come from the input channels only; the matrix sends from inputs, mixes and stereo.
    const Scope mixScopes[] = {{elem::kInputToMix, kInputSendChannels}};
    const Scope matrixScopes[] = {{elem::kInputToMatrix, kInputSendChannels},
                                  {elem::kMixToMatrix, kMixSendChannels},
                                  {elem::kStereoToMatrix, kStereoSendChannels}};
    const std::vector<Scope> scopes =
        mix ? std::vector<Scope>(std::begin(mixScopes), std::end(mixScopes))
            : std::vector<Scope>(std::begin(matrixScopes), std::end(matrixScopes));
    switch (id) {
    case 0:
    case 1:
        allParams(button.element, button.channel);
        break;
    case 2:
    case 3:
        for (const Scope& scope : scopes)
            for (int ch = 0; ch < scope.channels; ++ch)
                out.push_back({scope.element, static_cast<short>(ch), button.param});
        break;
    case 4:
    case 5:
        for (const Scope& scope : scopes)
            for (int ch = 0; ch < scope.channels; ++ch)
                allParams(scope.element, static_cast<short>(ch));
        break;
    default:
        break;
    }
    return out;
}

} // namespace

void selectedChannel::syncMixPairs() {
    syncMixMatrixPairs(mMixCells, mMixPairLabels, true);
}

void selectedChannel::syncMatrixPairs() {
    syncMixMatrixPairs(mMatrixCells, mMatrixPairLabels, false);
}

void selectedChannel::syncMixMatrixPairs(QList<QWidget*>& dials, QList<QWidget*>& pairLabels, bool mix) {
    IMemAPI* api = memapi();
    if (!api || !mChannelNotifier)
        return;
    CSimpleNotifier pair(nullptr);
    pair.setNamedAddress(mix ? QStringLiteral("FEkMixPair/kPair") : QStringLiteral("FEkMatrixPair/kPair"));
    const unsigned short mask = setMask(mChannelNotifier->getValue());
    const int rows = mix ? kMixPairs : kMatrixPairs;
    for (int i = 0; 2 * i < dials.size() && i < rows; ++i) {
        api->MAPI_assignServerChannel(&pair, 2 * i);
        const bool paired = pair.getValue() == 1;
        if (i < pairLabels.size())
            if (auto* label = qobject_cast<QLabel*>(pairLabels.at(i)))
                label->setVisible(paired);
        QWidget* cell = dials.at(2 * i);
        const QList<CDial*> knobs = cell->findChildren<CDial*>();
        const QList<CLabelDisplay*> displays = cell->findChildren<CLabelDisplay*>();
        if (knobs.size() != 1 || displays.size() != 1)
            continue;
        CDial* knob = knobs.first();
        const QString address = mix ? (paired ? mixPanAddress(i) : mixSendAddress(i))
                                    : (paired ? matrixPanAddress(i) : matrixSendAddress(i));
        // The table first: the binding reads the new address within the range its table shows, so a
        // level is never clipped to a pan's. A rebinding only shows what the memory holds.
        knob->setTableId(mask == kMatrix ? kLevelTable : (paired ? kPanTable : kLevelTable));
        setConnection(knob, address);
        knob->emitValueChanges(false);
    }
}

void selectedChannel::setMixPairEnabled(QList<QWidget*>& cells, int index, bool enabled) {
    if (index < 0 || index + 1 >= cells.size())
        return;
    std::map<QString, std::unique_ptr<ParentPair>> handlers;
    handlers[QStringLiteral("CDial")] = std::make_unique<Pair<CDial>>();
    handlers[QStringLiteral("COnOffButton")] = std::make_unique<Pair<COnOffButton>>();
    handlers[QStringLiteral("CLabelDisplay")] = std::make_unique<Pair<CLabelDisplay>>();
    for (unsigned side = 0; side < 2; ++side)
        for (int kind = 0; kind < 3; ++kind)
            handlers[QString::fromLatin1(widgetKindString[kind])]->setChildVisible(
                cells.at(index + static_cast<int>(side)), side, kind, static_cast<std::uint8_t>(index),
                enabled);
}

void selectedChannel::setMixDialEnabled(unsigned short mask) {
    IMemAPI* api = memapi();
    for (int i = 0; i + 1 < mMixCells.size(); i += 2) {
        bool enabled = true;
        if (api && (mask & kInputKinds) != 0)
            enabled = api->MAPI_getIndParam(elem::kMixBusType, 0, static_cast<short>(i), false, nullptr) !=
                      kFixedBus;
        setMixPairEnabled(mMixCells, i, enabled);
    }
}

void selectedChannel::busModeChanged(int) {
    setMixDialEnabled(setMask(mChannelNotifier ? mChannelNotifier->getValue() : -1));
}

void selectedChannel::preButtonMenuItemSelected(int id, COnOffButton* button) {
    IMemAPI* api = button ? button->mMemAPI : nullptr;
    // Only the six commands write; anything else leaves memory and the undo list alone.
    if (!api || id < 0 || id >= PreButtonEventFilter::kMenuEntries)
        return;
    const std::vector<SendAddress> addresses = preMenuAddresses(id, *button);
    if (addresses.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The sends and what their rules write beside them are one undo step.
        const UndoEdit edit(api);
        const int value = id % 2 == 1 ? 1 : 0; // odd entries are PRE
        const int dirty = api->MAPI_dirtyAllFlags(nullptr);
        for (const SendAddress& a : addresses)
            api->MAPI_setIndParam(a.element, a.param, a.channel, value, dirty, IMemAPI::ePostToConsole);
    }
    QApplication::restoreOverrideCursor();
}
