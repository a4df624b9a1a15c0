// The patch list's files: any bytes, imported as each of the five kinds, go through normalisation,
// the checks and the engine's reader without a crash or a read past them, and a refused file
// leaves every list as it was.

#include "NameListText.h"
#include "ToralIMemAPI.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QList<QByteArray> everyList(ToralIMemAPI& api) {
    QList<QByteArray> lists;
    for (int kind : NameListText::kFileKinds) {
        QByteArray text;
        api.MAPI_writeNameList(kind, &text, nullptr);
        lists << text;
    }
    return lists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ToralIMemAPI* api = new ToralIMemAPI;
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (int kind : NameListText::kFileKinds) {
        const QList<QByteArray> before = everyList(*api);
        TNameListReport report;
        if (api->MAPI_readNameList(kind, text, &report) != 0) {
            if (report.problem.isEmpty() || everyList(*api) != before)
                std::abort();
        }
    }
    return 0;
}
