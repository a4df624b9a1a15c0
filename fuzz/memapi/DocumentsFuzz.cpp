// The documents a user opens: any bytes as an editor file's head, a console file or a user key
// file must be refused by the load test or loaded without reading outside the input.
// The first input byte picks the kind; the rest is the file.

#include "ConsoleFileCodec.h"
#include "EditorFileHead.h"
#include "IPrefsQuery.h"
#include "TMIDIProxyInOut.h"
#include "ToralIMemAPI.h"
#include "UserKeyFileCodec.h"

#include <QCoreApplication>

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
    case 0: {
        QByteArray image;
        if (NS_EditorFileHead::check(file, &image) == 0)
            ConsoleFileCodec(*fixture.api).load(image);
        break;
    }
    case 1:
        if (ConsoleFileCodec::loadTest(file) == 0)
            ConsoleFileCodec(*fixture.api).load(file);
        break;
    default:
        if (UserKeyFileCodec::loadTest(file) == 0)
            fixture.api->userkey().load(file);
        break;
    }
    return 0;
}
