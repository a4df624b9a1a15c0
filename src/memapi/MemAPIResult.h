#pragma once

#include <cstdint>

// Result codes of the memory interface's operations. Yes-or-no queries answer kOk for yes and
// kFail for no.
namespace NS_MemAPIResult {
constexpr int32_t kOk = 0;
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80000001u);
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x80000002u);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80000003u);
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80000004u);
constexpr int32_t kNullPointer = static_cast<int32_t>(0x80000005u);
constexpr int32_t kAborted = static_cast<int32_t>(0x80000007u);
constexpr int32_t kFail = static_cast<int32_t>(0x80000008u);
constexpr int32_t kUnexpected = static_cast<int32_t>(0x8000FFFFu);
} // namespace NS_MemAPIResult
