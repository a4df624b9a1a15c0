#pragma once

#include <QDataStream>
#include <QtGlobal>

class TMemProxy;

// One record of a copy block: on a big-endian data stream it takes 10 bytes, in the order channel,
// element, parameter (signed 16-bit each) and value (signed 32-bit).
struct TParamInfo {
    qint16 element = 0;
    qint16 channel = 0;
    qint16 param = 0;
    qint32 value = 0;

    static constexpr int kStreamVersion = 6; // the data-stream version of every copy block
    static constexpr int kRecordBytes = 10;
};

class TParamInfoReader : public TParamInfo {
public:
    explicit TParamInfoReader(QDataStream* stream);
    // Reads the next record; false when the stream had no complete record left.
    bool read(QDataStream& stream);
};

class TParamInfoWriter : public TParamInfo {
public:
    // Element and channel from the proxy, the parameter from the argument when it is 0 or more.
    TParamInfoWriter(const TMemProxy& proxy, int value, QDataStream* stream, short parameter = -1);
    TParamInfoWriter(const TParamInfo& record, QDataStream* stream);
    void write(QDataStream& stream) const;
};
