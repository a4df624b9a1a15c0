#include "TUndoStores.h"
#include "MemAPILockGuard.h"

#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "TMemProxy.h"
#include "TParamInfo.h"

#include <QBuffer>
#include <QDataStream>

using namespace NS_MemAPIResult;

TUndoStores::~TUndoStores() {
    clear(mUndo);
    clear(mRedo);
}

void TUndoStores::clear(QList<QBuffer*>& store) {
    while (!store.isEmpty())
        delete store.takeLast();
}

bool TUndoStores::pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo) {
    MemAPILockGuard lock(mMemAPI);
    ++mChanges;
    if (clearRedo)
        clear(mRedo);
    QList<QBuffer*>& target = toUndo ? mUndo : mRedo;
    bool replaced = false;
    if (toUndo && buffer && !target.isEmpty() && target.last()->data() == buffer->data()) {
        delete target.takeLast();
        replaced = true;
    }
    if (buffer && !buffer->data().isEmpty())
        target.append(buffer);
    else
        delete buffer;
    while (target.size() > kMaxObjects)
        delete target.takeFirst();
    return !replaced;
}

int32_t TUndoStores::save4undo(TMemProxy* proxy) {
    if (!proxy)
        return kFail;
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        stream.setVersion(TParamInfo::kStreamVersion);
        proxy->copyParameters(stream, 0);
    }
    buffer->close();
    pushUndoObject(buffer, true, false);
    return kOk;
}

int32_t TUndoStores::performUndoRedo(bool undo) {
    QBuffer* taken = nullptr;
    {
        MemAPILockGuard lock(mMemAPI);
        QList<QBuffer*>& source = undo ? mUndo : mRedo;
        if (source.isEmpty())
            return kFail;
        ++mChanges;
        taken = source.takeLast();
    }

    // The values as they are now go to the other store, so that the step can be reversed.
    auto* reverse = new QBuffer;
    reverse->open(QIODevice::WriteOnly);
    taken->open(QIODevice::ReadOnly);
    {
        QDataStream out(reverse);
        out.setVersion(TParamInfo::kStreamVersion);
        QDataStream in(taken);
        in.setVersion(TParamInfo::kStreamVersion);
        TParamInfoReader record(nullptr);
        while (!in.atEnd() && record.read(in)) {
            TParamInfo now = record;
            now.value =
                mMemAPI.MAPI_getIndParam(record.element, record.param, record.channel, false, nullptr);
            TParamInfoWriter(now, &out);
        }
    }
    taken->close();
    reverse->close();
    pushUndoObject(reverse, !undo, false);

    taken->open(QIODevice::ReadOnly);
    {
        QDataStream in(taken);
        in.setVersion(TParamInfo::kStreamVersion);
        TParamInfoReader record(nullptr);
        const unsigned all = mMemAPI.MAPI_dirtyAllFlags(nullptr);
        while (!in.atEnd() && record.read(in))
            mMemAPI.MAPI_setIndParam(record.element, record.param, record.channel, record.value, all,
                                     IMemAPI::ePostToConsole);
    }
    taken->close();
    delete taken;
    return kOk;
}

int32_t TUndoStores::flush() {
    MemAPILockGuard lock(mMemAPI);
    ++mChanges;
    clear(mUndo);
    clear(mRedo);
    return kOk;
}

int TUndoStores::undoCount() const {
    return mUndo.size();
}
int TUndoStores::redoCount() const {
    return mRedo.size();
}
