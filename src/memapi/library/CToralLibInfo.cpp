/*
 * Reads and writes the fields of one library entry through mAccessor, which may stand for a file
 * or for the console memory. The setters share one order: refuse an entry without data, record the
 * undo image, write, and stamp the date only when the write succeeded. Comment, focus recall and
 * fade time pass the date read beforehand to stampOwn, while links, MIDI, GPI and remote fields
 * use stampNow. The MIDI message and its switch are written as a pair, as are remote and
 * transport, so cached members supply the half that a setter does not change.
 */
#include "CToralLibInfo.h"

#include "CLibraryBase.h"
#include "ILibAccessor.h"
#include "IMemAPI.h"
#include "LibFieldCodec.h"

#include <QVariant>

// Entries store the link one higher than it is shown: a stored 0 gives -1 for no link, and a
// stored 5 gives 4. A missing accessor or a failed read gives -2, so it can be told from an entry
// without a link.
int CToralLibInfo::link(ELink which) const {
    if (!mAccessor)
        return -2;
    std::uint16_t number = 0;
    bool on = false;
    Hold hold(this);
    std::int32_t r = 0;
    switch (which) {
    case eIn:
        r = mAccessor->GetInPatch(entryNumber(), &number, &on);
        break;
    case eOut:
        r = mAccessor->GetOutPatch(entryNumber(), &number, &on);
        break;
    case eHA:
        r = mAccessor->GetHALink(entryNumber(), &number, &on);
        break;
    }
    return r == 0 ? number - 1 : -2;
}

void CToralLibInfo::setLink(ELink which, int value) {
    // The upper limit leaves room for the added 1: 0xFFFE becomes 0xFFFF, the last value that fits
    // 16 bits. The -2 that link() returns on failure is refused here, so writing it back changes
    // nothing.
    if (!mAccessor || value < -1 || value > 0xFFFE || refusedWithoutData())
        return;
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    const auto number = static_cast<std::uint16_t>(value + 1);
    // -1 is "no link": the number 0 with the link off.
    const bool on = value >= 0;
    std::int32_t r = 0;
    switch (which) {
    case eIn:
        r = mAccessor->SetInPatch(entryNumber(), number, on, 0);
        break;
    case eOut:
        r = mAccessor->SetOutPatch(entryNumber(), number, on, 0);
        break;
    case eHA:
        r = mAccessor->SetHALink(entryNumber(), number, on, 0);
        break;
    }
    if (r == 0)
        stampNow();
}

QString CToralLibInfo::linkTitle(ELink which) const {
    const int number = link(which);
    // Both negative results end here. A missing accessor already made link() return -2, so
    // mAccessor can be used below without another check.
    if (number < 0 || !mMemAPI)
        return QString();
    const int kind = which == eIn    ? CLibraryBase::kLibInputPatch
                     : which == eOut ? CLibraryBase::kLibOutputPatch
                                     : CLibraryBase::kLibHeadAmp;
    QObject* entry = nullptr;
    // The title is looked up on the same side as this entry, file or console, as isFileAccessor()
    // tells.
    if (mMemAPI->MAPI_getLibInfo(kind, static_cast<short>(number), &entry, nullptr,
                                 mAccessor->isFileAccessor(), 0) != 0 ||
        !entry)
        return QString();
    return entry->property("lib_title").toString();
}

QString CToralLibInfo::lib_comment() const {
    if (!mAccessor)
        return QString();
    // The extra zero byte keeps the text terminated when the comment fills the whole field.
    char text[ILibAccessor::kCommentSize + 1] = {};
    Hold hold(this);
    if (mAccessor->GetComment(entryNumber(), text) != 0)
        return QString();
    return LibFieldCodec::decodeText(text, ILibAccessor::kCommentSize);
}

void CToralLibInfo::set_lib_comment(const QString& comment) {
    if (!mAccessor || refusedWithoutData())
        return;
    // The accessor is told kCommentSize whatever the length of the comment, so the encoded bytes
    // have to cover the full field.
    const QByteArray bytes = LibFieldCodec::encodeText(comment, ILibAccessor::kCommentSize);
    // The date is read before the undo record and the write, so stampOwn gets the value the entry
    // had before this change.
    const QDateTime own = lib_data_time();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetComment(entryNumber(), bytes.constData(), ILibAccessor::kCommentSize, 0) == 0)
        stampOwn(own);
}

// An entry without data empties the cache, so nothing of a previous message shows. A failed read
// of a valid entry leaves the cached pair as it was.
void CToralLibInfo::refreshMIDI() {
    if (!lib_valid()) {
        mTransmit = false;
        mMIDI.clear();
        return;
    }
    std::uint8_t block[ILibAccessor::kMIDIBlockSize] = {};
    bool on = false;
    Hold hold(this);
    if (mAccessor->GetMIDIMessage(entryNumber(), block, &on) == 0) {
        mTransmit = on;
        mMIDI = QByteArray(reinterpret_cast<const char*>(block), ILibAccessor::kMIDIBlockSize);
    }
}

QByteArray CToralLibInfo::lib_midi_msg() {
    refreshMIDI();
    return mMIDI;
}

bool CToralLibInfo::lib_tx_on() {
    refreshMIDI();
    return mTransmit;
}

void CToralLibInfo::writeMIDI() {
    if (refusedWithoutData())
        return;
    // The block starts zeroed: a message of 3 bytes fills the first three and leaves zeros behind
    // it, and a longer one than the block is cut.
    std::uint8_t block[ILibAccessor::kMIDIBlockSize] = {};
    const int n = qMin(mMIDI.size(), ILibAccessor::kMIDIBlockSize);
    std::copy(mMIDI.constBegin(), mMIDI.constBegin() + n, block);
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetMIDIMessage(entryNumber(), block, mTransmit, ILibAccessor::kAllPlanes) == 0)
        stampNow();
}

void CToralLibInfo::set_lib_midi_msg(const QByteArray& message) {
    if (!mAccessor)
        return;
    // The cache changes even if writeMIDI() then refuses the entry. The getters reload from the
    // entry before they answer, so the refused message does not stay visible.
    mMIDI = message.left(kMIDICacheMax);
    writeMIDI();
}

void CToralLibInfo::set_lib_tx_on(bool on) {
    if (!mAccessor)
        return;
    // The message itself stays as stored: take it before writing the switch.
    refreshMIDI();
    mTransmit = on;
    writeMIDI();
}

// Gives 0 without an accessor or after a failed read, which a caller cannot tell from a stored 0.
int CToralLibInfo::gpi(int output) const {
    std::int32_t value = 0;
    if (!mAccessor)
        return 0;
    Hold hold(this);
    return mAccessor->GetGPIOutControl(entryNumber(), static_cast<std::uint16_t>(output), &value) == 0 ? value
                                                                                                       : 0;
}

void CToralLibInfo::setGpi(int output, int value) {
    if (!mAccessor || refusedWithoutData())
        return;
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetGPIOutControl(entryNumber(), static_cast<std::uint16_t>(output), value, 0) == 0)
        stampNow();
}

void CToralLibInfo::refreshRemote() {
    if (!mAccessor)
        return;
    Hold hold(this);
    bool valid = false;
    // The entry is asked for its values only when it holds data. Otherwise, or when a read fails,
    // both fall to 0 together, so remote and transport do not come from different reads.
    if (mAccessor->HasValidData(entryNumber(), &valid) != 0 || !valid ||
        mAccessor->GetRemoteTransport(entryNumber(), &mRemote, &mTransport) != 0) {
        mRemote = 0;
        mTransport = 0;
    }
}

int CToralLibInfo::lib_transport() {
    refreshRemote();
    return mTransport;
}

int CToralLibInfo::lib_remote() {
    refreshRemote();
    return mRemote;
}

QString CToralLibInfo::displayString(int table, int value) {
    QString text;
    if (mMemAPI)
        mMemAPI->MAPI_getDisplayStringForValue(0, table, &text, nullptr, value, 0, 0, 0);
    return text;
}

QString CToralLibInfo::lib_transport_string() {
    refreshRemote();
    // Without a remote the transport has no text: remote 0 with transport 3 still gives an empty
    // string.
    return mRemote != 0 ? displayString(kTransportTable, mTransport) : QString();
}

QString CToralLibInfo::lib_remote_string() {
    refreshRemote();
    return mRemote != 0 ? displayString(kRemoteTable, mRemote) : QString();
}

void CToralLibInfo::set_lib_transport(int value) {
    if (!mAccessor || refusedWithoutData())
        return;
    // The accessor takes both values at once, so the stored remote is read first and written back
    // unchanged beside the new transport. set_lib_remote does the same the other way round.
    refreshRemote();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetRemoteTransport(entryNumber(), mRemote, value, 0) == 0)
        stampNow();
}

void CToralLibInfo::set_lib_remote(int value) {
    if (!mAccessor || refusedWithoutData())
        return;
    refreshRemote();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetRemoteTransport(entryNumber(), value, mTransport, 0) == 0)
        stampNow();
}

int CToralLibInfo::lib_focusrecall() const {
    std::int32_t v = 0;
    if (!mAccessor)
        return 0;
    Hold hold(this);
    return mAccessor->GetFocusRecallModeMaster(entryNumber(), &v) == 0 ? v : 0;
}

bool CToralLibInfo::lib_fadetime_level_on() const {
    std::int32_t v = 0;
    if (!mAccessor)
        return false;
    Hold hold(this);
    // Any stored value other than 0 counts as on, while the setter writes just 1 or 0. A failed
    // read counts as off.
    return mAccessor->GetFadeTimeLevelOn(entryNumber(), &v) == 0 && v != 0;
}

int CToralLibInfo::lib_fadetime_master() const {
    std::int32_t v = 0;
    if (!mAccessor)
        return 0;
    Hold hold(this);
    return mAccessor->GetFadeTimeMaster(entryNumber(), &v) == 0 ? v : 0;
}

void CToralLibInfo::set_lib_focusrecall(int value) {
    if (!mAccessor || refusedWithoutData())
        return;
    const QDateTime own = lib_data_time();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetFocusRecallModeMaster(entryNumber(), value, ILibAccessor::kAllPlanes) == 0)
        stampOwn(own);
}

void CToralLibInfo::set_lib_fadetime_level_on(bool on) {
    if (!mAccessor || refusedWithoutData())
        return;
    const QDateTime own = lib_data_time();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetFadeTimeLevelOn(entryNumber(), on ? 1 : 0, ILibAccessor::kAllPlanes) == 0)
        stampOwn(own);
}

// The value goes to the accessor as given, with no range check here. If the write is refused, the
// entry's date is left alone.
void CToralLibInfo::set_lib_fadetime_master(int value) {
    if (!mAccessor || refusedWithoutData())
        return;
    const QDateTime own = lib_data_time();
    addUndo(CUndoData::eImage, 0);
    Hold hold(this);
    if (mAccessor->SetFadeTimeMaster(entryNumber(), value, ILibAccessor::kAllPlanes) == 0)
        stampOwn(own);
}
