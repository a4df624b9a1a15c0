/*
 * Moves parameter records to and from a data stream; read() and write() must keep the same field
 * order and widths.
 */
#include "TParamInfo.h"

#include "TMemProxy.h"

TParamInfoReader::TParamInfoReader(QDataStream* stream) {
    if (stream)
        read(*stream);
}

bool TParamInfoReader::read(QDataStream& stream) {
    qint16 c = 0;
    qint16 e = 0;
    qint16 p = 0;
    qint32 v = 0;
    stream >> c >> e >> p >> v;
    // The fields are set only after a complete read, so a cut-off record leaves the old values, or
    // zeros when read by the constructor.
    if (stream.status() != QDataStream::Ok)
        return false;
    channel = c;
    element = e;
    param = p;
    value = v;
    return true;
}

TParamInfoWriter::TParamInfoWriter(const TMemProxy& proxy, int v, QDataStream* stream, short parameter) {
    element = proxy.element;
    channel = proxy.channel;
    param = parameter >= 0 ? parameter : proxy.param;
    value = v;
    if (stream)
        write(*stream);
}

TParamInfoWriter::TParamInfoWriter(const TParamInfo& record, QDataStream* stream) : TParamInfo(record) {
    if (stream)
        write(*stream);
}

void TParamInfoWriter::write(QDataStream& stream) const {
    stream << channel << element << param << value;
}
