/*
 * Looks up a selected-channel number in two tables of inclusive ranges and falls back to fixed
 * values when no range holds it. The tables differ on purpose: one groups numbers by where their
 * name is stored, the other by class.
 */
#include "MasterChannelNumbers.h"

#include "MemIds.h"

namespace {

struct Range {
    int first;
    int last;
    int element;
};

// Inputs, mixes, matrices and the stereo outputs, in the order of the selected-channel numbers.
const Range kRanges[] = {
    {0, 55, elem::kNameInputChannel},
    {56, 71, elem::kNameMixModule},
    {72, 79, elem::kNameMatrixModule},
    {80, 82, elem::kNameStereoOutModule},
};

struct ClassRange {
    unsigned first;
    unsigned last;
    unsigned bit;
};

// Inputs split at 48 and stereo outputs at 82 here, though each pair shares one name element
// above.
const ClassRange kClasses[] = {
    {0, 47, 1}, {48, 55, 2}, {56, 71, 8}, {72, 79, 16}, {80, 81, 32}, {82, 82, 64},
};

} // namespace

bool NS_MasterChannelNumbers::nameAddress(int number, int& element, int& channel) {
    for (const Range& range : kRanges)
        if (number >= range.first && number <= range.last) {
            element = range.element;
            // Number 60 lies in 56 to 71, giving channel 4.
            channel = number - range.first;
            return true;
        }
    element = -1;
    channel = -1;
    return false;
}

unsigned NS_MasterChannelNumbers::classBit(unsigned number) {
    for (const ClassRange& range : kClasses)
        if (number >= range.first && number <= range.last)
            return range.bit;
    return 0;
}
