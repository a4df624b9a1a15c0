/*
 * Searches the category table row by row; the first match answers, and an unknown category gives
 * false for either question.
 */
#include "SmtCategories.h"

bool smtCategoryInfo(std::uint8_t category, bool askContainer, std::uint16_t* version) {
    for (unsigned i = 0; i < smtCategoryCount; ++i) {
        const SmtCategoryRow& row = smtCategoryTable[i];
        if (row.category != category)
            continue;
        if (version)
            *version = row.version;
        return askContainer ? row.container : true;
    }
    return false;
}
