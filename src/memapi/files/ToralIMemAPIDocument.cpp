// The memory interface's side of the editor document: the whole state in a stream, the question
// about modified library files and the memory rebuild.
#include "EditorDocument.h"
#include "MemAPILockGuard.h"
#include "SessionRebuild.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

using namespace NS_MemAPIResult;

int32_t ToralIMemAPI::MAPI_saveViaStream(QDataStream& stream) {
    ToralIMemAPIQObject* document = qobject();
    if (!document)
        return kFail;
    MemAPILockGuard lock(*this);
    return document->DSL_saveViaStream(stream, EditorDocument::kWholeState);
}

int32_t ToralIMemAPI::MAPI_loadViaStream(QDataStream& stream) {
    ToralIMemAPIQObject* document = qobject();
    if (!document)
        return kFail;
    MemAPILockGuard lock(*this);
    const int32_t result = document->DSL_loadViaStream(stream, EditorDocument::kWholeState);
    document->forgetDocument();
    return result == kOk ? kOk : kFail;
}

bool ToralIMemAPI::canResetLibFile(QWidget* parent, LibFileDrop by) {
    return SessionRebuild(*this).canResetLibFile(parent, by);
}

void ToralIMemAPI::reset2defaults(bool rebuild) {
    SessionRebuild(*this).reset2defaults(rebuild);
}

int32_t ToralIMemAPI::reloadModelFromPrefs() {
    return SessionRebuild(*this).reloadModel();
}
