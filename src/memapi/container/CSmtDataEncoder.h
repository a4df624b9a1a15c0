#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CSmtFile;

// Builds a chunked container from calls and assembles it into one buffer of exactly its size.
class CSmtDataEncoder {
public:
    CSmtDataEncoder();
    ~CSmtDataEncoder();
    CSmtDataEncoder(const CSmtDataEncoder&) = delete;
    CSmtDataEncoder& operator=(const CSmtDataEncoder&) = delete;

    // Drops what the encoder held; false, holding nothing, for a category the table lacks.
    bool Start(const char* name, std::size_t nameLength, std::uint8_t category);
    bool Start(std::uint16_t tag, std::uint8_t category);
    // The bytes taken: 0 for a container category and, under a leaf top record, any other
    // category than the top's. An unknown category counts as a leaf.
    std::uint32_t SetData(std::uint8_t category, std::int16_t id, const void* data, std::uint32_t length);
    // The assembled container, owned by the encoder until the next Start; null without a
    // successful Start or when the container would not fit its 32-bit offsets.
    const std::uint8_t* End(std::uint64_t* length);
    // The assembled buffer handed to the caller, who then owns it.
    std::unique_ptr<std::uint8_t[]> takeOutput();

private:
    bool start(const char* name, std::size_t nameLength, std::uint16_t tag, std::uint8_t category);

    std::unique_ptr<CSmtFile> mTop;
    std::unique_ptr<std::uint8_t[]> mOutput;
};
