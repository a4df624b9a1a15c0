/*
 * Grants every change, so CElement::UserLevelLocked gets no refusal from this class.
 */
#include "TUserLevelsBroker.h"

bool TUserLevelsBroker::check_isPermitted(int, int, const TParamChngMappings&, uint32_t, int) {
    return true;
}
