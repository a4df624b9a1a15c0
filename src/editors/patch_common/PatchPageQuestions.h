// The questions of the grid pages before a cell writes: whether to ask and the exact text, from
// the two patch preferences and what the console memory holds now. Plain functions of the memory
// interface, so that every case can be checked without a page.
//
// Under "Steal Patch Confirmation" alone a change asks when it gives a destination that already
// has a source another one. A destination shown as "NONE" because its stored source lies outside
// the model's range still counts as fed: the change would overwrite a value the console holds.
#pragma once

#include "PatchConfirmFrame.h"
#include "PatchPageGeometry.h"

class IMemAPI;

namespace NSPatchPages {

// A cell of an output-port grid (rows are sources, columns output ports) proposing value (0 takes
// the source away). The insert pages add the graphic-equaliser case: the new source already feeds
// a rack input of a unit holding an equaliser.
NSPatchCommon::ConfirmDecision outGridQuestion(IMemAPI& memAPI, const NSPatchCommon::PatchConfirmPrefs& prefs,
                                               OutGrid grid, int row, int column, int proposed);

// A cell of an insert-in grid: the row's channel (or bus, busRows true) takes input port proposed
// in place of current.
NSPatchCommon::ConfirmDecision insertInQuestion(IMemAPI& memAPI,
                                                const NSPatchCommon::PatchConfirmPrefs& prefs, bool busRows,
                                                int row, int current, int proposed);

} // namespace NSPatchPages
