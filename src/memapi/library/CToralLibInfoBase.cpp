/*
 * Reads and writes one library entry through its accessor and keeps the undo list for it. A field
 * write first refuses an entry without data, then records the old state, and only then calls the
 * accessor under the memory lock; a record made after the change would save the new state instead.
 * Undo runs partly through the same public setters, with a flag that keeps them from recording
 * themselves. An undone image or title record takes over the state it replaces, so walking the
 * list again the other way redoes the steps.
 */
#include "CToralLibInfoBase.h"

#include "CLibraryBase.h"
#include "ILibAccessor.h"
#include "IMemAPI.h"
#include "LibFieldCodec.h"
#include "MemResult.h"
#include "TUndoStores.h"
#include "UndoEdit.h"

// Keeps its own copy of the pointer, so the destructor releases the lock on the same object. An
// entry without a memory interface works without a lock.
CToralLibInfoBase::Hold::Hold(const CToralLibInfoBase* owner) : mMemAPI(owner->mMemAPI) {
    if (mMemAPI)
        mMemAPI->MAPI_lock(true);
}

CToralLibInfoBase::Hold::~Hold() {
    if (mMemAPI)
        mMemAPI->MAPI_lock(false);
}

CToralLibInfoBase::CToralLibInfoBase(IMemAPI* memAPI, std::unique_ptr<ILibAccessor> accessor, int entry,
                                     QObject* parent)
    : QObject(parent), mMemAPI(memAPI), mAccessor(std::move(accessor)), mEntry(entry) {}

// Defined here because deleting the accessor through its unique_ptr needs the complete
// ILibAccessor type, which the header only declares.
CToralLibInfoBase::~CToralLibInfoBase() = default;

// ---- undo records ----

void CToralLibInfoBase::CUndoData::saveCurrent() {
    // An entry without data has no image to save, so it is recorded as eEmpty, and undoing that
    // record clears the entry.
    ILibAccessor* a = mOwner->libAccessor();
    bool valid = false;
    QByteArray image;
    if (a && a->HasValidData(static_cast<std::uint16_t>(mEntry), &valid) == 0 && valid &&
        a->GetData(static_cast<std::uint16_t>(mEntry), &image) == 0) {
        mImage = image;
        mType = eImage;
    } else {
        mImage.clear();
        mType = eEmpty;
    }
}

// A record can stay invalid, for example when the accessor cannot prepare the undo of a recall. It
// still goes on the list, and goDoUndo passes over it.
void CToralLibInfoBase::CUndoData::set(int entry, int type, int value) {
    mImage.clear();
    mEntry = entry;
    ILibAccessor* a = mOwner->libAccessor();
    switch (type) {
    case eImage:
        saveCurrent();
        mValid = true;
        break;
    // A recall changes the current data rather than the entry, so no image is kept here. The
    // accessor has to prepare before the recall takes place.
    case eRecall:
        if (a && a->PrepareForundo(value) == 0) {
            mType = eRecall;
            mValid = true;
        }
        break;
    case eTitle:
        mTitle = mOwner->lib_title();
        mType = eTitle;
        mValid = !mTitle.isEmpty();
        break;
    default:
        break;
    }
}

void CToralLibInfoBase::CUndoData::goDoUndo() {
    ILibAccessor* a = mOwner->libAccessor();
    if (!mValid || !a)
        return;
    const auto entry = static_cast<std::uint16_t>(mEntry);
    switch (mType) {
    case eImage: {
        // saveCurrent overwrites mImage with the state about to be replaced, so the image to
        // restore must be copied out first.
        const QByteArray saved = mImage;
        saveCurrent();
        Hold hold(mOwner);
        a->SetData(entry, reinterpret_cast<const std::uint8_t*>(saved.constData()),
                   static_cast<std::uint32_t>(saved.size()), ILibAccessor::kAllPlanes, true);
        break;
    }
    case eEmpty:
        // Example: data A is stored into an empty entry, which gives an eEmpty record. Undo saves
        // A, turning the record into eImage, and clears the entry. Redo then finds the entry
        // empty, turns the record back into eEmpty and writes A.
        saveCurrent();
        mOwner->set_lib_clear(true);
        break;
    case eRecall:
    case eRecallUndone: {
        Hold hold(mOwner);
        // The same accessor call serves undo and redo. If it fails, the record becomes invalid and
        // later passes skip it.
        if (a->RecallUndo(ILibAccessor::kAllPlanes, true) == 0)
            mType = eRecallUndone;
        else
            mValid = false;
        break;
    }
    case eTitle: {
        // The present title must be read before it is overwritten; the swap is what makes the next
        // pass a redo.
        const QString current = mOwner->lib_title();
        mOwner->set_lib_title(mTitle);
        mTitle = current;
        break;
    }
    default:
        break;
    }
}

// Must run before the change it records. During an undo it returns at once, so the setters called
// by goDoUndo leave the list alone.
void CToralLibInfoBase::addUndo(int type, int value) {
    if (mUndoInProgress)
        return;
    dropSessionRedo();
    auto record = std::make_unique<CUndoData>(this);
    record->set(mEntry, type, value);
    mUndo.push_back(std::move(record));
}

// The caller must have tested mAccessor, because it is used here without a check. The error code
// leaves its text in the accessor.
bool CToralLibInfoBase::refusedWithoutData() {
    if (lib_valid())
        return false;
    // A field written into an entry without data would make it look stored: a file entry would
    // become a zeroed image around the field, which a recall writes into a channel. The console
    // refuses such writes; so does every entry, with nothing to save or undo.
    mAccessor->checkForError(kMemNotAvailable);
    return true;
}

void CToralLibInfoBase::markFileDirty() {
    if (!mMemAPI || !mAccessor || !mAccessor->isFileAccessor())
        return;
    if (IMemAPIxtnd* xtnd = mMemAPI->MAPI_xtndInterface(nullptr))
        xtnd->MAPI_setLibFileDirty(mAccessor->kind(), true);
}

void CToralLibInfoBase::dropSessionRedo() {
    if (TUndoStores* stores = UndoEdit::storesOf(mMemAPI))
        stores->noteUserChange();
}

// The direction goes back to undo along with the list, so the next records are undone and not
// redone.
void CToralLibInfoBase::clearUndoList() {
    mUndo.clear();
    mUndoDirection = true;
}

// ---- properties ----

QString CToralLibInfoBase::lib_title() const {
    if (!mAccessor)
        return QString();
    char title[ILibAccessor::kTitleSize] = {};
    Hold hold(this);
    if (mAccessor->GetTitle(entryNumber(), title) != 0)
        return QString();
    return LibFieldCodec::decodeText(title, ILibAccessor::kTitleSize);
}

void CToralLibInfoBase::set_lib_title(const QString& title) {
    if (!mAccessor || refusedWithoutData())
        return;
    markFileDirty();
    const QByteArray bytes = LibFieldCodec::encodeText(title, ILibAccessor::kTitleSize);
    addUndo(CUndoData::eTitle, 0);
    // The lock is taken only now, after refusedWithoutData and addUndo, which take and release it
    // themselves for their own reads.
    Hold hold(this);
    mAccessor->SetTitle(entryNumber(), bytes.constData());
}

bool CToralLibInfoBase::lib_protect() const {
    bool on = false;
    if (!mAccessor)
        return false;
    Hold hold(this);
    // False stands both for an unprotected entry and for a failed read.
    return mAccessor->GetProtect(entryNumber(), &on) == 0 && on;
}

void CToralLibInfoBase::set_lib_protect(bool on) {
    if (!mAccessor || refusedWithoutData())
        return;
    markFileDirty();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    mAccessor->SetProtect(entryNumber(), on);
}

bool CToralLibInfoBase::lib_read_only() const {
    bool readOnly = false;
    if (!mAccessor)
        return false;
    Hold hold(this);
    return mAccessor->IsReadOnly(entryNumber(), &readOnly) == 0 && readOnly;
}

// An empty array means that there is no data to give. set_lib_buffer takes an empty array as a
// clear, so copying one entry to another carries emptiness over too.
QByteArray CToralLibInfoBase::lib_buffer() const {
    bool valid = false;
    QByteArray image;
    if (mAccessor && mAccessor->HasValidData(entryNumber(), &valid) == 0 && valid &&
        mAccessor->GetData(entryNumber(), &image) == 0)
        return image;
    return QByteArray();
}

// Works on an entry without data, unlike the field setters, because it supplies the whole image.
void CToralLibInfoBase::set_lib_buffer(const QByteArray& data) {
    if (!mAccessor)
        return;
    markFileDirty();
    addUndo(CUndoData::eImage, 0);
    if (!data.isEmpty()) {
        mAccessor->SetData(entryNumber(), reinterpret_cast<const std::uint8_t*>(data.constData()),
                           static_cast<std::uint32_t>(data.size()), ILibAccessor::kAllPlanes, true);
        return;
    }
    Hold hold(this);
    mAccessor->Clear(entryNumber());
}

// The argument is ignored: writing either value to the property clears the entry.
void CToralLibInfoBase::set_lib_clear(bool) {
    if (!mAccessor)
        return;
    markFileDirty();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    mAccessor->Clear(entryNumber());
}

bool CToralLibInfoBase::lib_undo() const {
    return mAccessor && !mUndo.empty();
}

void CToralLibInfoBase::set_lib_undo(bool) {
    if (!mAccessor)
        return;
    if (!mUndo.empty()) {
        markFileDirty();
        dropSessionRedo();
    }
    // The flag must be up during the walk. Otherwise set_lib_title and set_lib_clear would push
    // records onto the vector being iterated and invalidate its iterators.
    mUndoInProgress = true;
    if (mUndoDirection) {
        // With steps 1, 2, 3 recorded, undo runs 3, 2, 1, so the oldest saved state is written
        // last and remains. Redo runs 1, 2, 3 and ends with the newest.
        for (auto it = mUndo.rbegin(); it != mUndo.rend(); ++it)
            (*it)->goDoUndo();
    } else {
        for (auto& record : mUndo)
            record->goDoUndo();
    }
    mUndoDirection = !mUndoDirection;
    mUndoInProgress = false;
}

void CToralLibInfoBase::set_lib_clear_undo(bool) {
    clearUndoList();
}

bool CToralLibInfoBase::lib_valid() const {
    bool valid = false;
    if (!mAccessor)
        return false;
    Hold hold(this);
    return mAccessor->HasValidData(entryNumber(), &valid) == 0 && valid;
}

void CToralLibInfoBase::set_lib_recall_lib(int value) {
    if (!mAccessor)
        return;
    // Only a scene recalled from the console side gets an undo record. The record is given the
    // same value as the recall that follows.
    if (mAccessor->kind() == CLibraryBase::kLibScene && !mAccessor->isFileAccessor())
        addUndo(CUndoData::eRecall, value);
    Hold hold(this);
    // A failed recall empties the whole list, not just the record added above.
    if (mAccessor->Recall(entryNumber(), value, ILibAccessor::kAllPlanes) != 0)
        clearUndoList();
}

void CToralLibInfoBase::set_lib_store(int value) {
    if (!mAccessor)
        return;
    markFileDirty();
    // The store overwrites this entry, so its old image is what undo needs. As with a recall, a
    // failure drops every recorded step.
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->Store(entryNumber(), value, ILibAccessor::kAllPlanes) != 0)
        clearUndoList();
}

QDateTime CToralLibInfoBase::lib_data_time() const {
    std::uint8_t record[LibFieldCodec::kDateTimeSize] = {};
    if (!mAccessor)
        return QDateTime();
    Hold hold(this);
    if (mAccessor->GetDateTime(entryNumber(), record) != 0)
        return QDateTime();
    return LibFieldCodec::toDateTime(record);
}

void CToralLibInfoBase::set_lib_data_time(const QDateTime& when) {
    // An invalid date is dropped before anything is recorded, so it leaves no undo step behind.
    if (!mAccessor || !when.isValid() || refusedWithoutData())
        return;
    std::uint8_t record[LibFieldCodec::kDateTimeSize];
    LibFieldCodec::fromDateTime(when, record);
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    mAccessor->SetDateTime(entryNumber(), record, 0);
}

// Tests no accessor, takes no lock and adds no undo record: the write that it completes has to see
// to all three.
void CToralLibInfoBase::stampNow() {
    std::uint8_t record[LibFieldCodec::kDateTimeSize];
    LibFieldCodec::now(record);
    mAccessor->SetDateTime(entryNumber(), record, 0);
}

// The date must have been read before the write. An invalid one leaves the entry's stamp as it is.
void CToralLibInfoBase::stampOwn(const QDateTime& own) {
    if (!own.isValid())
        return;
    std::uint8_t record[LibFieldCodec::kDateTimeSize];
    LibFieldCodec::fromDateTime(own, record);
    mAccessor->SetDateTime(entryNumber(), record, 0);
}

void CToralLibInfoBase::refreshRecallSafe() {
    if (!mAccessor)
        return;
    Hold hold(this);
    bool valid = false;
    if (mAccessor->HasValidData(entryNumber(), &valid) != 0 || !valid) {
        mRecallOrSafe = false;
        return;
    }
    // One call fills both flags, which is why the two getters share this method and refresh before
    // each read.
    mAccessor->GetRecallSafeMaster(entryNumber(), &mRecallSafeOnOff, &mRecallOrSafe);
}

bool CToralLibInfoBase::lib_recallorsafe() {
    refreshRecallSafe();
    return mRecallOrSafe;
}

bool CToralLibInfoBase::lib_recallsafeonoff() {
    refreshRecallSafe();
    return mRecallSafeOnOff;
}

void CToralLibInfoBase::set_lib_recallsafeonoff(bool on) {
    if (!mAccessor || refusedWithoutData())
        return;
    // This write adds no undo record and so bypasses addUndo; the session's redo steps have to be
    // dropped here instead.
    dropSessionRedo();
    Hold hold(this);
    mAccessor->SetRecallSafeMaster(entryNumber(), on, ILibAccessor::kAllPlanes);
}

QString CToralLibInfoBase::lib_recallstoreerr() const {
    return mAccessor ? mAccessor->getRecallStoreError() : QString();
}

QString CToralLibInfoBase::lib_selection_refusal() const {
    if (!mAccessor)
        return QString();
    Hold hold(this);
    return mAccessor->selectionRefusal();
}

int CToralLibInfoBase::lib_type() const {
    std::int32_t type = 0;
    if (!mAccessor)
        return 0;
    Hold hold(this);
    // A failure also gives 0, so a caller cannot tell it from a type numbered 0.
    return mAccessor->GetSpecificLibType(entryNumber(), &type) == 0 ? type : 0;
}

int CToralLibInfoBase::lib_ha_phantom() const {
    std::int32_t value = 0;
    if (!mAccessor)
        return 0;
    Hold hold(this);
    return mAccessor->GetHAPhantom(entryNumber(), &value) == 0 ? value : 0;
}
