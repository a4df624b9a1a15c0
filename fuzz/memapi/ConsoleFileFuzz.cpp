// Any bytes as a console file: refused by the load test, or every record the file holds written
// into the memory without a read past the file. The seeds hold one record each, one of every
// category the console file carries, so an input costs the records it holds rather than a whole
// console image; the container walk on its own is the container target's.

#include "ConsoleFileCodec.h"
#include "QuietMemory.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ToralIMemAPI* api = quietMemory();
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (ConsoleFileCodec::loadTest(file) == 0)
        ConsoleFileCodec(*api).load(file, [](const QString&, std::int64_t) {});
    return 0;
}
