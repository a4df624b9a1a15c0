// The one place where K_GUID meets QUuid. Both sides use the textual (big-endian) byte order.
#pragma once

#include "KGuid.h"

#include <QByteArray>
#include <QUuid>

QUuid toQUuid(const K_GUID& guid);
K_GUID toKGuid(const QUuid& uuid);

// The identifier's 16 bytes in textual order, for streams and tests that must show them.
QByteArray kGuidBytes(const K_GUID& guid);
K_GUID kGuidFromBytes(const QByteArray& bytes); // null unless exactly 16 bytes
