#pragma once

#include "ComTypes.h"

#include <cstdint>

// Result codes of the memory interface's operations. Yes-or-no queries answer kOk for yes and
// kFail for no.
namespace NS_MemAPIResult {
constexpr int32_t kOk = kS_OK;
constexpr int32_t kNotImplemented = kE_NOTIMPL;
constexpr int32_t kOutOfMemory = kE_OUTOFMEMORY;
constexpr int32_t kInvalidArgument = kE_INVALIDARG;
constexpr int32_t kNoInterface = kE_NOINTERFACE;
constexpr int32_t kNullPointer = kE_POINTER;
constexpr int32_t kNoTable = kE_INVALIDARG;
constexpr int32_t kAborted = kE_ABORT;
constexpr int32_t kFail = kE_FAIL;
constexpr int32_t kUnexpected = kE_UNEXPECTED;
} // namespace NS_MemAPIResult
