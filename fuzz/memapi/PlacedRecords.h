// What a console image that the document's check accepted must hold, tested apart from the check:
// every record in a category the console file's rows know, and every record that holds data with
// the checksum of its bytes. A load of anything else would leave a part of the session at its
// factory values or take an image whose bytes changed.
#pragma once

#include "CSmtDataDecoder.h"
#include "MemChecksum.h"
#include "SmtCategories.h"
#include "SyncTables.h"

#include <QByteArray>

#include <cstdint>

inline bool everyRecordPlaced(const QByteArray& image) {
    CSmtDataDecoder decoder;
    std::uint8_t name[smt::kNameSize];
    if (!decoder.Start(name, image.constData(), std::uint64_t(image.size()), 0, nullptr))
        return false;
    std::uint16_t category = 0;
    std::uint64_t length = 0;
    while (const std::uint8_t* data = decoder.GetData(&category, nullptr, &length)) {
        bool known = false;
        for (const TCAT_ID_Plus_LibKind* row = SyncLibMappings::LibMappings(1);
             row->category != NS_SyncTables::kEndCategory; ++row)
            known = known || row->category == category;
        if (!known || (length > 0 && !mem_CheckCheckSumLong(data, std::uint32_t(length))))
            return false;
    }
    return !decoder.violated();
}
