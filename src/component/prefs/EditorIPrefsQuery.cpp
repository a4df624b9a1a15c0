/*
 * Keeps numbered preferences in two client maps over shared defaults and moves them to and from
 * the settings store, the editor file and the keyring. Reads look in the current client's map and
 * then in the defaults; writes go to the current client alone. m_lock guards the maps and flags
 * and is not recursive, so a method must release it before calling another that takes it, and
 * before calling the host, the keyring or the notice handler. The two password words take their
 * own path through loadPassword and keepPassword, while m_keyringHolds records what the keyring
 * was last seen to hold.
 */
#include "EditorIPrefsQuery.h"

#include "ComTypes.h"
#include "HostInterfaces.h"
#include "PreferenceIds.h"
#include "PreferenceRecordTypes.h"
#include "ProgramSettings.h"
#include "SecretStore.h"
#include "StatedLength.h"

#include <QDataStream>
#include <QMutexLocker>
#include <QSettings>
#include <QtEndian>

#include <algorithm>
#include <iterator>

using namespace NS_Prefs;

namespace {

constexpr std::int32_t kOk = 0;

struct IntDefault {
    int number;
    int value;
};

// The integer preferences with their defaults, in the order they are loaded and stored.
constexpr IntDefault kIntDefaults[] = {
    {kDeviceNumber, 0},
    {1, 1},
    {2, 1},
    {3, 1},
    {4, 1},
    {kWindowControl, 1},
    {kConfirmStore, 1},
    {kConfirmRecall, 0},
    {kConfirmPatch, 0},
    {kConfirmPatchSteal, 1},
    {kFastSyncAllowed, 1},
    {kFastSyncChosen, 1},
    {kSyncAllLibraries, 1},
    {kSyncDirection, 0},
    {kStageBoxSetup, 1},
    {kLevelMeterMode, 1},
    {kChannelSelectLink, 0},
    {kAdminPasswordFirst, 0},
    {kAdminPasswordSecond, 0},
    {kModelType, 1},
};

// The text preferences kept in the settings store, in the order they are loaded and stored.
constexpr int kStringNumbers[] = {kInputPortName, kInputPortId, kOutputPortName, kOutputPortId,
                                  kDocumentFolder};

// Both password words sit in kIntDefaults for their defaults, so the loops that load and save
// settings use this to pass over them.
bool isPassword(int number) {
    return number == kAdminPasswordFirst || number == kAdminPasswordSecond;
}

// What the editor file carries, and the type each value must have there.
struct StreamEntry {
    int number;
    int type;
    bool portsOnly;
};
constexpr StreamEntry kStreamEntries[] = {
    {kModelType, QMetaType::Int, false},         {kInputPortId, QMetaType::QString, true},
    {kOutputPortId, QMetaType::QString, true},   {kInputPortName, QMetaType::QString, true},
    {kOutputPortName, QMetaType::QString, true},
};

} // namespace

EditorIPrefsQuery::EditorIPrefsQuery(std::unique_ptr<SecretStore> secrets) : m_secrets(std::move(secrets)) {
    for (const IntDefault& d : kIntDefaults)
        if (!m_clients[m_current].contains(d.number))
            m_defaults.insert(d.number, d.value);
    // Port ids default to the text of a null QUuid, which getGUID parses back into a null QUuid.
    const QString nullId = QUuid().toString();
    for (int number : {kInputPortId, kOutputPortId})
        if (!m_clients[m_current].contains(number))
            m_defaults.insert(number, nullId);
}

EditorIPrefsQuery::~EditorIPrefsQuery() = default;

QVariant EditorIPrefsQuery::getProperty(int number) {
    QMutexLocker lock(&m_lock);
    const auto& map = m_clients[m_current];
    const auto it = map.constFind(number);
    if (it != map.constEnd())
        return *it;
    return m_defaults.value(number);
}

QUuid EditorIPrefsQuery::getGUID(bool output) {
    return QUuid(getProperty(output ? kOutputPortId : kInputPortId).toString());
}

void EditorIPrefsQuery::setProperty(int number, const QVariant& value) {
    QMutexLocker lock(&m_lock);
    m_clients[m_current].insert(number, value);
}

std::int32_t EditorIPrefsQuery::getClientInfo(DW2Host::IMPClientInfo** info) {
    if (!info)
        return kE_FAIL;
    *info = nullptr;
    IUnknown* host = nullptr;
    {
        // The pointer is copied and the lock released before the call, since a host that asks for
        // a preference inside QueryInterface would otherwise deadlock. By COM rules the caller
        // releases the interface it receives.
        QMutexLocker lock(&m_lock);
        host = m_host;
    }
    if (!host)
        return kE_FAIL;
    return host->QueryInterface(DW2Host::IID_IMPClientInfo(), reinterpret_cast<void**>(info));
}

std::int32_t EditorIPrefsQuery::writeToStream(QDataStream& stream, int mode) {
    QMap<int, QVariant> record;
    {
        QMutexLocker lock(&m_lock);
        const auto& map = m_clients[m_current];
        // Only values the current client holds are written, not bare defaults: with all five held,
        // mode 1 writes a count of 5 and another mode a count of 1.
        for (const StreamEntry& entry : kStreamEntries)
            if ((!entry.portsOnly || mode == 1) && map.contains(entry.number))
                record.insert(entry.number, map.value(entry.number));
    }
    // A map of int to variant in the stream's own form: the count, then the entries from the
    // highest number down.
    stream << static_cast<quint32>(record.size());
    for (auto it = record.constEnd(); it != record.constBegin();) {
        --it;
        stream << static_cast<qint32>(it.key()) << it.value();
    }
    return stream.status() == QDataStream::Ok ? kOk : kE_FAIL;
}

std::int32_t EditorIPrefsQuery::readFromStream(QDataStream& stream, int mode) {
    if (stream.status() != QDataStream::Ok)
        return kE_FAIL;
    quint32 count = 0;
    stream >> count;
    // The whole record is gathered here first, so a failure part-way leaves the client map
    // untouched. Unknown numbers are read to keep the stream in step and then dropped; a repeated
    // number keeps its last value.
    QMap<int, QVariant> record;
    // The count comes from the stream and may exceed the data; the status test ends the loop at
    // the first failed read.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 number = 0;
        QVariant value;
        stream >> number;
        // Plain values only, and no stated length beyond the data.
        if (!StatedLength::plainValueFollows(stream, kRecordValueTypes)) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return kE_FAIL;
        }
        stream >> value;
        if (stream.status() == QDataStream::Ok)
            record.insert(number, value);
    }
    if (stream.status() != QDataStream::Ok)
        return kE_FAIL;

    QMutexLocker lock(&m_lock);
    auto& map = m_clients[m_current];
    for (const StreamEntry& entry : kStreamEntries) {
        if (entry.portsOnly && mode != 1)
            continue;
        const auto it = record.constFind(entry.number);
        // A value of another type is skipped without failing the read, so a model type stored as
        // text leaves the current one in place.
        if (it != record.constEnd() && it->userType() == entry.type)
            map.insert(entry.number, *it);
    }
    return kOk;
}

std::int32_t EditorIPrefsQuery::getDefaultPreferences(QSettings& settings) {
    for (const IntDefault& d : kIntDefaults) {
        if (isPassword(d.number))
            continue;
        // The current value is the fallback: with 1 in force, a stored "0" gives 0, while a
        // missing or non-numeric entry keeps 1. Either way the client now holds the number itself,
        // so a later setDefault no longer shows through.
        int value = getProperty(d.number).toInt();
        bool parsed = false;
        const int stored = settings.value(settingsKey(d.number)).toInt(&parsed);
        if (parsed)
            value = stored;
        setProperty(d.number, value);
    }
    for (int number : kStringNumbers) {
        const QVariant stored = settings.value(settingsKey(number));
        // With neither a stored nor a current value the number stays unset; the constructor gives
        // port names and the document folder no default.
        const QVariant current = getProperty(number);
        if (stored.isValid())
            setProperty(number, stored.toString());
        else if (current.isValid())
            setProperty(number, current.toString());
    }
    bool parsed = false;
    const int sync = settings.value(syncOnFileLoadKey()).toInt(&parsed);
    if (parsed)
        setSyncOnFileLoad(sync != 0);
    const PasswordWords words = loadPassword(settings);
    setProperty(kAdminPasswordFirst, words.first);
    setProperty(kAdminPasswordSecond, words.second);
    return kOk;
}

// Saves effective values, so a preference the client never set is written with its default. A
// keyring refusal does not change the result: keepPassword reports it by notice, and failure here
// concerns the settings file alone.
std::int32_t EditorIPrefsQuery::setDefaultPreferences(QSettings& settings) {
    for (const IntDefault& d : kIntDefaults)
        if (!isPassword(d.number))
            settings.setValue(settingsKey(d.number), getProperty(d.number).toInt());
    for (int number : kStringNumbers)
        settings.setValue(settingsKey(number), getProperty(number).toString());
    settings.setValue(syncOnFileLoadKey(), syncOnFileLoad() ? 1 : 0);
    // An older settings file may still hold the password: it goes now.
    settings.remove(settingsKey(kAdminPasswordFirst));
    settings.remove(settingsKey(kAdminPasswordSecond));
    keepPassword();
    // Stored only once the file holds them.
    return settingsWriteFailure(settings).isEmpty() ? kOk : kE_FAIL;
}

std::int32_t EditorIPrefsQuery::setClient(bool second) {
    QMutexLocker lock(&m_lock);
    // Redirects later reads and writes, on every thread, to the chosen map. m_keyringHolds is
    // shared by both clients, so passwordInKeyring then compares it with the newly selected
    // client's words.
    m_current = second ? 1 : 0;
    return kOk;
}

bool EditorIPrefsQuery::syncOnFileLoad() {
    QMutexLocker lock(&m_lock);
    return m_syncOnFileLoad;
}

bool EditorIPrefsQuery::setSyncOnFileLoad(bool on) {
    QMutexLocker lock(&m_lock);
    m_syncOnFileLoad = on;
    return true;
}

QVariant EditorIPrefsQuery::getDefault(int number) const {
    QMutexLocker lock(&m_lock);
    return m_defaults.value(number);
}

void EditorIPrefsQuery::setDefault(int number, const QVariant& value) {
    QMutexLocker lock(&m_lock);
    m_defaults.insert(number, value);
}

bool EditorIPrefsQuery::propertyValueAvailable(int number, QVariant* value) const {
    QMutexLocker lock(&m_lock);
    const auto& map = m_clients[m_current];
    const auto it = map.constFind(number);
    if (it == map.constEnd())
        return false;
    if (value)
        *value = *it;
    return true;
}

void EditorIPrefsQuery::setHost(IUnknown* host) {
    QMutexLocker lock(&m_lock);
    m_host = host;
}

void EditorIPrefsQuery::setNoticeHandler(std::function<void(const QString&)> handler) {
    QMutexLocker lock(&m_lock);
    m_notice = std::move(handler);
}

std::unique_ptr<QSettings> EditorIPrefsQuery::openUserSettings() {
    return openProgramSettings();
}

QString EditorIPrefsQuery::settingsKey(int number) {
    // The number is part of the stored key, so 7 becomes "/preferences/enum7"; renumbering a
    // preference would lose its saved value.
    return QStringLiteral("/preferences/enum%1").arg(number);
}

QString EditorIPrefsQuery::syncOnFileLoadKey() {
    return QStringLiteral("/preferences/syncOnFileLoad");
}

const QString& EditorIPrefsQuery::passwordSecretName() {
    static const QString name = QStringLiteral("administrator-password");
    return name;
}

// The secret store's password wins; an older settings file's is taken once, until the next save
// moves it; otherwise the current words stay. Called without the lock: the keyring may run an
// event loop.
EditorIPrefsQuery::PasswordWords EditorIPrefsQuery::loadPassword(QSettings& settings) {
    PasswordWords words{getProperty(kAdminPasswordFirst).toInt(), getProperty(kAdminPasswordSecond).toInt()};
    bool readLegacy = false;
    {
        // Test and mark happen under one lock, so the older file's password is looked at in the
        // first load only, even when it holds none. A later load then cannot replace a password
        // set since with the old one.
        QMutexLocker lock(&m_lock);
        readLegacy = !m_legacyPasswordRead;
        m_legacyPasswordRead = true;
    }
    if (readLegacy) {
        bool firstOk = false;
        bool secondOk = false;
        const int first = settings.value(settingsKey(kAdminPasswordFirst)).toInt(&firstOk);
        const int second = settings.value(settingsKey(kAdminPasswordSecond)).toInt(&secondOk);
        if (firstOk)
            words.first = first;
        if (secondOk)
            words.second = second;
    }
    if (m_secrets) {
        QByteArray secret;
        const SecretStore::Status status = m_secrets->read(passwordSecretName(), secret);
        // The secret is two big-endian 32-bit words: bytes 00 00 00 01 00 00 00 02 give first 1
        // and second 2. With any other length the words found so far stay.
        if (status == SecretStore::Status::Ok && secret.size() == 8) {
            const auto* bytes = reinterpret_cast<const uchar*>(secret.constData());
            words.first = qFromBigEndian<qint32>(bytes);
            words.second = qFromBigEndian<qint32>(bytes + 4);
            setKeyringHolds(words);
        } else {
            // NotFound is a known state, recorded as the pair 0, 0 that stands for no password;
            // any other outcome, a wrong length included, leaves the keyring's content unknown.
            setKeyringHolds(status == SecretStore::Status::NotFound
                                ? std::optional<PasswordWords>(PasswordWords{})
                                : std::nullopt);
        }
    }
    return words;
}

EditorIPrefsQuery::PasswordWords EditorIPrefsQuery::currentPassword() const {
    // Both words are read under one lock, so a client switch cannot pair one client's first word
    // with the other's second.
    QMutexLocker lock(&m_lock);
    const auto& map = m_clients[m_current];
    auto word = [this, &map](int number) {
        const auto it = map.constFind(number);
        return (it != map.constEnd() ? *it : m_defaults.value(number)).toInt();
    };
    return {word(kAdminPasswordFirst), word(kAdminPasswordSecond)};
}

void EditorIPrefsQuery::setKeyringHolds(std::optional<PasswordWords> words) {
    QMutexLocker lock(&m_lock);
    m_keyringHolds = words;
}

bool EditorIPrefsQuery::passwordInKeyring() const {
    // Taken before the lock, because currentPassword locks the same mutex.
    const PasswordWords current = currentPassword();
    QMutexLocker lock(&m_lock);
    return m_keyringHolds && *m_keyringHolds == current;
}

bool EditorIPrefsQuery::passwordLastsSessionOnly() const {
    return !(currentPassword() == PasswordWords{}) && !passwordInKeyring();
}

void EditorIPrefsQuery::keepPassword() {
    const PasswordWords words = currentPassword();
    const int first = words.first;
    const int second = words.second;
    const bool none = first == 0 && second == 0;
    // Stays Unavailable without a secret store, so that case takes the same path as a refused
    // write.
    SecretStore::Status status = SecretStore::Status::Unavailable;
    if (m_secrets) {
        if (none) {
            status = m_secrets->remove(passwordSecretName());
        } else {
            QByteArray secret(8, '\0');
            auto* bytes = reinterpret_cast<uchar*>(secret.data());
            qToBigEndian<qint32>(first, bytes);
            qToBigEndian<qint32>(second, bytes + 4);
            status = m_secrets->write(passwordSecretName(), secret);
        }
    }
    // A refused write may have left the old secret, or none: what the keyring holds is unknown.
    setKeyringHolds(status == SecretStore::Status::Ok ? std::optional<PasswordWords>(words) : std::nullopt);
    // Failing to remove the entry gives no notice, as there is then no password to lose.
    if (status != SecretStore::Status::Ok && !none)
        noticeOnce(QStringLiteral("The administrator password cannot be kept in the keyring. "
                                  "It is remembered until the program ends."));
}

void EditorIPrefsQuery::noticeOnce(const QString& text) {
    std::function<void(const QString&)> notice;
    {
        QMutexLocker lock(&m_lock);
        if (m_noticeGiven)
            return;
        // Marked even when no handler is set, so a handler installed after the first notice
        // receives nothing. The copy is called after unlocking, so it may use this object.
        m_noticeGiven = true;
        notice = m_notice;
    }
    if (notice)
        notice(text);
    else
        qWarning("%s", qPrintable(text));
}
