/*
 * Collects records under one top CSmtFile and writes them out in a single pass. Start must succeed
 * before SetData has any effect; End measures the tree, allocates that size and assembles it;
 * takeOutput passes on what End made, or null when End has made nothing since.
 */
#include "CSmtDataEncoder.h"

#include "CSmtFile.h"
#include "SmtCategories.h"

#include <limits>

CSmtDataEncoder::CSmtDataEncoder() = default;
CSmtDataEncoder::~CSmtDataEncoder() = default;

bool CSmtDataEncoder::start(const char* name, std::size_t nameLength, std::uint16_t tag,
                            std::uint8_t category) {
    mOutput.reset();
    mTop.reset();
    std::uint16_t version = 0;
    if (!smtCategoryInfo(category, false, &version))
        return false;
    const std::uint8_t flags = smtCategoryInfo(category, true) ? smt::kFlagContainer : 0;
    mTop = std::make_unique<CSmtFile>(category, version, flags, tag, name, name ? nameLength : 0);
    return true;
}

bool CSmtDataEncoder::Start(const char* name, std::size_t nameLength, std::uint8_t category) {
    // A named record needs a name, even an empty one.
    return start(name ? name : "", name ? nameLength : 0, 0, category);
}

bool CSmtDataEncoder::Start(std::uint16_t tag, std::uint8_t category) {
    return start(nullptr, 0, tag, category);
}

std::uint32_t CSmtDataEncoder::SetData(std::uint8_t category, std::int16_t id, const void* data,
                                       std::uint32_t length) {
    if (!mTop || smtCategoryInfo(category, true))
        return 0;
    return mTop->AddRecord(category, id, static_cast<const std::uint8_t*>(data), length);
}

const std::uint8_t* CSmtDataEncoder::End(std::uint64_t* length) {
    if (length)
        *length = 0;
    if (!mTop)
        return nullptr;
    // The 64-bit size is checked first because Assemble counts positions in 32 bits.
    const std::uint64_t size = mTop->GetSize();
    if (size > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    mOutput.reset(new std::uint8_t[size]);
    // The entry position of 0 tells Assemble that the top record has no table entry.
    const std::uint32_t end = mTop->Assemble(mOutput.get(), 0, 0);
    if (length)
        *length = end;
    return mOutput.get();
}

std::unique_ptr<std::uint8_t[]> CSmtDataEncoder::takeOutput() {
    // The records stay in mTop, so a later End can assemble them again.
    return std::move(mOutput);
}
