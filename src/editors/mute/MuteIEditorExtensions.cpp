/*
 * Adds the parameter bindings of the mute group page to the shared group page editor: a notifier
 * for every pair of group and channel, and the switches to disable on the smaller console. Inputs
 * and outputs report to separate slots.
 */
#include "MuteIEditorExtensions.h"

#include "COnOffButton.h"
#include "CSimpleNotifier.h"

namespace {

struct MuteBusRun {
    const char* address;
    int channels;
};
// The output grid's runs of columns, in order.
constexpr MuteBusRun kMuteBusRuns[] = {{"FEkMixGroup/kMuteAssign%1", 16},
                                       {"FEkMatrixGroup/kMuteAssign%1", 8},
                                       {"FEkStereoGroup/kMuteAssign%1", 3}};

} // namespace

MuteIEditorExtensions::MuteIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                             Qt::WidgetAttribute attribute)
    : TGroupPageEditor<MUTE_Group_Assign>(addOn, parent, name, attribute) {}

MuteIEditorExtensions::~MuteIEditorExtensions() = default;

// Groups count from 1 because they are part of the address, channels from 0. With 8 groups, 56
// inputs and 16 + 8 + 3 outputs this makes 8 * (56 + 27) = 664 notifiers, the number returned.
int MuteIEditorExtensions::followMembership(IMemAPI& memAPI) {
    int notifiers = 0;
    for (int group = 1; group <= NSGroupGrid::kRows; ++group) {
        for (int channel = 0; channel < NSGroupGrid::kInputColumns; ++channel) {
            CSimpleNotifier::Create(memAPI, this, QStringLiteral("FEkInputMute/kMuteAssign%1").arg(group),
                                    channel, SLOT(updateMuteInputGrid(int)));
            ++notifiers;
        }
        for (const MuteBusRun& run : kMuteBusRuns)
            for (int channel = 0; channel < run.channels; ++channel) {
                // The channel restarts at 0 in each run, so output column 16 is channel 0 of the
                // matrix address. SLOT turns the slot into text: renaming updateMuteOutputGrid or
                // changing its parameter still compiles here.
                CSimpleNotifier::Create(memAPI, this, QString::fromLatin1(run.address).arg(group), channel,
                                        SLOT(updateMuteOutputGrid(int)));
                ++notifiers;
            }
    }
    return notifiers;
}

// The indexes run straight into mutg_in_safe, so the disabled range has to end within its
// kInputSafeButtons entries.
void MuteIEditorExtensions::disableOn32() {
    for (int i = NSGroupGrid::kDisabledOn32First;
         i < NSGroupGrid::kDisabledOn32First + NSGroupGrid::kDisabledOn32Count; ++i)
        mutg_in_safe[i]->setEnabled(false);
}
