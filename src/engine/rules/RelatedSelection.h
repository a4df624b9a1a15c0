#pragma once
// Selection jobs that the factory procedures use on their own.

#include <cstdint>

class CElement;

// Points the control section's strips at navigation key `key` (and its panel strips unless locked elsewhere).
void CorvelloProc(CElement** el, int32_t key, uint32_t mask);
