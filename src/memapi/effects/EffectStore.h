#pragma once
// The narrow view of the console memory that the effect engine works through: reads, writes and dirty
// planes of single parameters, the memory's own limits and defaults, its recall flags and the effect
// library's stored values. The memory interface binds it to the console memory; tests bind a fake.

#include <cstdint>

class IEffectStore {
public:
    virtual ~IEffectStore() = default;
    virtual int32_t get(int element, int ch, int param) = 0;
    // Memory codes: 0 written, -4 same value, -10 edit flag set; anything else refused.
    virtual int16_t set(int element, int ch, int param, int32_t value, uint32_t mask, int source) = 0;
    virtual bool dirty(int element, int ch, int param, uint32_t mask) = 0;
    virtual int16_t setDirty(int element, int ch, int param, uint32_t mask) = 0;
    virtual int16_t resetDirty(int element, int ch, int param, uint32_t mask) = 0;
    virtual int32_t maximum(int element, int ch, int param) = 0;
    virtual int32_t initial(int element, int ch, int param) = 0;
    virtual bool redirect() = 0;
    // Each returns the previous state so the caller can restore it.
    virtual bool setRecalling(bool on) = 0;
    virtual bool setEditFlagMask(bool on) = 0;
    // The stored value of kEffect parameter `param`, channel 0, in effect library entry `entry`.
    virtual bool libraryValue(int entry, int param, int32_t* out) = 0;
};

namespace fxmask {
constexpr uint32_t kAll = 2047;    // every dirty plane
constexpr uint32_t kSend = 0x10;   // the plane that sends a change to the console
constexpr uint32_t kNoSend = 2031; // every plane but the send plane
constexpr uint32_t kLcd = 2;       // the display plane
} // namespace fxmask
