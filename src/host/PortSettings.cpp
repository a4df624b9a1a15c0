#include "PortSettings.h"

#include "ProgramSettings.h"

#include <mutex>

namespace DW2Host {

namespace {
std::mutex factoryMutex;
PortSettingsFactory& currentFactory() {
    static PortSettingsFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<QSettings> openPortSettings() {
    PortSettingsFactory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex);
        factory = currentFactory();
    }
    if (factory)
        return factory();
    std::unique_ptr<QSettings> settings = openProgramSettings();
    // Earlier versions kept the port identities in a store of their own, written by Qt's INI
    // writer: only they are taken over, once, read by the program's reader.
    static std::once_flag takenOver;
    std::call_once(takenOver, [&settings] {
        const std::unique_ptr<QSettings> old =
            openOlderIniSettings(QStringLiteral("k9rx.org"), QStringLiteral("Tesmer Dewarden"));
        takeOverOldSettings(*old, *settings, QStringLiteral("preferences/SystemPorts"));
    });
    return settings;
}

void setPortSettingsFactory(PortSettingsFactory factory) {
    std::lock_guard<std::mutex> lock(factoryMutex);
    currentFactory() = std::move(factory);
}

} // namespace DW2Host
