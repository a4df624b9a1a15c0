// The side link dialog of a flex 15 equaliser as an editor of the window server: it links side A
// and side B of the rack in "channel" (either way) or resets both.
#pragma once

#include "GEQLinkingExtensions.h"

class Flex15GEQLinkingIEditorExtensions : public GEQLinkingExtensions {
    Q_OBJECT
public:
    Flex15GEQLinkingIEditorExtensions(QWidget* parent, const char* name);

protected:
    // Sides A and B of the one rack; the link is 1 with A the source, 2 with B.
    bool planFor(int channel, int racks, LinkPlan* plan) const override;
};
