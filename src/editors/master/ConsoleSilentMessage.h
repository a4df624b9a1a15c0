// The Master window's word to the person when the console does not answer: the online switch
// springs back and the re-sync button stays grey, and this says why.
#pragma once

class QWidget;

namespace NS_MasterMessages {

// A warning box over parent saying that the console does not respond.
void consoleDoesNotRespond(QWidget* parent);
// Why the grey re-sync button runs nothing: online is the word of the console's answer and the
// online switch; a silent console is said in the words above.
void reSyncNeedsOnline(QWidget* parent, unsigned online);

} // namespace NS_MasterMessages
