#include "TUndoStores.h"
#include "MemAPILockGuard.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "MemAPIWritePath.h"
#include "MemIds.h"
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

void TUndoStores::clear(QList<Object>& store) {
    while (!store.isEmpty())
        delete store.takeLast().buffer;
}

bool TUndoStores::pushUndoObject(QBuffer* buffer, bool toUndo, bool clearRedo) {
    return push(Object{buffer, {}}, toUndo, clearRedo);
}

bool TUndoStores::push(Object object, bool toUndo, bool clearRedo) {
    MemAPILockGuard lock(mMemAPI);
    ++mChanges;
    if (clearRedo)
        clear(mRedo);
    QList<Object>& target = toUndo ? mUndo : mRedo;
    bool replaced = false;
    if (toUndo && object.buffer && !target.isEmpty() &&
        target.last().buffer->data() == object.buffer->data()) {
        delete target.takeLast().buffer;
        replaced = true;
    }
    if (object.buffer && !object.buffer->data().isEmpty())
        target.append(object);
    else
        delete object.buffer;
    while (target.size() > kMaxObjects)
        delete target.takeFirst().buffer;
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
    Object taken;
    {
        MemAPILockGuard lock(mMemAPI);
        QList<Object>& source = undo ? mUndo : mRedo;
        if (source.isEmpty())
            return kFail;
        ++mChanges;
        taken = source.takeLast();
    }
    const QVector<TParamInfo> records = readRecords(*taken.buffer);
    delete taken.buffer;
    const QVector<int32_t> stored = taken.stored.size() == records.size() ? taken.stored : QVector<int32_t>();

    // The values as they are now go to the other store, so that the step can be reversed.
    QVector<TParamInfo> now = records;
    QVector<int32_t> storedNow;
    for (TParamInfo& record : now) {
        record.value = mMemAPI.MAPI_getIndParam(record.element, record.param, record.channel, false, nullptr);
        storedNow.append(storedAt(record.element, record.channel, record.param, record.value));
    }
    push(Object{bufferOf(now), storedNow}, !undo, false);

    // The writes are journalled as an edit's are: what their rules change beyond the object's
    // addresses is put back afterwards.
    {
        MemAPILockGuard lock(mMemAPI);
        mEditThread = QThread::currentThread();
        mJournal.clear();
        mJournalled.clear();
        attachJournal(true);
    }
    const unsigned all = mMemAPI.MAPI_dirtyAllFlags(nullptr);
    for (const TParamInfo& record : records)
        mMemAPI.MAPI_setIndParam(record.element, record.param, record.channel, record.value, all,
                                 IMemAPI::ePostToConsole);
    QVector<Before> touched;
    {
        MemAPILockGuard lock(mMemAPI);
        attachJournal(false);
        touched.swap(mJournal);
        mJournalled.clear();
    }
    restore(records, stored, touched);
    return kOk;
}

void TUndoStores::restore(const QVector<TParamInfo>& records, const QVector<int32_t>& stored,
                          const QVector<Before>& touched) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    if (!toral)
        return;
    const unsigned all = mMemAPI.MAPI_dirtyAllFlags(nullptr);
    // A rule run by one of the writes may have moved an address the object restores as well (a
    // crossover pushed by its neighbour, a pair spread, an effect's linked position), and a value
    // read through a computed read may not store back the same word: each address is put back
    // without the rules, to the word it stored, so that the state is the one the object holds, and
    // sent again.
    QSet<quint64> held;
    for (int i = 0; i < records.size(); ++i) {
        const TParamInfo& record = records.at(i);
        held.insert(journalKey(quint16(record.element), quint16(record.channel), quint16(record.param)));
        if (!stored.isEmpty()) {
            if (storedAt(record.element, record.channel, record.param, stored.at(i)) != stored.at(i))
                toral->restoreIndParam(record.element, record.param, record.channel, stored.at(i), all, true);
        } else if (mMemAPI.MAPI_getIndParam(record.element, record.param, record.channel, false, nullptr) !=
                   record.value) {
            toral->restoreIndParam(record.element, record.param, record.channel, record.value, all);
        }
    }
    // An address the edit left alone keeps its value: whatever the writes' rules changed there
    // (a computed read written back elsewhere, a head amp following a port passed on the way) goes
    // back too.
    QVector<TParamInfo> strays;
    for (const Before& before : touched) {
        if (held.contains(
                journalKey(quint16(before.element), quint16(before.channel), quint16(before.param))) ||
            storedAt(before.element, before.channel, before.param, before.raw) == before.raw)
            continue;
        toral->restoreIndParam(before.element, before.param, before.channel, before.raw, all, true);
        strays.append(TParamInfo{before.element, before.channel, before.param, before.raw});
    }
    // An address that a rule of an earlier record already brought back took no write of its own,
    // so its element is shown now rather than on the background task's next pass.
    for (const TParamInfo& record : records + strays)
        toral->notifyRestored(record.element, record.param, record.channel);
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
    QVector<int32_t> stored;
    for (const Before& before : qAsConst(mJournal)) {
        if (storedAt(before.element, before.channel, before.param, before.raw) == before.raw ||
            navigationOnly(before))
            continue;
        TParamInfo record;
        record.element = before.element;
        record.channel = before.channel;
        record.param = before.param;
        record.value = before.value;
        changed.append(record);
        stored.append(before.raw);
    }
    mJournal.clear();
    mJournalled.clear();
    if (how == EndEdit::eDiscard || changed.isEmpty() || mChanges.load() != mEditChanges)
        return false;
    if (how == EndEdit::eExtendTop && !mUndo.isEmpty()) {
        // The run's object keeps the values from before its first step; what this step touched
        // for the first time joins them.
        Object last = mUndo.takeLast();
        QVector<TParamInfo> top = readRecords(*last.buffer);
        delete last.buffer;
        QVector<int32_t> topStored = last.stored.size() == top.size() ? last.stored : QVector<int32_t>();
        QSet<quint64> held;
        for (const TParamInfo& record : qAsConst(top))
            held.insert(journalKey(quint16(record.element), quint16(record.channel), quint16(record.param)));
        for (int i = 0; i < changed.size(); ++i) {
            const TParamInfo& record = changed.at(i);
            if (held.contains(
                    journalKey(quint16(record.element), quint16(record.channel), quint16(record.param))))
                continue;
            top.append(record);
            if (!topStored.isEmpty())
                topStored.append(stored.at(i));
        }
        mUndo.append(Object{bufferOf(top), topStored});
        ++mChanges;
        return true;
    }
    push(Object{bufferOf(changed), stored}, true, false);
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
    Before before{static_cast<qint16>(element), static_cast<qint16>(channel), static_cast<qint16>(param), old,
                  0};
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

int32_t TUndoStores::storedAt(int element, int channel, int param, int32_t otherwise) const {
    auto* toral = dynamic_cast<ToralIMemAPI*>(&mMemAPI);
    CMixerMemory* memory = toral ? toral->memory() : nullptr;
    CElement* e = memory && element >= 0 ? memory->GetElement(static_cast<uint32_t>(element)) : nullptr;
    if (!e || !e->HasStorage() || channel < 0 || param < 0 || uint32_t(channel) >= e->GetNumChannels() ||
        uint32_t(param) >= e->GetNumParams())
        return otherwise;
    return e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param));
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
