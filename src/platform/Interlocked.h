// Atomic adds behind every reference count. The two differ in what they answer: the host's objects
// want the count after the change, the component's helpers the count before it.
#pragma once

#include <cstdint>

// Adds delta atomically and answers the new value. A delta of 0 reads the value atomically.
inline std::int32_t InterlockedAdd(std::int32_t* value, std::int32_t delta) {
    return __atomic_add_fetch(value, delta, __ATOMIC_SEQ_CST);
}

// Adds delta atomically and answers the value before the add.
inline std::int32_t InterlockedExchangeAdd(std::int32_t* value, std::int32_t delta) {
    return __atomic_fetch_add(value, delta, __ATOMIC_SEQ_CST);
}
