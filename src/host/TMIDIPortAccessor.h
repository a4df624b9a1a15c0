// A set of ports seen through their identities: per direction (0 input, 1 output) a map from
// port UUID to the encoded name "<port id>;<identifier>".
#pragma once

#include "MPTypes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

namespace DW2Host {

class TMIDIPortAccessor {
public:
    virtual ~TMIDIPortAccessor() = default;

    // Appends the direction's UUIDs in ascending order of port id.
    virtual void qUuids(int direction, QList<QUuid>& uuids) const;
    virtual QString encodedName(const QUuid& uuid) const;
    virtual QString friendlyName(const QUuid& uuid) const;
    virtual std::int32_t portID(const QUuid& uuid) const;
    // Fills the host's port list of the direction; the receiver frees it (freePortData).
    virtual void MPGetPorts(int direction, tagMPPORTDATA* ports) const;
    virtual void updatePortsList() {}

    static QString makeEncodedName(std::int32_t portId, const QString& identifier);
    static QString unknownPortName();

protected:
    QMap<QUuid, QString>& portNames(int direction) { return m_portNames[direction == 0 ? 0 : 1]; }
    const QMap<QUuid, QString>& portNames(int direction) const { return m_portNames[direction == 0 ? 0 : 1]; }

private:
    QMap<QUuid, QString> m_portNames[2];
};

} // namespace DW2Host
