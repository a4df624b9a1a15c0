// The size and cell address of a list view's table.
#pragma once

#include <cstdint>

namespace Utility {

struct MatrixSize {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
};

struct MatrixPos {
    std::int32_t row = 0;
    std::int32_t column = 0;
};

} // namespace Utility
