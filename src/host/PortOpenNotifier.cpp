/*
 * Logs the report as a Qt warning, passed through "%s" so that percent signs in it stay literal.
 */
#include "PortOpenNotifier.h"

#include <QtGlobal>

namespace DW2Host {

void LoggingPortOpenNotifier::portsCannotBeOpened(QWidget*, const QString& report) {
    qWarning("%s", qUtf8Printable(report));
}

} // namespace DW2Host
