/*
 * Builds a memory of its own, resets it to power-on state and then sets its first element's fader
 * table.
 */
#include "FactoryMemory.h"

#include "CElement.h"
#include "FaderTable.h"
#include "TableGlobal.h"

FactoryMemory::FactoryMemory() {
    mMemory.Initialize(TableGlobal{}, mGlobal, 1, nullptr, nullptr);
    mMemory.PowerOnReset(true);
    if (CElement* first = mMemory.GetElement(0))
        first->SetFadDBTable(fad_p10dB);
}
