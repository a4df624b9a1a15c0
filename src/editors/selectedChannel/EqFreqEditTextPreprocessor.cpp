#include "EqFreqEditTextPreprocessor.h"

namespace {

const char* const kHzFormat = "%.0f";
constexpr double kHzPerKHz = 1000.0;

} // namespace

void EqFreqEditTextPreprocessor::preprocess(QString& text, QString& format) {
    const int unit = text.indexOf(QLatin1String("kHz"));
    if (unit < 0)
        return;
    bool ok = false;
    const double kHz = text.left(unit).trimmed().toDouble(&ok);
    // A text with no number before the unit stays as it is rather than starting at 0 Hz.
    if (!ok)
        return;
    text = QString::asprintf(kHzFormat, kHz * kHzPerKHz);
    format = QLatin1String(kHzFormat);
}
