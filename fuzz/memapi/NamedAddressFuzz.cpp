// Named addresses: any text must parse into at most the allowed entries without reading outside
// the text, and binding the result must resolve without trouble.

#include "NamedAddressParser.h"
#include "ToralIMemAPI.h"
#include "WidgetBinder.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ToralIMemAPI* api = new ToralIMemAPI;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<int>(size));
    IMemAPI::TCompleteAddress address;
    NamedAddressParser::parse(*api, address, text);
    if (address.count > NamedAddressParser::kMaxEntries ||
        (address.count > 0) != (address.entries != nullptr))
        std::abort();
    for (int channel = 0; channel < 90; channel += 7) {
        if (const IMemAPI::TSingleAddress* entry = WidgetBinder::pickEntry(address, channel))
            WidgetBinder::resolve(*entry, channel);
    }
    delete[] address.entries;
    return 0;
}
