/*
 * Turns random scenarios into text and back, so that a failing one can be printed and played
 * again. One table of tags serves both directions: show and replay look a tag up by kind, parse
 * looks a kind up by tag. The text holds the events and whether the console is the smaller model;
 * the other class settings are printed for the reader only, and parse takes them from its caller.
 */
#include "OnlineRandomScenario.h"

#include <QRegExp>
#include <QString>
#include <QStringList>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace onlinerandom {

namespace {

// A kind needs a row here to survive the round trip: without one it prints as "?", which parse
// rejects as unknown.
const std::vector<std::pair<const char*, Kind>>& tags() {
    static const std::vector<std::pair<const char*, Kind>> all = {
        {"U", Kind::User},          {"UNDO", Kind::Undo},       {"REDO", Kind::Redo},
        {"RCL", Kind::UserRecall},  {"STO", Kind::UserStore},   {"DSTO", Kind::DeskStore},
        {"PRESS", Kind::Press},     {"RELEASE", Kind::Release}, {"D", Kind::Desk},
        {"DP", Kind::DeskMoved},    {"DF", Kind::DeskFlight},   {"DA", Kind::DeskLate},
        {"DRCL", Kind::DeskRecall}, {"T", Kind::Time},          {"AX", Kind::LoseAnswer},
        {"QX", Kind::LoseAsk},      {"SIL", Kind::Silence},     {"END", Kind::SilenceEnd},
        {"DX", Kind::DeskLost},     {"HOLD", Kind::Hold},       {"SEND", Kind::Send}};
    return all;
}

const char* tagOf(Kind kind) {
    for (const auto& t : tags())
        if (t.second == kind)
            return t.first;
    return "?";
}

// Kinds printed with a full address and value. parse does not ask this: it recognises the form by
// its five words, so the two must agree.
bool addressed(Kind kind) {
    return kind == Kind::User || kind == Kind::Desk || kind == Kind::DeskMoved || kind == Kind::DeskFlight ||
           kind == Kind::DeskLate || kind == Kind::DeskLost;
}

} // namespace

// A desk change prints as "D 77/0/5=425", a recall as "RCL 2 5", a silence that ends with a
// presence as "SIL 1500 P".
std::string show(const Event& e) {
    std::ostringstream out;
    out << tagOf(e.kind);
    if (addressed(e.kind))
        out << ' ' << e.element << '/' << e.param << '/' << e.channel << '=' << e.value;
    else if (e.kind == Kind::UserRecall || e.kind == Kind::DeskRecall || e.kind == Kind::UserStore ||
             e.kind == Kind::DeskStore)
        out << ' ' << e.element << ' ' << e.value;
    else if (e.kind == Kind::Time)
        out << ' ' << e.ms;
    else if (e.kind == Kind::Silence)
        out << ' ' << e.ms << (e.presence ? " P" : " -"); // P: its end comes with a presence
    return out.str();
}

std::string replay(const Scenario& s) {
    std::ostringstream out;
    // The phrases are joined with commas because parse splits at semicolons, which would cut this
    // line into false events.
    out << "[" << s.cls << (s.es ? " ES" : "") << (s.din ? " DIN" : "") << " beat " << s.beatMs
        << (s.deskInSilence ? "" : ", a desk event ends a silence")
        << (s.faultless ? ", a desk event waits out the round trip" : "") << "]";
    for (const Event& e : s.events)
        out << "\n  " << show(e);
    return out.str();
}

void showValue(const Scenario& s, std::ostream& os) {
    os << replay(s);
}

Scenario parse(const std::string& text, const std::string& cls, const ClassSettings& settings) {
    Scenario s;
    s.cls = cls;
    s.din = settings.din;
    s.beatMs = settings.beatMs;
    s.deskInSilence = settings.deskInSilence;
    s.faultless = settings.faultless;
    const QStringList lines =
        QString::fromStdString(text).split(QRegExp(QStringLiteral("[;\\n]")), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        // The smaller model is given either by a line of its own or inside the printed class line.
        if (line == QLatin1String("ES") ||
            (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1String(" ES")))) {
            s.es = true;
            continue;
        }
        // Blank pieces remain after trimming, as in "PRESS; ;RELEASE".
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')))
            continue;
        // "U 33/0/4=1" gives the five words U, 33, 0, 4 and 1; a minus sign is no separator, so
        // negative values survive.
        const QStringList words = line.split(QRegExp(QStringLiteral("[ /=]")), Qt::SkipEmptyParts);
        const QString tag = words.value(0);
        Event e;
        bool known = false;
        for (const auto& t : tags())
            if (tag == QLatin1String(t.first)) {
                e.kind = t.second;
                known = true;
            }
        if (!known)
            throw std::runtime_error("unknown event: " + line.toStdString());
        if (words.size() >= 5) {
            e.element = words[1].toInt();
            e.param = words[2].toInt();
            e.channel = words[3].toInt();
            e.value = words[4].toInt();
        } else if (e.kind == Kind::UserRecall || e.kind == Kind::DeskRecall || e.kind == Kind::UserStore ||
                   e.kind == Kind::DeskStore) {
            // A missing number reads as 0, since value() gives an empty string past the end.
            e.element = words.value(1).toInt();
            e.value = words.value(2).toInt();
        } else if (words.size() >= 2) {
            e.ms = words[1].toInt();
            e.presence = words.value(2) == QLatin1String("P");
        }
        s.events.push_back(e);
    }
    return s;
}

} // namespace onlinerandom
