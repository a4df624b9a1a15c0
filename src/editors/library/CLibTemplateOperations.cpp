// What the library page adds to the shared operations: the store and recall target, the notice
// after a recall into a linked input channel, and its file buttons.
#include "CLibTemplate.h"

#include "COnOffButton.h"
#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QCoreApplication>

using namespace NSLibrary;

namespace {

// Channels 0 to 55 count as inputs here and groups 1 to 26 as link groups; a group number of 0
// means the channel is not linked.
constexpr int kLastInputChannel = 55;
constexpr int kLastLinkGroup = 26;

} // namespace

// The dynamics kind passes on the number from its target selector; each other kind gets 0,
// whatever its own selector shows.
int CLibTemplate::operationTarget() const {
    return mKind == kLibDynamics ? storeRecallTargetNo() : 0;
}

void CLibTemplate::MainRecallEvent() {
    IMemAPI* memAPI = api();
    bool linked = false;
    if (memAPI && mKind == kLibInputChannel) {
        const int channel = selectedChannel();
        if (channel >= 0 && channel <= kLastInputChannel) {
            // The group is read before recall() runs, because the notice is about the membership
            // the channel had beforehand.
            const int group = memAPI->MAPI_getIndParam(elem::kGroupID_Input, param::kGroupID_Input::kGroupID,
                                                       static_cast<short>(channel), false, nullptr);
            linked = group >= 1 && group <= kLastLinkGroup;
        }
    }
    // The pointer turns null if the page is destroyed while recall() runs. It is tested last in
    // the condition, after the recall, so that the message box never gets a dead parent.
    QPointer<CLibTemplate> self(this);
    if (recall(operationTarget()) && linked && self)
        PlatformUi::current().messageBox(
            QMessageBox::Information, this, QString::fromLatin1(kOperationTitle),
            QCoreApplication::translate("CLibTemplate", "Removed from the Channel Link group."),
            QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void CLibTemplate::FileOpenEvent() {
    fileOperation(onoffFileOpen, FileAction::Open);
}

void CLibTemplate::FileCloseEvent() {
    fileOperation(onoffFileClose, FileAction::Close);
}

void CLibTemplate::FileSaveEvent() {
    fileOperation(onoffFileSave, FileAction::Save);
}

void CLibTemplate::FileSaveAsEvent() {
    fileOperation(onoffFileSaveAs, FileAction::SaveAs);
}
