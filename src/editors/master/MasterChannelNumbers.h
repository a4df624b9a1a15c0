// The selected-channel number (0 to 82) split into the name element and channel it names, and
// the class bit of a number.
#pragma once

namespace NS_MasterChannelNumbers {

constexpr int kFirstNumber = 0;
constexpr int kLastNumber = 82;
// Numbers from here on show the output colour behind the name.
constexpr int kFirstOutputNumber = 56;

// element and channel of the name of number; both -1 and false for a number outside 0 to 82.
bool nameAddress(int number, int& element, int& channel);
// 1 for CH1-48, 2 for ST IN, 8 for MIX, 16 for MATRIX, 32 for STEREO, 64 for MONO, else 0.
unsigned classBit(unsigned number);

} // namespace NS_MasterChannelNumbers
