/*
 * Packs the user key's blocks from the console memory into a named container and writes such a
 * container back into the memory. Both directions walk the same mapping table, which ties a
 * container category to a library kind and its entries. The key's password travels inside the
 * administrator field of the memory, so saving and loading borrow that field under an
 * AdminPasswordKeeper. Between the two the password lives in the codec, which wipes it on
 * destruction.
 */
#include "UserKeyFileCodec.h"

#include "AdminPasswordKeeper.h"

#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "SyncTables.h"
#include "TLibData.h"
#include "ToralIMemAPI.h"

#include <cstring>
#include <vector>

using namespace NS_MemAPIResult;

namespace {

// Rows that travel in a user key carry this flag.
constexpr std::uint32_t kUserKeyRowFlag = 8;
constexpr std::int16_t kFirstEntryId = -2;
// The top record's category sits at this byte of a named container.
constexpr std::int32_t kNewerVersion = -9;

// The table has no length; the loops over it end at the row whose category is kEndCategory.
const TCAT_ID_Plus_LibKind* userKeyRows() {
    return SyncLibMappings::LibMappings(2);
}

} // namespace

UserKeyFileCodec::~UserKeyFileCodec() {
    mem_WipePassword(mPassword.data(), std::uint32_t(mPassword.size()));
}

void UserKeyFileCodec::setPassword(const PasswordChars& password) {
    mPassword = password;
}

std::int32_t UserKeyFileCodec::saveAs(QWidget* parent) {
    // Without an installed handler the std::function is empty, and calling it would throw; kFail
    // is answered instead.
    return mSaveAs ? mSaveAs(parent) : kFail;
}

std::int32_t UserKeyFileCodec::save(QByteArray* file) {
    if (!file)
        return kFail;
    char name[kNameLength] = {};
    if (mMemAPI) {
        const QByteArray comment =
            mMemAPI->MAPI_getIndString(elem::kUK_Comment_Create, 0, 7, 0, nullptr).toLatin1();
        // The name is a fixed field of 32 bytes: a shorter comment keeps the zeros behind it, a
        // longer one is cut and has no terminator. The length is passed to the encoder separately.
        std::memcpy(name, comment.constData(),
                    std::min<std::size_t>(std::size_t(comment.size()), kNameLength));
    } else {
        std::memcpy(name, kDefaultName, std::strlen(kDefaultName));
    }
    CSmtDataEncoder encoder;
    if (!encoder.Start(name, kNameLength, kCategory))
        return kFail;
    std::int32_t result = kOk;
    if (mMemAPI) {
        // The keeper must exist before the field is overwritten, and the key's password must be in
        // place before the rows are read, because the images are taken from the memory.
        AdminPasswordKeeper keeper(*mMemAPI);
        // The user-level block carries the key's password in its administrator field.
        mMemAPI->writePassword(elem::kUK_Password_Admin, mPassword);
        const TCAT_ID_Plus_LibKind* rows = userKeyRows();
        for (int r = 0; result == kOk && rows[r].category != NS_SyncTables::kEndCategory; ++r) {
            const TCAT_ID_Plus_LibKind& row = rows[r];
            // A bit test, not a comparison: flags of 12 (8 + 4) pass, flags of 7 (4 + 2 + 1) do
            // not.
            if (!(row.flags & kUserKeyRowFlag))
                continue;
            for (int j = 0; result == kOk && j < row.count; ++j) {
                const auto entry = static_cast<short>(row.firstEntry + j);
                IMemAPI::TLibData info;
                // The size is asked for each entry first, because the buffer for its data is
                // allocated from it.
                result = mMemAPI->MAPI_getLibInfo(row.libKind, entry, nullptr, &info, false, 0);
                if (result != kOk)
                    break;
                std::vector<std::uint8_t> image(info.dataSize);
                result = mMemAPI->MAPI_getLibData(false, row.libKind, entry, 0, image.data(),
                                                  int(image.size()), nullptr);
                if (result == kOk)
                    encoder.SetData(std::uint8_t(row.category), std::int16_t(j), image.data(),
                                    std::uint32_t(image.size()));
            }
        }
    }
    // A failed row ends both loops but not the method: the container is still closed and handed
    // out, with the failure as the answer. The bytes are copied into the caller's array while the
    // encoder still exists.
    std::uint64_t length = 0;
    const std::uint8_t* bytes = encoder.End(&length);
    if (!bytes)
        return kFail;
    *file = QByteArray(reinterpret_cast<const char*>(bytes), int(length));
    return result;
}

// Looks at the container only and changes no memory, so it can be called before deciding to load.
std::int32_t UserKeyFileCodec::loadTest(const QByteArray& file) {
    CSmtDataDecoder decoder;
    std::uint8_t name[kNameLength];
    bool newer = false;
    if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, &newer))
        return newer ? kNewerVersion : kFail;
    // The size is checked before the byte is read. The cast matters where char is signed, since a
    // byte above 127 would otherwise compare as negative.
    if (file.size() <= CSmtDataDecoder::kTopCategoryOffset ||
        std::uint8_t(file[CSmtDataDecoder::kTopCategoryOffset]) != kCategory)
        return kFail;
    return kOk;
}

std::int32_t UserKeyFileCodec::load(const QByteArray& file) {
    if (!mMemAPI)
        return kFail;
    CSmtDataDecoder decoder;
    std::uint8_t name[kNameLength];
    bool newer = false;
    if (!decoder.Start(name, file.constData(), std::uint64_t(file.size()), 0, &newer))
        return newer ? kNewerVersion : kFail;
    std::int32_t result = kOk;
    {
        AdminPasswordKeeper keeper(*mMemAPI);
        const TCAT_ID_Plus_LibKind* rows = userKeyRows();
        std::uint16_t category = 0;
        std::int16_t id = 0;
        std::uint64_t length = 0;
        while (const std::uint8_t* data = decoder.GetData(&category, &id, &length)) {
            const TCAT_ID_Plus_LibKind* row = nullptr;
            // The first row with the block's category wins. A block whose category is not in the
            // table is skipped without counting as a failure.
            for (int r = 0; rows[r].category != NS_SyncTables::kEndCategory && !row; ++r)
                if (rows[r].category == category)
                    row = &rows[r];
            if (!row)
                continue;
            const auto entry = static_cast<short>(id == kFirstEntryId ? row->firstEntry : id);
            const std::int32_t code =
                mMemAPI->MAPI_setLibData(row->libKind, entry, 0, data, int(length), true);
            // Only the first failure is kept: answers of kOk, kFail, kOk give kFail, and the third
            // block is written all the same.
            if (code != kOk && result == kOk)
                result = code;
        }
        // The file's administrator field is the key's password. The memory may keep its own
        // administrator field through a delivery; then the document keeps its password rather
        // than take the console's.
        PasswordText carried{};
        // The field is read after the last block, when the file's own value has had its chance to
        // arrive, and while the keeper is still there to compare with. If the read fails, the
        // codec's password is unchanged.
        if (mMemAPI->readPassword(elem::kUK_Password_Admin, &carried) == kOk && !keeper.holds(carried))
            std::copy(carried.begin(), carried.begin() + kPasswordLength, mPassword.begin());
        mem_WipePassword(carried.data(), std::uint32_t(carried.size()));
    }
    return result;
}
