// Shows the report of ports that could not be opened in a warning message box.
#pragma once

#include "PortOpenNotifier.h"

namespace DW2Host {

class MessageBoxPortOpenNotifier : public PortOpenNotifier {
public:
    void portsCannotBeOpened(QWidget* parent, const QString& report) override;
};

} // namespace DW2Host
