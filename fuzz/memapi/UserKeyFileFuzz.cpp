// Any bytes as a user key file: refused by the load test, or its blocks written into the memory
// and its password taken without a read past the file. Seeded with one block per file.

#include "QuietMemory.h"
#include "UserKeyFileCodec.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ToralIMemAPI* api = quietMemory();
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (UserKeyFileCodec::loadTest(file) == 0)
        UserKeyFileCodec(api).load(file);
    return 0;
}
