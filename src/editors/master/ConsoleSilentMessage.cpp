#include "ConsoleSilentMessage.h"

#include "ConsoleVersionInfo.h"
#include "IMemAPI.h"
#include "K9Version.h"
#include "PlatformUi.h"

#include <QCoreApplication>

namespace NS_MasterMessages {

void consoleDoesNotRespond(QWidget* parent) {
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QStringLiteral(K9RX_PROGRAM_TITLE),
                                     MemVersionInfo::noResponseText(), QMessageBox::Ok, QMessageBox::Ok,
                                     QMessageBox::Ok);
}

void reSyncNeedsOnline(QWidget* parent, unsigned online) {
    const QString needs =
        QCoreApplication::translate("MasterEditor", "Re-Synchronize needs a console online.");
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
