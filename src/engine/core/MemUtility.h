#pragma once
// Small helpers shared by the element, stored-block and library code.

#include <cstdint>

class CMixerMemory;

void mem_Fill16(void* destination, uint32_t length, uint16_t value);
void mem_Fill32(void* destination, uint32_t length, uint32_t value);
void mem_Exchange(void* first, void* second, uint32_t length);
uint16_t mem_EndianSwap16(uint16_t value);
uint32_t mem_EndianSwap32(uint32_t value);

// The pop-up cancel hook belongs to one memory, so that two memories never share it.
void mem_SetLcdPopupCancelProc(CMixerMemory& memory, int8_t (*proc)());
int8_t mem_LcdPopupCancel(CMixerMemory& memory);

// Splits a selected-channel number (0 to 82) into module and channel within it; -1 above 82.
int16_t mem_GetModuleCh(uint32_t channel, uint32_t* module, uint32_t* channelInModule);
int32_t mem_GetSendDestNumber(uint32_t, uint32_t);
bool mem_IsSendOnParam(uint32_t, uint32_t);
