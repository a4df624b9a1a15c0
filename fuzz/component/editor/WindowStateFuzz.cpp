// Bytes as the window-state stream of an editor file: the records are read without a crash or a
// read past the input, at most 256 of them, every rectangle within the checked bounds (as read and
// as the reopening sanitizes it again), every key taken apart as the reopening does; written back,
// the records read again to no more records. The reopening itself (windows over a component) is
// the window server's tests' part: a fuzz input here costs the reader only.
#include "WindowStateRecords.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <cstdlib>

namespace {

// The editor file's stream version.
constexpr int kEditorFileStreamVersion = 6;

bool withinBounds(const QRect& rect) {
    using namespace WindowStateRecords;
    return std::abs(rect.x()) <= kMaxPosition && std::abs(rect.y()) <= kMaxPosition && rect.width() >= 1 &&
           rect.width() <= kMaxExtent && rect.height() >= 1 && rect.height() <= kMaxExtent;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QDataStream stream(bytes);
    stream.setVersion(kEditorFileStreamVersion);
    const QVector<TWindowStateRecord> records = WindowStateRecords::read(stream);
    if (records.size() > WindowStateRecords::kMaxRecords)
        std::abort();
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    QDataStream out(&written);
    out.setVersion(kEditorFileStreamVersion);
    for (const TWindowStateRecord& record : records) {
        if (!withinBounds(record.rect) || !withinBounds(WindowStateRecords::sanitized(record.rect)))
            std::abort();
        const QStringList parts = record.key.split(QLatin1Char(';'));
        if (parts.size() >= 2) {
            const QUuid clsid(parts.at(1));
            (void)clsid;
            (void)parts.at(0).toInt();
        }
        WindowStateRecords::write(out, record);
    }
    WindowStateRecords::writeEnd(out);
    written.close();
    QDataStream again(written.data());
    again.setVersion(kEditorFileStreamVersion);
    if (WindowStateRecords::read(again).size() > records.size())
        std::abort();
    return 0;
}
