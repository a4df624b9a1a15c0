// One column's or row's size in the assignment grid: the cell size and the grid line after it.
#pragma once

struct CCellProp {
    static constexpr int s_defaultCellSize = 13;
    static constexpr int s_defaultGridThickness = 1;
    static constexpr int s_minCellWidth = 2;
    static constexpr int s_maxCellWidth = 50;
    static constexpr int s_minCellHeight = 2;
    static constexpr int s_maxCellHeight = 50;
    static constexpr int s_minGridThickness = 1;
    static constexpr int s_maxGridThickness = 14;

    int cellSize = s_defaultCellSize;
    int gridThickness = s_defaultGridThickness;
};
