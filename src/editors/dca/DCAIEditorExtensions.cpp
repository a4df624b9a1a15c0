/*
 * Connects the DCA page to the console's parameters: the eight names through observers, and the
 * grid through one notifier per channel and DCA, which asks for a repaint.
 */
#include "DCAIEditorExtensions.h"

#include "CNameEditor.h"
#include "CSimpleNotifier.h"
#include "TNameObserver.h"

namespace {

constexpr int kDcaNameCharacters = 8;
constexpr int kDcaNameWords = 2;

} // namespace

DCAIEditorExtensions::DCAIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                           Qt::WidgetAttribute attribute)
    : TGroupPageEditor<DCA_Group_Assign>(addOn, parent, name, attribute) {}

DCAIEditorExtensions::~DCAIEditorExtensions() = default;

void DCAIEditorExtensions::bindBeforeServer(IMemAPI&) {
    for (int dca = 0; dca < NSGroupGrid::kRows; ++dca) {
        CNameEditor* editor = dcag_in_name[dca];
        editor->setMaxLength(kDcaNameCharacters);
        // The name address counts from 0, so the first editor follows 00kDCAName and the last
        // 07kDCAName.
        TNameObserver::CreateAndConnect(editor, QStringLiteral("0%1kDCAName/kNameShort1").arg(dca), true,
                                        kDcaNameWords, false);
    }
}

int DCAIEditorExtensions::followMembership(IMemAPI& memAPI) {
    int notifiers = 0;
    for (int channel = 0; channel < NSGroupGrid::kInputColumns; ++channel)
        for (int dca = 1; dca <= NSGroupGrid::kRows; ++dca) {
            // The DCA number in the address counts from 1, but the channel index from 0. The loops
            // make 56 * 8 = 448 notifiers, the count returned.
            CSimpleNotifier::Create(memAPI, this, QStringLiteral("FEkInputDCA/kDCAAssign%1").arg(dca),
                                    channel, SLOT(updateDcaInputGrid(int)));
            ++notifiers;
        }
    return notifiers;
}
