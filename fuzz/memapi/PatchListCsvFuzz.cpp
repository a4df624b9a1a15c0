// The patch list's files: any bytes, imported as one of the five kinds, go through normalisation,
// the checks and the engine's reader without a crash or a read past them, and a refused file
// leaves its list as it was. The kind is the one the first line names; bytes whose first line names
// none go in as the kind their length picks, so every kind's refusals are reached too.
// Only the list of the imported kind is written back after a refusal: a reader of one kind writes
// only that kind's parameters. The lists are kept from the last accepted import, so the input costs
// one import and at most one write rather than every list twice.

#include "NameListText.h"
#include "QuietMemory.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Lists {
    ToralIMemAPI api;
    std::array<QByteArray, 5> text; // each kind's list as written after the last accepted import
    void writeAll() {
        for (std::size_t i = 0; i < text.size(); ++i)
            api.MAPI_writeNameList(NameListText::kFileKinds[i], &text[i], nullptr);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Lists* lists = [] {
        auto* made = new Lists;
        stopMemoryTask(made->api);
        made->writeAll();
        return made;
    }();
    // A copy of exactly the input's size, so that a read past it is caught.
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int named = NameListText::kindOfHeader(text);
    std::size_t index = size % 5;
    for (std::size_t i = 0; i < 5; ++i)
        if (NameListText::kFileKinds[i] == named)
            index = i;
    const int kind = NameListText::kFileKinds[index];
    TNameListReport report;
    if (lists->api.MAPI_readNameList(kind, text, &report) != 0) {
        QByteArray after;
        lists->api.MAPI_writeNameList(kind, &after, nullptr);
        if (report.problem.isEmpty() || after != lists->text[index])
            std::abort();
    } else {
        lists->writeAll();
    }
    return 0;
}
