// Any bytes as the program's settings file, read by the reader every settings store of the program
// uses: nothing reserves towards a length the bytes state (the sanitizer reports an allocation too
// big), and what it keeps, written in the program's format, reads back whole and unchanged.
#include "SettingsText.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const SettingsText::Read first = SettingsText::read(bytes);
    QStringList leftOut;
    const QByteArray text = SettingsText::write(first.values, &leftOut);
    const SettingsText::Read again = SettingsText::read(text);
    // The writer's text is sound and says the same again when written.
    if (again.damaged() || !leftOut.isEmpty() || SettingsText::write(again.values) != text)
        std::abort();
    if (again.values.keys() != first.values.keys())
        std::abort();
    return 0;
}
