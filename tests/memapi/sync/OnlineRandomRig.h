// The rig the random online scenarios play on: the editor online to the simulated console on the
// scenario's clock, driven as the program is driven (a drag sends every value as the task sends it,
// Undo and Redo only between presses, sends held only by a model change or New Session), and the
// verdict on a scenario once all has settled.
#pragma once

#include "OnlineRandomScenario.h"

#include <QString>
#include <QStringList>

#include <string>

namespace onlinerandom {

struct ScenarioClass;

// What a played scenario ended with.
struct Outcome {
    QStringList apart; // the words apart, editor:console
    bool told = false; // the editor said that the two may differ
    QString boxes;
    int questions = 0;
    int questionBound = 0;
    bool differencePossible = false; // a crossing or a fault: a word could end apart
    std::string hung;                // the rig's wait that never ended, if one did
};

Outcome play(const Scenario& s, bool trace = false);

// What is wrong at the scenario's end; empty when the invariant holds: both sides equal word for
// word or the user told, told only where a difference was possible, and no more questions than the
// design asks.
std::string verdict(const Scenario& s);

} // namespace onlinerandom
