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
    if (!(online & IMemAPI::kOnlineConsole)) {
        consoleDoesNotRespond(parent);
        return;
    }
    PlatformUi::current().messageBox(
        QMessageBox::Information, parent, QStringLiteral(K9RX_PROGRAM_TITLE),
        QCoreApplication::translate(
            "MasterEditor", "Re-Synchronize works only online: switch ONLINE on, then press RE-SYNC."),
        QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace NS_MasterMessages
