// How the port selection tells the user about ports that could not be opened. The host's logic
// stays free of widgets: the program installs a notifier that shows a message, tests one that
// records.
#pragma once

#include <QString>

class QWidget;

namespace DW2Host {

class PortOpenNotifier {
public:
    virtual ~PortOpenNotifier() = default;
    virtual void portsCannotBeOpened(QWidget* parent, const QString& report) = 0;
};

// Writes the report to the log; used until a notifier is installed.
class LoggingPortOpenNotifier : public PortOpenNotifier {
public:
    void portsCannotBeOpened(QWidget* parent, const QString& report) override;
};

} // namespace DW2Host
