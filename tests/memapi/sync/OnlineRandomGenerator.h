// The classes of random online scenarios and the generator that draws them: where the user's and
// the desk's changes meet (several pairs, racks and link groups of each kind, on either console
// model), which events and faults each class draws, and how often.
#pragma once

#include "OnlineRandomScenario.h"

#include <rapidcheck.h>

#include <string>
#include <utility>
#include <vector>

namespace onlinerandom {

struct ScenarioClass {
    const char* name;
    const char* what;
    std::vector<std::pair<Kind, int>> weights;
    bool links = false; // pair and link switches, remounts and effect type changes among the addresses
    ClassSettings settings;
    bool linkGroups = false; // channel link groups among the addresses
};

const std::vector<ScenarioClass>& classes();
const ScenarioClass* classNamed(const std::string& name);

// The most events a scenario has.
constexpr int kMaxEvents = 14;

rc::Gen<Scenario> scenarioOf(const ScenarioClass& cls);

} // namespace onlinerandom
