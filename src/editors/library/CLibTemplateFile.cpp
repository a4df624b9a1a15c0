/*
 * Moves the library of one kind between a console file and the file side of the memory interface.
 * The commands doLoad, doSave, doSaveAs and doClose hand the dialogues and questions to the base
 * class TDocuSaveLoad, and the DSL_ overrides supply the body of the file, its name and its dirty
 * flag. Saving encodes the user entries into a tagged container, and reading checks that container
 * and converts its records before any reaches an entry. Nearly every call to the memory interface
 * is keyed by mKind, so setMemApi and then getValues must run before the commands.
 */
#include "CLibTemplateFile.h"

#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "ListView.h"
#include "ListViewContent.h"
#include "MemIds.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TLibData.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLabel>
#include <QVariant>

#include <memory>
#include <vector>

using namespace NSLibrary;

namespace {

QString fileTr(const char* text) {
    return QCoreApplication::translate("CLibTemplateFile", text);
}

} // namespace

CLibTemplateFile::CLibTemplateFile() {
    DSL_registerExtension(QStringLiteral(".K9R"), QStringLiteral("Console File."));
}

// The number goes into the container as its category and into every record, and readStream
// compares both with it. Changing one makes files already saved for that kind fail as kWrongKind.
// The -1 stops a save as well as a read.
int CLibTemplateFile::convLibToFileId(int kind) {
    switch (kind) {
    case kLibScene:
        return 16;
    case kLibInputChannel:
        return 53;
    case kLibOutputChannel:
        return 61;
    case kLibInputEQ:
        return 49;
    case kLibOutputEQ:
        return 60;
    case kLibDynamics:
        return 62;
    case kLibGEQ:
        return 54;
    case kLibEffect:
        return 52;
    default:
        return -1;
    }
}

void CLibTemplateFile::setFileNameDisp(QLabel* display) {
    mDisplay = display;
    setFileName();
}

// Null without a memory interface, so callers test the result before they use it.
IMemAPIxtnd* CLibTemplateFile::xtnd() const {
    return mMemAPI ? mMemAPI->MAPI_xtndInterface(nullptr) : nullptr;
}

// mKind is set before anything else because the dirty flag that setFileName asks for is looked up
// by kind.
void CLibTemplateFile::getValues(int kind) {
    mKind = kind;
    if (!xtnd())
        return;
    const QString name = xtnd()->MAPI_libFileName(kind, nullptr);
    if (!name.isEmpty()) {
        setDocumentName(name);
        setDocumentHasFile(true);
    }
    // The label follows this kind's file side at once, a side without a file but with unsaved
    // entries too (a window opened again finds them still there).
    setFileName();
}

void CLibTemplateFile::setFileName() {
    if (!mDisplay)
        return;
    if (!DSL_documentHasFile()) {
        // Entries stored or copied into a side without a file make a library file not yet
        // saved: the label names it as the save question and the save dialogue will.
        mDisplay->setText(DSL_documentDirty() ? DSL_documentName() : QStringLiteral("NO FILE"));
        return;
    }
    const QString name = DSL_documentName();
    // Only the part after the last slash is shown: in "/lib/eq.K9R" the slash is at 4 and mid(5)
    // gives "eq.K9R". Without a slash lastIndexOf gives -1, and mid(0) keeps the whole name.
    mDisplay->setText(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1));
}

bool CLibTemplateFile::hasRows() const {
    return mListView && mListView->content() && mListView->content()->matrixSize().rows > 0;
}

// Null once the view has been destroyed, since mListView is a QPointer; the dialogues then open
// without a parent.
QWidget* CLibTemplateFile::parentWidget() const {
    return mListView.data();
}

// First half of a pair around a file dialogue: the folder comes from the preferences here, and
// workingDirectoryToPrefs puts back the one in use afterwards. havePrefs carries over whether the
// preferences could be read at the start.
void CLibTemplateFile::workingDirectoryFromPrefs(bool& havePrefs) {
    IPrefsQuery* prefs = mMemAPI ? mMemAPI->MAPI_prefs() : nullptr;
    havePrefs = prefs != nullptr;
    if (prefs)
        DSL_setWorkingDirectry(prefs->getProperty(NS_Prefs::kDocumentFolder).toString());
}

// Writes nothing when the preferences were not there at the start, because the folder in use did
// not come from them then.
void CLibTemplateFile::workingDirectoryToPrefs(bool havePrefs) {
    IPrefsQuery* prefs = mMemAPI ? mMemAPI->MAPI_prefs() : nullptr;
    if (havePrefs && prefs)
        prefs->setProperty(NS_Prefs::kDocumentFolder, DSL_getWorkingDirectry());
}

void CLibTemplateFile::save(bool as) {
    if (!hasRows()) {
        PlatformUi::current().messageBox(QMessageBox::Critical, parentWidget(), fileTr("Message"),
                                         fileTr("There is currently no data to save"), QMessageBox::Ok,
                                         QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    if (as)
        DSL_saveAs(parentWidget(), 0);
    else
        DSL_save(parentWidget(), 0);
}

// Wraps the base class's save, which gets the body from DSL_saveViaStream. The has-file flag is
// read beforehand so that a failed write can restore it, and mWriteError is emptied so that the
// message can't show the reason of an earlier failure.
HRESULT CLibTemplateFile::DSL_save(QWidget* parent, int context) {
    bool havePrefs = false;
    workingDirectoryFromPrefs(havePrefs);
    const bool hadFile = DSL_documentHasFile();
    mWriteError.clear();
    const HRESULT result = TDocuSaveLoad::DSL_save(parent, context);
    if (result >= 0)
        setFileName();
    if (result == kWriteFailed) {
        // The old file is still there and the changes are still to be saved, under the old name.
        setDocumentHasFile(hadFile);
        // Both copies of the flag are set, since DSL_documentDirty reads the memory interface's
        // when there is one and the base class's otherwise.
        TDocuSaveLoad::DSL_setDocumentDirty(true);
        if (xtnd())
            xtnd()->MAPI_setLibFileDirty(mKind, true);
        QString text = fileTr("The library file could not be written.");
        if (!mWriteError.isEmpty())
            text += QLatin1Char('\n') + mWriteError;
        PlatformUi::current().messageBox(QMessageBox::Critical, parent ? parent : parentWidget(),
                                         fileTr("Error"), text, QMessageBox::Ok, QMessageBox::Ok,
                                         QMessageBox::Ok);
    }
    workingDirectoryToPrefs(havePrefs);
    return result;
}

void CLibTemplateFile::doSave() {
    save(false);
}

void CLibTemplateFile::doSaveAs() {
    save(true);
}

// mSkipped starts at 0 because readStream sets it only after a complete read, so a cancelled load
// can't report the count of the one before. The undo states of the file side are dropped only on
// result 0, when the entries they belong to have been replaced.
void CLibTemplateFile::doLoad() {
    bool havePrefs = false;
    workingDirectoryFromPrefs(havePrefs);
    mSkipped = 0;
    const HRESULT result = DSL_load(parentWidget(), 0);
    if (result == 0) {
        if (mMemAPI)
            clearAllUndo(*mMemAPI, mKind, true);
        if (mSkipped > 0)
            PlatformUi::current().messageBox(
                QMessageBox::Information, parentWidget(), QString::fromLatin1(NSLibrary::kOperationTitle),
                QCoreApplication::translate(
                    "CLibTemplateFile", "%n entries outside the library were skipped.", nullptr, mSkipped),
                QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    } else if (result == kVersionError || result == kWrongKind) {
        PlatformUi::current().messageBox(QMessageBox::Critical, parentWidget(), fileTr("Error"),
                                         result == kVersionError ? fileTr("Version error.")
                                                                 : fileTr("Different Kinds of Data!"),
                                         QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    }
    // Cancelled: nothing; any other result was reported by the file dialogue itself.
    workingDirectoryToPrefs(havePrefs);
}

// With empty false this only asks about unsaved changes and leaves entries, name and label alone.
// With empty true the side is emptied once the question has been answered. A side without rows
// counts as closed at once.
bool CLibTemplateFile::doClose(bool empty) {
    if (!hasRows())
        return true;
    // Unsaved changes are never dropped without asking, even while changes are not followed.
    if (DSL_discardCurrentDocument(parentWidget(), 0) != 0)
        return false;
    if (!empty)
        return true;
    // This empties the entries and the name in the memory interface. The base class keeps its own
    // name and has-file flag, so these are reset separately.
    DSL_eraseCurrentDocument(mKind);
    setDocumentName(QString());
    setDocumentHasFile(false);
    // Must follow the erasing, which has reset the dirty flag: without a file and without changes
    // the label reads "NO FILE".
    setFileName();
    if (mMemAPI) {
        IMemAPI::TLibData bounds;
        if (mMemAPI->MAPI_getLibInfo(mKind, 0, nullptr, &bounds, true, 0) == 0)
            for (int entry = bounds.lastReadOnly + 1; entry <= bounds.lastEntry; ++entry)
                if (QObject* info = getLibInfo(*mMemAPI, mKind, entry, true))
                    info->setProperty("lib_clear", QVariant(true));
        // Emptying wrote the entries: what is left is no unsaved change.
        DSL_setDocumentDirty(false);
        clearAllUndo(*mMemAPI, mKind, true);
    }
    return true;
}

QString CLibTemplateFile::DSL_moduleName() const {
    return QStringLiteral("Scene Memory");
}

HRESULT CLibTemplateFile::DSL_okToLoad(QWidget* parent, int context, QFile& file) {
    // A pipe or a device would block the reader, and a huge file is no library file.
    const QFileInfo info(file.fileName());
    // A path that does not exist is left to the base class. The limit itself still passes: 64 *
    // 1024 * 1024 is 67108864 bytes, and one byte more is refused.
    if (info.exists() && (!info.isFile() || info.size() > kMaxFileSize))
        return kWrongKind;
    return TDocuSaveLoad::DSL_okToLoad(parent, context, file);
}

void CLibTemplateFile::DSL_setDocumentDirty(bool dirty) {
    if (xtnd())
        xtnd()->MAPI_setLibFileDirty(mKind, dirty);
    TDocuSaveLoad::DSL_setDocumentDirty(dirty);
}

bool CLibTemplateFile::DSL_documentDirty() const {
    // Entry writes on the file side mark the memory interface's flag directly.
    if (xtnd())
        return xtnd()->MAPI_libFileDirty(mKind, nullptr);
    return TDocuSaveLoad::DSL_documentDirty();
}

// The whole container is built in memory before the first byte goes to the stream, so an encoding
// that fails writes nothing.
HRESULT CLibTemplateFile::DSL_saveViaStream(QDataStream& stream, int) {
    const int tag = convLibToFileId(mKind);
    if (tag < 0 || !mMemAPI)
        return kWriteFailed;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint64_t length = 0;
    {
        CSmtDataEncoder encoder;
        if (!encoder.Start(kContainerName, kContainerNameLength, static_cast<std::uint8_t>(tag)))
            return kWriteFailed;
        IMemAPI::TLibData bounds;
        if (mMemAPI->MAPI_getLibInfo(mKind, 0, nullptr, &bounds, true, 0) == 0) {
            // Read-only entries stay out of the file. With lastReadOnly 1 and lastEntry 4 the
            // records are 2, 3 and 4.
            for (int entry = bounds.lastReadOnly + 1; entry <= bounds.lastEntry; ++entry) {
                QByteArray data;
                if (QObject* info = getLibInfo(*mMemAPI, mKind, entry, true)) {
                    const QVariant value = info->property("lib_buffer");
                    if (value.isValid())
                        data = value.toByteArray();
                }
                // An entry without data is still written, as a record of length 0, so each user
                // entry has its record. readStream counts such a record but writes nothing for it.
                encoder.SetData(static_cast<std::uint8_t>(tag), static_cast<std::int16_t>(entry),
                                data.isEmpty() ? nullptr : data.constData(),
                                static_cast<std::uint32_t>(data.size()));
            }
        }
        if (!encoder.End(&length))
            return kWriteFailed;
        bytes = encoder.takeOutput();
        // The encoder's copy of the records goes here, before the stream takes its own copy: a
        // save into memory (the snapshot a load keeps) then holds the file twice, not three times.
    }
    // The upper limit is the one the reader applies, so a file that could not be opened again is
    // not written. It also keeps the length within an int for the cast below.
    if (!bytes || length == 0 || length > std::uint64_t(kMaxFileSize))
        return kWriteFailed;
    const int written =
        stream.writeRawData(reinterpret_cast<const char*>(bytes.get()), static_cast<int>(length));
    // A full disk can show as a short count or as a stream status, so both are tested. The
    // device's own text is kept for the message in DSL_save.
    if (written != static_cast<int>(length) || stream.status() != QDataStream::Ok) {
        if (stream.device())
            mWriteError = stream.device()->errorString();
        return kWriteFailed;
    }
    return 0;
}

// Runs the same checks and conversions as the real load but sets no entry, so a bad record can be
// found while the present library is still whole.
HRESULT CLibTemplateFile::DSL_loadTest(QDataStream& stream, int) {
    return readStream(stream, false);
}

HRESULT CLibTemplateFile::DSL_loadViaStream(QDataStream& stream, int) {
    return readStream(stream, true);
}

// Expects the device at its start: readAll reads from the current position, and a buffer shorter
// than the device's size is refused. This holds for the test pass and for the applying pass alike.
HRESULT CLibTemplateFile::readStream(QDataStream& stream, bool apply) {
    QIODevice* device = stream.device();
    if (!device)
        return kWrongKind;
    const qint64 size = device->size();
    // An empty file is accepted as one without records; no entry is touched.
    if (size == 0)
        return 0;
    if (size > kMaxFileSize)
        return kWrongKind;
    const QByteArray buffer = device->readAll();
    if (buffer.size() != size)
        return kWrongKind;
    const int tag = convLibToFileId(mKind);
    unsigned dataSize = 0;
    IMemAPI::TLibData bounds;
    // The extended interface is tested before xtnd() is used in the same condition, so the order
    // of the terms matters. A data size of 0 is refused because the conversion would have no room
    // for its result.
    if (tag < 0 || !mMemAPI || !mMemAPI->MAPI_xtndInterface(nullptr) ||
        xtnd()->MAPI_getLibDataSize(mKind, &dataSize) != 0 || dataSize == 0 ||
        mMemAPI->MAPI_getLibInfo(mKind, 0, nullptr, &bounds, true, 0) != 0)
        return kWrongKind;

    CSmtDataDecoder decoder;
    bool newer = false;
    if (!decoder.Start(std::uint16_t(0), buffer.constData(), std::uint64_t(buffer.size()), 0, &newer))
        return newer ? kVersionError : kWrongKind;
    if (decoder.category() != tag)
        return kWrongKind;

    // One buffer of the current entry size serves all records. QByteArray copies it for each
    // entry, so the next conversion can overwrite it.
    std::vector<char> scratch(dataSize);
    int records = 0;
    int skipped = 0;
    std::uint16_t category = 0;
    std::int16_t id = 0;
    std::uint64_t length = 0;
    // Every record is counted before it may be skipped, because the total is compared with the
    // container's own count after the loop.
    while (const std::uint8_t* data = decoder.GetData(&category, &id, &length)) {
        ++records;
        if (category != tag)
            return kWrongKind;
        // With lastReadOnly 1 and lastEntry 40, ids 2 to 40 are taken, while 1 and 41 are counted
        // as skipped. Such a record does not fail the load; doLoad tells the user how many there
        // were.
        if (id <= bounds.lastReadOnly || id > bounds.lastEntry) {
            ++skipped;
            continue;
        }
        if (length == 0)
            continue;
        // A record of a later program's data version can't be read here, however sound it is.
        if (xtnd()->MAPI_convertLibData(mKind, data, static_cast<unsigned>(length), scratch.data(),
                                        dataSize) != 0)
            return newerDataVersion(data, length) ? kVersionError : kWrongKind;
        if (apply)
            if (QObject* info = getLibInfo(*mMemAPI, mKind, id, true))
                info->setProperty("lib_buffer", QByteArray(scratch.data(), int(dataSize)));
    }
    // A table that promises more records than the file holds is a cut file.
    if (records != decoder.count())
        return kWrongKind;
    // Assigned, not added up, so a test pass followed by the applying pass does not count the same
    // records twice.
    mSkipped = skipped;
    return 0;
}

// Asked only after a conversion has failed, to choose between the two error messages. Anything
// that can't be decided, such as a record under 18 bytes or a current version that can't be read,
// answers false and is reported as the wrong kind.
bool CLibTemplateFile::newerDataVersion(const unsigned char* data, quint64 length) const {
    if (!mMemAPI || !data || length < quint64(kDataVersionOffset + 2))
        return false;
    // The high byte comes first: bytes 1 and 2 give 1 * 256 + 2 = 258.
    const int version = data[kDataVersionOffset] << 8 | data[kDataVersionOffset + 1];
    // The memory keeps each kind's current data version, channel by kind.
    int code = 0;
    const int current =
        mMemAPI->MAPI_getIndParam(elem::kBackupLibraryVersion, param::kBackupLibraryVersion::kVersion,
                                  static_cast<short>(mKind), false, &code);
    return code == 0 && version > current;
}

// The flag is reset after the loop because writing the entries marks them as changed. The base
// class's document name is left as it is; doClose resets that itself.
void CLibTemplateFile::DSL_eraseCurrentDocument(int) {
    if (mMemAPI) {
        IMemAPI::TLibData bounds;
        if (mMemAPI->MAPI_getLibInfo(mKind, 0, nullptr, &bounds, true, 0) == 0)
            for (int entry = bounds.lastReadOnly + 1; entry <= bounds.lastEntry; ++entry)
                if (QObject* info = getLibInfo(*mMemAPI, mKind, entry, true))
                    info->setProperty("lib_buffer", QByteArray());
    }
    DSL_setDocumentDirty(false);
    if (xtnd())
        xtnd()->MAPI_setLibFileName(mKind, QString());
}

// Puts the path into the base class and into the memory interface, where getValues finds it for a
// page made later.
void CLibTemplateFile::DSL_updateDocumentStatus(QString& path) {
    setDocumentName(path);
    setDocumentHasFile(true);
    DSL_setDocumentDirty(false);
    setFileName();
    if (xtnd())
        xtnd()->MAPI_setLibFileName(mKind, path);
}

const char* CLibTemplateFile::DSL_hostAppName() const {
    return K9RX_PROGRAM_NAME;
}

QString CLibTemplateFile::DSL_documentKind() const {
    return documentKindName(mKind);
}
