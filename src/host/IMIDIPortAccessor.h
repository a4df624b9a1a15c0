// The component's view of its ports: per direction (false input, true output) the number of
// ports and a map from port UUID to encoded name "<port id>;<name>".
#pragma once

#include <QMap>
#include <QString>
#include <QUuid>

namespace DW2Host {

class IMIDIPortAccessor {
public:
    virtual ~IMIDIPortAccessor() = default;
    virtual int numberOfPlugs(bool output) const = 0;
    virtual QMap<QUuid, QString> plugs(bool output) const = 0;
};

} // namespace DW2Host
