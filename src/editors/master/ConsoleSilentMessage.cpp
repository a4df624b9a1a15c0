/*
 * Words and shows the warnings for a console that is silent or not online. silenceCause checks
 * whether the MIDI setup explains the silence, consoleDoesNotRespond adds that cause to the
 * general text, and reSyncNeedsOnline chooses its advice by the online bits. The boxes offer only
 * OK.
 */
#include "ConsoleSilentMessage.h"

#include "ConsoleVersionInfo.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "MidiSystemFactory.h"
#include "PlatformUi.h"

#include <QCoreApplication>

namespace NS_MasterMessages {

// The sequencer is checked first, so its absence is reported even when prefs is null or no port is
// chosen. An empty result means that both ports are set or that there are no preferences to look
// at.
QString silenceCause(IPrefsQuery* prefs) {
    if (k9::platform::sequencerMissing())
        return k9::platform::offlineMidiNotice();
    if (!prefs)
        return QString();
    const bool input = !prefs->getGUID(false).isNull();
    const bool output = !prefs->getGUID(true).isNull();
    if (input && output)
        return QString();
    // With an output chosen but a null input identifier, the second text is taken; the last one is
    // left for a missing output alone.
    const QString which =
        !input && !output
            ? QCoreApplication::translate("MasterEditor", "No MIDI port is chosen for the console")
        : !input
            ? QCoreApplication::translate("MasterEditor", "No MIDI input port is chosen for the console")
            : QCoreApplication::translate("MasterEditor", "No MIDI output port is chosen for the console");
    return which + QCoreApplication::translate("MasterEditor",
                                               " (\"Not Assigned\"): choose the console's Input port "
                                               "and Output port in the System Setup window.");
}

void consoleDoesNotRespond(QWidget* parent, IPrefsQuery* prefs) {
    QString text = MemVersionInfo::noResponseText();
    const QString cause = silenceCause(prefs);
    // Without a known cause the general text stands alone, with no blank lines after it.
    if (!cause.isEmpty())
        text += QStringLiteral("\n\n") + cause;
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QStringLiteral(K9RX_PROGRAM_TITLE), text,
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void reSyncNeedsOnline(QWidget* parent, unsigned online) {
    const QString needs =
        QCoreApplication::translate("MasterEditor", "Re-Synchronize needs a console online.");
    // Without the console bit, advice to switch ONLINE on would not help, so the no-response text
    // is shown instead.
    if (!(online & IMemAPI::kOnlineConsole)) {
        PlatformUi::current().messageBox(QMessageBox::Warning, parent, QStringLiteral(K9RX_PROGRAM_TITLE),
                                         needs + QStringLiteral("\n\n") + MemVersionInfo::noResponseText(),
                                         QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    PlatformUi::current().messageBox(
        QMessageBox::Information, parent, QStringLiteral(K9RX_PROGRAM_TITLE),
        needs + QStringLiteral("\n\n") +
            QCoreApplication::translate("MasterEditor", "Switch ONLINE on, then press RE-SYNC."),
        QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace NS_MasterMessages
