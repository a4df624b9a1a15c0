// A list of removed index ranges: an index past a removed range moves on by its length.
#pragma once

#include <QList>

#include <cstdint>
#include <memory>
#include <utility>

class TRange {
public:
    void removeRange(int first, int last);
    int lookupValue(int index) const;

private:
    std::unique_ptr<QList<std::pair<std::int16_t, std::int16_t>>> mRanges; // made on first use
};
