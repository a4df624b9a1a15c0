#pragma once
// Fix-ups run over the whole memory at start-up and at power-on reset.

class CElement;

void mem_InitialProc(CElement** elements);
void mem_FactoryProc(CElement** elements);
