// Side effects of a write on related parameters, by element.
#include "ProcTypes.h"

// Returns true and leaves the elements, the record and the mask alone; its parameters are unnamed
// because none of them is read. The signature matches the other related procs, so a caller can
// call through a table slot without first asking whether the element has a rule. True is also what
// the rack procs return for a write they have nothing to add to, for example an insert patch
// written with a parameter other than 0.
bool DummyRelatedProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}

// The position in this list is what ties a proc to its element, so a real rule has to replace the
// entry at its element's index; inserting or removing one shifts every later entry to a different
// element. With more initialisers than kRelatedProcCount the file does not compile, but with fewer
// the remaining slots are silently null, and calling through one would crash.
const RelatedProc gRelatedProcTable[kRelatedProcCount] = {
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
    DummyRelatedProc, DummyRelatedProc, DummyRelatedProc,
};
