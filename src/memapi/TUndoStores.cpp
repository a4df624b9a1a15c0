#include "TUndoStores.h"
#include "MemAPILockGuard.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "IMemAPI.h"
#include "MemAPIWritePath.h"
#include "MemIds.h"
#include "MemAPIResult.h"
#include "TMemProxy.h"
#include "TParamInfo.h"
#include "ToralIMemAPI.h"

#include <QBuffer>
#include <QDataStream>
#include <QSet>
#include <QThread>

using namespace NS_MemAPIResult;

namespace {

quint64 journalKey(uint32_t element, uint32_t channel, uint32_t param) {
    return (quint64(element) << 32) | (quint64(channel & 0xffffu) << 16) | quint64(param & 0xffffu);
}

QVector<TParamInfo> readRecords(QBuffer& buffer) {
    QVector<TParamInfo> records;
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(TParamInfo::kStreamVersion);
    TParamInfoReader record(nullptr);
    while (!in.atEnd() && record.read(in))
        records.append(record);
    buffer.close();
    return records;
}

QBuffer* bufferOf(const QVector<TParamInfo>& records) {
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream out(buffer);
        out.setVersion(TParamInfo::kStreamVersion);
        for (const TParamInfo& record : records)
            TParamInfoWriter(record, &out);
    }
    buffer->close();
    return buffer;
}

} // namespace

TUndoStores::~TUndoStores() {
    // The memory outlives these stores: it must not call a journal that is gone.
    if (mEditDepth > 0)
        attachJournal(false);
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
    // An edit still open (a pop-up's choice made, the pop-up not yet gone) is a step before this.
    if (mEditDepth > 0) {
        mEditDepth = 1;
        endEdit(EndEdit::ePush);
    }
    QBuffer* taken = nullptr;
    {
        MemAPILockGuard lock(mMemAPI);
        QList<QBuffer*>& source = undo ? mUndo : mRedo;
        if (source.isEmpty())
            return kFail;
        ++mChanges;
        taken = source.takeLast();
    }
    const QVector<TParamInfo> records = readRecords(*taken);
    delete taken;

    // The values as they are now go to the other store, so that the step can be reversed.
    QVector<TParamInfo> now = records;
    for (TParamInfo& record : now)
        record.value = mMemAPI.MAPI_getIndParam(record.element, record.param, record.channel, false, nullptr);
    pushUndoObject(bufferOf(now), !undo, false);

    const unsigned all = mMemAPI.MAPI_dirtyAllFlags(nullptr);
    for (const TParamInfo& record : records)
        mMemAPI.MAPI_setIndParam(record.element, record.param, record.channel, record.value, all,
                                 IMemAPI::ePostToConsole);
    // A rule run by one of those writes may have moved an address the object restores as well
    // (a crossover pushed by its neighbour, a pair spread): those are put back without the rules,
    // so that the state is the one the object holds, and sent again.
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI)) {
        for (const TParamInfo& record : records)
            if (mMemAPI.MAPI_getIndParam(record.element, record.param, record.channel, false, nullptr) !=
                record.value)
                toral->restoreIndParam(record.element, record.param, record.channel, record.value, all);
        // An address that a rule of an earlier record already brought back took no write of its
        // own, so its element is shown now rather than on the background task's next pass.
        for (const TParamInfo& record : records)
            toral->notifyRestored(record.element, record.param, record.channel);
    }
    return kOk;
}

void TUndoStores::beginEdit() {
    MemAPILockGuard lock(mMemAPI);
    if (mEditDepth++ > 0)
        return;
    mEditThread = QThread::currentThread();
    mEditChanges = mChanges.load();
    mJournal.clear();
    mJournalled.clear();
    attachJournal(true);
}

bool TUndoStores::endEdit(EndEdit how) {
    MemAPILockGuard lock(mMemAPI);
    if (mEditDepth == 0 || --mEditDepth > 0)
        return false;
    attachJournal(false);
    QVector<TParamInfo> changed;
    for (const Before& before : qAsConst(mJournal)) {
        if (storedValue(before) == before.raw || navigationOnly(before))
            continue;
        TParamInfo record;
        record.element = before.element;
        record.channel = before.channel;
        record.param = before.param;
        record.value = before.value;
        changed.append(record);
    }
    mJournal.clear();
    mJournalled.clear();
    if (how == EndEdit::eDiscard || changed.isEmpty() || mChanges.load() != mEditChanges)
        return false;
    if (how == EndEdit::eExtendTop && !mUndo.isEmpty()) {
        // The run's object keeps the values from before its first step; what this step touched
        // for the first time joins them.
        QVector<TParamInfo> top = readRecords(*mUndo.last());
        QSet<quint64> held;
        for (const TParamInfo& record : qAsConst(top))
            held.insert(journalKey(quint16(record.element), quint16(record.channel), quint16(record.param)));
        for (const TParamInfo& record : qAsConst(changed))
            if (!held.contains(journalKey(quint16(record.element), quint16(record.channel), quint16(record.param))))
                top.append(record);
        delete mUndo.takeLast();
        mUndo.append(bufferOf(top));
        ++mChanges;
        return true;
    }
    pushUndoObject(bufferOf(changed), true, false);
    return true;
}

void TUndoStores::attachJournal(bool on) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    if (CMixerMemory* memory = toral ? toral->memory() : nullptr)
        memory->SetWriteJournal(on ? this : nullptr);
}

void TUndoStores::beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) {
    // A change the console sends meanwhile is none of the edit's.
    if (QThread::currentThread() != mEditThread)
        return;
    const quint64 key = journalKey(element, channel, param);
    if (mJournalled.contains(key))
        return;
    Before before{static_cast<qint16>(element), static_cast<qint16>(channel), static_cast<qint16>(param), old, 0};
    before.value = mMemAPI.MAPI_getIndParam(before.element, before.param, before.channel, false, nullptr);
    mJournalled.insert(key, mJournal.size());
    mJournal.append(before);
}

bool TUndoStores::navigationOnly(const Before& before) {
    // The channel selection and the navigation that follows it are where the user is, not a
    // setting: undo neither takes them back nor keeps a step for them alone.
    return before.element == elem::kBackupNavigationSel ||
           MemAPIWritePath::documentDirtyExempt(before.element, before.param);
}

int32_t TUndoStores::storedValue(const Before& before) const {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    CMixerMemory* memory = toral ? toral->memory() : nullptr;
    CElement* e = memory ? memory->GetElement(static_cast<uint32_t>(before.element)) : nullptr;
    return e ? e->GetIndParamCore(static_cast<uint32_t>(before.channel), static_cast<uint32_t>(before.param))
             : before.raw;
}

int32_t TUndoStores::flush() {
    MemAPILockGuard lock(mMemAPI);
    ++mChanges;
    // An open edit ends here without a step: a flattening or a rebuilt memory is nothing undo
    // can step back over, and the memory may be about to go.
    if (mEditDepth > 0)
        attachJournal(false);
    mEditDepth = 0;
    mJournal.clear();
    mJournalled.clear();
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
