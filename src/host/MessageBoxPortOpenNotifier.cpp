#include "MessageBoxPortOpenNotifier.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace DW2Host {

void MessageBoxPortOpenNotifier::portsCannotBeOpened(QWidget* parent, const QString& report) {
    QMessageBox::warning(parent, QCoreApplication::applicationName(), report);
}

} // namespace DW2Host
