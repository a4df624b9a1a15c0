// Any bytes as an editor file: the whole-file check reads only the given bytes (with and without
// the preference record a session with preferences asks for), a head it accepts lies inside the
// file, and a file the document's own load test accepts holds a console image without a record
// that has no row or a wrong checksum, and loads without a read past it.
// The console image's records, the preference record and the window state each have a target of
// their own; the memory here has neither preferences nor windows, so an input costs the head and
// its reads.

#include "EditorDocument.h"
#include "EditorFileCheck.h"
#include "EditorFileHead.h"
#include "PlacedRecords.h"
#include "QuietMemory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The editor file's stream version.
constexpr int kEditorFileStreamVersion = 6;

struct Session {
    Session() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        api = quietMemory();
    }
    QCoreApplication* app;
    ToralIMemAPI* api;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // With the preference record, as a session that has preferences asks; the document's load
    // test below asks without it.
    NS_EditorFileCheck::Readers withPreferences;
    withPreferences.preferences = true;
    (void)NS_EditorFileCheck::check(file, withPreferences);
    QByteArray image;
    int bodyOffset = -1;
    if (NS_EditorFileHead::check(file, &image, &bodyOffset) == 0 &&
        (bodyOffset < 0 || bodyOffset > file.size() || image.size() > bodyOffset))
        std::abort();

    // As the document opens a file: the load test on the whole file, then the load from its start.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(kEditorFileStreamVersion);
    EditorDocument document(*session.api);
    document.setProgress([](const QString&, std::int64_t, std::int64_t) {});
    if (document.loadTest(stream, EditorDocument::kEditorFile) == 0) {
        if (NS_EditorFileHead::check(file, &image) != 0 || !everyRecordPlaced(image))
            std::abort(); // taken with a record without a row or with a wrong checksum
        buffer.seek(0);
        document.load(stream, EditorDocument::kEditorFile);
    }
    return 0;
}
