// The Master window's word to the person when the console does not answer: the online switch
// springs back and the re-sync button stays grey, and this says why.
#pragma once

#include <QString>

class IPrefsQuery;
class QWidget;

namespace NS_MasterMessages {

// A warning box over parent saying that the console does not respond; without a MIDI sequencer, or
// with no MIDI port chosen in prefs (may be null), it says that this is why, and where the ports are
// chosen.
void consoleDoesNotRespond(QWidget* parent, IPrefsQuery* prefs = nullptr);
// The cause of the silence the preferences show, or an empty string.
QString silenceCause(IPrefsQuery* prefs);
// Why the grey re-sync button runs nothing: online is the word of the console's answer and the
// online switch; a silent console is said in the words above.
void reSyncNeedsOnline(QWidget* parent, unsigned online);

} // namespace NS_MasterMessages
