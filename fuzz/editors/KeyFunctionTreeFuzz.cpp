// The key function tree's parser: any text gives no root or a tree whose items keep the rules of the
// format (masks within the three models, every item below the top one valued), without reading
// outside the text.
#include "ParamNameTable.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkItem(const ParamNameTable::Item* item, bool top) {
    if (!item || (item->availableModels() & ~ParamNameTable::kAllModels) != 0)
        std::abort();
    if (!top && item->value() == -1)
        std::abort();
    for (int i = 0; i < item->numOfChildren(); ++i)
        checkItem(item->child(i), false);
    if (item->child(item->numOfChildren()) || item->child(-1))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const ParamNameTable table(text);
    if (const ParamNameTable::Item* root = table.rootItem())
        checkItem(root, true);
    return 0;
}
