/*
 * Connects the save and load dialogs of the document base class to the user key held by the memory
 * interface. Saving runs from the installed handler through the dialog to the stream writer, which
 * fetches the key as bytes; loading hands the stream's remaining bytes back to the interface. The
 * interface pointer may be null, and each use checks for that.
 */
#include "CUserKeyFile.h"

#include "IPrefsQuery.h"
#include "K9Version.h"
#include "PreferenceIds.h"
#include "ToralIMemAPI.h"
#include "UserKeyFileCodec.h"

#include <QDataStream>
#include <QFileDevice>

namespace {

// The whole rest of the stream's device.
QByteArray readAll(QDataStream& stream) {
    // A stream without a device yields an empty array, so callers need no null check.
    return stream.device() ? stream.device()->readAll() : QByteArray();
}

} // namespace

CUserKeyFile::CUserKeyFile(ToralIMemAPI* memAPI) : mMemAPI(memAPI) {
    DSL_registerExtension(QStringLiteral(".K9U"), QStringLiteral("UserKey File"));
    if (mMemAPI)
        mMemAPI->userkey().setSaveAsHandler([this](QWidget* parent) { return saveInFolderLastUsed(parent); });
}

CUserKeyFile::~CUserKeyFile() {
    // The handler captured this object, so it must be cleared here or a later save would call into
    // a destroyed one. The interface must therefore outlive this object.
    if (mMemAPI)
        mMemAPI->userkey().setSaveAsHandler(nullptr);
}

// The save dialog starts in the folder the program's files last went to or came from, and a key
// saved makes its folder that folder.
HRESULT CUserKeyFile::saveInFolderLastUsed(QWidget* parent) {
    IPrefsQuery* prefs = mMemAPI ? mMemAPI->MAPI_prefs() : nullptr;
    if (prefs)
        DSL_setWorkingDirectry(prefs->getProperty(NS_Prefs::kDocumentFolder).toString());
    const HRESULT result = DSL_saveAs(parent, 0);
    // The folder is stored only after kOk, so any other result leaves the preference as it was.
    if (result == kOk && prefs)
        prefs->setProperty(NS_Prefs::kDocumentFolder, DSL_getWorkingDirectry());
    return result;
}

QString CUserKeyFile::DSL_moduleName() const {
    return QStringLiteral(K9RX_PROGRAM_NAME);
}

const char* CUserKeyFile::DSL_hostAppName() const {
    return K9RX_PROGRAM_NAME;
}

HRESULT CUserKeyFile::DSL_saveViaStream(QDataStream& stream, int) {
    QByteArray file;
    HRESULT result = kOk;
    if (mMemAPI) {
        result = mMemAPI->userkey().save(&file);
    } else {
        UserKeyFileCodec codec(nullptr);
        result = codec.save(&file);
    }
    // The key carries a password: the file is the owner's alone.
    if (auto* device = qobject_cast<QFileDevice*>(stream.device()))
        device->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write returns kE_FAIL, whatever the codec reported.
    if (stream.writeRawData(file.constData(), file.size()) != file.size())
        return kE_FAIL;
    return result;
}

HRESULT CUserKeyFile::DSL_loadTest(QDataStream& stream, int) {
    // The test reads the device to its end, so loading afterwards needs the stream back at its
    // start.
    return UserKeyFileCodec::loadTest(readAll(stream));
}

HRESULT CUserKeyFile::DSL_loadViaStream(QDataStream& stream, int) {
    if (!mMemAPI)
        return kE_FAIL;
    return mMemAPI->userkey().load(readAll(stream));
}

void CUserKeyFile::DSL_eraseCurrentDocument(int) {
    // Only the dirty mark is cleared; the key in the memory interface is not touched here.
    DSL_setDocumentDirty(false);
}

void CUserKeyFile::DSL_updateDocumentStatus(QString& path) {
    setDocumentName(path);
    setDocumentHasFile(true);
    DSL_setDocumentDirty(false);
}
