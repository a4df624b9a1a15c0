/*
 * Carries the rows of the library table between editor and console in two passes, current data
 * first and stored library entries second. send_receive_libs picks the rows and hands them to
 * currentData or libraryEntries, which move single items through request_lib or send_lib; with
 * countOnly the same walk merely counts the jobs and plans the items. Before library entries
 * travel, askUsage may find out which ones the console holds empty, so that these are cleared or
 * passed over instead of transferred. A non-zero error or a stopped task ends the loops, while
 * libraryResult remembers a failure that did not end them.
 */
#include "TLibTransfer.h"

#include "IBlockCodec.h"
#include "MemAPILibraries.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "SyncTables.h"
#include "TBulkSender.h"
#include "TLibData.h"
#include "TResponseHandler.h"
#include "TTotalRecallTask.h"
#include "ToralIMemAPI.h"

#include <QByteArray>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace NS_SyncUtil;

namespace {

// Row flags: current data and library entries of a whole synchronisation, library entries and
// current data of a partial one.
constexpr std::uint32_t kWholeLibraries = 0x2;
// Contains the bit of kWholeLibraries, so it has to be compared in full: a plain non-zero test
// would also take a row that has 0x2 alone.
constexpr std::uint32_t kWholeCurrent = 0x6;
constexpr std::uint32_t kPartialLibraries = 0x10;
constexpr std::uint32_t kPartialCurrent = 0x20;
// The 22 bytes of namedHeader, one 16-bit value and the end byte.
constexpr int kUsageMessageSize = 25;
// The 22 bytes of namedHeader, three 16-bit values and the end byte.
constexpr int kClearMessageSize = 29;
constexpr int kEntryBits = 0x1FF;

QString title(const TCAT_ID_Plus_LibKind& row) {
    return QString::fromLatin1(row.title ? row.title : "");
}

// The name of a row's current data: some titles already say "Current".
QString currentTitle(const TCAT_ID_Plus_LibKind& row) {
    // Keeps the word from being doubled: a title "Scene" becomes "Current Scene", one that starts
    // with "Current " stays as it is.
    const QString plain = title(row);
    return plain.startsWith(QLatin1String("Current ")) ? plain : QStringLiteral("Current %1").arg(plain);
}

// F0 7D kn 5A 27 00, the eight-character name, the transfer name.
std::uint8_t* namedHeader(std::uint8_t* p, std::uint8_t deviceByte, const char* name, const char* library) {
    p = build_stdhdr(p, deviceByte);
    *p++ = kModel;
    *p++ = kFnNamed;
    // Copies eight bytes without a terminator, so both names must fill them; shorter ones are
    // padded, as in "LibClr__".
    std::memcpy(p, name, kNameSize);
    p += kNameSize;
    std::memcpy(p, library, kNameSize);
    return p + kNameSize;
}

} // namespace

void TLibTransfer::progress(int step, const QString& text) {
    mTask.bumpProgress(step, &text);
}

// Answers the number of jobs in the rows it visited, done or not. A walk that ends early has not
// visited the remaining rows, so its answer can be smaller than that of the counting run.
int TLibTransfer::send_receive_libs(std::int32_t& libraryResult, bool upload, std::int32_t& error,
                                    bool countOnly) {
    error = 0;
    if (mTask.stopped())
        return 0;
    const bool partial = mTask.selection() != nullptr;
    int jobs = 0;
    for (int pass = 1; pass <= 2 && error == 0 && !mTask.stopped(); ++pass) {
        if (pass == 2 && (mTask.features() & TTotalRecallTask::kCurrentOnly))
            break;
        for (const auto* row = NS_SyncTables::libInfoTable();
             row->category != NS_SyncTables::kEndCategory && error == 0 && !mTask.stopped(); ++row) {
            // Pass 1 needs at least one current item, pass 2 a library kind of 0 or more. A row
            // with flags 0x12 is left out of pass 1 in both modes, as it lacks 0x4 and 0x20, and
            // taken in pass 2 in both, through 0x2 or 0x10.
            const bool takesPart =
                pass == 1 ? row->count >= 1 && (partial ? (row->flags & kPartialCurrent) != 0
                                                        : (row->flags & kWholeCurrent) == kWholeCurrent)
                          : row->libKind >= 0 &&
                                (row->flags & (partial ? kPartialLibraries : kWholeLibraries)) != 0;
            if (!takesPart)
                continue;
            IMemAPI::TLibData data;
            const std::int32_t code = mTask.memAPI()->MAPI_getLibInfo(row->libKind, 0, nullptr, &data, false,
                                                                      static_cast<quint8>(row->category));
            // The break leaves the row loop alone; the error set here is what ends the pass loop
            // as well.
            if (code != 0) {
                error = code;
                break;
            }
            const QString item = pass == 1 ? currentTitle(*row) : title(*row);
            if (countOnly)
                mTask.items().plan(item);
            int done = 0;
            const int items = pass == 1 ? currentData(*row, libraryResult, upload, error, countOnly, done)
                                        : libraryEntries(*row, upload, error, countOnly, done);
            jobs += items;
            // A row of which nothing was done keeps its earlier state, unless it had no items at
            // all. With 40 of 99 items done it becomes Partly; Done also needs a clean error and a
            // task still running.
            if (!countOnly && (done > 0 || items == 0))
                mTask.items().set(item, done >= items && error == 0 && !mTask.stopped()
                                            ? TSyncItems::State::Done
                                            : TSyncItems::State::Partly);
        }
    }
    return jobs;
}

int TLibTransfer::currentData(const TCAT_ID_Plus_LibKind& row, std::int32_t& libraryResult, bool upload,
                              std::int32_t& error, bool countOnly, int& done) {
    // Both directions visit the row's own items, so that every job is counted once.
    const int count = row.count;
    if (countOnly)
        return count;
    ToralIMemAPI* api = mTask.memAPI();
    IMemAPI::TLibData data;
    api->MAPI_getLibInfo(row.libKind, 0, nullptr, &data, false, static_cast<quint8>(row.category));
    // At least one byte, so that image.data() points at real storage even for a data size of 0.
    std::vector<std::uint8_t> image(std::max<std::uint32_t>(data.dataSize, 1));
    for (int i = 0; i < count && error == 0 && !mTask.stopped(); ++i) {
        const int entry = row.firstEntry + i;
        const int bulk = row.bulkEntry + i;
        // An excluded item still adds its progress step and counts as done, so exclusions do not
        // turn the row into Partly.
        if (mTask.exclude(row.libKind, entry)) {
            progress(1, QStringLiteral("%1 %2... [%3]")
                            .arg(QStringLiteral("Skipping"), currentTitle(row))
                            .arg(entry));
            ++done;
            continue;
        }
        if (!upload) {
            mTask.setMessage(
                QStringLiteral("%1 %2... [%3:%4:%5]").arg(QStringLiteral("Receiving"), currentTitle(row)));
            const std::int32_t result = request_lib(bulk, row);
            done += result == 0 ? 1 : 0;
            // Such a failure goes into libraryResult, where the first one is kept, and leaves done
            // behind count. A timeout or an abort goes into error instead and ends the walk, since
            // the remaining requests would meet the same fate.
            if (result != 0 && result != TTotalRecallTask::kTimeout && !TTotalRecallTask::isAbort(result)) {
                // One item the console could not give does not stop the rest.
                if (libraryResult == 0)
                    libraryResult = result;
                error = 0;
            } else {
                error = result;
            }
            continue;
        }
        // Shows the text without a step; the sender adds the item's one step with its first block.
        progress(0, QStringLiteral("%1 %2... [%3:%4:%5]")
                        .arg(QStringLiteral("Sending"), currentTitle(row))
                        .arg(entry)
                        .arg(i + 1)
                        .arg(count));
        int produced = 0;
        const std::int32_t read =
            api->MAPI_getLibData(true, row.libKind, static_cast<short>(entry), 0, image.data(),
                                 static_cast<int>(data.dataSize), &produced);
        // Unlike a failed item on receiving, a failed read or send ends the walk here.
        error = read == 0 ? send_lib(bulk, entry, row, image.data(), data.dataSize) : read;
        done += error == 0 ? 1 : 0;
    }
    return count;
}

int TLibTransfer::libraryEntries(const TCAT_ID_Plus_LibKind& row, bool upload, std::int32_t& error,
                                 bool countOnly, int& done) {
    ToralIMemAPI* api = mTask.memAPI();
    IMemAPI::TLibData data;
    api->MAPI_getLibInfo(row.libKind, 0, nullptr, &data, false, static_cast<quint8>(row.category));
    // Skips the read-only entries at the front, and entry 0 where the numbering starts there.
    // firstEntry 1 with lastReadOnly 3 starts at 4, and so does firstEntry 0 with lastReadOnly 3;
    // with lastEntry 99 that makes 96 jobs.
    const int first = data.firstEntry + data.lastReadOnly + (data.firstEntry == 0 ? 1 : 0);
    const int last = data.lastEntry;
    const int jobs = std::max(0, last - first + 1);
    if (countOnly)
        return jobs;
    // A partial receive asks nothing and leaves this without a mark, so its chosen entries are all
    // requested. The other cases need the answer: a whole receive to spare requests, an upload to
    // spare clear messages.
    Usage empty;
    if (!mTask.selection() || upload)
        empty = askUsage(row, last);
    // Only entries that travelled count as arrived: a walk that fails after clearing or skipping
    // empty ones moved nothing of the library.
    int moved = 0;
    for (int entry = first; entry <= last && error == 0 && !mTask.stopped(); ++entry) {
        // Counted before the entry: one that fails leaves error set and ends the walk.
        done = moved;
        if (mTask.exclude(row.libKind, entry)) {
            progress(1,
                     QStringLiteral("%1 %2... [%3]").arg(QStringLiteral("Skipping"), title(row)).arg(entry));
            continue;
        }
        const QString text =
            QStringLiteral("%1 %2... [%3:%4:%5]")
                .arg(upload ? QStringLiteral("Sending") : QStringLiteral("Receiving"), title(row));
        const bool emptyOnConsole = empty.test(static_cast<std::size_t>(entry % kUsageBits));
        if (!upload) {
            if (!emptyOnConsole) {
                mTask.setMessage(text);
                error = request_lib(entry, row);
                moved += error == 0 ? 1 : 0;
            } else {
                // An entry the console holds empty is not requested but written locally without
                // data. The placeholders are filled here because no receive handler will do it.
                error = api->MAPI_setLibData(row.libKind, static_cast<short>(entry), 0, nullptr, 0, true);
                progress(1, QString(text).arg(entry).arg(1).arg(1));
            }
            continue;
        }
        QObject* object = nullptr;
        const std::int32_t code = api->MAPI_getLibInfo(row.libKind, static_cast<short>(entry), &object,
                                                       nullptr, false, static_cast<quint8>(row.category));
        if (code != 0) {
            error = code;
            break;
        }
        // Stays empty when there is no object, no library store or no valid data. The entry then
        // counts as empty in the editor, and the console's copy is cleared unless askUsage marked
        // it empty already.
        QByteArray image;
        if (object && api->libraries() &&
            api->libraries()->hasValidData(row.libKind, static_cast<std::uint16_t>(entry)))
            image = object->property("lib_buffer").toByteArray();
        if (image.isEmpty()) {
            progress(1, QString(text).arg(entry).arg(1).arg(1));
            if (!emptyOnConsole)
                error = clearOnConsole(row, entry);
            continue;
        }
        // A library entry is sent and acknowledged under the same number, whereas currentData
        // passes two different ones.
        error = send_lib(entry, entry, row, reinterpret_cast<const std::uint8_t*>(image.constData()),
                         static_cast<std::size_t>(image.size()));
        moved += error == 0 ? 1 : 0;
    }
    // A walk that reached its end counts in full, skipped and cleared entries included, so that
    // the row can become Done.
    if (error == 0 && !mTask.stopped())
        done = jobs;
    return jobs;
}

// Finds the empty entries by asking from start for the next run in use. With lastEntry 99, an
// answer of 5 to 20 marks 0 to 4 as empty and asks again from 21; an answer that nothing is used
// marks 21 to 99 and ends. A task stopped in between leaves the entries not yet asked about
// unmarked, that is, as held.
TLibTransfer::Usage TLibTransfer::askUsage(const TCAT_ID_Plus_LibKind& row, int lastEntry) {
    Usage empty;
    ToralIMemAPI* api = mTask.memAPI();
    // Keeps the low nine bits, so the walk stays between 0 and 511.
    const int lastBit = lastEntry & kEntryBits;
    int start = 0;
    while (start <= lastBit && !mTask.stopped()) {
        progress(0, QStringLiteral("%1 %2... [%3]")
                        .arg(QStringLiteral("Requesting Usage for"), title(row))
                        .arg(start));
        std::uint8_t message[kUsageMessageSize];
        std::uint8_t* p =
            namedHeader(message, kKindRequest | (mTask.device() & 0x0F), "LibExist", row.transferName);
        p = write16(start, p);
        *p++ = kEndOfSysEx;
        std::uint8_t used = 0;
        std::uint16_t firstUsed = 0, lastUsed = 0;
        TLibExistsResponseHandler handler(api, row.transferName, &used, &firstUsed, &lastUsed);
        if (handler.wait(message, static_cast<int>(p - message), kQuestionTimeoutMs) != 0)
            return Usage(); // without an answer every entry counts as held by the console
        if (used == 0) {
            for (int e = start; e <= lastBit; ++e)
                empty.set(static_cast<std::size_t>(e));
            break;
        }
        for (int e = start; e < firstUsed && e <= lastBit; ++e)
            empty.set(static_cast<std::size_t>(e));
        // An answer that does not move on would ask the same forever.
        if (lastUsed < start || firstUsed < start)
            break;
        // Past the check above lastUsed is not below start, so start grows with every round and
        // the loop ends.
        start = lastUsed + 1;
    }
    return empty;
}

// Sends the entry number three times in one message and waits for the "RLibClr_" answer for the
// same library and entry. The result becomes the error of libraryEntries, so a failed clear ends
// its walk.
std::int32_t TLibTransfer::clearOnConsole(const TCAT_ID_Plus_LibKind& row, int entry) {
    std::uint8_t message[kClearMessageSize];
    std::uint8_t* p =
        namedHeader(message, kKindChange | (mTask.device() & 0x0F), "LibClr__", row.transferName);
    for (int i = 0; i < 3; ++i)
        p = write16(entry, p);
    *p++ = kEndOfSysEx;
    TLibEditResponseHandler handler(mTask.memAPI(), row.transferName, entry, "RLibClr_");
    return handler.wait(message, static_cast<int>(p - message), kQuestionTimeoutMs);
}

// Asks for one entry and lets the handler store what arrives. A bulk number within the row's range
// is mapped back to its entry: with bulkEntry 256, firstEntry 0 and count 2, number 257 is stored
// as 1; a number outside the range is stored under itself.
std::int32_t TLibTransfer::request_lib(int bulkEntry, const TCAT_ID_Plus_LibKind& row) {
    if (bulkEntry < 0)
        return TTotalRecallTask::kBadRequest;
    ToralIMemAPI* api = mTask.memAPI();
    // The caller must have set the message before calling, as the progress text is built from it.
    // It arrives with %1 and %2 filled and %3 to %5 still open, and goes to the receive handler in
    // that form.
    const QString saved = mTask.message();
    const bool fast =
        api->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, false, nullptr) != 0;
    bool switchedOff = false;
    // Current data travels under its bulk entry and is stored under its entry.
    const int storeEntry = bulkEntry >= row.bulkEntry && bulkEntry < row.bulkEntry + row.count
                               ? row.firstEntry + bulkEntry - row.bulkEntry
                               : bulkEntry;
    // Four header bytes, model, bulk kind, a 16-bit entry and the end byte. The request is built
    // once and sent again unchanged on a retry.
    std::uint8_t request[9];
    std::uint8_t* p = build_stdhdr(request, kKindBulkRequest | (mTask.device() & 0x0F));
    *p++ = kModel;
    *p++ = row.bulkKind;
    p = write16(bulkEntry, p);
    *p++ = kEndOfSysEx;
    std::int32_t result = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QString text = saved;
        if (attempt > 0) {
            text = saved + QStringLiteral(" [retry #%1]").arg(attempt);
            mTask.bumpProgress(0, &text);
            if (fast && !switchedOff) {
                // A console that stumbled over a packed block is asked again without packing.
                mTask.setCodecActive(0);
                switchedOff = true;
            }
        }
        // A new handler for each attempt, so nothing received by a failed one carries over.
        TBulkRcvResponseHandler handler(api, bulkEntry, row.bulkKind, row.libKind, mTask.codec());
        handler.setStoreEntry(storeEntry);
        handler.setProgress(text, [this](int step, const QString& t) { progress(step, t); });
        result = handler.wait(request, static_cast<int>(p - request), kReceiveTimeoutMs);
        // The task's own error is looked at too, so an abort noted elsewhere ends the retries even
        // when this attempt failed for another reason. Otherwise the last attempt's result is
        // returned.
        if (result == 0 || TTotalRecallTask::isAbort(result) || TTotalRecallTask::isAbort(mTask.error()))
            break;
    }
    if (switchedOff)
        mTask.setCodecActive(1);
    return result;
}

// Runs one entry through a sender of its own. The sender is a local object, so the callbacks that
// capture this do not outlive the call.
std::int32_t TLibTransfer::send_lib(int bulkEntry, int ackEntry, const TCAT_ID_Plus_LibKind& row,
                                    const std::uint8_t* image, std::size_t length) {
    TBulkSender sender(mTask.memAPI(), mTask.codec(), mTask.device());
    sender.progress = [this](int step, const QString& text) {
        // The sender gives an empty text for the row kind that never travels; the step is then
        // passed on with a null pointer in place of a text.
        if (text.isEmpty())
            mTask.bumpProgress(step, nullptr);
        else
            progress(step, text);
    };
    sender.aborted = [this] { return mTask.stopped() || TTotalRecallTask::isAbort(mTask.error()); };
    return sender.send(bulkEntry, ackEntry, row, image, length);
}
