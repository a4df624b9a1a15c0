// Reads arbitrary bytes as the preference record of an editor file (version 6 stream, mode 1). Only
// the model type and the remembered ports may change, each only to a value of its own type; a
// refused record changes nothing.
#include "EditorIPrefsQuery.h"
#include "PreferenceIds.h"

#include <QByteArray>
#include <QDataStream>
#include <QVector>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

constexpr int kHighestChecked = 1100;

bool mayChange(int number) {
    using namespace NS_Prefs;
    return number == kModelType || number == kInputPortId || number == kOutputPortId ||
           number == kInputPortName || number == kOutputPortName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    using namespace NS_Prefs;

    EditorIPrefsQuery prefs;
    prefs.setProperty(kConfirmRecall, 1);
    prefs.setProperty(kAdminPasswordFirst, 77);
    prefs.setProperty(kOutputPortName, QStringLiteral("Out"));
    QVector<QVariant> before(kHighestChecked + 1);
    for (int n = 0; n <= kHighestChecked; ++n)
        before[n] = prefs.getProperty(n);

    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QDataStream stream(bytes);
    stream.setVersion(6);
    const std::int32_t result = prefs.readFromStream(stream, 1);

    for (int n = 0; n <= kHighestChecked; ++n) {
        const QVariant now = prefs.getProperty(n);
        if (now == before[n] && now.userType() == before[n].userType())
            continue;
        if (result != 0 || !mayChange(n))
            std::abort();
        const int expected = n == kModelType ? QMetaType::Int : QMetaType::QString;
        if (now.userType() != expected)
            std::abort();
    }
    return 0;
}
