#include "CPatcher.h"

void CPatcher::ConnectMemAPI(CElement**) {}
