// The library entries marked for a selective synchronisation, one map of entry bits by library
// kind per direction. Marks accumulate until a batch takes one direction's whole map, downloads
// first. Not locked itself: its owner guards it with the memory lock.
#pragma once

#include <QBitArray>
#include <QMap>

#include <memory>

class TSelectiveMarks {
public:
    using Selection = QMap<int, QBitArray>;

    // Marks one entry; answers whether the batch timer is to be (re)started. A negative entry
    // only makes the direction's map.
    bool mark(int libKind, int entry, bool upload);
    bool pending(bool upload) const;
    // Takes the next batch: the download map while there is one, else the upload map; null when
    // neither is pending. upload receives the batch's direction.
    std::unique_ptr<Selection> takeNext(bool* upload);
    // Takes one direction's map, null when none is pending; peek leaves it.
    std::unique_ptr<Selection> take(bool upload);
    const Selection* peek(bool upload) const { return upload ? mUpload.get() : mDownload.get(); }
    // Drops both directions unsent.
    void clear();

    // Whether a partial synchronisation leaves the entry out: never without a selection; else
    // unless its kind has a bit array with that bit set.
    static bool exclude(const Selection* selection, int libKind, int entry);

private:
    std::unique_ptr<Selection> mDownload;
    std::unique_ptr<Selection> mUpload;
};
