/*
 * Converts both ways through QUuid's RFC 4122 byte form, so no field is reordered on the way.
 */
#include "KGuidConversion.h"

#include <cstring>

QUuid toQUuid(const K_GUID& guid) {
    return QUuid::fromRfc4122(QByteArray(reinterpret_cast<const char*>(guid.m_bytes.data()),
                                         static_cast<int>(guid.m_bytes.size())));
}

K_GUID toKGuid(const QUuid& uuid) {
    const QByteArray bytes = uuid.toRfc4122();
    K_GUID guid;
    // toRfc4122 gives exactly 16 bytes, so copying the array's full size stays within the buffer.
    std::memcpy(guid.m_bytes.data(), bytes.constData(), guid.m_bytes.size());
    return guid;
}

QByteArray kGuidBytes(const K_GUID& guid) {
    return toQUuid(guid).toRfc4122();
}

K_GUID kGuidFromBytes(const QByteArray& bytes) {
    if (bytes.size() != 16)
        return K_GUID();
    return toKGuid(QUuid::fromRfc4122(bytes));
}
