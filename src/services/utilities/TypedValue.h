// A number typed over a readout, read in the unit the readout shows: "3" over "2.50kHz" is 3 kHz,
// "80" over "100Hz" is 80 Hz. A unit or a prefix typed with the number ("3k", "800Hz", "20ms",
// "1.2s") is taken when it belongs to the readout's kind (hertz with kilohertz, seconds with
// milliseconds, "ft" with "feet", "samples" with "sample"). Values come out in the unit's base (hertz,
// seconds), so that a readout's own texts and a typed text compare as numbers whatever prefix each carries.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace NS_Utilities {

class TypedValue {
public:
    enum class Status { Number, Empty, NotANumber, WrongUnit };
    struct Reading {
        Status status = Status::Empty;
        double value = 0.0; // in the base of the readout's unit; infinite for "inf" or the infinity sign
        // A bare number over a readout in a prefixed unit ("350" over "1.00kHz") read in the unit's
        // base instead (350 Hz): what an engineer means when the first reading lies outside the range.
        std::optional<double> inBase;
    };

    // The typed text read against the readout's text.
    static Reading read(const QString& typed, const QString& readout);
    // The readout's own text in the base of its unit; none when it does not start with a number
    // (an infinity sign counts as a number).
    static std::optional<double> shown(const QString& readout);
    // What the readout's unit is worth in its base: 1000 for "kHz", 0.001 for "ms", 1 otherwise.
    static double unitFactor(const QString& readout);
    // The units that may be typed over the readout, for a message: "Hz or kHz", "dB"; empty when
    // the readout shows no unit.
    static QString unitNames(const QString& readout);

    // A typed value (in its unit's base) among the values low..high of a control that shows value v
    // as textOf(v): the value whose text reads nearest (of two as near, the one that reads larger).
    // Outside when the value lies beyond the lowest or highest text that reads as a number (below
    // the lowest finite one goes to a text that reads minus infinity, when there is one); NoNumbers
    // when no text reads as a number.
    struct Match {
        enum class Kind { Found, Outside, NoNumbers };
        Kind kind = Kind::NoNumbers;
        int value = 0;
        QString lowest, highest; // the texts at the ends
    };
    static Match nearest(double value, int low, int high, const std::function<QString(int)>& textOf);

    // The second reading of the value being proposed, for the control that checks its range: set
    // by the field for the length of its proposal (GUI thread only).
    class BaseReadingScope {
    public:
        BaseReadingScope(double value, std::optional<double> inBase);
        ~BaseReadingScope();
        BaseReadingScope(const BaseReadingScope&) = delete;
        BaseReadingScope& operator=(const BaseReadingScope&) = delete;

    private:
        BaseReadingScope* mOuter;
        double mValue;
        std::optional<double> mInBase;
        friend class TypedValue;
    };
    // The second reading of value while its proposal runs; none otherwise.
    static std::optional<double> baseReadingOf(double value);
    // As nearest, and when value lies outside, its second reading when that lies inside.
    static Match nearestOrInBase(double value, int low, int high, const std::function<QString(int)>& textOf);
};

} // namespace NS_Utilities
