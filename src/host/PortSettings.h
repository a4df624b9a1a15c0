// Where the remembered system ports live: the program's own settings store. Tests point it at a
// file of their own.
#pragma once

#include <QSettings>

#include <functional>
#include <memory>

namespace DW2Host {

using PortSettingsFactory = std::function<std::unique_ptr<QSettings>()>;

std::unique_ptr<QSettings> openPortSettings();
void setPortSettingsFactory(PortSettingsFactory factory); // an empty factory restores the default

} // namespace DW2Host
