#include "ConsoleSilentMessage.h"

#include "ConsoleVersionInfo.h"
#include "PlatformUi.h"

namespace NS_MasterMessages {

void consoleDoesNotRespond(QWidget* parent) {
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QStringLiteral("K9RX V3"),
                                     MemVersionInfo::noResponseText(), QMessageBox::Ok, QMessageBox::Ok,
                                     QMessageBox::Ok);
}

} // namespace NS_MasterMessages
