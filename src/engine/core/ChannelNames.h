#pragma once
// Fixed and displayed names of channels, texts of engine result codes, and how many patch points use
// a source. Answers only; nothing here changes the memory.

#include "ProcTypes.h"

#include <array>
#include <cstdint>

class CElement;

// Channel numbers of the name functions: 0-47 inputs, 48-55 stereo inputs, 56-71 mixes, 72-79
// matrices, 80-82 stereo left, right and mono; then the fixed names 83 talkback, 84/85 oscillator,
// 86-93 DCA 1-8 (the display names use 83-90 for the DCAs).
constexpr uint16_t kLastNamedChannel = 93;
constexpr uint16_t kLastDisplayChannel = 90;

// Four characters and a terminating zero.
using ChannelNameText = std::array<char, 5>;

// The channel's built-in name, in upper or lower case. -1 above 93 (an empty text).
int16_t mem_GetChannelName(uint16_t channel, ChannelNameText& out, bool upperCase);
// The name the console shows for a channel under the display preference, four characters high byte
// first, and the parameter it comes from (all zero where it comes from no parameter). -1 above 90.
int16_t mem_GetChannelDisplayName(CElement** elements, uint16_t channel, uint32_t* name, ElemParamRec* rec);
// The text of an engine result code; empty for a code without text. Never null.
const char* mem_GetErrorString(int16_t code);
// Number of patch points holding a source value (input side: input channels and their insert inputs).
uint32_t mem_GetPatchAssignNum(CElement** elements, bool outputSide, uint32_t value);
