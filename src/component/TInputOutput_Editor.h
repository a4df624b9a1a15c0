// The component's end of one console connection. The event filter hands it the console's complete
// system-exclusive messages, which it passes to the memory interface; the memory interface writes
// through it to the selected output port. Per direction it keeps the host's port list, the port
// chosen by identity and a map from identity to display name.
#pragma once

#include "HostInterfaces.h"
#include "IMIDIPortAccessor.h"
#include "TMIDIProxyInOut.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>

class CompIMPInitialise;
class IMemAPI;
class IPrefsQuery;

namespace DW2Host {
class ClientIUnknown;
}

class TInputOutput_Editor : public QObject, public TMIDIProxyInOut, public DW2Host::IMIDIPortAccessor {
    Q_OBJECT
public:
    enum Direction { kInput = 0, kOutput = 1 };
    static const QString& unknownPortName(); // "<unknown port name>"

    // Lists the host's ports at once. The preferences name the remembered ports; the component
    // passes its own, tests may pass theirs.
    TInputOutput_Editor(CompIMPInitialise* component, DW2Host::IMPAsyncOutput* output,
                        DW2Host::ClientIUnknown* host, int index, IPrefsQuery* prefs = nullptr);
    ~TInputOutput_Editor() override;
    TInputOutput_Editor(const TInputOutput_Editor&) = delete;
    TInputOutput_Editor& operator=(const TInputOutput_Editor&) = delete;

    // Keeps the memory interface for read and write.
    void connect(IMemAPI& memAPI);

    // Hands one complete message (the bytes after F0) to the memory interface; the length when it
    // was taken, else 0. packet is its place in the order packets came in (0 unknown).
    int read(int length, const void* bytes, bool first, bool second, std::uint64_t packet = 0);
    // Sends a system-exclusive message on the selected output port; a message that is not system
    // exclusive is reported as sent. False without an output port or a memory interface, or when
    // the host refused it.
    bool write(int length, const unsigned char* bytes) override;
    // The selected input's count from the host, and the place of the message being read (or read last).
    std::uint64_t packetsArrived() const override;
    std::uint64_t packetInHand() const override { return m_packetInHand.load(); }

    // The selected identity of direction 0 (input) or 1 (output); null for any other direction.
    QUuid portIdentity(int direction) const;
    // Selects the pair's second identity as output, then its first as input; 0.
    int selectPorts(const QUuid* pair, int mode);
    // Selects the port of that identity; answers its port id, 0 when the list lacks it.
    std::uint32_t selectPort(const QUuid& identity, int direction, int mode);
    // Whether the direction's list holds the identity; *portId its port id or 0.
    bool referPort(const QUuid& identity, int direction, std::uint32_t* portId) const;
    std::uint32_t selectedPortId(int direction) const;
    bool selectedPortFound(int direction) const;

    void setReceiveChannelMessages(bool on) { m_receiveChannelMessages = on; }
    bool receiveChannelMessages() const { return m_receiveChannelMessages; }

    // Deletes the object; it is not reference-counted.
    void Release();

    // The first identity, in identity order, whose display name equals text exactly.
    QUuid portIdentity(const QString& text, bool output) const;
    // The display name "<port id>;<name>" from the input map, else the output map, else
    // "<unknown port name>".
    QString portName(const QUuid& identity) const;
    int numberOfPlugs(bool output) const override;
    QMap<QUuid, QString> plugs(bool output) const override;

    // Reads both port lists from the host again; the selected port ids are 0 afterwards.
    void updatePortInformation();

    int index() const { return m_index; }

private:
    void freePortList(int direction);

    DW2Host::IMPAsyncOutput* m_output;
    DW2Host::IMPClientServices* m_portServices = nullptr; // never given here
    IMemAPI* m_memAPI = nullptr;
    CompIMPInitialise* m_component;
    IPrefsQuery* m_prefs;
    DW2Host::tagMPPORTDATA m_ports[2];
    std::atomic<std::uint32_t> m_selectedId[2] = {{0}, {0}};
    QUuid m_selectedIdentity[2];
    bool m_found[2] = {false, false};
    int m_index;
    bool m_receiveChannelMessages = false;
    std::atomic<std::uint64_t> m_packetInHand{0};
    DW2Host::ClientIUnknown* m_host;
    QMap<QUuid, QString> m_names[2];
};
