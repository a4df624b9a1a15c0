/*
 * Joins one console connection to the host's MIDI ports. Incoming messages pass through read to
 * the memory interface, and outgoing ones through write to the host as events for the selected
 * output port. updatePortInformation fills the port lists and the name maps; selectPort looks an
 * identity up in those lists and stores the port id that write and packetsArrived load. A refresh
 * sets the stored ids to 0, so ports have to be selected again after it before write can send.
 */
#include "TInputOutput_Editor.h"

#include "ClientIUnknown.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "KGuidConversion.h"
#include "MPEvent.h"
#include "PreferenceIds.h"

#include <QThread>

namespace {

// Numbers of the events the component sends, across all its port objects.
std::atomic<std::uint64_t> s_outSequence{0};

// The host lists ports a moment after they change; the refresh gives it that moment.
constexpr unsigned long kPortListSettleMs = 50;

QUuid rememberedIdentity(IPrefsQuery* prefs, bool output) {
    return prefs ? prefs->getGUID(output) : QUuid();
}

} // namespace

const QString& TInputOutput_Editor::unknownPortName() {
    static const QString text = QStringLiteral("<unknown port name>");
    return text;
}

TInputOutput_Editor::TInputOutput_Editor(CompIMPInitialise* component, DW2Host::IMPAsyncOutput* output,
                                         DW2Host::ClientIUnknown* host, int index, IPrefsQuery* prefs)
    : m_output(output), m_component(component), m_prefs(prefs), m_index(index), m_host(host) {
    updatePortInformation();
}

TInputOutput_Editor::~TInputOutput_Editor() {
    freePortList(kInput);
    freePortList(kOutput);
}

void TInputOutput_Editor::connect(IMemAPI& memAPI) {
    m_memAPI = &memAPI;
}

int TInputOutput_Editor::read(int length, const void* bytes, bool first, bool second, std::uint64_t packet) {
    // The length 0 tells the caller that the message was not taken; this holds until connect has
    // been called.
    if (!m_memAPI)
        return 0;
    // Stored before the call, so that packetInHand already answers for this message while the
    // memory interface is handling it.
    m_packetInHand = packet;
    return m_memAPI->MAPI_readMIDIFromPort(m_index, bytes, length, first, second) == 0 ? length : 0;
}

std::uint64_t TInputOutput_Editor::packetsArrived() const {
    // The id is loaded once, so the test against 0 and the call to the host use the same port even
    // if the selection changes in between.
    const std::uint32_t input = m_selectedId[kInput].load();
    return m_host && input != 0 ? m_host->packetsArrived(input) : 0;
}

bool TInputOutput_Editor::write(int length, const unsigned char* bytes) {
    const std::uint32_t port = m_selectedId[kOutput].load();
    if (port == 0 || !m_memAPI)
        return false;
    // Null bytes and a length below 1 leave the same way as a message that does not begin with F0:
    // nothing reaches the host, yet the answer is true.
    if (!bytes || length < 1 || bytes[0] != 0xF0)
        return true;
    DW2Host::tagMPEVENT event;
    event.kind = DW2Host::kMPEventSysEx;
    event.portId = port;
    // The increment is atomic and the counter is shared, so events from different port objects
    // never get the same number.
    event.sequence = s_outSequence++;
    event.stamp = 1;
    // The leading F0 stays out of the event: the three bytes F0 01 F7 give a length of 2 and data
    // that starts at 01.
    event.length = static_cast<std::uint32_t>(length - 1);
    // The call is synchronous: the host sends from our bytes before it returns.
    event.data = const_cast<std::uint8_t*>(bytes + 1);
    if (!m_host)
        return true;
    return m_host->midiOutDispatch(event, DW2Host::kMPAsyncSend) == 0;
}

QUuid TInputOutput_Editor::portIdentity(int direction) const {
    if (direction != kInput && direction != kOutput)
        return QUuid();
    return m_selectedIdentity[direction];
}

int TInputOutput_Editor::selectPorts(const QUuid* pair, int mode) {
    // A null pair leaves the current selection untouched and still answers 0.
    if (!pair)
        return 0;
    selectPort(pair[1], kOutput, mode);
    selectPort(pair[0], kInput, mode);
    return 0;
}

std::uint32_t TInputOutput_Editor::selectPort(const QUuid& identity, int direction, int) {
    if (direction != kInput && direction != kOutput)
        return 0;
    std::uint32_t portId = 0;
    const bool found = referPort(identity, direction, &portId);
    // The identity is kept even when the list lacks it, so portIdentity still tells what was asked
    // for. The port id is then 0, and write refuses to send.
    m_selectedIdentity[direction] = identity;
    m_selectedId[direction].store(portId);
    m_found[direction] = found;
    return portId;
}

bool TInputOutput_Editor::referPort(const QUuid& identity, int direction, std::uint32_t* portId) const {
    // Cleared before the checks, so a bad direction and an unlisted identity both leave 0. A
    // caller that only wants the yes or no may pass null.
    if (portId)
        *portId = 0;
    if (direction != kInput && direction != kOutput)
        return false;
    const DW2Host::tagMPPORTDATA& list = m_ports[direction];
    for (std::uint32_t i = 0; i < list.count; ++i) {
        if (toQUuid(list.ports[i].uuid) == identity) {
            if (portId)
                *portId = static_cast<std::uint32_t>(list.ports[i].portId);
            return true;
        }
    }
    return false;
}

std::uint32_t TInputOutput_Editor::selectedPortId(int direction) const {
    return direction == kInput || direction == kOutput ? m_selectedId[direction].load() : 0;
}

bool TInputOutput_Editor::selectedPortFound(int direction) const {
    return (direction == kInput || direction == kOutput) && m_found[direction];
}

void TInputOutput_Editor::Release() {
    // The object must come from new, and the caller must not touch it after this call.
    delete this;
}

QUuid TInputOutput_Editor::portIdentity(const QString& text, bool output) const {
    const QMap<QUuid, QString>& names = m_names[output ? kOutput : kInput];
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.value() == text)
            return it.key();
    return QUuid();
}

QString TInputOutput_Editor::portName(const QUuid& identity) const {
    for (int direction : {kInput, kOutput}) {
        auto it = m_names[direction].constFind(identity);
        if (it != m_names[direction].cend())
            return it.value();
    }
    return unknownPortName();
}

int TInputOutput_Editor::numberOfPlugs(bool output) const {
    return m_names[output ? kOutput : kInput].size();
}

QMap<QUuid, QString> TInputOutput_Editor::plugs(bool output) const {
    return m_names[output ? kOutput : kInput];
}

void TInputOutput_Editor::freePortList(int direction) {
    DW2Host::freePortData(m_ports[direction]);
    // Leaves an empty list behind, so that later loops, the next refresh and the destructor do not
    // meet the freed entries.
    m_ports[direction].count = 0;
    m_ports[direction].ports = nullptr;
}

void TInputOutput_Editor::updatePortInformation() {
    if (m_host) {
        for (int direction : {kInput, kOutput}) {
            // The wait comes once per direction, so with a host a refresh, and thus the
            // constructor, blocks the calling thread for at least 100 ms.
            QThread::msleep(kPortListSettleMs);
            freePortList(direction);
            // The old id belongs to the list just freed; 0 makes write refuse until a port is
            // selected again. The selected identity stays, so it can be used for that.
            m_selectedId[direction].store(0);
            m_names[direction].clear();
            m_host->MPGetPorts(direction, &m_ports[direction]);
            // Without preferences the identities given by the host stand; the names are still
            // filled in by the last loop.
            if (!m_prefs)
                continue;
            const bool output = direction == kOutput;
            const QString remembered =
                m_prefs->getProperty(output ? NS_Prefs::kOutputPortName : NS_Prefs::kInputPortName)
                    .toString();
            DW2Host::tagMPPORTDATA& list = m_ports[direction];
            for (std::uint32_t i = 0; i < list.count; ++i) {
                // The first port that bears the remembered name takes over the remembered
                // identity, so selecting by that identity finds it even if the host listed the
                // port under another one.
                if (QString::fromUtf16(list.ports[i].name) == remembered) {
                    list.ports[i].uuid = toKGuid(rememberedIdentity(m_prefs, output));
                    break;
                }
            }
        }
    }
    // Runs after the identities have been replaced, so the map keys are the same ones that
    // referPort compares. Port 3 named Desk becomes "3;Desk".
    for (int direction : {kInput, kOutput}) {
        const DW2Host::tagMPPORTDATA& list = m_ports[direction];
        for (std::uint32_t i = 0; i < list.count; ++i)
            m_names[direction].insert(toQUuid(list.ports[i].uuid),
                                      QStringLiteral("%1;%2")
                                          .arg(list.ports[i].portId)
                                          .arg(QString::fromUtf16(list.ports[i].name)));
    }
}
