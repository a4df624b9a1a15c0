// What the program has to tell its user about how it started (damaged or unusable settings files,
// port identities not kept, no MIDI sequencer): said on stderr where it happens, and kept here
// until the main window is up and shows them, for a user who started the program from the desktop.
#pragma once

#include <QString>
#include <QStringList>

// Keeps a notice to show; the same text twice is kept once.
void keepStartNotice(const QString& text);

// The notices kept so far, in the order they came; they are kept no longer.
QStringList takeStartNotices();
