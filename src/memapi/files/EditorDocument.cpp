/*
 * Saves, loads and tests documents over a QDataStream: the console file, the editor file, and the
 * whole state, an editor file set inside another stream. An editor file is a chain of parts that
 * must be read in the order they were written: version record and console image, three selection
 * numbers, preferences, window state and, outside a whole state, the settings record.
 * ConsoleFileCodec handles the console image in all cases. Loading applies the preferences before
 * the image and the selections last.
 */
#include "EditorDocument.h"

#include "BusyCursor.h"
#include "ConsoleFileCodec.h"
#include "ConsoleLoadProgress.h"
#include "ConsoleModel.h"
#include "EditorFileCheck.h"
#include "EditorFileHead.h"
#include "EditorFileSettings.h"
#include "IClientServices.h"
#include "IPrefsQuery.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "StatedLength.h"
#include "ToralIMemAPI.h"

#include <QDataStream>
#include <QFileDevice>
#include <QUuid>

using namespace NS_MemAPIResult;

namespace {

// A length from a file is read in steps of this, so that a false one costs no more than the file.
constexpr int kReadStep = 1 << 20;

// The rest of the stream's device.
QByteArray readRest(QDataStream& stream) {
    QIODevice* device = stream.device();
    return device ? device->readAll() : QByteArray();
}

// length bytes of the stream, read in steps so that a length beyond the data allocates no more
// than the data; false when the stream ends first.
bool readBounded(QDataStream& stream, quint32 length, QByteArray* out) {
    QIODevice* device = stream.device();
    if (!device)
        return false;
    // A negative count skips the test below; a false length is then caught by the first step that
    // reads short.
    const qint64 left = StatedLength::bytesLeft(stream);
    if (left >= 0 && !StatedLength::fits(length, left))
        return false;
    out->clear();
    quint32 done = 0;
    while (done < length) {
        // A length of 2500000 is read as 1048576, 1048576 and 402848 bytes. The buffer grows only
        // by the next step, after the one before was really read.
        const int step = int(qMin<quint32>(length - done, kReadStep));
        out->resize(int(done) + step);
        if (stream.readRawData(out->data() + done, step) != step)
            return false;
        done += quint32(step);
    }
    return true;
}

// A file that carries passwords is its owner's alone.
void ownerOnly(QDataStream& stream) {
    // Called before the first byte is written. A stream on anything but a file has no permissions
    // to set and is passed over.
    if (auto* file = qobject_cast<QFileDevice*>(stream.device()))
        file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

std::int32_t EditorDocument::save(QDataStream& stream, int kind) {
    switch (kind) {
    case kEditorFile:
        ownerOnly(stream);
        return saveEditorFile(stream, 0);
    case kConsoleFile:
        ownerOnly(stream);
        return saveConsoleFile(stream);
    case kWholeState:
        ownerOnly(stream);
        // The mode goes to the preferences and also tells saveEditorFile that no settings record
        // follows; zero is the mode of a file of its own.
        return saveEditorFile(stream, kPreferencesWithPorts);
    default:
        return kFail;
    }
}

std::int32_t EditorDocument::load(QDataStream& stream, int kind) {
    switch (kind) {
    case kEditorFile:
        return loadEditorFile(stream, 0);
    case kConsoleFile: {
        const QByteArray file = readRest(stream);
        // Refused here, before the wait cursor or a progress dialog appears.
        if (file.isEmpty())
            return kFail;
        return loadConsoleImage(file, ConsoleFileCodec::Administrator::Remembered);
    }
    case kWholeState:
        return loadEditorFile(stream, kPreferencesWithPorts);
    default:
        return kFail;
    }
}

std::int32_t EditorDocument::loadTest(QDataStream& stream, int kind, QString* problem) {
    switch (kind) {
    case kEditorFile: {
        NS_EditorFileCheck::Readers readers;
        readers.image = [this](const QByteArray& image, QString* imageProblem) {
            return ConsoleFileCodec(mApi, ConsoleFileCodec::Administrator::Session)
                .check(image, imageProblem);
        };
        readers.preferences = mApi.MAPI_prefs() != nullptr;
        // Without client services the windowState reader stays unset.
        if (IClientServices* services = mApi.MAPI_cs())
            readers.windowState = [services](QDataStream& windows) {
                return services->CS_testViaStream(windows);
            };
        return NS_EditorFileCheck::check(readRest(stream), readers, problem);
    }
    case kConsoleFile:
        return ConsoleFileCodec(mApi).check(readRest(stream), problem);
    default:
        return kFail;
    }
}

int EditorDocument::modelInEffect() {
    IPrefsQuery* prefs = mApi.MAPI_prefs();
    // The preferences decide where there are any; the memory's model is only the fallback.
    return prefs ? prefs->getProperty(NS_Prefs::kModelType).toInt() : mApi.MAPI_getModelType(nullptr);
}

std::int32_t EditorDocument::saveConsoleFile(QDataStream& stream) {
    QByteArray file;
    const std::int32_t result = ConsoleFileCodec(mApi).save(&file);
    if (result != kOk)
        return result;
    if (stream.writeRawData(file.constData(), file.size()) != file.size())
        return kFail;
    return kOk;
}

std::int32_t EditorDocument::saveEditorFile(QDataStream& stream, int preferenceMode) {
    // The session's own console image: its passwords, never the remembered administrator one.
    QByteArray image;
    // The image is made before anything is written, so a failure here leaves the stream without a
    // half-written head.
    const std::int32_t imageResult =
        ConsoleFileCodec(mApi, ConsoleFileCodec::Administrator::Session).save(&image);
    if (imageResult != kOk)
        return imageResult;
    const QByteArray head = NS_EditorFileHead::write(image);
    if (stream.writeRawData(head.constData(), head.size()) != head.size())
        return kFail;
    using namespace param::kBackupKeySelect;
    // Three numbers of fixed width, in the order loadEditorFile reads them: effect unit, selected
    // channel, selected GEQ.
    stream << qint32(mApi.MAPI_selectedEffectUnit(nullptr))
           << qint32(mApi.MAPI_getIndParam(elem::kBackupKeySelect, kKeySelectSelCh, 0, false, nullptr))
           << qint32(mApi.MAPI_getIndParam(elem::kBackupKeySelect, kKeySelectGEQ, 0, false, nullptr));
    // The two results are kept apart because a failure of the preferences does not stop the parts
    // behind them from being written. At the end a stream error counts first, then the
    // preferences, then the windows.
    std::int32_t preferences = kOk;
    std::int32_t windows = kOk;
    if (IPrefsQuery* prefs = mApi.MAPI_prefs())
        preferences = prefs->writeToStream(stream, preferenceMode);
    if (IClientServices* services = mApi.MAPI_cs())
        windows = services->CS_saveViaStream(stream);
    // The whole state sits inside another stream, whose reader goes on after the window state.
    if (preferenceMode == 0)
        EditorFileSettings::write(stream, mApi);
    if (stream.status() != QDataStream::Ok)
        return kFail;
    return preferences != kOk ? preferences : windows;
}

std::int32_t EditorDocument::loadEditorFile(QDataStream& stream, int preferenceMode) {
    // The version record: a string value, read as bytes so that no other type is ever made.
    quint32 type = 0;
    quint32 recordBytes = 0;
    stream >> type >> recordBytes;
    if (stream.status() != QDataStream::Ok)
        return kFail;
    QByteArray record;
    // The text is stored as two bytes a character, so an odd length cannot be a version record and
    // the file counts as another kind.
    if (type != NS_EditorFileHead::kStringType || recordBytes % 2 != 0 ||
        !readBounded(stream, recordBytes, &record))
        return NS_EditorFileHead::kDifferentKind;
    QString version;
    // High byte first: the bytes 0x00 0x41 give the character A.
    for (int i = 0; i + 1 < record.size(); i += 2)
        version.append(QChar(char16_t((quint8(record[i]) << 8) | quint8(record[i + 1]))));
    if (const std::int32_t code = NS_EditorFileHead::checkVersionInfo(version))
        return code;

    quint32 length = 0;
    stream >> length;
    QByteArray image;
    if (stream.status() != QDataStream::Ok || !readBounded(stream, length, &image))
        return kFail;
    qint32 effectUnit = 0;
    qint32 selectedChannel = 0;
    qint32 selectedGEQ = 0;
    stream >> effectUnit >> selectedChannel >> selectedGEQ;
    if (stream.status() != QDataStream::Ok)
        return kFail;

    // Up to here the stream has only been read into locals, so every earlier return leaves the
    // session as it was. From here on it changes, and failures are gathered instead of ending the
    // load.
    IPrefsQuery* prefs = mApi.MAPI_prefs();
    IClientServices* services = mApi.MAPI_cs();
    // Has to be taken before the preferences are read, as they hold the model type and would then
    // answer with the file's. A value of mModelInEffect that is zero or above goes first.
    const int modelBefore = mModelInEffect >= 0 ? mModelInEffect : modelInEffect();
    std::int32_t preferences = kOk;
    if (prefs) {
        preferences = prefs->readFromStream(stream, preferenceMode);
        // The device number comes from the loaded preferences.
        if (preferences == kOk)
            preferences = mApi.MAPI_associate(mApi.MAPI_ioProxy(0), prefs, 0, services);
        // Runs even when the preferences or the association failed, and before the image is
        // loaded.
        mApi.reloadModelFromPrefs();
    }
    // The image is already held in full, so it is loaded whatever became of the preferences. Its
    // code is reported last.
    const std::int32_t console = loadConsoleImage(image, ConsoleFileCodec::Administrator::Session);
    // Online the console's model stays; offline the file's applies.
    if (IMemAPI::onlineBothWays(mApi.MAPI_online()))
        mApi.MAPI_setModelType(modelBefore);
    std::int32_t windows = kOk;
    // After a failure in the preferences the stream may not stand at the window state, so nothing
    // more is read from it.
    if (preferences == kOk && services)
        windows = services->CS_loadViaStream(stream);
    // A file of an earlier version ends here, as does a whole state inside another stream; the
    // settings record is found only behind the window state.
    QVector<EditorFileSettings::Setting> settings;
    // The record can only be reached once the window state has been read, which takes the
    // services. A bad record is reported through the result of the windows.
    if (preferenceMode == 0 && preferences == kOk && services && windows == kOk &&
        !EditorFileSettings::read(stream, &settings))
        windows = kFail;
    // Also reached with an empty list, when the record was not looked for.
    EditorFileSettings::apply(mApi, settings);

    using namespace param::kBackupKeySelect;
    // The selections come after the image and the settings, so that nothing loaded from the file
    // can replace them afterwards.
    mApi.MAPI_setCurrentEffectUnit(effectUnit);
    mApi.MAPI_setIndParam(elem::kBackupKeySelect, kKeySelectSelCh, 0, selectedChannel,
                          ToralIMemAPI::kAllPlanes, IMemAPI::ePostToConsole);
    mApi.MAPI_setIndParam(elem::kBackupKeySelect, kKeySelectGEQ, 0, selectedGEQ, ToralIMemAPI::kAllPlanes,
                          IMemAPI::ePostToConsole);
    // The first part in the order preferences, windows, console that failed gives the answer: with
    // good preferences and windows, a console code of kFail is returned as it is.
    if (preferences != kOk)
        return preferences;
    return windows != kOk ? windows : console;
}

std::int32_t EditorDocument::loadConsoleImage(const QByteArray& image,
                                              ConsoleFileCodec::Administrator administrator) {
    // Covers both ways below and goes away on return.
    BusyCursor cursor;
    const std::int64_t total = image.size();
    // A progress receiver of the caller replaces the dialog, which is then never made. The lambda
    // captures by reference, which holds because load calls it only while it runs.
    if (mProgress) {
        return ConsoleFileCodec(mApi, administrator)
            .load(image, [&](const QString& label, std::int64_t done) { mProgress(label, done, total); });
    }
    // Declared outside the call so that it outlives the whole load; its destructor closes it once
    // the result is known.
    ConsoleLoadProgress dialog(total);
    return ConsoleFileCodec(mApi, administrator).load(image, [&](const QString& label, std::int64_t done) {
        dialog.show(label, done);
    });
}

void EditorDocument::openResynchronisation(IClientServices& services) {
    // The re-synchronisation runs as a dialog: opened without asking for the window, it is run.
    services.CS_openEditor(QUuid(QStringLiteral(K9_MASTER_ADDON_CLSID)), kResynchroniseEditor, nullptr,
                           nullptr, true);
}
