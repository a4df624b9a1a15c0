/*
 * Turns the memory's libraries and blocks into one container of records and back. A table of rows,
 * each tying a record category to a library kind, drives both directions: saving walks the table,
 * loading walks the records and looks up the row of each. loadTest needs only the bytes, check
 * adds the memory's verdict on each record, and load writes. load does not repeat those tests, so
 * a caller that must not end with a partly loaded session runs check first.
 */
#include "ConsoleFileCodec.h"

#include "AdminPasswordKeeper.h"
#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "IPrefsQuery.h"
#include "LoadProblem.h"
#include "MemAPILibraries.h"
#include "MemResult.h"
#include "PreferenceIds.h"
#include "SyncTables.h"
#include "TLibData.h"

#include <QObject>
#include <QVariant>

#include <cstring>
#include <optional>
#include <vector>

using namespace NS_MemAPIResult;

namespace {

// What a row saves: its library entries, its blocks, or both, in which case the entries come
// first.
constexpr std::uint32_t kEntriesFlag = 0x2;
constexpr std::uint32_t kBlocksFlag = 0x4;
// The id that marks a record as a library's current data and not as a numbered entry; addBlocks
// writes it and entryOf turns it back into the row's bulkEntry.
constexpr std::int16_t kBlockId = -2;

const TCAT_ID_Plus_LibKind* consoleRows() {
    return SyncLibMappings::LibMappings(1);
}

// The first row of a category wins. The table is closed by a row with kEndCategory, which every
// walk over it must stop at.
const TCAT_ID_Plus_LibKind* rowOf(std::uint16_t category) {
    for (const TCAT_ID_Plus_LibKind* row = consoleRows(); row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->category == category)
            return row;
    return nullptr;
}

// Where a record goes: a block's part, or the row's block entry for a library's current data.
short entryOf(const TCAT_ID_Plus_LibKind& row, std::int16_t id) {
    return static_cast<short>(id == kBlockId ? row.bulkEntry : id);
}

// A category or record of the file as a user finds it named.
QString categoryPlace(std::uint16_t category) {
    if (const TCAT_ID_Plus_LibKind* row = rowOf(category))
        return QObject::tr("%1 (category %2) in the console data")
            .arg(QString::fromLatin1(row->title))
            .arg(category);
    return QObject::tr("category %1 in the console data").arg(category);
}

QString recordPlace(const TCAT_ID_Plus_LibKind& row, std::int16_t id) {
    const QString title = QString::fromLatin1(row.title);
    if (id == kBlockId)
        return QObject::tr("the current %1 in the console data").arg(title);
    if (row.libKind < 0 && row.count == 1)
        return QObject::tr("%1 in the console data").arg(title);
    return QObject::tr("%1 [%2] in the console data").arg(title).arg(id);
}

std::int32_t addEntries(ToralIMemAPI& api, const TCAT_ID_Plus_LibKind& row, CSmtDataEncoder& encoder) {
    IMemAPI::TLibData info;
    std::int32_t result = api.MAPI_getLibInfo(row.libKind, 0, nullptr, &info, false, quint8(row.category));
    if (result != kOk)
        return result;
    const int first = info.firstEntry;
    // Starts behind the read-only entries, which are not saved. With firstEntry 1 and lastReadOnly
    // 2 this gives 2 + 1 + 0 = 3; with firstEntry 0 and lastReadOnly 2 it gives 2 + 0 + 1 = 3 as
    // well.
    const int start = info.lastReadOnly + first + (first == 0 ? 1 : 0);
    for (int p = start; p <= info.lastEntry; ++p) {
        // Shifts the position to the entry number the memory and the file use. With firstEntry 1
        // and entryOffset 0, position 3 becomes entry 2.
        const int entry = p + row.entryOffset - first;
        QObject* object = nullptr;
        result =
            api.MAPI_getLibInfo(row.libKind, short(entry), &object, nullptr, false, quint8(row.category));
        if (result != kOk)
            return result;
        // A call that reports success but hands over no object ends the save, since the file would
        // otherwise lack an entry.
        if (!object)
            return kFail;
        const QByteArray image = object->property("lib_buffer").toByteArray();
        encoder.SetData(std::uint8_t(row.category), std::int16_t(entry), image.constData(),
                        std::uint32_t(image.size()));
    }
    return kOk;
}

std::int32_t addBlocks(ToralIMemAPI& api, const TCAT_ID_Plus_LibKind& row, CSmtDataEncoder& encoder) {
    for (int j = 0; j < row.count; ++j) {
        const auto entry = static_cast<short>(row.bulkEntry + j);
        IMemAPI::TLibData info;
        std::int32_t result = api.MAPI_getLibInfo(row.libKind, entry, nullptr, &info, false, 0);
        if (result != kOk)
            return result;
        // The memory states the size first and the buffer is made to fit, so the record is exactly
        // as long as the block.
        std::vector<std::uint8_t> image(info.dataSize);
        result = api.MAPI_getLibData(false, row.libKind, entry, 0, image.data(), int(image.size()), nullptr);
        if (result != kOk)
            return result;
        // Rows without a library number their blocks 0, 1, 2 and so on; rows with one write the
        // current-data id.
        encoder.SetData(std::uint8_t(row.category), row.libKind < 0 ? std::int16_t(j) : kBlockId,
                        image.data(), std::uint32_t(image.size()));
    }
    return kOk;
}

std::int32_t addRows(ToralIMemAPI& api, CSmtDataEncoder& encoder) {
    std::int32_t result = kOk;
    // The first failure ends the walk, so no later row is asked.
    for (const TCAT_ID_Plus_LibKind* row = consoleRows();
         result == kOk && row->category != NS_SyncTables::kEndCategory; ++row) {
        // Entries exist only for a real library kind, zero or above; blocks are saved for negative
        // kinds too.
        if ((row->flags & kEntriesFlag) && row->libKind >= 0)
            result = addEntries(api, *row, encoder);
        if (result == kOk && (row->flags & kBlocksFlag))
            result = addBlocks(api, *row, encoder);
    }
    return result;
}

} // namespace

std::int32_t ConsoleFileCodec::saveRecords(CSmtDataEncoder& encoder) {
    // The session's own image is written from the memory as it stands, so no password is exchanged
    // and no keeper is needed.
    if (mAdministrator == Administrator::Session)
        return addRows(mMemAPI, encoder);
    // Must be made before the password below is replaced. It lives until addRows has returned, so
    // the console's own password comes back after the walk, failed or not.
    AdminPasswordKeeper keeper(mMemAPI);
    // The console takes the editor's remembered administrator password from the file.
    if (IPrefsQuery* prefs = mMemAPI.MAPI_prefs()) {
        std::uint32_t words[2] = {std::uint32_t(prefs->getProperty(NS_Prefs::kAdminPasswordFirst).toInt()),
                                  std::uint32_t(prefs->getProperty(NS_Prefs::kAdminPasswordSecond).toInt())};
        PasswordText text{};
        mem_PasswordDecrypt(words, text);
        PasswordChars chars;
        std::copy(text.begin(), text.begin() + kPasswordLength, chars.begin());
        // Has to come before addRows, which reads the records out of the memory. Without
        // preferences this is passed over and the memory's own password goes into the file.
        mMemAPI.writePassword(elem::kUK_Password_Admin, chars);
        mem_WipePassword(chars.data(), std::uint32_t(chars.size()));
        mem_WipePassword(text.data(), std::uint32_t(text.size()));
        mem_WipePassword(reinterpret_cast<char*>(words), sizeof words);
    }
    return addRows(mMemAPI, encoder);
}

std::int32_t ConsoleFileCodec::save(QByteArray* file) {
    if (!file)
        return kFail;
    char name[32] = {};
    // The terminator is not copied; the zero-filled array supplies it, as long as kName is shorter
    // than 32 characters.
    std::memcpy(name, kName, std::strlen(kName));
    CSmtDataEncoder encoder;
    if (!encoder.Start(name, sizeof name, kCategory))
        return kFail;
    const std::int32_t result = saveRecords(encoder);
    if (result != kOk)
        return result;
    std::uint64_t length = 0;
    // QByteArray makes its own copy of these bytes, so the result does not depend on the local
    // encoder. Until then the caller's file is untouched, and a failed save leaves it as it was.
    const std::uint8_t* bytes = encoder.End(&length);
    if (!bytes)
        return kFail;
    *file = QByteArray(reinterpret_cast<const char*>(bytes), int(length));
    return kOk;
}

std::int32_t ConsoleFileCodec::loadTest(const QByteArray& file, QString* problem) {
    if (file.isEmpty()) {
        NS_LoadProblem::set(problem, NS_LoadProblem::empty());
        return kFail;
    }
    CSmtDataDecoder decoder;
    std::uint8_t name[32];
    bool newer = false;
    if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, &newer)) {
        // A newer container is told by its code alone and sets no problem text.
        if (newer)
            return kNewerVersion;
        // A container's head cut off is a short file, its first child damaged a damaged one; bytes
        // that are no container at all another kind.
        const bool consoleTop = file.size() > CSmtDataDecoder::kTopCategoryOffset &&
                                std::uint8_t(file[CSmtDataDecoder::kTopCategoryOffset]) == kCategory;
        // Asked before childFailed, so a file that is cut short is reported by its size and not as
        // damage in a category.
        if (consoleTop && decoder.endedEarly()) {
            NS_LoadProblem::set(problem, NS_LoadProblem::tooShort(file.size()));
            return kFail;
        }
        if (consoleTop && decoder.childFailed()) {
            NS_LoadProblem::set(problem, NS_LoadProblem::damagedIn(categoryPlace(decoder.entryCategory())));
            return kFail;
        }
        return kWrongFile;
    }
    // Guards the index below: a container may start well and still be too short to hold a category
    // byte.
    if (file.size() <= CSmtDataDecoder::kTopCategoryOffset)
        return kWrongFile;
    const std::uint8_t category = std::uint8_t(file[CSmtDataDecoder::kTopCategoryOffset]);
    if (category != kCategory && category != 0)
        return kWrongFile;
    // Every record is walked before the session is touched: a file cut short or damaged on the way
    // would otherwise load its first records over a session already erased.
    while (decoder.GetData(nullptr, nullptr, nullptr)) {
    }
    // GetData answers null at the regular end and at a violation alike; only violated tells the
    // two apart.
    if (decoder.violated()) {
        NS_LoadProblem::set(problem, decoder.endedEarly()
                                         ? NS_LoadProblem::tooShort(file.size())
                                         : NS_LoadProblem::damagedIn(categoryPlace(decoder.entryCategory())));
        return kFail;
    }
    return kOk;
}

std::int32_t ConsoleFileCodec::check(const QByteArray& file, QString* problem) {
    if (const std::int32_t code = loadTest(file, problem))
        return code;
    MemAPILibraries* libraries = mMemAPI.libraries();
    if (!libraries)
        return kFail;
    // The walk starts again with a fresh decoder, as loadTest ran its own to the end.
    CSmtDataDecoder decoder;
    std::uint8_t name[32];
    if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, nullptr))
        return kFail;
    std::uint16_t category = 0;
    std::int16_t id = 0;
    std::uint64_t length = 0;
    while (const std::uint8_t* data = decoder.GetData(&category, &id, &length)) {
        const TCAT_ID_Plus_LibKind* row = rowOf(category);
        // Stricter than load, which passes over such a record.
        if (!row) {
            NS_LoadProblem::set(problem, NS_LoadProblem::damagedIn(categoryPlace(category)));
            return kFail;
        }
        const std::int32_t code = libraries->checkLibData(row->libKind, entryOf(*row, id), data, int(length));
        if (code != kOk) {
            NS_LoadProblem::set(problem, code == kMemInvalidCheckSum
                                             ? NS_LoadProblem::checksumIn(recordPlace(*row, id))
                                             : NS_LoadProblem::damagedIn(recordPlace(*row, id)));
            return kFail;
        }
    }
    return kOk;
}

std::int32_t ConsoleFileCodec::load(const QByteArray& file, const Progress& progress) {
    if (file.isEmpty())
        return kFail;
    CSmtDataDecoder decoder;
    std::uint8_t name[32];
    bool newer = false;
    if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, &newer))
        return newer ? kNewerVersion : kFail;
    // A console file leaves the memory's administrator password as it was.
    std::optional<AdminPasswordKeeper> keeper;
    // Made only once the container has opened. Being a local, it writes the password back when the
    // function returns, after the last record.
    if (mAdministrator == Administrator::Remembered)
        keeper.emplace(mMemAPI);
    // A file holds whole states: a value loaded into one channel of a link group or a pair is not
    // carried to the others, whose own values follow (the stereo inputs' pairs included, which the
    // scene's current data joins again as it holds them).
    const bool groupPair = mMemAPI.getGroupPairEnable();
    mMemAPI.setGroupPairEnable(false);
    std::int32_t result = kOk;
    std::int64_t done = 0;
    std::uint16_t category = 0;
    std::int16_t id = 0;
    std::uint64_t length = 0;
    while (const std::uint8_t* data = decoder.GetData(&category, &id, &length)) {
        const TCAT_ID_Plus_LibKind* row = rowOf(category);
        if (!row)
            continue;
        // Counts the record's data before it is written, without container overhead or records
        // lacking a row. Records of 100 and 200 bytes report 100 and then 300, so the last figure
        // can stay below the file's size.
        done += std::int64_t(length);
        if (progress)
            progress(QStringLiteral("Loading %1 [%2]").arg(QString::fromLatin1(row->title)).arg(id), done);
        const std::int32_t code =
            mMemAPI.MAPI_setLibData(row->libKind, entryOf(*row, id), 0, data, int(length), true);
        // Only the first failure is kept; the loop goes on, and a later code does not replace it.
        if (code != kOk && result == kOk)
            result = code;
    }
    mMemAPI.setGroupPairEnable(groupPair);
    // A walk that stopped at a violation did not read the file whole.
    if (decoder.violated() && result == kOk)
        result = kFail;
    return result;
}
