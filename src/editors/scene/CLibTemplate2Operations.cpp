// What the scene memory page adds to the shared operations: protect, and file buttons that keep its
// second file object in step.
#include "CLibTemplate2.h"

#include "COnOffButton.h"

void CLibTemplate2::MainProtectEvent() {
    protect();
}

void CLibTemplate2::protect() {
    protectSelection(onoffProtect->isChecked());
}

void CLibTemplate2::fileOperationStarts() {
    if (mFile2.DSL_documentDirty())
        mFile.DSL_setDocumentDirty(true);
}

void CLibTemplate2::fileOperationEnded() {
    mFile2.DSL_setDocumentDirty(mFile.DSL_documentDirty());
}

void CLibTemplate2::FileOpenEvent() {
    fileOperation(onoffFileOpen, FileAction::Open);
}

void CLibTemplate2::FileCloseEvent() {
    fileOperation(onoffFileClose, FileAction::Close);
}

void CLibTemplate2::FileSaveEvent() {
    fileOperation(onoffFileSave, FileAction::Save);
}

void CLibTemplate2::FileSaveAsEvent() {
    fileOperation(onoffFileSaveAs, FileAction::SaveAs);
}
