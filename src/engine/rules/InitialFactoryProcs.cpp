#include "InitialFactoryProcs.h"

void mem_InitialProc(CElement**) {}

void mem_FactoryProc(CElement**) {}
