// How the online tests watch the editor against the simulated console: waits that end on what the
// program does (checked as the GUI thread handles its events), never on how much real time passed,
// and the words where the editor's memory, read under its lock, and the console's differ.
#pragma once

#include "SimulatedConsole.h"

#include <QStringList>

#include <cstdint>
#include <functional>

class ToralIMemAPI;

namespace onlinetest {

// Only turns a hang into a failure: a busy machine never comes near it. Below the test programs'
// time limit, so that a hang names the wait that hung.
constexpr int kHangGuardMs = k9::console::SimulatedConsole::kHangGuardMs;

// The input fader channel the tests' marker changes use, left out of every comparison.
constexpr int kMarkerChannel = 47;

// Runs the GUI thread's events until the condition holds. It is looked at after the events that
// arrive and, for what other threads change without posting an event, on a short tick.
bool waitFor(const std::function<bool()>& condition, int hangGuardMs = kHangGuardMs);
// The same with the GUI thread's events left waiting.
bool waitForWithoutEvents(const std::function<bool()>& condition, int hangGuardMs = kHangGuardMs);

// A word of the editor's memory, raw, read under the memory lock (a change from the console is
// stored and may be taken back within it).
std::int32_t editorWord(ToralIMemAPI& editor, int element, int param, int channel);
// Every word the editor has marked to send has gone.
bool nothingToSend(ToralIMemAPI& editor);

// The words that differ between the two whole memories, as each memory answers them (a backup word
// reads through its live parameter) and raw as each holds them, as "element/param/channel
// editor:console"; the marker channel (and its backup word) left out. The editor's under its lock.
QStringList wordsApart(ToralIMemAPI& editor, k9::console::SimulatedConsole& console);
// Those of now that were not apart with the same words at the baseline (facts of the console the
// editor keeps apart, such as its codec word).
QStringList newlyApart(const QStringList& now, const QStringList& baseline);
// The addresses alone ("element/param/channel").
QStringList addressesOf(const QStringList& words);

} // namespace onlinetest
