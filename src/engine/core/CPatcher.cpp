#include "CPatcher.h"

const CPatcher::TPatcherDesc gPatcherDescTable[kNumPatchers] = {
    {nullptr, 0, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

void CPatcher::ConnectMemAPI(CElement**) {}
