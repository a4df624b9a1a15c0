// A wait for every reading a check then makes. A window hears of one change through several posted
// updates (a binding, a notifier, a gathering timer), so one of them having arrived says nothing of
// another: a test that waits for the pan's binding and then reads the type label fails whenever
// the label's update comes later. Waiting for the whole state read holds whatever the order.
//
//     EXPECT_TRUE(settlesTo({{"pan element", [&] { return strip->Pan->element; }, elem::kMixBalance},
//                            {"type label", [&] { return strip->VariFix->text(); }, "VARI"}}));
#pragma once

#include "ComponentTestSupport.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace editorstest {

// What a reading shows, as one comparable value: texts as text, numbers (of any width) as numbers.
inline QVariant shown(const QString& text) {
    return text;
}
inline QVariant shown(const char* text) {
    return QString::fromUtf8(text);
}
inline QVariant shown(bool on) {
    return on;
}
template <class Number,
          std::enable_if_t<std::is_integral<Number>::value || std::is_enum<Number>::value, int> = 0>
QVariant shown(Number value) {
    return QVariant(static_cast<qlonglong>(value));
}

// One thing a window shows: its name in the failure, how to read it now, and what it should show.
struct Reading {
    template <class Read, class Wanted>
    Reading(std::string name, Read read, const Wanted& wanted)
        : what(std::move(name)), now([read] { return shown(read()); }), expected(shown(wanted)) {}

    std::string what;
    std::function<QVariant()> now;
    QVariant expected;
};

// Processes events until every reading shows what it should; on the deadline, which only keeps a
// broken test from hanging, fails naming each reading that still differs and what it shows.
inline ::testing::AssertionResult settlesTo(const std::vector<Reading>& readings, int safetyMs = 10000) {
    const auto holds = [](const Reading& r) { return r.now() == r.expected; };
    const bool settled = componenttest::waitUntil(
        [&] {
            for (const Reading& r : readings)
                if (!holds(r))
                    return false;
            return true;
        },
        safetyMs);
    if (settled)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "not settled within " << safetyMs << " ms:";
    for (const Reading& r : readings)
        if (!holds(r))
            failure << "\n  " << r.what << " shows \"" << r.now().toString().toStdString() << "\" where \""
                    << r.expected.toString().toStdString() << "\" is expected";
    return failure;
}

} // namespace editorstest
