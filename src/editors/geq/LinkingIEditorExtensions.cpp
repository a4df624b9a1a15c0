/*
 * Plans the link of two neighbouring racks, whichever of the two the channel names.
 */
#include "LinkingIEditorExtensions.h"

LinkingIEditorExtensions::LinkingIEditorExtensions(QWidget* parent, const char* name)
    : GEQLinkingExtensions(parent, name, QStringLiteral("FEkGEQ/kGEQLink")) {}

bool LinkingIEditorExtensions::planFor(int channel, int racks, LinkPlan* plan) const {
    // Clearing the lowest bit gives the pair's even rack: channels 4 and 5 both give b = 4, named
    // GEQ5 and GEQ6.
    const int b = channel & ~1;
    if (b + 1 >= racks)
        return false;
    *plan = LinkPlan{{{b, 0}, {b + 1, 0}},
                     {QStringLiteral("GEQ%1").arg(b + 1), QStringLiteral("GEQ%1").arg(b + 2)},
                     {b, b + 1},
                     {b + 1, b + 2},
                     true};
    return true;
}
