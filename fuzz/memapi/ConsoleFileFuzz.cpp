// Any bytes as a console file: refused by the load test, or every record the file holds written
// into the memory without a read past the file. A file the test accepts must be refused once cut
// inside its first record or with that record's head damaged, so that a file read only in part
// never passes for a whole one; a file the document's check accepts holds no record without a row
// and no image whose checksum does not match, which would be lost or changed after the erase. The seeds hold
// one record each, one of every category the console file carries, so an input costs the records it holds
// rather than a whole console image; the container walk on its own is the container target's.

#include "CSmtDataDecoder.h"
#include "ConsoleFileCodec.h"
#include "PlacedRecords.h"
#include "QuietMemory.h"
#include "SmtBytes.h"
#include "SmtCategories.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// The offset of the first data record's head, or -1 when the file holds none.
int firstRecord(const QByteArray& file) {
    CSmtDataDecoder decoder;
    std::uint8_t name[smt::kNameSize];
    if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, nullptr))
        return -1;
    const std::uint8_t* data = decoder.GetData(nullptr, nullptr, nullptr);
    if (!data)
        return -1;
    return int(data - reinterpret_cast<const std::uint8_t*>(file.constData())) - int(smt::kHeaderSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ToralIMemAPI* api = quietMemory();
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (ConsoleFileCodec::loadTest(file) != 0)
        return 0;
    const int record = firstRecord(file);
    if (record >= 0) {
        const auto* head = reinterpret_cast<const std::uint8_t*>(file.constData()) + record;
        const std::uint64_t end = std::uint64_t(record) + smt::kHeaderSize + smt::get32(head + 4);
        if (ConsoleFileCodec::loadTest(file.left(int(end - 1))) == 0)
            __builtin_trap(); // cut inside a record, yet taken whole
        QByteArray damaged = file;
        damaged[record] = char(smt::kTypeData + 1);
        if (ConsoleFileCodec::loadTest(damaged) == 0)
            __builtin_trap(); // a record's head damaged, yet taken whole
    }
    if (ConsoleFileCodec(*api).check(file) == 0 && !everyRecordPlaced(file))
        __builtin_trap(); // a record without a row or with a wrong checksum, yet taken
    ConsoleFileCodec(*api).load(file, [](const QString&, std::int64_t) {});
    return 0;
}
