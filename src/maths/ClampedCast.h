// A floating value turned into an integer type without undefined behaviour. A plain cast is only
// defined while the truncated value fits the target; values from damaged files or extreme settings
// need not. Here a value that fits truncates toward zero exactly as a plain cast does, a value past
// either end gives that end, and NaN gives 0.
#pragma once

#include <limits>
#include <type_traits>

template <typename Int, typename Float> constexpr Int clampedCast(Float v) noexcept {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
    using Limits = std::numeric_limits<Int>;
    if (!(v == v))
        return 0;
    // Both bounds are powers of two (or 0), so they are exact in any floating type.
    constexpr Float lowest = static_cast<Float>(Limits::min());
    constexpr Float aboveHighest = static_cast<Float>(Limits::max() / 2 + 1) * 2;
    if (v <= lowest)
        return Limits::min();
    if (v >= aboveHighest)
        return Limits::max();
    return static_cast<Int>(v);
}
