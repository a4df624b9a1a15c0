#include "ConsoleSilentMessage.h"

#include "ConsoleVersionInfo.h"
#include "K9Version.h"
#include "PlatformUi.h"

namespace NS_MasterMessages {

void consoleDoesNotRespond(QWidget* parent) {
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QStringLiteral(K9RX_PROGRAM_TITLE),
                                     MemVersionInfo::noResponseText(), QMessageBox::Ok, QMessageBox::Ok,
                                     QMessageBox::Ok);
}

} // namespace NS_MasterMessages
