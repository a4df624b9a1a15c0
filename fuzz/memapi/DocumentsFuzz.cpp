// The documents a user opens: any bytes as an editor file, a console file or a user key file must
// be refused by the load test or loaded without reading outside the input.
// The first input byte picks the kind; the rest is the file.

#include "ConsoleFileCodec.h"
#include "EditorDocument.h"
#include "IPrefsQuery.h"
#include "TMIDIProxyInOut.h"
#include "ToralIMemAPI.h"
#include "UserKeyFileCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>

#include <cstddef>
#include <cstdint>

namespace {

class NullPort : public TMIDIProxyInOut {
public:
    bool write(int, const unsigned char*) override { return true; }
};

class FuzzPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int) override { return QVariant(); }
    void setProperty(int, const QVariant&) override {}
};

struct Fixture {
    Fixture() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        api = new ToralIMemAPI;
        api->MAPI_associate(&port, &prefs, 0, nullptr);
    }
    QCoreApplication* app;
    ToralIMemAPI* api;
    NullPort port;
    FuzzPrefs prefs;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size < 1)
        return 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0:
    case 1: {
        // As the document reads a file: the load test on the whole file, then the load from its start.
        const int kind = data[0] % 3 == 0 ? EditorDocument::kEditorFile : EditorDocument::kConsoleFile;
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream.setVersion(6);
        EditorDocument document(*fixture.api);
        document.setProgress([](const QString&, std::int64_t, std::int64_t) {});
        if (document.loadTest(stream, kind) == 0) {
            buffer.seek(0);
            document.load(stream, kind);
        }
        break;
    }
    default:
        if (UserKeyFileCodec::loadTest(file) == 0)
            fixture.api->userkey().load(file);
        break;
    }
    return 0;
}
