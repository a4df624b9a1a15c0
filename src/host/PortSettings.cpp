#include "PortSettings.h"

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
    // The system-wide store is not writable by a normal user: identities are kept per user.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("k9rx.org"),
                                       QStringLiteral("Tesmer Dewarden"));
}

void setPortSettingsFactory(PortSettingsFactory factory) {
    std::lock_guard<std::mutex> lock(factoryMutex);
    currentFactory() = std::move(factory);
}

} // namespace DW2Host
