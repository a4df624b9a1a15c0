/*
 * Holds one map per direction, made by the first mark and moved out whole when taken, so a null
 * pointer means nothing is pending and the next mark starts a new batch.
 */
#include "TSelectiveMarks.h"

namespace {
// Room a new or grown bit array keeps beyond the marked entry, so that neighbouring marks do not
// grow it again.
constexpr int kSpare = 256;
} // namespace

bool TSelectiveMarks::mark(int libKind, int entry, bool upload) {
    std::unique_ptr<Selection>& map = upload ? mUpload : mDownload;
    if (!map)
        map = std::make_unique<Selection>();
    if (entry < 0)
        return false;
    // Entry 10 first makes 266 bits; entry 265 still fits, while 266 grows the array to 522 with
    // earlier marks kept.
    auto it = map->find(libKind);
    if (it == map->end())
        it = map->insert(libKind, QBitArray(entry + kSpare));
    else if (it->size() < entry + 1)
        it->resize(entry + kSpare);
    it->setBit(entry);
    return true;
}

bool TSelectiveMarks::pending(bool upload) const {
    return static_cast<bool>(upload ? mUpload : mDownload);
}

std::unique_ptr<TSelectiveMarks::Selection> TSelectiveMarks::takeNext(bool* upload) {
    // With neither map present this is true too, so the caller must test the result, not the
    // direction.
    const bool up = !mDownload;
    if (upload)
        *upload = up;
    return up ? std::move(mUpload) : std::move(mDownload);
}

std::unique_ptr<TSelectiveMarks::Selection> TSelectiveMarks::take(bool upload) {
    return upload ? std::move(mUpload) : std::move(mDownload);
}

void TSelectiveMarks::clear() {
    mDownload.reset();
    mUpload.reset();
}

bool TSelectiveMarks::exclude(const Selection* selection, int libKind, int entry) {
    if (!selection)
        return false;
    const auto it = selection->constFind(libKind);
    // The range check must precede testBit, which needs a valid index.
    if (it == selection->constEnd() || entry < 0 || entry >= it->size())
        return true;
    return !it->testBit(entry);
}
