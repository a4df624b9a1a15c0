// Reads arbitrary bytes as the preference record of an editor file (version 6 stream, mode 1). Only
// the model type and the remembered ports may change, each only to a value of its own type; a
// refused record changes nothing.
// A number can only gain or change its value by a write of a number the record names (an int32 at
// some offset of the input) or of one that holds a value already; those are the numbers checked,
// rather than every number up to the highest, which cost a hundred times the read itself.
#include "EditorIPrefsQuery.h"
#include "PreferenceIds.h"

#include <QByteArray>
#include <QDataStream>
#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

constexpr int kHighestChecked = 1100;

bool mayChange(int number) {
    using namespace NS_Prefs;
    return number == kModelType || number == kInputPortId || number == kOutputPortId ||
           number == kInputPortName || number == kOutputPortName;
}

void prepare(EditorIPrefsQuery& prefs) {
    using namespace NS_Prefs;
    prefs.setProperty(kConfirmRecall, 1);
    prefs.setProperty(kAdminPasswordFirst, 77);
    prefs.setProperty(kOutputPortName, QStringLiteral("Out"));
}

// Every number's value after the set-up; the same for every input.
const QVector<QVariant>& valuesBefore() {
    static const QVector<QVariant> before = [] {
        EditorIPrefsQuery prefs;
        prepare(prefs);
        QVector<QVariant> values(kHighestChecked + 1);
        for (int n = 0; n <= kHighestChecked; ++n)
            values[n] = prefs.getProperty(n);
        return values;
    }();
    return before;
}

// The numbers that hold a value after the set-up or may change.
const std::set<int>& numbersHeld() {
    static const std::set<int> held = [] {
        std::set<int> numbers;
        for (int n = 0; n <= kHighestChecked; ++n)
            if (valuesBefore()[n].isValid() || mayChange(n))
                numbers.insert(n);
        return numbers;
    }();
    return held;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    const QVector<QVariant>& before = valuesBefore();

    std::set<int> numbers = numbersHeld();
    for (std::size_t i = 0; i + 4 <= size; ++i) {
        const std::int64_t n =
            (std::int64_t(data[i]) << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3];
        if (n <= kHighestChecked)
            numbers.insert(static_cast<int>(n));
    }

    EditorIPrefsQuery prefs;
    prepare(prefs);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QDataStream stream(bytes);
    stream.setVersion(6);
    const std::int32_t result = prefs.readFromStream(stream, 1);

    for (int n : numbers) {
        const QVariant now = prefs.getProperty(n);
        if (now == before[n] && now.userType() == before[n].userType())
            continue;
        if (result != 0 || !mayChange(n))
            std::abort();
        const int expected = n == NS_Prefs::kModelType ? QMetaType::Int : QMetaType::QString;
        if (now.userType() != expected)
            std::abort();
    }
    return 0;
}
