#include "TypedValue.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace NS_Utilities {

namespace {

// A unit as a base and what one of it is worth in that base.
struct Unit {
    QString base;
    double factor = 1.0;
};

struct Split {
    bool number = false;
    double magnitude = 0.0; // signed; infinite for the infinity forms
    QString unit;
};

// The infinity forms: the letters, the sign, and the euro sign that the console's texts use for it.
const QString kInfinity = QStringLiteral("inf|\\x{221E}|\\x{20AC}");

Split splitText(const QString& text, bool strictUnit) {
    // A readout may end in any text (":1", " BPM"); a typed unit is letters only, so "7,5" is no
    // number with a unit ",5".
    static const QRegularExpression typed(
        QStringLiteral("^\\s*([+-]?)\\s*(?:(\\d+(?:\\.\\d*)?|\\.\\d+)|(%1))\\s*([A-Za-z\\x{00B5}%]*)\\s*$")
            .arg(kInfinity),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression shown(
        QStringLiteral("^\\s*([+-]?)\\s*(?:(\\d+(?:\\.\\d*)?|\\.\\d+)|(%1))(.*)$").arg(kInfinity),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = (strictUnit ? typed : shown).match(text);
    Split s;
    if (!m.hasMatch())
        return s;
    const double sign = m.captured(1) == QLatin1String("-") ? -1.0 : 1.0;
    if (!m.captured(3).isEmpty()) {
        s.magnitude = sign * std::numeric_limits<double>::infinity();
    } else {
        bool ok = false;
        const double value = QLocale::c().toDouble(m.captured(2), &ok);
        if (!ok || !std::isfinite(value))
            return s;
        s.magnitude = sign * value;
    }
    s.number = true;
    s.unit = m.captured(4).trimmed();
    return s;
}

// The prefixed units: hertz with kilohertz, seconds with milliseconds; feet and samples under
// their short and long names. Any other unit is its own base.
Unit unitOf(const QString& word) {
    const QString w = word.toLower();
    if (w == QLatin1String("ft") || w == QLatin1String("feet") || w == QLatin1String("foot"))
        return {QStringLiteral("ft"), 1.0};
    if (w == QLatin1String("sample") || w == QLatin1String("samples"))
        return {QStringLiteral("samples"), 1.0};
    if (w == QLatin1String("hz"))
        return {QStringLiteral("Hz"), 1.0};
    if (w == QLatin1String("khz"))
        return {QStringLiteral("Hz"), 1000.0};
    if (w == QLatin1String("s"))
        return {QStringLiteral("s"), 1.0};
    if (w == QLatin1String("ms"))
        return {QStringLiteral("s"), 0.001};
    return {word, 1.0};
}

// What a unit typed over a readout in unit shown is worth in the shown unit's base; none when it
// does not belong there.
std::optional<double> typedFactor(const QString& word, const QString& shownWord) {
    const Unit shownUnit = unitOf(shownWord);
    if (word.isEmpty())
        return shownUnit.factor;
    if (shownWord.isEmpty())
        return std::nullopt;
    const QString w = word.toLower();
    // A prefix alone: "3k" over a frequency, "20m" over a time.
    if (w == QLatin1String("k") && shownUnit.base == QLatin1String("Hz"))
        return 1000.0;
    if (w == QLatin1String("m") && shownUnit.base == QLatin1String("s"))
        return 0.001;
    const Unit typedUnit = unitOf(word);
    if (typedUnit.base.compare(shownUnit.base, Qt::CaseInsensitive) == 0)
        return typedUnit.factor;
    return std::nullopt;
}

} // namespace

TypedValue::Reading TypedValue::read(const QString& typed, const QString& readout) {
    Reading r;
    if (typed.trimmed().isEmpty())
        return r;
    const Split t = splitText(typed, true);
    if (!t.number) {
        r.status = Status::NotANumber;
        return r;
    }
    const Split s = splitText(readout, false);
    const std::optional<double> factor = typedFactor(t.unit, s.number ? s.unit : QString());
    if (!factor) {
        r.status = Status::WrongUnit;
        return r;
    }
    r.status = Status::Number;
    r.value = t.magnitude * *factor;
    if (t.unit.isEmpty() && *factor != 1.0 && std::isfinite(t.magnitude))
        r.inBase = t.magnitude;
    return r;
}

std::optional<double> TypedValue::shown(const QString& readout) {
    const Split s = splitText(readout, false);
    if (!s.number)
        return std::nullopt;
    return s.magnitude * unitOf(s.unit).factor;
}

double TypedValue::unitFactor(const QString& readout) {
    const Split s = splitText(readout, false);
    return s.number ? unitOf(s.unit).factor : 1.0;
}

QString TypedValue::unitNames(const QString& readout) {
    const Split s = splitText(readout, false);
    if (!s.number || s.unit.isEmpty())
        return QString();
    const Unit u = unitOf(s.unit);
    if (u.base == QLatin1String("Hz"))
        return QStringLiteral("Hz or kHz");
    if (u.base == QLatin1String("s"))
        return QStringLiteral("ms or s");
    if (u.base == QLatin1String("ft"))
        return QStringLiteral("ft or feet");
    if (u.base == QLatin1String("samples"))
        return u.base;
    return s.unit;
}

TypedValue::Match TypedValue::nearest(double value, int low, int high,
                                      const std::function<QString(int)>& textOf) {
    Match m;
    if (std::isnan(value))
        return m;
    struct Entry {
        int value = 0;
        double shown = 0.0;
        QString text;
        bool set = false;
    };
    Entry lowest, highest, minusInfinity, plusInfinity, best;
    double bestDistance = 0.0;
    for (qint64 v = low; v <= high; ++v) {
        const QString text = textOf(int(v));
        const std::optional<double> shownValue = shown(text);
        if (!shownValue)
            continue;
        const double x = *shownValue;
        const Entry e{int(v), x, text, true};
        if (std::isinf(x)) {
            Entry& end = x < 0 ? minusInfinity : plusInfinity;
            if (!end.set)
                end = e;
            continue;
        }
        if (!lowest.set || x < lowest.shown)
            lowest = e;
        if (!highest.set || x > highest.shown)
            highest = e;
        if (std::isinf(value))
            continue;
        const double distance = std::fabs(x - value);
        if (!best.set || distance < bestDistance || (distance == bestDistance && x > best.shown)) {
            best = e;
            bestDistance = distance;
        }
    }
    const Entry& first = minusInfinity.set ? minusInfinity : lowest;
    const Entry& last = plusInfinity.set ? plusInfinity : highest;
    if (!first.set)
        return m;
    m.lowest = first.text;
    m.highest = last.text;
    // A typed text that matches a readout's own text exactly may differ from it in the last bit.
    const auto slack = [](double end) { return 1e-6 * std::max(1.0, std::fabs(end)); };
    m.kind = Match::Kind::Found;
    if (lowest.set && value < lowest.shown - slack(lowest.shown)) {
        if (!minusInfinity.set)
            m.kind = Match::Kind::Outside;
        m.value = minusInfinity.value;
        return m;
    }
    if (highest.set && value > highest.shown + slack(highest.shown)) {
        if (!plusInfinity.set)
            m.kind = Match::Kind::Outside;
        m.value = plusInfinity.value;
        return m;
    }
    if (!best.set) {
        // Only infinities read: a finite number lies between them when both are there.
        if (std::isinf(value) && (value < 0 ? minusInfinity.set : plusInfinity.set)) {
            m.value = value < 0 ? minusInfinity.value : plusInfinity.value;
            return m;
        }
        m.kind = Match::Kind::Outside;
        return m;
    }
    m.value = best.value;
    return m;
}

namespace {
TypedValue::BaseReadingScope* gBaseReading = nullptr;
} // namespace

TypedValue::BaseReadingScope::BaseReadingScope(double value, std::optional<double> inBase)
    : mOuter(gBaseReading), mValue(value), mInBase(inBase) {
    gBaseReading = this;
}

TypedValue::BaseReadingScope::~BaseReadingScope() {
    gBaseReading = mOuter;
}

std::optional<double> TypedValue::baseReadingOf(double value) {
    if (gBaseReading && gBaseReading->mValue == value)
        return gBaseReading->mInBase;
    return std::nullopt;
}

TypedValue::Match TypedValue::nearestOrInBase(double value, int low, int high,
                                              const std::function<QString(int)>& textOf) {
    const Match first = nearest(value, low, high, textOf);
    if (first.kind != Match::Kind::Outside)
        return first;
    const std::optional<double> inBase = baseReadingOf(value);
    if (!inBase)
        return first;
    const Match second = nearest(*inBase, low, high, textOf);
    return second.kind == Match::Kind::Found ? second : first;
}

} // namespace NS_Utilities
