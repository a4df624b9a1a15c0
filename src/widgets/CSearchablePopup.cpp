/*
 * Maps a pop-up's item numbers onto blocks of destination parameters and back. A selection arrives
 * in setValue, which writes through setChannelValue and then calls syncPopup to search the blocks
 * and show what memory now holds; a notifier on a searched address leads to the same syncPopup
 * through changeUpdate. Both directions depend on the rules being walked in the same order, since
 * an item number is a position counted across all blocks. The blocked flag stops a selection made
 * by syncPopup from being written. In named address mode syncPopup leaves the pop-up alone.
 */
#include "CSearchablePopup.h"

#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "UndoEdit.h"

#include <QPointer>

#include <optional>

// The notifiers are owned and deleted here; the pop-up, the channel server and the memory
// interface are not. The two QPointers turn null when their object dies, while memAPI is a plain
// pointer and has to outlive its use.
class CSearchablePopup::CSearchablePopupPrivateData {
public:
    QPointer<CPopup> popup;
    IMemAPI* memAPI = nullptr;
    // Chooses raw or plain selection, both for the signal listened to and for the calls that set
    // the selection.
    bool raw = false;
    QList<searchCriteria> rules;
    QPointer<CSimpleNotifier> channelServer;
    quint8 channel = 0;
    QList<CSimpleNotifier*> notifiers;
    bool namedAddress = false;
    bool blocked = false;
};

CSearchablePopup::CSearchablePopup(QObject* parent) : QObject(parent), d(new CSearchablePopupPrivateData) {}

CSearchablePopup::~CSearchablePopup() {
    qDeleteAll(d->notifiers);
    d->notifiers.clear();
    delete d;
}

CPopup* CSearchablePopup::popup() const {
    return d->popup.data();
}

IMemAPI* CSearchablePopup::memapi() const {
    return d->memAPI;
}

const QList<CSearchablePopup::searchCriteria>& CSearchablePopup::rules() const {
    return d->rules;
}

const QList<CSimpleNotifier*>& CSearchablePopup::notifiers() const {
    return d->notifiers;
}

void CSearchablePopup::connectPopup() {
    CPopup* p = d->popup.data();
    if (!p)
        return;
    if (d->raw)
        connect(p, &CPopup::rawSelectionChanged, this, &CSearchablePopup::setValue);
    else
        connect(p, qOverload<int>(&CPopup::selectionChanged), this, &CSearchablePopup::setValue);
}

// Drops every connection from the pop-up to this object, whichever signal was chosen.
void CSearchablePopup::disconnectPopup() {
    if (CPopup* p = d->popup.data())
        disconnect(p, nullptr, this, nullptr);
}

void CSearchablePopup::setPopup(CPopup* popup, bool raw) {
    if (popup == d->popup.data())
        return;
    // Has to come before the assignment, while d->popup still names the old pop-up.
    disconnectPopup();
    d->popup = popup;
    d->raw = raw;
    connectPopup();
}

void CSearchablePopup::appendSearchRule(int element, int firstParam, int paramCount, int channelEnd,
                                        const QString& address, int valueOffset, unsigned short threshold,
                                        unsigned short thresholdOffset) {
    appendSearchRule(element, firstParam, paramCount, channelEnd, 0, address, valueOffset, threshold,
                     thresholdOffset);
}

// The order of calls fixes the item numbers: a rule's items follow those of all rules before it.
// Appending creates no notifiers, so rules added after connectMemAPI are watched only once
// updateConnections runs.
void CSearchablePopup::appendSearchRule(int element, int firstParam, int paramCount, int channelEnd,
                                        int firstChannel, const QString& address, int valueOffset,
                                        unsigned short threshold, unsigned short thresholdOffset) {
    searchCriteria rule;
    rule.element = element;
    rule.firstParam = firstParam;
    rule.paramCount = paramCount;
    rule.channelEnd = channelEnd;
    rule.address = address;
    rule.valueOffset = valueOffset;
    rule.threshold = threshold;
    rule.thresholdOffset = thresholdOffset;
    rule.firstChannel = firstChannel;
    d->rules.append(rule);
}

void CSearchablePopup::connectMemAPI(IMemAPI* memAPI) {
    if (!memAPI)
        return;
    d->memAPI = memAPI;
    updateConnections();
}

// Rebuilds all notifiers from scratch, one for each parameter of each channel in each rule, so
// calling it again leaves no duplicates.
void CSearchablePopup::updateConnections() {
    if (!d->memAPI)
        return;
    qDeleteAll(d->notifiers);
    d->notifiers.clear();
    for (const searchCriteria& rule : qAsConst(d->rules))
        for (int c = rule.firstChannel; c < rule.channelEnd; ++c)
            for (int k = 1; k <= rule.paramCount; ++k) {
                QString text = rule.address;
                if (text.contains(QLatin1String("%1")))
                    text = text.arg(k);
                // The channel goes in front as two upper-case hex digits: channel 26 gives "1A"
                // followed by the rule's address. Only the digits are upper-cased, not the
                // address.
                const QString address =
                    QStringLiteral("%1").arg(c & 0xFF, 2, 16, QLatin1Char('0')).toUpper() + text;
                d->notifiers.append(
                    CSimpleNotifier::Create(*d->memAPI, this, address, c, SLOT(changeUpdate(int))));
            }
}

void CSearchablePopup::setChannelServer(CSimpleNotifier* server) {
    d->channelServer = server;
}

CSimpleNotifier* CSearchablePopup::channelServer() const {
    return d->channelServer.data();
}

void CSearchablePopup::setChannel(int channel) {
    d->channel = static_cast<quint8>(channel);
}

// A living channel server wins over the number given to setChannel, which counts again once the
// server is gone.
int CSearchablePopup::currentChannel() const {
    if (CSimpleNotifier* server = d->channelServer.data())
        return server->getValue();
    return d->channel;
}

void CSearchablePopup::blockUpdates(bool on) {
    d->blocked = on;
}

bool CSearchablePopup::blocked() const {
    return d->blocked;
}

bool CSearchablePopup::namedAddressMode() const {
    return d->namedAddress;
}

int CSearchablePopup::searchAddresses(const QList<searchCriteria>& rules, int value,
                                      QList<searchResult>& results, bool firstOnly) const {
    if (!d->memAPI)
        return -1;
    const int current = currentChannel();
    int matches = 0;
    int base = 0;
    for (const searchCriteria& rule : rules) {
        // Reduces to value plus the rule's offset, where the current channel, not value, decides
        // whether the threshold applies. With current and value 40, threshold 32 and
        // thresholdOffset 100, the sought value is 140 - 40 + 40 = 140.
        const int sought = rule.valueFor(current) - current + value;
        for (int c = rule.firstChannel; c < rule.channelEnd; ++c)
            for (int j = 0; j < rule.paramCount; ++j) {
                const int v = d->memAPI->MAPI_getIndParam(static_cast<short>(rule.element),
                                                          static_cast<short>(rule.firstParam + j),
                                                          static_cast<short>(c), false, nullptr);
                if (v != sought)
                    continue;
                // The item is a 0-based position over all blocks. With 16 items in earlier rules
                // and 4 parameters per channel, the third channel's second parameter is 16 + 2 * 4
                // + 1 = 25, which the pop-up shows as item 26.
                results.append({rule.element, rule.firstParam + j, c,
                                base + (c - rule.firstChannel) * rule.paramCount + j});
                ++matches;
                if (firstOnly)
                    return matches - 1;
            }
        // Advances for blocks without a match too, or later items would no longer agree with
        // setChannelValue.
        base += rule.itemCount();
    }
    return matches - 1;
}

void CSearchablePopup::syncPopup(int channel) {
    CPopup* p = d->popup.data();
    if (!p || d->namedAddress)
        return;
    QList<searchResult> found;
    searchAddresses(d->rules, channel, found, false);
    // Pop-up items count from 1, and 0 means that no destination holds the channel's value.
    const int selection = found.isEmpty() ? 0 : found.first().item + 1;
    // The pop-up's own selection signal comes back to setValue: it must not write.
    const bool wasBlocked = d->blocked;
    d->blocked = true;
    if (d->raw)
        p->setRawSelection(selection);
    else
        p->setSelection(selection);
    // Old extra selections are cleared first so that vanished matches do not linger. The loop
    // starts at 1 because the first match is already the main selection.
    if (p->isExtSelectionsEnabled()) {
        p->clearExtSelections();
        for (int i = 1; i < found.size(); ++i) {
            if (d->raw)
                p->addExtRawSelection(found.at(i).item + 1);
            else
                p->addExtSelection(found.at(i).item + 1);
        }
    }
    // Restores the earlier state instead of false, so a blockUpdates(true) from outside survives
    // the sync.
    d->blocked = wasBlocked;
}

void CSearchablePopup::setValue(int item) {
    if (d->blocked)
        return;
    // Read once, so that the write and the sync after it work on the same channel.
    const int channel = currentChannel();
    // The ports of a pop-up with undo off are among the settings that take no undo step.
    std::optional<NoUndoStep> notUndone;
    if (d->popup && !d->popup->isUndoEnable())
        notUndone.emplace();
    setChannelValue(item, channel);
    syncPopup(channel);
}

// The reported value is ignored: a changed destination may have joined or left the matches, so the
// whole search runs again.
void CSearchablePopup::changeUpdate(int) {
    syncPopup(currentChannel());
}

// Uses memAPI unchecked; callers test it first.
void CSearchablePopup::write(int element, int param, int channel, int value) {
    d->memAPI->MAPI_setIndParam(static_cast<short>(element), static_cast<short>(param),
                                static_cast<short>(channel), value, d->memAPI->MAPI_dirtyAllFlags(nullptr),
                                IMemAPI::ePostToConsole);
}

bool CSearchablePopup::setChannelValue(int item, int channel) {
    if (!d->memAPI)
        return false;
    CPopup* p = d->popup.data();
    const bool multi = p && p->isExtSelectionsEnabled();
    // With single selection the old destinations are cleared before the new one is written, so the
    // channel moves. With extended selections a pick adds to them, and only item 0 clears.
    if (!multi || item == 0)
        clear(channel);
    if (item <= 0)
        return true;
    int base = 0;
    for (const searchCriteria& rule : qAsConst(d->rules)) {
        const int count = rule.itemCount();
        // Items are 1-based here, so a block covers base + 1 to base + count. An empty block
        // matches nothing, which also keeps a paramCount of 0 out of the divisions below.
        if (item > base && item <= base + count) {
            // Reverses the numbering of searchAddresses: item 26 with base 16 gives offset 9, and
            // with 4 parameters per channel that is the third channel (9 / 4 = 2) and its second
            // parameter (9 % 4 = 1).
            const int offset = item - base - 1;
            const int c = rule.firstChannel + offset / rule.paramCount;
            const int parameter = rule.firstParam + offset % rule.paramCount;
            int value = rule.valueFor(channel);
            if (multi) {
                const int held = d->memAPI->MAPI_getIndParam(static_cast<short>(rule.element),
                                                             static_cast<short>(parameter),
                                                             static_cast<short>(c), false, nullptr);
                // Picking a destination already patched to the channel unpatches it.
                if (held == value)
                    value = 0;
            }
            write(rule.element, parameter, c, value);
            return true;
        }
        base += count;
    }
    // An item past the last block writes no destination, yet counts as handled.
    return true;
}

bool CSearchablePopup::clear(int channel) {
    if (!d->memAPI)
        return false;
    // Collects all matches before writing, so the search is finished when the first destination
    // changes.
    QList<searchResult> found;
    searchAddresses(d->rules, channel, found, false);
    for (const searchResult& r : qAsConst(found))
        write(r.element, r.param, r.channel, 0);
    return true;
}

void CSearchablePopup::useNamedAddress(bool on, const QString& address) {
    CPopup* p = d->popup.data();
    if (on == d->namedAddress || !p)
        return;
    // The address is changed only after the pop-up has let go of its old memory connection.
    if (p->mConnected)
        p->disconnectMemAPI();
    if (on) {
        p->setNamedAddress(address);
        // The pop-up now works on its own address, so its selections must not reach setValue as
        // well.
        disconnectPopup();
    } else {
        p->setNamedAddress(QString());
        // The resolved address goes too: a pop-up driving the search writes nothing of its own.
        p->setMemAPIaddress(-1, -1, -1);
        connect(p, qOverload<int>(&CPopup::selectionChanged), this, &CSearchablePopup::setValue);
    }
    d->namedAddress = on;
}
