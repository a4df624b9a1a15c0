#include "MessageBoxPortOpenNotifier.h"

#include "PlatformUi.h"

namespace DW2Host {

void MessageBoxPortOpenNotifier::portsCannotBeOpened(QWidget* parent, const QString& report) {
    // Untitled: the seam gives it the program's title.
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, QString(), report, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace DW2Host
