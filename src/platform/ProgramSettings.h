// The one place the program keeps its own settings between runs: the numbered preferences, the
// identities of the remembered MIDI ports and the strip windows' default layers.
#pragma once

#include <QSettings>

#include <memory>

std::unique_ptr<QSettings> openProgramSettings();

// Moves every key of a store that an older version of the program wrote into the program's own
// store and empties the old one, so that it is read once; a key the program's store already holds
// keeps its value. Returns how many keys were taken.
int takeOverOldSettings(QSettings& old, QSettings& program);
