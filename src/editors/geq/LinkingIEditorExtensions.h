// The pair-link dialog as an editor of the window server: it links the 31-band equalisers of the
// rack pair that holds the rack in "channel" (either way) or resets both.
#pragma once

#include "GEQLinkingExtensions.h"

class LinkingIEditorExtensions : public GEQLinkingExtensions {
    Q_OBJECT
public:
    LinkingIEditorExtensions(QWidget* parent, const char* name);

protected:
    // The L sides of racks 2k and 2k+1, "GEQ<2k+1>" and "GEQ<2k+2>"; the source's number is the link.
    bool planFor(int channel, int racks, LinkPlan* plan) const override;
};
