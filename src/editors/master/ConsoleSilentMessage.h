// The Master window's word to the person when the console does not answer: the online switch
// springs back and the re-sync button stays grey, and this says why.
#pragma once

class QWidget;

namespace NS_MasterMessages {

// A warning box over parent saying that the console does not respond.
void consoleDoesNotRespond(QWidget* parent);

} // namespace NS_MasterMessages
